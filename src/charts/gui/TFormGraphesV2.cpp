#include "TFormGraphesV2.h"

#include "Acquisitions.h"
#include "OpenedMeasurements.h"
#include "VroError.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <qcustomplot.h>

namespace {

const char *kStripCharts[2] = {"Chart01", "Chart02"};
// Table field of each menu item, in menu order.
const int kItemFields[7] = {2, 3, 5, 4, 6, 8, 7};

} // namespace

TFormGraphesV2::TFormGraphesV2(QWidget *parent)
    : ChartWindowBase(parent, 481, 6, "Window0", "LabelMesureW0General", kStripCharts)
{
    setObjectName("TFormGraphesV2");
    QFont f(QStringLiteral("Calibri"));
    f.setPixelSize(19);
    for (int i = 0; i < 3; ++i) {
        const int n = i + 1;
        ButtonW[i] = new QPushButton(headerStrip(n));
        ButtonW[i]->setObjectName(QStringLiteral("ButtonW%1").arg(n));
        ButtonW[i]->setFont(f);
        ButtonW[i]->setGeometry(63, 8, 156, 25);
        ButtonW[i]->setProperty("tag", n);
        connect(ButtonW[i], &QPushButton::clicked, this, [this, n] { LabelMesureClick(n); });
        connect(ButtonZoomPlusW[i], &QPushButton::clicked, this, [this, n] { ButtonZoomPlusClick(n); });
        connect(ButtonZoomMoinsW[i], &QPushButton::clicked, this, [this, n] { ButtonZoomMoinsClick(n); });
    }

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    const char *names[7] = {"PopUpItemRadon", "PopUpItemTemperature", "PopUpItemHumidite",
                            "PopUpItemPression", "PopUpItemIAQ", "PopUpItemBatt", "PopUpItemGamma"};
    for (int k = 0; k < 7; ++k) {
        QAction *a = PopupMenu->addAction(QString());
        a->setObjectName(names[k]);
        connect(a, &QAction::triggered, this, [this, a] { PopUpItemClick(a); });
        m_items.append(a);
    }
    PopUpItemRadon = m_items[0];
    PopUpItemTemperature = m_items[1];
    PopUpItemHumidite = m_items[2];
    PopUpItemPression = m_items[3];
    PopUpItemIAQ = m_items[4];
    PopUpItemBatt = m_items[5];
    PopUpItemGamma = m_items[6];

    connect(CheckBoxFilter, &QCheckBox::clicked, this, [this] { CheckBoxFilterClick(); });
    connect(ComboBoxAcquisitions, &QComboBox::activated, this, [this] { ComboBoxAcquisitionsChange(); });
    resize(872, 612);
    orderTabChain({ButtonW[0], ButtonW[1], ButtonW[2]});
    FormCreate();
}

// The three button captions have to agree with the initial m_chartTag {2, 3, 5}, because the
// caption and the field are used together when a panel is built.
void TFormGraphesV2::FormCreate()
{
    ButtonW[0]->setText(tr("Radon") + radonSuffix(tr(" (Bq/m³)")));
    ButtonW[1]->setText(tr("Température") + tr(" (°C)"));
    ButtonW[2]->setText(tr("Humidité") + tr(" (%)"));
    PopUpItemRadon->setText(tr("Radon") + radonSuffix(tr(" (Bq/m³)")));
    PopUpItemTemperature->setText(tr("Température") + tr(" (°C)"));
    PopUpItemHumidite->setText(tr("Humidité") + tr(" (%)"));
    PopUpItemPression->setText(tr("Pression") + tr(" (mbar)"));
    PopUpItemIAQ->setText(tr("IAQ") + tr(" (0-500)"));
    PopUpItemBatt->setText(tr("Batterie") + tr(" (V)"));
    PopUpItemGamma->setText(tr("Gamma"));
    for (int i = 0; i < 3; ++i)
        LabelAvg[i]->setText(tr("Moyenne"));
}

// Panels are picked by field number, not by their old caption, and take the menu item's text so
// that button and menu read the same.
void TFormGraphesV2::radonUnitChanged()
{
    PopUpItemRadon->setText(tr("Radon") + radonSuffix(tr(" (Bq/m³)")));
    for (int i = 0; i < 3; ++i)
        if (m_chartTag[i] == 2)
            ButtonW[i]->setText(PopUpItemRadon->text());
}

