#include "TFormParamV2.h"

#include "ParamOperations.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// These helpers are free functions without a tr() of their own, so captions arrive already
// translated. The box has no parent yet; the layout it is added to supplies one.
QCheckBox *makeCheckBox(const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(name);
    return box;
}

// A combo box whose text may also be typed; typed text never becomes a new item. The item the
// text names is the one written (ShownItem); a text naming none is refused by "Ecrire".
QComboBox *makeCombo(const QString &name, const QStringList &items)
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(true);
    // The records hold an item's position, so the list must keep exactly the items given. By
    // default, pressing Enter on new text would append it: a list of three items would gain a
    // position 3 that stands for nothing the monitor knows.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    return combo;
}

QLabel *sectionTitle(const QString &caption)
{
    auto *label = new QLabel(caption);
    // Disabling the label only greys it, which sets it apart from the captions of the fields below
    // it.
    label->setEnabled(false);
    return label;
}

void addRow(QGridLayout *grid, const QString &caption, QWidget *control)
{
    // Read once, before adding: the label already enlarges the grid, so asking again for the
    // control would place it on the following row.
    const int row = grid->rowCount();
    auto *label = new QLabel(caption);
    label->setBuddy(control);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
}

} // namespace

TFormParamV2::TFormParamV2(AppState &state, MonitorLink &link, QWidget *parent)
    : ParamWindowBase(state, link, QStringLiteral("FormParamV2"), parent)
{
    buildControls();
    FormCreate();
}

void TFormParamV2::buildControls()
{
    setWindowTitle(tr("Paramètres VRO 2"));
    QHBoxLayout *top = buildFrame({tr("Lire"), tr("Ecrire"), tr("Charger"), tr("Sauvegarder"),
                                   tr("Statut"), tr("Ecrire les paramètres dans l'appareil")});
    ButtonLire->setToolTip(tr("Lire les paramètres à partir de l'appareil"));
    ButtonCharger->setToolTip(tr("Charger les paramètres à partir d'un fichier"));
    ButtonSauver->setToolTip(tr("Sauvegarder les paramètres dans un fichier"));

    PageControlTab = new QTabWidget(this);
    PageControlTab->setObjectName(QStringLiteral("PageControlTab"));
    TabSheet1 = buildUserTab();
    TabSheet2 = buildFactoryTab();
    TabSheet3 = buildIotTab();
    PageControlTab->addTab(TabSheet1, tr("Configuration utilisateur"));
    PageControlTab->addTab(TabSheet2, tr("Réglages usine"));
    PageControlTab->addTab(TabSheet3, tr("Internet des Objets"));
    PageControlTab->setCurrentIndex(0);

    top->addWidget(PageControlTab);
    setBusyWidgets({ButtonSigfoxMessage, ButtonLoraJoin, ButtonLoraMessage}, PageControlTab);

    connect(ButtonSigfoxMessage, &QPushButton::clicked, this,
            &TFormParamV2::ButtonSigfoxMessageClick);
    connect(ButtonLoraJoin, &QPushButton::clicked, this, &TFormParamV2::ButtonLoraJoinClick);
    connect(ButtonLoraMessage, &QPushButton::clicked, this,
            &TFormParamV2::ButtonLoraMessageClick);
    connect(ButtonCopySigfoxID, &QToolButton::clicked, this,
            &TFormParamV2::ButtonCopySigfoxIDClick);
    connect(ButtonCopySigfoxPAC, &QToolButton::clicked, this,
            &TFormParamV2::ButtonCopySigfoxPACClick);
    connect(ButtonCopyLoraAppEUI, &QToolButton::clicked, this,
            &TFormParamV2::ButtonCopyLoraAppEUIClick);
    connect(ButtonCopyLoraDevEUI, &QToolButton::clicked, this,
            &TFormParamV2::ButtonCopyLoraDevEUIClick);
    connect(ButtonCopyLoraAppKey, &QToolButton::clicked, this,
            &TFormParamV2::ButtonCopyLoraAppKeyClick);
    for (QCheckBox *box : {CheckBoxParamModemAucun, CheckBoxParamEnableSigfox,
                           CheckBoxParamEnableLora})
        box->installEventFilter(this);

    const std::pair<ParamEdit *, const char *> edits[] = {
        {EditParamSeuilSortie1, "PARAM_SEUILSORTIE1"}, {EditParamSeuilSortie2, "PARAM_SEUILSORTIE2"},
        {EditParamSeuilSortie3, "PARAM_SEUILSORTIE3"}, {EditParamSeuilSortie4, "PARAM_SEUILSORTIE4"},
        {EditParamComments, "PARAM_COMMENTS"},         {EditParamSeuilChauffage, "PARAM_SEUILCHAUFFAGE"},
        {EditParamSeuilHumidite, "PARAM_SEUILHUMIDITE"}, {EditParamSeuil10V, "PARAM_SEUILSMILEY2"},
        {EditParamType, "PARAM_IDSTRING"},             {EditParamNumero, "PARAM_NUMERO"},
        {EditParamRadonCoef, "PARAM_RADONCOEF"},       {EditParamRadonBdf, "PARAM_RADONBDF"},
        {EditParamSeuilSmiley, "PARAM_SEUILSMILEY1"},  {EditParamDateLancement, "PARAM_DATELANCEMENT"},
        {EditParamDateMaint, "PARAM_DATEMAINT"},       {EditParamSeuilPile, "PARAM_SEUILPILE"},
        {EditParamGammaCoef, "PARAM_GAMMACOEF"},       {EditParamGammaOffset, "PARAM_GAMMAOFFSET"},
        {EditParamSigfoxID, "PARAM_SIGFOXID"},         {EditParamSigfoxPAC, "PARAM_SIGFOXPAC"},
        {EditParamLoraAppEUI, "PARAM_LORAAPPEUI"},     {EditParamLoraDevEUI, "PARAM_LORADEVEUI"},
        {EditParamLoraAppKey, "PARAM_LORAAPPKEY"},
    };
    for (const auto &[edit, key] : edits)
        CheckAsEdited(edit, 2, QLatin1String(key));
    for (const auto &[combo, key] : listBoxes())
        CheckAsEdited(combo, 2, QLatin1String(key));

    showFieldsV2(ParamFieldsV2::designDefaults());
}

