#include "MeasurementRecordDialog.h"

#include "MessageDlgCaptions.h"
#include "RecordTexts.h"
#include "Regional.h"
#include "Settings.h"
#include "WindowPlacement.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The calibration date editor's "not set": its lowest date, shown as a dash.
const QDate kNoDate(2000, 1, 1);

// The editors hold wall-clock times of the file's clock: UTC in the editor, so that no
// daylight-saving rule moves or refuses a time.
QDateTime EditorTime(const QDateTime &moment) { return QDateTime(moment.date(), moment.time(), Qt::UTC); }
QDateTime FileClockTime(const QDateTime &edited) { return QDateTime(edited.date(), edited.time(), Qt::LocalTime); }

QDateTimeEdit *MomentEditor(const QDateTime &moment)
{
    auto *edit = new QDateTimeEdit;
    edit->setTimeSpec(Qt::UTC);
    edit->setDisplayFormat(RecordMomentFormat(false));
    edit->setCalendarPopup(true);
    edit->setDateTime(EditorTime(moment));
    return edit;
}

QString StampCell(const RecordStamp &stamp) { return RecordMomentText(stamp.at); }

} // namespace

MeasurementRecordDialog::MeasurementRecordDialog(const MeasurementRecord &record, const QString &measurementFile,
                                                 const QString &serialNumber, const QDateTime &shownFrom,
                                                 const QDateTime &shownTo, QWidget *parent)
    : QDialog(parent), m_record(record), m_saved(record), m_file(measurementFile), m_serial(serialNumber)
{
    setObjectName(QStringLiteral("MeasurementRecordDialog"));
    setWindowTitle(tr("Fiche de mesure – %1").arg(QDir::toNativeSeparators(measurementFile)));

    Tabs = new QTabWidget;
    Tabs->setObjectName(QStringLiteral("Tabs"));
    Tabs->addTab(fieldsPage(), tr("Fiche"));
    Tabs->addTab(monitorPage(), tr("Moniteur et étalonnage"));
    Tabs->addTab(notesPage(), tr("Notes et exclusions"));
    EditFrom->setDateTime(EditorTime(shownFrom));
    EditTo->setDateTime(EditorTime(shownTo));

    auto *buttons = new QDialogButtonBox;
    ButtonSave = buttons->addButton(tr("Enre&gistrer"), QDialogButtonBox::AcceptRole);
    ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(ButtonSave, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The page keeps its size and scrolls when the screen is too small for the form.
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->addWidget(Tabs);
    column->addWidget(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    QScrollArea *area = ScreenFittingArea(this, page);
    frame->addWidget(area);
    FitToScreenWhenShown(this, area);

    withdrawalReasonAsker = [](QWidget &parent, const RecordExclusion &e) {
        return QInputDialog::getText(&parent, tr("Retirer l'exclusion"),
                                     tr("Raison du retrait de l'exclusion du %1 au %2 :")
                                         .arg(RecordMomentText(e.from), RecordMomentText(e.to)))
            .trimmed();
    };
    tellUser = [this](const QString &text) {
        MessageDlgCaptions(text, MsgKind::Warning, MsgButton::Ok, windowTitle(), {}, this);
    };
    listEntries();
    FieldEditors.value(RecordFieldKeys().first())->setFocus();
}

QWidget *MeasurementRecordDialog::fieldsPage()
{
    // The labels with their Alt keys, in the order of RecordFieldKeys().
    const QMap<QString, QString> labels{
        {QStringLiteral("client"), tr("C&lient")},
        {QStringLiteral("site"), tr("&Adresse du site")},
        {QStringLiteral("location"), tr("&Emplacement (étage, pièce)")},
        {QStringLiteral("operator"), tr("&Opérateur")},
        {QStringLiteral("certification"), tr("N° de cer&tification")},
        {QStringLiteral("company"), tr("&Société")},
        {QStringLiteral("purpose"), tr("O&bjet de la mesure")},
        {QStringLiteral("conditions"), tr("Bâtiment fermé (&conditions)")},
        {QStringLiteral("heating"), tr("C&hauffage et ventilation")},
        {QStringLiteral("mitigation"), tr("Système de &remédiation")},
        {QStringLiteral("mitigation_running"), tr("Remé&diation en marche")},
        {QStringLiteral("comments"), tr("Co&mmentaires")},
    };
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    for (const QString &key : RecordFieldKeys()) {
        const QString value = m_record.field(key);
        QWidget *editor = nullptr;
        const QStringList choices = RecordFieldChoices(key);
        if (!choices.isEmpty()) {
            auto *combo = new QComboBox;
            combo->addItem(QStringLiteral("—"), QString());
            for (const QString &choice : choices)
                combo->addItem(RecordValueText(key, choice), choice);
            const int index = combo->findData(value);
            if (index < 0 && !value.isEmpty())
                combo->addItem(value, value); // a value written by hand stays as it is
            combo->setCurrentIndex(std::max(0, combo->findData(value)));
            editor = combo;
        } else if (key == QLatin1String("comments")) {
            auto *text = new QPlainTextEdit(value);
            text->setTabChangesFocus(true);
            text->setFixedHeight(text->fontMetrics().lineSpacing() * 4 + 12);
            editor = text;
        } else {
            auto *line = new QLineEdit(value);
            line->setMinimumWidth(360);
            editor = line;
        }
        editor->setObjectName(QStringLiteral("Field_") + key);
        FieldEditors.insert(key, editor);
        auto *label = new QLabel(labels.value(key, RecordFieldLabel(key)));
        label->setBuddy(editor);
        form->addRow(label, editor);
    }
    return page;
}

QWidget *MeasurementRecordDialog::monitorPage()
{
    const MonitorIdentity &m = m_record.monitor;
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    const auto addItem = [&](const char *key, const QString &label, const QString &value) {
        auto *line = new QLineEdit(value);
        line->setReadOnly(true);
        // To read, not to edit: out of the Tab chain (it can still be selected and copied).
        line->setFocusPolicy(Qt::ClickFocus);
        line->setObjectName(QStringLiteral("Monitor_") + QLatin1String(key));
        MonitorFields.insert(QLatin1String(key), line);
        form->addRow(label, line);
    };
    addItem("generation", tr("Génération"), m.generation == 0 ? QString() : QString::number(m.generation));
    addItem("serial", tr("N° de série"), m.serialNumber);
    addItem("firmware", tr("Logiciel"), m.firmware);
    addItem("coefficient", tr("Coefficient d'étalonnage (paramètre 01)"), m.coefficientText);
    addItem("background", tr("Bruit de fond (paramètre 02)"), m.backgroundText);
    addItem("read_at", tr("Lu le"),
            RecordMomentText(m.readAt) + (m.readBy.isEmpty() ? QString() : tr(" par %1").arg(m.readBy)));
    if (m.generation == 0 && m.serialNumber.isEmpty())
        form->addRow(new QLabel(tr("Le moniteur n'est connu que lorsque « Lire » a écrit la fiche.")));

    const Settings settings;
    EditCalibrationDate = new QDateEdit;
    EditCalibrationDate->setObjectName(QStringLiteral("EditCalibrationDate"));
    EditCalibrationDate->setMinimumDate(kNoDate);
    EditCalibrationDate->setSpecialValueText(QStringLiteral("—"));
    EditCalibrationDate->setCalendarPopup(true);
    EditCalibrationDate->setDisplayFormat(QString(RecordMomentFormat(false)).section(QLatin1Char(' '), 0, 0));
    EditUncertainty = new QLineEdit;
    EditUncertainty->setObjectName(QStringLiteral("EditUncertainty"));
    EditUncertainty->setPlaceholderText(tr("par exemple %1").arg(FormatFixed(5, 1)));
    if (!m_serial.isEmpty()) {
        const QDate date = settings.CalibrationDate(m_serial);
        EditCalibrationDate->setDate(date.isValid() ? date : kNoDate);
        if (const std::optional<double> u = settings.CalibrationUncertainty(m_serial))
            EditUncertainty->setText(QString::number(*u * 100.0).replace(QLatin1Char('.'), CurrentRegional().decimalSeparator));
    } else {
        EditCalibrationDate->setDate(kNoDate);
        EditCalibrationDate->setEnabled(false);
        EditUncertainty->setEnabled(false);
    }
    auto *dateLabel = new QLabel(tr("&Date du dernier étalonnage"));
    dateLabel->setBuddy(EditCalibrationDate);
    auto *uncertaintyLabel = new QLabel(tr("&Incertitude du coefficient (%, k = 1)"));
    uncertaintyLabel->setBuddy(EditUncertainty);
    form->addRow(new QLabel(m_serial.isEmpty() ? tr("Étalonnage : sans numéro de série, il ne peut être gardé.")
                                               : tr("Étalonnage du moniteur %1 (gardé pour ce moniteur) :").arg(m_serial)));
    form->addRow(dateLabel, EditCalibrationDate);
    form->addRow(uncertaintyLabel, EditUncertainty);
    return page;
}

QWidget *MeasurementRecordDialog::notesPage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *hint = new QLabel(tr("La période proposée est celle que montrent les graphiques : zoomez sur la partie "
                               "voulue (glisser un rectangle) avant d'ouvrir ce formulaire, ou réglez les dates. "
                               "Une note porte sur le début de la période."));
    hint->setWordWrap(true);
    hint->setMaximumWidth(560);
    column->addWidget(hint);

    auto *period = new QHBoxLayout;
    EditFrom = MomentEditor(QDateTime());
    EditFrom->setObjectName(QStringLiteral("EditFrom"));
    EditTo = MomentEditor(QDateTime());
    EditTo->setObjectName(QStringLiteral("EditTo"));
    auto *periodLabel = new QLabel(tr("&Période du"));
    periodLabel->setBuddy(EditFrom);
    period->addWidget(periodLabel);
    period->addWidget(EditFrom);
    period->addWidget(new QLabel(tr("au")));
    period->addWidget(EditTo);
    period->addStretch();
    column->addLayout(period);

    auto *textRow = new QHBoxLayout;
    EditText = new QLineEdit;
    EditText->setObjectName(QStringLiteral("EditText"));
    auto *textLabel = new QLabel(tr("&Texte ou raison"));
    textLabel->setBuddy(EditText);
    textRow->addWidget(textLabel);
    textRow->addWidget(EditText, 1);
    column->addLayout(textRow);

    auto *actions = new QHBoxLayout;
    ButtonAddNote = new QPushButton(tr("Ajouter une &note"));
    ButtonAddNote->setObjectName(QStringLiteral("ButtonAddNote"));
    ButtonAddExclusion = new QPushButton(tr("Ajouter une e&xclusion"));
    ButtonAddExclusion->setObjectName(QStringLiteral("ButtonAddExclusion"));
    ButtonWithdraw = new QPushButton(tr("&Retirer l'exclusion choisie…"));
    ButtonWithdraw->setObjectName(QStringLiteral("ButtonWithdraw"));
    for (QPushButton *b : {ButtonAddNote, ButtonAddExclusion, ButtonWithdraw}) {
        b->setAutoDefault(false);
        actions->addWidget(b);
    }
    actions->addStretch();
    column->addLayout(actions);
    connect(ButtonAddNote, &QPushButton::clicked, this, &MeasurementRecordDialog::addNote);
    connect(ButtonAddExclusion, &QPushButton::clicked, this, &MeasurementRecordDialog::addExclusion);
    connect(ButtonWithdraw, &QPushButton::clicked, this, &MeasurementRecordDialog::withdrawSelected);

    ListNotes = new QTreeWidget;
    ListNotes->setObjectName(QStringLiteral("ListNotes"));
    ListNotes->setHeaderLabels({tr("Moment"), tr("Note"), tr("Par"), tr("Le")});
    ListExclusions = new QTreeWidget;
    ListExclusions->setObjectName(QStringLiteral("ListExclusions"));
    ListExclusions->setHeaderLabels({tr("Du"), tr("Au"), tr("Raison"), tr("Par"), tr("Le"), tr("Retrait")});
    for (QTreeWidget *list : {ListNotes, ListExclusions}) {
        list->setRootIsDecorated(false);
        list->setFixedHeight(110);
        list->setMinimumWidth(560);
        list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    column->addWidget(new QLabel(QCoreApplication::translate("MeasurementRecord", "Notes :")));
    column->addWidget(ListNotes);
    column->addWidget(new QLabel(QCoreApplication::translate("MeasurementRecord", "Périodes exclues :")));
    column->addWidget(ListExclusions);
    return page;
}

void MeasurementRecordDialog::listEntries()
{
    ListNotes->clear();
    for (const RecordNote &n : std::as_const(m_record.notes))
        ListNotes->addTopLevelItem(new QTreeWidgetItem({RecordMomentText(n.when), n.text, n.stamp.by, StampCell(n.stamp)}));
    ListExclusions->clear();
    for (const RecordExclusion &e : std::as_const(m_record.exclusions)) {
        const QString withdrawal = e.withdrawn ? tr("retirée par %1 le %2 : %3")
                                                     .arg(e.withdrawnStamp.by, StampCell(e.withdrawnStamp), e.withdrawnReason)
                                               : QString();
        auto *item = new QTreeWidgetItem({RecordMomentText(e.from), RecordMomentText(e.to), e.reason, e.stamp.by,
                                          StampCell(e.stamp), withdrawal});
        if (e.withdrawn)
            for (int c = 0; c < item->columnCount(); ++c)
                item->setForeground(c, palette().color(QPalette::Disabled, QPalette::Text));
        ListExclusions->addTopLevelItem(item);
    }
}

void MeasurementRecordDialog::addNote()
{
    const QString text = EditText->text().trimmed();
    if (text.isEmpty()) {
        tellUser(tr("Écrivez le texte de la note."));
        return;
    }
    m_record.notes.append({FileClockTime(EditFrom->dateTime()), text, StampNow(stampName)});
    EditText->clear();
    listEntries();
}

void MeasurementRecordDialog::addExclusion()
{
    const QString reason = EditText->text().trimmed();
    const QDateTime from = FileClockTime(EditFrom->dateTime());
    const QDateTime to = FileClockTime(EditTo->dateTime());
    if (!(from < to)) {
        tellUser(tr("Le début de la période exclue doit précéder sa fin."));
        return;
    }
    if (reason.isEmpty()) {
        tellUser(tr("Écrivez la raison de l'exclusion."));
        return;
    }
    RecordExclusion e;
    e.from = from;
    e.to = to;
    e.reason = reason;
    e.stamp = StampNow(stampName);
    m_record.exclusions.append(e);
    EditText->clear();
    listEntries();
}

void MeasurementRecordDialog::withdrawSelected()
{
    const int index = ListExclusions->indexOfTopLevelItem(ListExclusions->currentItem());
    if (index < 0 || index >= m_record.exclusions.size()) {
        tellUser(tr("Choisissez dans la liste la période exclue à retirer."));
        return;
    }
    RecordExclusion &e = m_record.exclusions[index];
    if (e.withdrawn) {
        tellUser(tr("Cette exclusion est déjà retirée."));
        return;
    }
    const QString reason = withdrawalReasonAsker ? withdrawalReasonAsker(*this, e) : QString();
    if (reason.isEmpty())
        return;
    e.withdrawn = true;
    e.withdrawnReason = reason;
    e.withdrawnStamp = StampNow(stampName);
    listEntries();
}

QString MeasurementRecordDialog::fieldValue(const QString &key) const
{
    QWidget *editor = FieldEditors.value(key);
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentData().toString();
    if (auto *text = qobject_cast<QPlainTextEdit *>(editor))
        return text->toPlainText().trimmed();
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line->text().trimmed();
    return {};
}

MeasurementRecord MeasurementRecordDialog::editedRecord() const
{
    MeasurementRecord record = m_record;
    const RecordStamp stamp = StampNow(stampName);
    for (const QString &key : RecordFieldKeys())
        record.setField(key, fieldValue(key), stamp);
    return record;
}

bool MeasurementRecordDialog::save()
{
    std::optional<double> uncertainty;
    if (!m_serial.isEmpty() && !EditUncertainty->text().trimmed().isEmpty()) {
        QString text = EditUncertainty->text().trimmed();
        text.replace(CurrentRegional().decimalSeparator, QLatin1Char('.'));
        bool ok = false;
        const double percent = text.toDouble(&ok);
        if (!ok || !std::isfinite(percent) || percent < 0 || percent > 100) {
            Tabs->setCurrentIndex(1);
            tellUser(tr("L'incertitude du coefficient est un pourcentage de 0 à 100."));
            return false;
        }
        uncertainty = percent / 100.0;
    }
    // What the form added goes onto the record as it stands now: an addition made meanwhile
    // (vro-cli record, another window) is kept.
    const RecordRead now = ReadMeasurementRecord(m_file);
    if (now.outcome == RecordRead::Unreadable) {
        tellUser(tr("La fiche de mesure %1 ne se lit pas : %2\nElle n'est pas modifiée.")
                     .arg(QDir::toNativeSeparators(MeasurementRecordPath(m_file)), now.error));
        return false;
    }
    const MeasurementRecord record = MergeRecordChanges(m_saved, editedRecord(), now.record);
    if (const QString error = SaveMeasurementRecord(m_file, record); !error.isEmpty()) {
        tellUser(tr("La fiche de mesure %1 n'a pas pu être écrite :\n%2")
                     .arg(QDir::toNativeSeparators(MeasurementRecordPath(m_file)), error));
        return false;
    }
    m_record = record;
    m_saved = record;
    if (!m_serial.isEmpty()) {
        Settings settings;
        const QDate date = EditCalibrationDate->date();
        settings.SetCalibrationDate(m_serial, date > kNoDate ? date : QDate());
        settings.SetCalibrationUncertainty(m_serial, uncertainty);
        settings.Sync();
    }
    return true;
}