// The label is appended as it is, so it has to bring its own leading space and parentheses.
void TFormGraphesV2::setGammaUnitLabel(const QString &unitLabel)
{
    PopUpItemGamma->setText(tr("Gamma") + unitLabel);
}

PanelSeries TFormGraphesV2::buildPanel(const TableColumns &columns, const QList<int> &starts,
                                       int index, bool filtrage, const QString &caption,
                                       int idxData, PanelLines *sameLines) const
{
    const auto [first, last] = AcquisitionRange(starts, index, columns.lineCount());
    return BuildPanel(columns, first, last, idxData, RuleForCaption(caption),
                      filtrage && caption.contains(QLatin1String("Radon")), sameLines,
                      PeriodField(columns.table(), 2));
}

void TFormGraphesV2::showTable(MeasurementsState &state, const QString &fichier)
{
    std::shared_ptr<const Dataset> dataset = TakeDataset(state, fichier);
    const QString captions[3] = {tr("Radon") + radonSuffix(tr(" (Bq/m³)")), tr("Température") + tr(" (°C)"),
                                 tr("Humidité") + tr(" (%)")};
    const QString averages[3] = {tr("Moyenne ") + tr("Radon"), tr("Moyenne ") + tr("Température"),
                                 tr("Moyenne ") + tr("Humidité")};
    const int fields[3] = {2, 3, 5};
    OpenedTable opened = readOpenedTable(*dataset,
                                         {{0, TableColumns::Kind::DateTime},
                                          // The record numbers are only searched for the series.
                                          {1, TableColumns::Kind::Integer, true},
                                          {2, TableColumns::Kind::Decimal},
                                          {3, TableColumns::Kind::Decimal},
                                          {5, TableColumns::Kind::Decimal}},
                                         [&](const TableColumns &prepared, const QList<int> &starts) {
                                             // The three curves share their dates, and so their
                                             // time axis and gaps.
                                             return BuildPanelsOfSameLines(prepared.lineCount(), [&](int i, PanelLines *lines) {
                                                 return buildPanel(prepared, starts, 0, true, captions[i], fields[i], lines);
                                             });
                                         });

    setGammaUnitLabel(state.GammaUnitLabel);
    state.AcquisitionStarts = opened.starts;
    setTable(std::move(dataset), opened.starts, opened.entries);
    CheckBoxFilter->setChecked(true);
    ComboBoxAcquisitions->setCurrentIndex(0);
    for (int i = 0; i < 3; ++i) {
        ButtonW[i]->setText(captions[i]);
        LabelAvg[i]->setText(averages[i]);
    }
    showSmoothedCurves();
    for (int i = 0; i < 3; ++i) {
        m_chartTag[i] = fields[i];
        setTimeAxisAutomatic(i + 1);
        applyPanel(i + 1, std::move(opened.panels[i]));
    }
    updateReferenceLines();
    useStatistics(std::move(opened.statistics));
    AfficheAcquisitionLissageV2();
    CheckBoxSmooth->setChecked(true);
    presentFile(fichier);
}

void TFormGraphesV2::RechercheAcquisitionsV2()
{
    m_starts = m_dataset->acquisitionStarts();
}

void TFormGraphesV2::ListeAcquisitionsV2()
{
    fillChooser(m_dataset->acquisitionEntries());
}

void TFormGraphesV2::AfficheAcquisitionV2(int index, bool filtrage, int idxChart, int idxData)
{
    const int i = idxChart - 1;
    m_chartTag[i] = idxData;
    tableColumns().prepare({{0, TableColumns::Kind::DateTime}, {idxData, TableColumns::Kind::Decimal}});
    PanelSeries p = buildPanel(tableColumns(), m_starts, index, filtrage, ButtonW[i]->text(), idxData);
    setTimeAxisAutomatic(idxChart);
    applyPanel(idxChart, std::move(p));
    readStatistics(index);
}

QString TFormGraphesV2::panelTitle(int n) const { return ButtonW[n - 1]->text(); }

QString TFormGraphesV2::panelUnit(int n) const
{
    // The IAQ index has no unit: its parentheses give its range.
    return m_chartTag[n - 1] == 6 ? QString() : ChartWindowBase::panelUnit(n);
}

void TFormGraphesV2::AfficheAcquisitionLissageV2()
{
    smoothAll();
}