std::array<std::pair<QComboBox *, const char *>, 4> TFormParamV2::listBoxes() const
{
    return {{{ComboBoxParamLangue, "PARAM_LANGUE"},
             {ComboBoxParamPeriod, "PARAM_RADONPERIODE"},
             {ComboBoxParamGammaUnite, "PARAM_GAMMAUNITE"},
             {ComboBoxParamMemoire, "PARAM_MEMCONF"}}};
}

void TFormParamV2::commitTypedItems()
{
    for (const auto &[combo, key] : listBoxes())
        CommitTypedItem(combo);
}

// Fills a two-column grid from top to bottom, asking for rowCount() before each addition, so the
// order of the statements is the order on screen and a new field can be inserted without
// renumbering. The page is returned without a parent; addTab takes it over.
QWidget *TFormParamV2::buildUserTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet1"));
    auto *grid = new QGridLayout(tab);
    ComboBoxParamLangue = makeCombo(QStringLiteral("ComboBoxParamLangue"), LanguageItems());
    addRow(grid, tr("Langue d'affichage"), ComboBoxParamLangue);
    ComboBoxParamPeriod = makeCombo(QStringLiteral("ComboBoxParamPeriod"), PeriodItems());
    addRow(grid, tr("Période de mesure (mn)"), ComboBoxParamPeriod);
    CheckBoxParamBlind = makeCheckBox(QStringLiteral("CheckBoxParamBlind"), tr("Mode aveugle"));
    CheckBoxParamBlind->setToolTip(tr("Ne pas afficher les valeurs mesurées"));
    // The last three numbers are column 0, one row high, two columns wide: the box has its own
    // caption and needs no label beside it.
    grid->addWidget(CheckBoxParamBlind, grid->rowCount(), 0, 1, 2);
    CheckBoxParamHideLowRn =
        makeCheckBox(QStringLiteral("CheckBoxParamHideLowRn"), tr("Masquer valeurs faibles"));
    CheckBoxParamHideLowRn->setToolTip(tr("Ne pas afficher les valeurs inférieures au seuil "));
    grid->addWidget(CheckBoxParamHideLowRn, grid->rowCount(), 0, 1, 2);
    grid->addWidget(sectionTitle(tr("Option Report Série")), grid->rowCount(), 0, 1, 2);
    CheckBoxParamReportUART =
        makeCheckBox(QStringLiteral("CheckBoxParamReportUART"), tr("Envoi Trame Mesure"));
    grid->addWidget(CheckBoxParamReportUART, grid->rowCount(), 0, 1, 2);
    grid->addWidget(sectionTitle(tr("Option Relais")), grid->rowCount(), 0, 1, 2);
    // Addresses of the member pointers, so the loop assigns the members. Object names and captions
    // count from 1, the array from 0: i = 3 creates EditParamSeuilSortie4, captioned as output 4.
    ParamEdit **sortie[4] = {&EditParamSeuilSortie1, &EditParamSeuilSortie2,
                             &EditParamSeuilSortie3, &EditParamSeuilSortie4};
    for (int i = 0; i < 4; ++i) {
        *sortie[i] = new ParamEdit(QStringLiteral("EditParamSeuilSortie%1").arg(i + 1), 5);
        addRow(grid, tr("Seuil Sortie %1 (Bq/m3)").arg(i + 1), *sortie[i]);
    }
    EditParamComments = new ParamEdit(QStringLiteral("EditParamComments"), 24);
    addRow(grid, tr("Commentaires divers"), EditParamComments);
    grid->addWidget(sectionTitle(tr("Option Chauffage")), grid->rowCount(), 0, 1, 2);
    EditParamSeuilChauffage = new ParamEdit(QStringLiteral("EditParamSeuilChauffage"), 5);
    addRow(grid, tr("Seuil de température (°C)"), EditParamSeuilChauffage);
    EditParamSeuilHumidite = new ParamEdit(QStringLiteral("EditParamSeuilHumidite"), 5);
    addRow(grid, tr("Seuil d'humidité (%)"), EditParamSeuilHumidite);
    grid->addWidget(sectionTitle(tr("Option 0-10V")), grid->rowCount(), 0, 1, 2);
    EditParamSeuil10V = new ParamEdit(QStringLiteral("EditParamSeuil10V"), 5);
    addRow(grid, tr("Valeur maximum (Bq/m3)"), EditParamSeuil10V);
    // An empty row after the last one takes all the spare height. Without it the rows would spread
    // out over the height of the tallest tab.
    grid->setRowStretch(grid->rowCount(), 1);
    return tab;
}

