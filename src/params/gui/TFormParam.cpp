#include "TFormParam.h"

#include "ParamOperations.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

TFormParam::TFormParam(AppState &state, MonitorLink &link, QWidget *parent)
    : ParamWindowBase(state, link, QStringLiteral("FormParam"), parent)
{
    // The control pointers have no initial value in the class, so no method that touches a control
    // may run before this call.
    buildControls();
    FormCreate();
}

void TFormParam::buildControls()
{
    setWindowTitle(tr("Paramètres VRO"));
    QHBoxLayout *top = buildFrame(
        {tr("Lire"), tr("Ecrire"), tr("Charger"), tr("Sauvegarder"), tr("Statut"),
         tr("Cliquer d'abord sur \"Lire\" pour pouvoir modifier les paramètres")});
    QStyle *st = style();

    auto addRow = [](QGridLayout *grid, const QString &caption, QWidget *control) {
        const int row = grid->rowCount();
        auto *label = new QLabel(caption);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
    };

    GroupBox1 = new QGroupBox(tr(" Configuration utilisateur "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g1 = new QGridLayout(GroupBox1);
    ComboBoxParamPeriod = new QComboBox;
    ComboBoxParamPeriod->setObjectName(QStringLiteral("ComboBoxParamPeriod"));
    ComboBoxParamPeriod->addItems(PeriodItems());
    addRow(g1, tr("Période de mesure (mn)"), ComboBoxParamPeriod);
    ParamEdit **sortie[4] = {&EditParamSeuilSortie1, &EditParamSeuilSortie2,
                             &EditParamSeuilSortie3, &EditParamSeuilSortie4};
    for (int i = 0; i < 4; ++i) {
        *sortie[i] = new ParamEdit(QStringLiteral("EditParamSeuilSortie%1").arg(i + 1), 5);
        addRow(g1, tr("Seuil Sortie %1 (Bq/m3)").arg(i + 1), *sortie[i]);
    }
    EditParamSeuilChauffage = new ParamEdit(QStringLiteral("EditParamSeuilChauffage"), 5);
    addRow(g1, tr("Seuil de température (°C)"), EditParamSeuilChauffage);
    EditParamSeuilHumidite = new ParamEdit(QStringLiteral("EditParamSeuilHumidite"), 5);
    addRow(g1, tr("Seuil d'humidité (%)"), EditParamSeuilHumidite);
    CheckBoxParamReportUART = new QCheckBox(tr("Envoi Trame Mesure"));
    CheckBoxParamReportUART->setObjectName(QStringLiteral("CheckBoxParamReportUART"));
    CheckBoxParamBlind = new QCheckBox(tr("Mode aveugle"));
    CheckBoxParamBlind->setObjectName(QStringLiteral("CheckBoxParamBlind"));
    CheckBoxParamHideLowRn = new QCheckBox(tr("Masquer valeurs faibles"));
    CheckBoxParamHideLowRn->setObjectName(QStringLiteral("CheckBoxParamHideLowRn"));
    for (QCheckBox *box : {CheckBoxParamReportUART, CheckBoxParamBlind, CheckBoxParamHideLowRn})
        g1->addWidget(box, g1->rowCount(), 0, 1, 2);

    GroupBox2 = new QGroupBox(tr(" Réglages usine "), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *g2 = new QGridLayout(GroupBox2);
    EditParamNumero = new ParamEdit(QStringLiteral("EditParamNumero"), 6);
    addRow(g2, tr("N° appareil"), EditParamNumero);
    EditParamRadonCoef = new ParamEdit(QStringLiteral("EditParamRadonCoef"), 5);
    addRow(g2, tr("Coefficient radon"), EditParamRadonCoef);
    EditParamRadonBdf = new ParamEdit(QStringLiteral("EditParamRadonBdf"), 5);
    addRow(g2, tr("Bruit de fond radon (c/h)"), EditParamRadonBdf);
    EditParamDateLancement = new ParamEdit(QStringLiteral("EditParamDateLancement"), 8);
    addRow(g2, tr("Mise en service"), EditParamDateLancement);
    EditParamDateMaint = new ParamEdit(QStringLiteral("EditParamDateMaint"), 8);
    addRow(g2, tr("Dernière maintenance"), EditParamDateMaint);
    EditParamSeuilSmiley1 = new ParamEdit(QStringLiteral("EditParamSeuilSmiley1"), 5);
    addRow(g2, tr("Seuil Smiley 1 (Bq/m3)"), EditParamSeuilSmiley1);
    EditParamSeuilSmiley2 = new ParamEdit(QStringLiteral("EditParamSeuilSmiley2"), 5);
    addRow(g2, tr("Seuil Smiley 2 (Bq/m3)"), EditParamSeuilSmiley2);
    EditParamSeuilPile = new ParamEdit(QStringLiteral("EditParamSeuilPile"), 5);
    addRow(g2, tr("Seuil pile basse (num)"), EditParamSeuilPile);
    CheckBoxParamModem = new QCheckBox(tr("Modem IOT"));
    CheckBoxParamModem->setObjectName(QStringLiteral("CheckBoxParamModem"));
    ButtonSigfox = new QPushButton;
    ButtonSigfox->setObjectName(QStringLiteral("ButtonSigfox"));
    ButtonSigfox->setIcon(st->standardIcon(QStyle::SP_MediaPlay));
    ButtonSigfox->setToolTip(tr("Test Sigfox"));
    auto *modemRow = new QHBoxLayout;
    modemRow->addWidget(CheckBoxParamModem);
    modemRow->addWidget(new QLabel(tr("Test Sigfox")));
    modemRow->addWidget(ButtonSigfox);
    modemRow->addStretch();
    g2->addLayout(modemRow, g2->rowCount(), 0, 1, 2);

    auto *groups = new QHBoxLayout;
    groups->addWidget(GroupBox1, 0, Qt::AlignTop);
    groups->addWidget(GroupBox2, 0, Qt::AlignTop);

    top->addLayout(groups);
    setBusyWidgets({ButtonSigfox}, GroupBox1);

    connect(ButtonSigfox, &QPushButton::clicked, this, &TFormParam::ButtonSigfoxClick);

    const std::pair<ParamEdit *, const char *> checked[] = {
        {EditParamNumero, "PARAM_NUMERO"},
        {EditParamRadonCoef, "PARAM_RADONCOEF"},
        {EditParamRadonBdf, "PARAM_RADONBDF"},
        {EditParamDateLancement, "PARAM_DATELANCEMENT"},
        {EditParamDateMaint, "PARAM_DATEMAINT"},
        {EditParamSeuilSmiley1, "PARAM_SEUILSMILEY1"},
        {EditParamSeuilSmiley2, "PARAM_SEUILSMILEY2"},
        {EditParamSeuilPile, "PARAM_SEUILPILE"},
        {EditParamSeuilChauffage, "PARAM_SEUILCHAUFFAGE"},
        {EditParamSeuilHumidite, "PARAM_SEUILHUMIDITE"},
        {EditParamSeuilSortie1, "PARAM_SEUILSORTIE1"},
        {EditParamSeuilSortie2, "PARAM_SEUILSORTIE2"},
        {EditParamSeuilSortie3, "PARAM_SEUILSORTIE3"},
        {EditParamSeuilSortie4, "PARAM_SEUILSORTIE4"},
    };
    for (const auto &[edit, key] : checked)
        CheckAsEdited(edit, 1, QLatin1String(key));

    showFieldsV1(ParamFieldsV1::designDefaults());
}

// Index i stands for output i + 1, the same order as ParamFieldsV1::seuilSortie; fieldsV1 and
// showFieldsV1 both depend on that match.
std::array<ParamEdit *, 4> TFormParam::sorties() const
{
    return {EditParamSeuilSortie1, EditParamSeuilSortie2, EditParamSeuilSortie3,
            EditParamSeuilSortie4};
}

QList<ParamEdit *> TFormParam::edits() const
{
    QList<ParamEdit *> list{EditParamNumero,      EditParamRadonCoef,     EditParamRadonBdf,
                            EditParamDateLancement, EditParamDateMaint,   EditParamSeuilSmiley1,
                            EditParamSeuilSmiley2, EditParamSeuilPile,    EditParamSeuilChauffage,
                            EditParamSeuilHumidite};
    for (ParamEdit *edit : sorties())
        list.append(edit);
    return list;
}

// Texts are taken exactly as typed, with no conversion or range check, so code using the record
// has to cope with empty or malformed numbers. The period is a position in PeriodItems(), not a
// number of minutes, and is -1 when nothing is selected.
ParamFieldsV1 TFormParam::fieldsV1() const
{
    ParamFieldsV1 f;
    f.numero = EditParamNumero->text();
    f.radonCoef = EditParamRadonCoef->text();
    f.radonBdf = EditParamRadonBdf->text();
    f.period = ComboBoxParamPeriod->currentIndex();
    f.dateLancement = EditParamDateLancement->text();
    f.dateMaint = EditParamDateMaint->text();
    f.seuilSmiley1 = EditParamSeuilSmiley1->text();
    f.seuilSmiley2 = EditParamSeuilSmiley2->text();
    f.seuilPile = EditParamSeuilPile->text();
    for (int i = 0; i < 4; ++i)
        f.seuilSortie[i] = sorties()[i]->text();
    f.seuilChauffage = EditParamSeuilChauffage->text();
    f.seuilHumidite = EditParamSeuilHumidite->text();
    f.modem = CheckBoxParamModem->isChecked();
    f.blind = CheckBoxParamBlind->isChecked();
    f.hideLowRn = CheckBoxParamHideLowRn->isChecked();
    f.reportUart = CheckBoxParamReportUART->isChecked();
    return f;
}

// Mirror of fieldsV1: a member added to the record has to be handled in both, or it is lost
// between reading and showing. Only values change here, not which controls are enabled. A period
// of -1 leaves the combo box without a selection.
void TFormParam::showFieldsV1(const ParamFieldsV1 &f)
{
    EditParamNumero->setText(f.numero);
    EditParamRadonCoef->setText(f.radonCoef);
    EditParamRadonBdf->setText(f.radonBdf);
    ComboBoxParamPeriod->setCurrentIndex(f.period);
    EditParamDateLancement->setText(f.dateLancement);
    EditParamDateMaint->setText(f.dateMaint);
    EditParamSeuilSmiley1->setText(f.seuilSmiley1);
    EditParamSeuilSmiley2->setText(f.seuilSmiley2);
    EditParamSeuilPile->setText(f.seuilPile);
    for (int i = 0; i < 4; ++i)
        sorties()[i]->setText(f.seuilSortie[i]);
    EditParamSeuilChauffage->setText(f.seuilChauffage);
    EditParamSeuilHumidite->setText(f.seuilHumidite);
    CheckBoxParamModem->setChecked(f.modem);
    CheckBoxParamBlind->setChecked(f.blind);
    CheckBoxParamHideLowRn->setChecked(f.hideLowRn);
    CheckBoxParamReportUART->setChecked(f.reportUart);
}

// The two flags act on separate groups: factory covers both smiley thresholds and the four
// outputs, climate covers temperature and humidity. With (false, true), for example, six edits are
// locked and two are open. The low battery threshold belongs to neither group and follows
// prepareFields alone.
void TFormParam::setThresholdsEnabled(bool factory, bool climate)
{
    EditParamSeuilSmiley1->setEnabled(factory);
    EditParamSeuilSmiley2->setEnabled(factory);
    for (ParamEdit *edit : sorties())
        edit->setEnabled(factory);
    EditParamSeuilChauffage->setEnabled(climate);
    EditParamSeuilHumidite->setEnabled(climate);
}

void TFormParam::prepareFields(bool level2)
{
    // A default record, not designDefaults(), so the values of an earlier showing do not remain.
    showFieldsV1(ParamFieldsV1());
    // The element type is spelled out because the list mixes edits, a check box and a tool button,
    // from which no common type can be deduced. "Ecrire" is in the list too: at level 2 it is
    // available at once, below that it stays off until setWriteEnabled(true). Controls not listed,
    // such as the period and the climate thresholds, keep their enabled state.
    for (QWidget *w : std::initializer_list<QWidget *>{
             EditParamNumero, EditParamRadonCoef, EditParamRadonBdf, EditParamDateLancement,
             EditParamDateMaint, CheckBoxParamModem, EditParamSeuilPile, EditParamSeuilSmiley1,
             EditParamSeuilSmiley2, EditParamSeuilSortie1, EditParamSeuilSortie2,
             EditParamSeuilSortie3, EditParamSeuilSortie4, ButtonEcrire})
        w->setEnabled(level2);
}

void TFormParam::ButtonLireClick() { ReadParametersV1(m_prompt, m_link, m_state, *this); }

void TFormParam::ButtonEcrireClick() { WriteParametersV1(m_prompt, m_link, m_state, *this); }

void TFormParam::ButtonSigfoxClick() { TestSigfoxV1(m_prompt, m_link, m_state, *this); }

// Loading and saving work between a file and the fields alone, so they get neither the monitor
// link nor the application state.
void TFormParam::ButtonChargerClick() { LoadParamFileV1(m_prompt, *this); }

void TFormParam::ButtonSauverClick() { SaveParamFileV1(m_prompt, *this); }