// "Température (°C)" is cut at index 11 and gives "Moyenne Température". A title without " ("
// gives "Moyenne " alone.
void TFormGraphesV2::UpdateAvgCaptions()
{
    for (int i = 0; i < 3; ++i) {
        const QString caption = ButtonW[i]->text();
        const qsizetype cut = caption.indexOf(QLatin1String(" ("));
        LabelAvg[i]->setText(tr("Moyenne ") + (cut < 0 ? QString() : caption.left(cut)));
    }
}

void TFormGraphesV2::LabelMesureClick(int n)
{
    // popup() returns at once, so the panel number is kept here until PopUpItemClick runs for the
    // chosen item.
    m_menuPanel = n;
    PopupMenu->setProperty("tag", n);
    PopupMenu->popup(QCursor::pos());
}

void TFormGraphesV2::PopUpItemClick(QAction *item)
{
    // The position in the menu selects the field: the humidity item is at index 2, and
    // kItemFields[2] is 5. An action that is not in the list gives -1 and is ignored.
    const int k = int(m_items.indexOf(item));
    if (k < 0)
        return;
    const int n = m_menuPanel;
    // Has to come before the drawing call, which takes the value rule and the filter decision from
    // this text.
    ButtonW[n - 1]->setText(item->text());
    try {
        AfficheAcquisitionV2(selectedAcquisition(), CheckBoxFilter->isChecked(), n, kItemFields[k]);
        // Only this panel's curve changed.
        smoothPanel(n);
    } catch (const VroError &e) {
        reportError(e.message());
    }
    // Outside the try block, so the average's caption follows the new title even when reading the
    // field failed.
    UpdateAvgCaptions();
}

void TFormGraphesV2::ButtonZoomMoinsClick(int n)
{
    setValueAxis(n, ZoomOutV2(ButtonW[n - 1]->text(), valueAxis(n)));
}

// Zooming in is bounded by the curve's smallest and largest values, which an empty series does not
// have; zooming out needs no such limits.
void TFormGraphesV2::ButtonZoomPlusClick(int n)
{
    const PanelSeries &p = panelSeries(n);
    if (p.y.empty())
        return;
    setValueAxis(n, ZoomInV2(ButtonW[n - 1]->text(), valueAxis(n), p.smallest, p.largest));
}

void TFormGraphesV2::redrawAll(bool filtrage, bool radonPanelsOnly)
{
    try {
        // The three panels are read before any is redrawn, so a failing line leaves the
        // window as it was. The spike filter changes radon curves only: when it alone changed,
        // the other panels keep their curves.
        const int index = selectedAcquisition();
        std::array<bool, 3> which{};
        QList<TableColumns::Request> requests;
        QString captions[3];
        for (int i = 0; i < 3; ++i) {
            which[i] = !radonPanelsOnly || panelShowsRadon(i + 1);
            requests.append({m_chartTag[i], TableColumns::Kind::Decimal});
            captions[i] = ButtonW[i]->text();
        }
        tableColumns().prepare(requests);
        RebuiltPanels rebuilt = rebuildPanels(index, [&] {
            // The curves share their dates, and so their time axis and gaps.
            std::array<PanelSeries, 3> panels;
            PanelLines lines;
            for (int i = 0; i < 3; ++i)
                if (which[i])
                    panels[i] = buildPanel(tableColumns(), m_starts, index, filtrage, captions[i], m_chartTag[i], &lines);
            return panels;
        });
        for (int i = 0; i < 3; ++i) {
            setTimeAxisAutomatic(i + 1);
            if (which[i])
                applyPanel(i + 1, std::move(rebuilt.panels[i]));
            else
                reapplyPanel(i + 1);
        }
        useRebuilt(rebuilt);
        for (int i = 0; i < 3; ++i)
            if (which[i])
                smoothPanel(i + 1);
    } catch (const VroError &e) {
        reportError(e.message());
    }
}

void TFormGraphesV2::ComboBoxAcquisitionsChange()
{
    // Another acquisition starts with the filter on. Setting the box emits no clicked signal, so
    // the panels are redrawn once, by the call below.
    CheckBoxFilter->setChecked(true);
    redrawAll(CheckBoxFilter->isChecked(), false);
}

void TFormGraphesV2::CheckBoxFilterClick()
{
    // The box has already toggled when clicked arrives, so isChecked() is the new state.
    redrawAll(CheckBoxFilter->isChecked(), true);
}