// Same top-down filling as the user tab. Everything that can be edited here is enabled at access
// level 2 only, through the list in prepareFields; a new factory field has to be added there as
// well, or it stays open at every level.
QWidget *TFormParamV2::buildFactoryTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet2"));
    auto *grid = new QGridLayout(tab);
    EditParamType = new ParamEdit(QStringLiteral("EditParamType"), 10);
    {
        // The type is followed by a fixed "VRO2" label, so its cell holds a layout. addRow accepts
        // only a widget, which is why the row is put together by hand.
        auto *typeRow = new QHBoxLayout;
        typeRow->addWidget(EditParamType);
        typeRow->addWidget(new QLabel(QStringLiteral("VRO2")));
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(tr("Type d'appareil")), row, 0);
        grid->addLayout(typeRow, row, 1);
    }
    EditParamNumero = new ParamEdit(QStringLiteral("EditParamNumero"), 8);
    addRow(grid, tr("N° appareil"), EditParamNumero);
    EditParamRadonCoef = new ParamEdit(QStringLiteral("EditParamRadonCoef"), 5);
    addRow(grid, tr("Coefficient Radon"), EditParamRadonCoef);
    EditParamRadonBdf = new ParamEdit(QStringLiteral("EditParamRadonBdf"), 5);
    addRow(grid, tr("Bruit de fond Radon (c/h)"), EditParamRadonBdf);
    EditParamSeuilSmiley = new ParamEdit(QStringLiteral("EditParamSeuilSmiley"), 5);
    addRow(grid, tr("Seuil Smiley (Bq/m3)"), EditParamSeuilSmiley);
    EditParamDateLancement = new ParamEdit(QStringLiteral("EditParamDateLancement"), 8);
    addRow(grid, tr("Mise en service"), EditParamDateLancement);
    EditParamDateMaint = new ParamEdit(QStringLiteral("EditParamDateMaint"), 8);
    addRow(grid, tr("Dernière maintenance"), EditParamDateMaint);
    EditParamSeuilPile = new ParamEdit(QStringLiteral("EditParamSeuilPile"), 5);
    addRow(grid, tr("Seuil pile basse (V)"), EditParamSeuilPile);
    ComboBoxParamGammaUnite =
        makeCombo(QStringLiteral("ComboBoxParamGammaUnite"), GammaUnitItems());
    addRow(grid, tr("Unité de la mesure gamma"), ComboBoxParamGammaUnite);
    EditParamGammaCoef = new ParamEdit(QStringLiteral("EditParamGammaCoef"), 8);
    addRow(grid, tr("Coefficient gamma"), EditParamGammaCoef);
    EditParamGammaOffset = new ParamEdit(QStringLiteral("EditParamGammaOffset"), 8);
    addRow(grid, tr("Offset gamma"), EditParamGammaOffset);
    CheckBoxParamGamma = makeCheckBox(QStringLiteral("CheckBoxParamGamma"), tr("Détecteur Gamma"));
    CheckBoxParamBluetooth = makeCheckBox(QStringLiteral("CheckBoxParamBluetooth"), tr("Bluetooth"));
    CheckBoxParamAllowSigfox = makeCheckBox(QStringLiteral("CheckBoxParamAllowSigfox"), tr("Sigfox"));
    CheckBoxParamAllowLora = makeCheckBox(QStringLiteral("CheckBoxParamAllowLora"), tr("LoRa"));
    CheckBoxParam010V = makeCheckBox(QStringLiteral("CheckBoxParam010V"), tr("Sortie 0-10V"));
    CheckBoxParamRelais = makeCheckBox(QStringLiteral("CheckBoxParamRelais"), tr("Sorties relais"));
    CheckBoxParamChauffage = makeCheckBox(QStringLiteral("CheckBoxParamChauffage"), tr("Chauffage"));
    const QList<QCheckBox *> boxes{CheckBoxParamGamma,     CheckBoxParamBluetooth,
                                   CheckBoxParamAllowSigfox, CheckBoxParamAllowLora,
                                   CheckBoxParam010V,      CheckBoxParamRelais,
                                   CheckBoxParamChauffage};
    // Fixed before the loop, since each new line of boxes raises rowCount(). Boxes are placed two
    // to a line: i = 0 and 1 go to firstRow, i = 5 to firstRow + 2 in column 1, and the seventh
    // box, i = 6, stands alone at firstRow + 3 in column 0. The memory row after them then gets
    // firstRow + 4.
    const int firstRow = grid->rowCount();
    for (int i = 0; i < boxes.size(); ++i)
        grid->addWidget(boxes[i], firstRow + i / 2, i % 2);
    ComboBoxParamMemoire = makeCombo(QStringLiteral("ComboBoxParamMemoire"), MemoryItems());
    addRow(grid, tr("Mémoire"), ComboBoxParamMemoire);
    grid->setRowStretch(grid->rowCount(), 1);
    return tab;
}

