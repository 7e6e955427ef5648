#include "TFormGraphes.h"

#include "Acquisitions.h"
#include "OpenedMeasurements.h"
#include "VroError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <qcustomplot.h>

namespace {

// Panels of the first generation: the table field each shows and how it is read.
struct PanelField {
    // Column of the table; column 0 holds the date and time, so the panels begin at 1.
    int field;
    TableColumns::Kind kind;
    QuantityRule rule;
};
// Row i serves panel i + 1. Fields and kinds repeat those listed in showTable, and the fields also
// those given to checkRange, so a change here must be made there too.
const PanelField kPanels[3] = {{1, TableColumns::Kind::Integer, QuantityRule::FromZero},
                               {2, TableColumns::Kind::Decimal, QuantityRule::Temperature},
                               {3, TableColumns::Kind::Integer, QuantityRule::Generic}};

const char *kStripCharts[2] = {"Chart41", "Chart42"};

} // namespace

TFormGraphes::TFormGraphes(QWidget *parent)
    : ChartWindowBase(parent, 313, 3, "Window4", "LabelMesureW4General", kStripCharts)
{
    setObjectName("TFormGraphes");
    for (int i = 0; i < 3; ++i) {
        QFont f(QStringLiteral("Calibri"));
        f.setPixelSize(19);
        LabelMesureW[i] = new QLabel(headerStrip(i + 1));
        LabelMesureW[i]->setObjectName(QStringLiteral("LabelMesureW%1").arg(i + 1));
        LabelMesureW[i]->setFont(f);
        LabelMesureW[i]->setGeometry(62, 6, 300, 24);
    }
    connect(ButtonZoomPlusW[0], &QPushButton::clicked, this, [this] { ButtonZoomPlusW1Click(); });
    connect(ButtonZoomMoinsW[0], &QPushButton::clicked, this, [this] { ButtonZoomMoinsW1Click(); });
    connect(ButtonZoomPlusW[1], &QPushButton::clicked, this, [this] { ButtonZoomPlusW2Click(); });
    connect(ButtonZoomMoinsW[1], &QPushButton::clicked, this, [this] { ButtonZoomMoinsW2Click(); });
    connect(ButtonZoomPlusW[2], &QPushButton::clicked, this, [this] { ButtonZoomPlusW3Click(); });
    connect(ButtonZoomMoinsW[2], &QPushButton::clicked, this, [this] { ButtonZoomMoinsW3Click(); });
    // The click event answers the user only; ticks made by the program run no handler.
    connect(CheckBoxFilter, &QCheckBox::clicked, this, [this] { CheckBoxFilterClick(); });
    connect(ComboBoxAcquisitions, &QComboBox::activated, this, [this] { ComboBoxAcquisitionsChange(); });
    resize(704, 538);
    orderTabChain({});
    FormCreate();
}

void TFormGraphes::FormCreate()
{
    LabelMesureW[0]->setText(tr("Radon") + radonSuffix(tr(" (Bq/m³)")));
    LabelMesureW[1]->setText(tr("Température") + tr(" (°C)"));
    LabelMesureW[2]->setText(tr("Humidité") + tr(" (%)"));
    LabelAvg[0]->setText(tr("Moyenne ") + tr("Radon"));
    LabelAvg[1]->setText(tr("Moyenne ") + tr("Température"));
    LabelAvg[2]->setText(tr("Moyenne ") + tr("Humidité"));
}

void TFormGraphes::radonUnitChanged()
{
    LabelMesureW[0]->setText(tr("Radon") + radonSuffix(tr(" (Bq/m³)")));
}

std::array<PanelSeries, 3> TFormGraphes::buildAcquisition(const TableColumns &columns,
                                                          const QList<int> &starts, int index,
                                                          bool filtrage) const
{
    const auto range = AcquisitionRange(starts, index, columns.lineCount());
    const int first = range.first, last = range.second;
    // Lines are read in order, each field after the one before it: the first failing line wins.
    columns.checkRange({0, 1, 2, 3}, first, last);
    // The three curves share their dates, and so their time axis and gaps.
    return BuildPanelsOfSameLines(last - first + 1, [&](int i, PanelLines *lines) {
        return BuildPanel(columns, first, last, kPanels[i].field, kPanels[i].rule, filtrage && i == 0, lines,
                          PeriodField(columns.table(), 1));
    });
}

