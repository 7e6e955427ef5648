#include "ArchiveWindows.h"

#include "ArchiveExport.h"
#include "ArchiveOperations.h"
#include "FileDialogs.h"
#include "Prompt.h"
#include "ReadOut.h"
#include "RecordTexts.h"
#include "VroError.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The archive keys a record by its wall-clock time counted as if it were UTC: the edits show
// that time as it stands, without zone.
QDateTime wallClock(qint64 localMs)
{
    return QDateTime::fromMSecsSinceEpoch(localMs, Qt::UTC);
}

} // namespace

THistoryWindow::THistoryWindow(const QList<Archive::MonitorSummary> &monitors, QWidget *parent)
    : QDialog(parent), m_monitors(monitors)
{
    setObjectName(QStringLiteral("FormHistorique"));
    setWindowTitle(tr("Historique d'un moniteur"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    ComboMoniteur = new QComboBox(this);
    ComboMoniteur->setObjectName(QStringLiteral("ComboMoniteur"));
    for (const Archive::MonitorSummary &m : monitors)
        ComboMoniteur->addItem(m.sites.isEmpty() ? m.serial : tr("%1 (%2)").arg(m.serial, m.sites.join(QStringLiteral(", "))));
    EditDebut = new QDateTimeEdit(this);
    EditDebut->setObjectName(QStringLiteral("EditDebut"));
    EditFin = new QDateTimeEdit(this);
    EditFin->setObjectName(QStringLiteral("EditFin"));
    for (QDateTimeEdit *edit : {EditDebut, EditFin}) {
        edit->setTimeSpec(Qt::UTC);
        edit->setDisplayFormat(RecordMomentFormat(false));
        edit->setCalendarPopup(true);
    }
    for (const auto &[caption, field] : {std::pair{tr("&Moniteur :"), static_cast<QWidget *>(ComboMoniteur)},
                                         std::pair{tr("&Du :"), static_cast<QWidget *>(EditDebut)},
                                         std::pair{tr("&Au :"), static_cast<QWidget *>(EditFin)}}) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        form->addRow(label, field);
    }

    LabelResume = new QLabel(this);
    LabelResume->setObjectName(QStringLiteral("LabelResume"));
    LabelResume->setWordWrap(true);
    layout->addWidget(LabelResume);

    Buttons = new QDialogButtonBox(this);
    QPushButton *show = Buttons->addButton(tr("&Afficher"), QDialogButtonBox::AcceptRole);
    show->setObjectName(QStringLiteral("ButtonAfficher"));
    show->setDefault(true);
    Buttons->addButton(QDialogButtonBox::Close)->setObjectName(QStringLiteral("ButtonFermer"));
    layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ComboMoniteur, &QComboBox::currentIndexChanged, this, &THistoryWindow::showMonitor);
    showMonitor(ComboMoniteur->currentIndex());
}

void THistoryWindow::showMonitor(int index)
{
    if (index < 0 || index >= m_monitors.size())
        return;
    const Archive::MonitorSummary &m = m_monitors.at(index);
    EditDebut->setDateTime(wallClock(m.first.localMs));
    EditFin->setDateTime(wallClock(m.last.localMs));
    QString summary = tr("%1 mesures, du %2 au %3.").arg(m.count).arg(IsoTimeOf(m.first), IsoTimeOf(m.last));
    if (m.conflicts > 0)
        summary += QLatin1Char(' ') + tr("%1 mesures en conflit gardées à part.").arg(m.conflicts);
    LabelResume->setText(summary);
}

QString THistoryWindow::serial() const
{
    const int index = ComboMoniteur->currentIndex();
    return index >= 0 && index < m_monitors.size() ? m_monitors.at(index).serial : QString();
}

qint64 THistoryWindow::fromLocalMs() const
{
    return EditDebut->dateTime().toMSecsSinceEpoch();
}

qint64 THistoryWindow::toLocalMs() const
{
    // The edits show minutes: the whole last minute is in the range.
    return EditFin->dateTime().toMSecsSinceEpoch() + 59999;
}

void ArchiverClick(QWidget *parent, Prompt &prompt, const ArchiveAddress &address, const QStringList &files)
{
    QStringList chosen = files;
    if (chosen.isEmpty()) {
        FileRequest request;
        request.title = QCoreApplication::translate("Archive", "Fichiers de mesures à ajouter à l'archive");
        request.filter = MeasurementFileFilter();
        request.folderKey = QString::fromLatin1(MeasurementFolderKey);
        QFileDialog dialog(parent, request.title, StartFolder(request));
        dialog.setObjectName(QStringLiteral("DialogArchiver"));
        dialog.setFileMode(QFileDialog::ExistingFiles);
        QStringList filters = NameFiltersFromPairs(request.filter);
        filters.append(QCoreApplication::translate("Archive", "Tous les fichiers de mesures (*.csv *.txt)"));
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.last());
        if (dialog.exec() != QDialog::Accepted)
            return;
        chosen = dialog.selectedFiles();
        if (!chosen.isEmpty())
            RememberFolder(request, chosen.first());
    }
    if (!chosen.isEmpty())
        AddFilesToArchive(prompt, address, chosen);
}

void HistoriqueClick(QWidget *parent, Prompt &prompt, MeasurementsState &state, ChartDisplay &charts,
                     const ArchiveAddress &address, const std::function<bool(THistoryWindow &)> &choose)
{
    QList<Archive::MonitorSummary> monitors;
    try {
        monitors = Archive::open(address, prompt)->monitors();
    } catch (const VroError &e) {
        prompt.message(e.message(), MsgKind::Error, MsgButton::Ok);
        return;
    }
    if (monitors.isEmpty()) {
        prompt.message(QCoreApplication::translate("Archive", "L'archive %1 ne contient encore aucune mesure : chaque "
                                                              "lecture y ajoute les siennes, \"Archiver...\" y ajoute "
                                                              "des fichiers.")
                           .arg(address.shown()),
                       MsgKind::Information, MsgButton::Ok);
        return;
    }
    THistoryWindow window(monitors, parent);
    const bool accepted = choose ? choose(window) : window.exec() == QDialog::Accepted;
    if (accepted && !window.serial().isEmpty())
        ShowHistory(prompt, state, charts, address, window.serial(), window.fromLocalMs(), window.toLocalMs());
}