// Stacks the "Désactivé" box, then a choice box and a panel for Sigfox, then the same pair for
// LoRa. The choice boxes lie outside the panels on purpose: a disabled panel disables everything
// inside it, and a box within it could no longer be pressed to enable it again.
QWidget *TFormParamV2::buildIotTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet3"));
    auto *layout = new QVBoxLayout(tab);
    const QIcon copyIcon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    auto makeCopy = [&](const QString &name) {
        auto *button = new QToolButton;
        button->setObjectName(name);
        button->setIcon(copyIcon);
        button->setToolTip(tr("Copier dans le presse-papiers"));
        return button;
    };
    // Like addRow, with a third column for the copy button. The row is again read once, before the
    // first addition changes it.
    auto keyRow = [](QGridLayout *grid, const QString &caption, ParamEdit *edit,
                     QToolButton *copy) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(copy, row, 2);
    };

    CheckBoxParamModemAucun =
        makeCheckBox(QStringLiteral("CheckBoxParamModemAucun"), tr("    Désactivé"));
    layout->addWidget(CheckBoxParamModemAucun);

    // Sigfox
    CheckBoxParamEnableSigfox = makeCheckBox(QStringLiteral("CheckBoxParamEnableSigfox"), QString());
    // The check box has an empty caption and this coloured label serves as its name. The label is
    // a separate widget, so pressing it neither toggles the box nor reaches the event filter.
    auto *sigfoxLogo = new QLabel(QStringLiteral("Sigfox"));
    sigfoxLogo->setStyleSheet(QStringLiteral("font-weight: bold; color: #8c2b87;"));
    auto *sigfoxChoice = new QHBoxLayout;
    sigfoxChoice->addWidget(CheckBoxParamEnableSigfox);
    sigfoxChoice->addWidget(sigfoxLogo);
    sigfoxChoice->addStretch();
    layout->addLayout(sigfoxChoice);
    // Gathering the Sigfox fields in one widget lets a single setEnabled call switch them all,
    // copy and test buttons included.
    PanelSigfox = new QWidget;
    PanelSigfox->setObjectName(QStringLiteral("PanelSigfox"));
    auto *sg = new QGridLayout(PanelSigfox);
    // The title takes row 0 explicitly, across the three columns. The rows that follow use
    // rowCount(): the ID goes to row 1, the PAC to row 2 and the test button to row 3, under the
    // edits.
    sg->addWidget(sectionTitle(tr("Option Sigfox")), 0, 0, 1, 3);
    EditParamSigfoxID = new ParamEdit(QStringLiteral("EditParamSigfoxID"));
    ButtonCopySigfoxID = makeCopy(QStringLiteral("ButtonCopySigfoxID"));
    keyRow(sg, tr("Sigfox ID"), EditParamSigfoxID, ButtonCopySigfoxID);
    EditParamSigfoxPAC = new ParamEdit(QStringLiteral("EditParamSigfoxPAC"));
    ButtonCopySigfoxPAC = makeCopy(QStringLiteral("ButtonCopySigfoxPAC"));
    keyRow(sg, tr("PAC"), EditParamSigfoxPAC, ButtonCopySigfoxPAC);
    ButtonSigfoxMessage = new QPushButton(tr("Envoyer un message de test"));
    ButtonSigfoxMessage->setObjectName(QStringLiteral("ButtonSigfoxMessage"));
    sg->addWidget(ButtonSigfoxMessage, sg->rowCount(), 1);
    layout->addWidget(PanelSigfox);

    // LoRa
    CheckBoxParamEnableLora = makeCheckBox(QStringLiteral("CheckBoxParamEnableLora"), QString());
    auto *loraLogo = new QLabel(QStringLiteral("LoRa"));
    loraLogo->setStyleSheet(QStringLiteral("font-weight: bold; color: #1c75bc;"));
    auto *loraChoice = new QHBoxLayout;
    loraChoice->addWidget(CheckBoxParamEnableLora);
    loraChoice->addWidget(loraLogo);
    loraChoice->addStretch();
    layout->addLayout(loraChoice);
    // Built like PanelSigfox and enabled in opposition to it by the mouse handlers: a press on one
    // choice opens its panel and closes the other.
    PanelLora = new QWidget;
    PanelLora->setObjectName(QStringLiteral("PanelLora"));
    auto *lg = new QGridLayout(PanelLora);
    lg->addWidget(sectionTitle(tr("Option LoRa")), 0, 0, 1, 3);
    EditParamLoraAppEUI = new ParamEdit(QStringLiteral("EditParamLoraAppEUI"));
    ButtonCopyLoraAppEUI = makeCopy(QStringLiteral("ButtonCopyLoraAppEUI"));
    keyRow(lg, tr("AppEUI"), EditParamLoraAppEUI, ButtonCopyLoraAppEUI);
    EditParamLoraDevEUI = new ParamEdit(QStringLiteral("EditParamLoraDevEUI"));
    ButtonCopyLoraDevEUI = makeCopy(QStringLiteral("ButtonCopyLoraDevEUI"));
    keyRow(lg, tr("DevEUI"), EditParamLoraDevEUI, ButtonCopyLoraDevEUI);
    EditParamLoraAppKey = new ParamEdit(QStringLiteral("EditParamLoraAppKey"));
    // Makes room for a long key. Since a grid column has one width, this also sets the minimum for
    // the column of the two EUI edits.
    EditParamLoraAppKey->setMinimumWidth(330);
    ButtonCopyLoraAppKey = makeCopy(QStringLiteral("ButtonCopyLoraAppKey"));
    keyRow(lg, tr("AppKey"), EditParamLoraAppKey, ButtonCopyLoraAppKey);
    ButtonLoraJoin = new QPushButton(tr("Rejoindre le réseau"));
    ButtonLoraJoin->setObjectName(QStringLiteral("ButtonLoraJoin"));
    ButtonLoraMessage = new QPushButton(tr("Envoyer un message de test"));
    ButtonLoraMessage->setObjectName(QStringLiteral("ButtonLoraMessage"));
    // Both buttons share a single cell of column 1 through this nested row, so they stay beneath
    // the edits and leave the copy column free.
    auto *loraButtons = new QHBoxLayout;
    loraButtons->addWidget(ButtonLoraJoin);
    loraButtons->addWidget(ButtonLoraMessage);
    lg->addLayout(loraButtons, lg->rowCount(), 1);
    layout->addWidget(PanelLora);
    layout->addStretch();
    return tab;
}