void TFormGraphes::showTable(MeasurementsState &state, const QString &fichier)
{
    std::shared_ptr<const Dataset> dataset = TakeDataset(state, fichier);
    OpenedTable opened = readOpenedTable(*dataset,
                                         {{0, TableColumns::Kind::DateTime},
                                          {1, TableColumns::Kind::Integer},
                                          {2, TableColumns::Kind::Decimal},
                                          {3, TableColumns::Kind::Integer}},
                                         [this](const TableColumns &prepared, const QList<int> &starts) {
                                             return buildAcquisition(prepared, starts, 0, true);
                                         });

    state.AcquisitionStarts = opened.starts;
    setTable(std::move(dataset), opened.starts, opened.entries);
    CheckBoxFilter->setChecked(true);
    ComboBoxAcquisitions->setCurrentIndex(0);
    showSmoothedCurves();
    for (int i = 0; i < 3; ++i)
        applyPanel(i + 1, std::move(opened.panels[i]));
    updateReferenceLines();
    useStatistics(std::move(opened.statistics));
    AfficheAcquisitionLissage();
    CheckBoxSmooth->setChecked(true);
    presentFile(fichier);
}

void TFormGraphes::RechercheAcquisitions()
{
    m_starts = m_dataset->acquisitionStarts();
}

void TFormGraphes::ListeAcquisitions()
{
    fillChooser(m_dataset->acquisitionEntries());
}

void TFormGraphes::AfficheAcquisition(int index, bool filtrage)
{
    RebuiltPanels rebuilt = rebuildPanels(index, [&] {
        return buildAcquisition(tableColumns(), m_starts, index, filtrage);
    });
    for (int i = 0; i < 3; ++i)
        applyPanel(i + 1, std::move(rebuilt.panels[i]));
    useRebuilt(rebuilt);
}

// Panels are numbered 1 to 3 and the arrays 0 to 2: panel 1 reads label 0.
QString TFormGraphes::panelTitle(int n) const { return LabelMesureW[n - 1]->text(); }

int TFormGraphes::panelField(int n) const { return kPanels[n - 1].field; }

void TFormGraphes::AfficheAcquisitionLissage()
{
    smoothAll();
}

void TFormGraphes::ComboBoxAcquisitionsChange()
{
    // A newly chosen acquisition starts filtered, matching the true passed below, even if the user
    // had cleared the box.
    CheckBoxFilter->setChecked(true);
    try {
        AfficheAcquisition(selectedAcquisition(), true);
        AfficheAcquisitionLissage();
    } catch (const VroError &e) {
        // Errors end here because Qt does not support exceptions leaving a slot.
        reportError(e.message());
    }
}

void TFormGraphes::CheckBoxFilterClick()
{
    // The spike filter changes the radon curve only: the other two panels keep theirs.
    try {
        const int index = selectedAcquisition();
        const auto [first, last] = AcquisitionRange(m_starts, index, tableColumns().lineCount());
        tableColumns().checkRange({0, 1, 2, 3}, first, last);
        const bool filtrage = CheckBoxFilter->isChecked();
        PanelSeries radon = BuildPanel(tableColumns(), first, last, kPanels[0].field, kPanels[0].rule, filtrage,
                                       nullptr, PeriodField(tableColumns().table(), 1));
        applyPanel(1, std::move(radon));
        reapplyPanel(2);
        reapplyPanel(3);
        readStatistics(index);
        smoothPanel(1);
    } catch (const VroError &e) {
        reportError(e.message());
    }
}

void TFormGraphes::zoom(int panel, bool zoomIn)
{
    // Starts from the axis as it stands, so repeated clicks add up.
    const ValueAxis a = valueAxis(panel);
    setValueAxis(panel, zoomIn ? ZoomInV1(panel, a) : ZoomOutV1(panel, a));
}

void TFormGraphes::ButtonZoomPlusW1Click() { zoom(1, true); }
void TFormGraphes::ButtonZoomMoinsW1Click() { zoom(1, false); }
void TFormGraphes::ButtonZoomPlusW2Click() { zoom(2, true); }
void TFormGraphes::ButtonZoomMoinsW2Click() { zoom(2, false); }
void TFormGraphes::ButtonZoomPlusW3Click() { zoom(3, true); }
void TFormGraphes::ButtonZoomMoinsW3Click() { zoom(3, false); }

void TFormGraphes::clearSeries()
{
    clearAllSeries();
}