// Position i is output i + 1, matching seuilSortie in the record; reading and showing both rely on
// this order.
std::array<ParamEdit *, 4> TFormParamV2::sorties() const
{
    return {EditParamSeuilSortie1, EditParamSeuilSortie2, EditParamSeuilSortie3,
            EditParamSeuilSortie4};
}

ParamFieldsV2 TFormParamV2::fieldsV2() const
{
    ParamFieldsV2 f;
    // What each list box shows, typed or chosen.
    f.langue = ShownItem(ComboBoxParamLangue);
    f.period = ShownItem(ComboBoxParamPeriod);
    f.blind = CheckBoxParamBlind->isChecked();
    f.hideLowRn = CheckBoxParamHideLowRn->isChecked();
    f.reportUart = CheckBoxParamReportUART->isChecked();
    for (int i = 0; i < 4; ++i)
        f.seuilSortie[i] = sorties()[i]->text();
    f.comments = EditParamComments->text();
    f.seuilChauffage = EditParamSeuilChauffage->text();
    f.seuilHumidite = EditParamSeuilHumidite->text();
    f.seuil10V = EditParamSeuil10V->text();
    f.type = EditParamType->text();
    f.numero = EditParamNumero->text();
    f.radonCoef = EditParamRadonCoef->text();
    f.radonBdf = EditParamRadonBdf->text();
    f.seuilSmiley = EditParamSeuilSmiley->text();
    f.dateLancement = EditParamDateLancement->text();
    f.dateMaint = EditParamDateMaint->text();
    f.seuilPile = EditParamSeuilPile->text();
    f.gammaUnite = ShownItem(ComboBoxParamGammaUnite);
    f.gammaCoef = EditParamGammaCoef->text();
    f.gammaOffset = EditParamGammaOffset->text();
    f.gamma = CheckBoxParamGamma->isChecked();
    f.bluetooth = CheckBoxParamBluetooth->isChecked();
    f.out010V = CheckBoxParam010V->isChecked();
    f.relais = CheckBoxParamRelais->isChecked();
    f.chauffage = CheckBoxParamChauffage->isChecked();
    f.allowLora = CheckBoxParamAllowLora->isChecked();
    f.allowSigfox = CheckBoxParamAllowSigfox->isChecked();
    f.memoire = ShownItem(ComboBoxParamMemoire);
    f.modemAucun = CheckBoxParamModemAucun->isChecked();
    f.enableSigfox = CheckBoxParamEnableSigfox->isChecked();
    f.enableLora = CheckBoxParamEnableLora->isChecked();
    f.sigfoxId = EditParamSigfoxID->text();
    f.sigfoxPac = EditParamSigfoxPAC->text();
    f.loraAppEui = EditParamLoraAppEUI->text();
    f.loraDevEui = EditParamLoraDevEUI->text();
    f.loraAppKey = EditParamLoraAppKey->text();
    return f;
}

// Reverse of fieldsV2; a new member has to be added to both. It writes values and the state of the
// two modem panels, but leaves the enabling of single fields to prepareFields.
void TFormParamV2::showFieldsV2(const ParamFieldsV2 &f)
{
    // An index of -1 removes the selection and, as the combo box is editable, empties its text
    // too. The other three combo boxes behave alike.
    ComboBoxParamLangue->setCurrentIndex(f.langue);
    ComboBoxParamPeriod->setCurrentIndex(f.period);
    CheckBoxParamBlind->setChecked(f.blind);
    CheckBoxParamHideLowRn->setChecked(f.hideLowRn);
    CheckBoxParamReportUART->setChecked(f.reportUart);
    for (int i = 0; i < 4; ++i)
        sorties()[i]->setText(f.seuilSortie[i]);
    EditParamComments->setText(f.comments);
    EditParamSeuilChauffage->setText(f.seuilChauffage);
    EditParamSeuilHumidite->setText(f.seuilHumidite);
    EditParamSeuil10V->setText(f.seuil10V);
    EditParamType->setText(f.type);
    EditParamNumero->setText(f.numero);
    EditParamRadonCoef->setText(f.radonCoef);
    EditParamRadonBdf->setText(f.radonBdf);
    EditParamSeuilSmiley->setText(f.seuilSmiley);
    EditParamDateLancement->setText(f.dateLancement);
    EditParamDateMaint->setText(f.dateMaint);
    EditParamSeuilPile->setText(f.seuilPile);
    ComboBoxParamGammaUnite->setCurrentIndex(f.gammaUnite);
    EditParamGammaCoef->setText(f.gammaCoef);
    EditParamGammaOffset->setText(f.gammaOffset);
    CheckBoxParamGamma->setChecked(f.gamma);
    CheckBoxParamBluetooth->setChecked(f.bluetooth);
    CheckBoxParam010V->setChecked(f.out010V);
    CheckBoxParamRelais->setChecked(f.relais);
    CheckBoxParamChauffage->setChecked(f.chauffage);
    CheckBoxParamAllowLora->setChecked(f.allowLora);
    CheckBoxParamAllowSigfox->setChecked(f.allowSigfox);
    ComboBoxParamMemoire->setCurrentIndex(f.memoire);
    CheckBoxParamModemAucun->setChecked(f.modemAucun);
    CheckBoxParamEnableSigfox->setChecked(f.enableSigfox);
    CheckBoxParamEnableLora->setChecked(f.enableLora);
    EditParamSigfoxID->setText(f.sigfoxId);
    EditParamSigfoxPAC->setText(f.sigfoxPac);
    EditParamLoraAppEUI->setText(f.loraAppEui);
    EditParamLoraDevEUI->setText(f.loraDevEui);
    EditParamLoraAppKey->setText(f.loraAppKey);
    // setChecked causes no mouse press, so the handlers that normally switch the panels do not run
    // here. Without these two lines a record with enableLora set would show the LoRa box checked
    // above a panel still disabled.
    PanelSigfox->setEnabled(f.enableSigfox);
    PanelLora->setEnabled(f.enableLora);
}

// Values come first and enabling second, because the last two lines read the check boxes as they
// stand after the clearing. Below level 2 nothing is cleared: the fields go on showing what they
// held at the previous showing.
void TFormParamV2::prepareFields(bool level2)
{
    if (level2) {
        // Empty edits, no item selected, the modem boxes and the user options unchecked and
        // "Désactivé" checked; the option boxes of the factory tab (gamma, Bluetooth, 0-10 V,
        // relays, heating) keep what they show.
        const ParamFieldsV2 shown = fieldsV2();
        // Starts from a default record and takes back only the five options. The snapshot has to
        // be taken before showFieldsV2, which overwrites the boxes it was read from.
        ParamFieldsV2 cleared;
        cleared.gamma = shown.gamma;
        cleared.bluetooth = shown.bluetooth;
        cleared.out010V = shown.out010V;
        cleared.relais = shown.relais;
        cleared.chauffage = shown.chauffage;
        showFieldsV2(cleared);
    }
    // Enabling the modem identifiers here is not enough to make them editable: they lie inside
    // PanelSigfox and PanelLora, and a widget in a disabled panel stays disabled. At level 2 they
    // open once the matching choice box is pressed. The copy buttons are not listed, so below
    // level 2 they still work whenever their panel is enabled.
    for (QWidget *w : std::initializer_list<QWidget *>{
             EditParamType, EditParamNumero, EditParamRadonCoef, EditParamRadonBdf,
             EditParamDateLancement, EditParamDateMaint, EditParamSeuilSmiley, EditParamSeuilPile,
             ComboBoxParamGammaUnite, EditParamGammaCoef, EditParamGammaOffset,
             EditParamSigfoxID, EditParamSigfoxPAC, EditParamLoraAppEUI, EditParamLoraDevEUI,
             EditParamLoraAppKey, ComboBoxParamMemoire, CheckBoxParamAllowSigfox,
             CheckBoxParamAllowLora, CheckBoxParamGamma, CheckBoxParamBluetooth,
             CheckBoxParam010V, CheckBoxParamRelais, CheckBoxParamChauffage})
        w->setEnabled(level2);
    // Below level 2 a modem can be chosen only if the factory tab allows it: with Sigfox allowed
    // and LoRa not, the Sigfox box is open and the LoRa box locked. At level 2 both are open
    // whatever the allow boxes say, since that user can change those as well.
    CheckBoxParamEnableSigfox->setEnabled(level2 || CheckBoxParamAllowSigfox->isChecked());
    CheckBoxParamEnableLora->setEnabled(level2 || CheckBoxParamAllowLora->isChecked());
}

// Sees the events of the three modem boxes before the boxes do. A press is used to update the
// other boxes and the panels, then passed on, so the box pressed still handles its own click.
bool TFormParamV2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The cast is valid because the event type has just been tested. The position is relative
        // to the box and is rounded to whole pixels for the handlers' integer arguments.
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        if (watched == CheckBoxParamModemAucun)
            CheckBoxParamModemAucunMouseDown(watched, mouse->button(), mouse->modifiers(),
                                             pos.x(), pos.y());
        else if (watched == CheckBoxParamEnableSigfox)
            CheckBoxParamEnableSigfoxMouseDown(watched, mouse->button(), mouse->modifiers(),
                                               pos.x(), pos.y());
        else if (watched == CheckBoxParamEnableLora)
            CheckBoxParamEnableLoraMouseDown(watched, mouse->button(), mouse->modifiers(),
                                             pos.x(), pos.y());
    }
    // The base implementation returns false, which lets the event continue to the box. Returning
    // true would swallow the press and the box would never toggle.
    return QWidget::eventFilter(watched, event);
}

// The three boxes form one exclusive choice; the box pressed then toggles itself as a click does.
void TFormParamV2::CheckBoxParamModemAucunMouseDown(QObject *, Qt::MouseButton,
                                                    Qt::KeyboardModifiers, int, int)
{
    // The box pressed is deliberately not set here. It toggles when the button is released, so
    // checking it now would make that click uncheck it: off, set on by the handler, then flipped
    // off again. With no modem chosen, both panels are closed.
    CheckBoxParamEnableSigfox->setChecked(false);
    CheckBoxParamEnableLora->setChecked(false);
    PanelSigfox->setEnabled(false);
    PanelLora->setEnabled(false);
}

void TFormParamV2::CheckBoxParamEnableSigfoxMouseDown(QObject *, Qt::MouseButton,
                                                      Qt::KeyboardModifiers, int, int)
{
    // The panels are switched at the press, slightly before the box shows its own check mark on
    // release. Opening one and closing the other keeps the editable identifiers in line with the
    // modem chosen.
    CheckBoxParamEnableLora->setChecked(false);
    CheckBoxParamModemAucun->setChecked(false);
    PanelSigfox->setEnabled(true);
    PanelLora->setEnabled(false);
}

void TFormParamV2::CheckBoxParamEnableLoraMouseDown(QObject *, Qt::MouseButton,
                                                    Qt::KeyboardModifiers, int, int)
{
    // Same steps with the roles of Sigfox and LoRa exchanged; a further modem would have to be
    // cleared in every one of these handlers.
    CheckBoxParamEnableSigfox->setChecked(false);
    CheckBoxParamModemAucun->setChecked(false);
    PanelSigfox->setEnabled(false);
    PanelLora->setEnabled(true);
}

// This window is passed as the last argument, so the read can put its result in the fields.
// ParamWindows::readParamWindowV2 calls this slot as well, so a read can start without a click.
void TFormParamV2::ButtonLireClick() { ReadParametersV2(m_prompt, m_link, m_state, *this); }

void TFormParamV2::ButtonEcrireClick()
{
    commitTypedItems();
    WriteParametersV2(m_prompt, m_link, m_state, *this);
}

// Files are exchanged with the fields only; no link or application state is passed, so neither
// loading nor saving involves the monitor.
void TFormParamV2::ButtonChargerClick() { LoadParamFileV2(m_prompt, *this); }

void TFormParamV2::ButtonSauverClick()
{
    commitTypedItems();
    SaveParamFileV2(m_prompt, *this);
}

// The three modem buttons share one function and differ only in the ModemMessage value, so
// behaviour common to them belongs there and not in these slots.
void TFormParamV2::ButtonSigfoxMessageClick()
{
    SendModemMessageV2(m_prompt, m_link, m_state, *this, ModemMessage::SigfoxTest);
}

void TFormParamV2::ButtonLoraJoinClick()
{
    SendModemMessageV2(m_prompt, m_link, m_state, *this, ModemMessage::LoraJoin);
}

void TFormParamV2::ButtonLoraMessageClick()
{
    SendModemMessageV2(m_prompt, m_link, m_state, *this, ModemMessage::LoraTest);
}

// Copies what the edit holds at this moment, including changes not yet written to the monitor. The
// text goes through KeyCopyText first, so the clipboard gets that function's result, which
// replaces its former content.
void TFormParamV2::copyToClipboard(const ParamEdit *edit)
{
    QGuiApplication::clipboard()->setText(KeyCopyText(edit->text()));
}

// One slot for each button, because a clicked signal does not say which edit belongs to it.
void TFormParamV2::ButtonCopySigfoxIDClick() { copyToClipboard(EditParamSigfoxID); }
void TFormParamV2::ButtonCopySigfoxPACClick() { copyToClipboard(EditParamSigfoxPAC); }
void TFormParamV2::ButtonCopyLoraAppEUIClick() { copyToClipboard(EditParamLoraAppEUI); }
void TFormParamV2::ButtonCopyLoraDevEUIClick() { copyToClipboard(EditParamLoraDevEUI); }
void TFormParamV2::ButtonCopyLoraAppKeyClick() { copyToClipboard(EditParamLoraAppKey); }
