#include "ChartWindowBase.h"

#include "ChartTickers.h"
#include "ChartWidgets.h"
#include "WindowPlacement.h"

#include <QActionGroup>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <qcustomplot.h>

namespace {

// The chart windows of the program, which show the same radon settings.
QList<ChartWindowBase *> &chartWindows()
{
    static QList<ChartWindowBase *> windows;
    return windows;
}

} // namespace

void ChartWindowBase::setupRadonMenu()
{
    auto *menu = new QMenu(ButtonRapport);
    menu->setObjectName("MenuRapport");
    menu->addSection(tr("Unité du radon"));
    m_unitBq = menu->addAction(RadonUnitSymbol(RadonUnit::Becquerel));
    m_unitPci = menu->addAction(RadonUnitSymbol(RadonUnit::PicoCurie));
    auto *units = new QActionGroup(menu);
    for (QAction *a : {m_unitBq, m_unitPci}) {
        a->setCheckable(true);
        units->addAction(a);
    }
    menu->addSeparator();
    QAction *reference = menu->addAction(tr("Niveau de référence..."));
    m_referenceLine = menu->addAction(tr("Afficher le niveau de référence"));
    m_referenceLine->setCheckable(true);
    ButtonRapport->setMenu(menu);
    connect(m_unitBq, &QAction::triggered, this, [this] {
        RadonSettings s = m_radon;
        s.unit = RadonUnit::Becquerel;
        setRadonSettings(s);
    });
    connect(m_unitPci, &QAction::triggered, this, [this] {
        RadonSettings s = m_radon;
        s.unit = RadonUnit::PicoCurie;
        setRadonSettings(s);
    });
    connect(reference, &QAction::triggered, this, [this] { chooseReferenceLevel(); });
    connect(m_referenceLine, &QAction::triggered, this, [this](bool shown) {
        RadonSettings s = m_radon;
        s.referenceLineShown = shown;
        setRadonSettings(s);
    });

    chartWindows().append(this);
    m_radon = ReadRadonSettings();
    m_unitBq->setChecked(m_radon.unit == RadonUnit::Becquerel);
    m_unitPci->setChecked(m_radon.unit == RadonUnit::PicoCurie);
    m_referenceLine->setChecked(m_radon.referenceLineShown);
}

ChartWindowBase::~ChartWindowBase()
{
    chartWindows().removeAll(this);
}

QString ChartWindowBase::radonSuffix(const QString &bqSuffix) const
{
    return m_radon.unit == RadonUnit::Becquerel ? bqSuffix : RadonUnitSuffix(m_radon.unit);
}

void ChartWindowBase::setRadonSettings(const RadonSettings &settings)
{
    WriteRadonSettings(settings);
    for (ChartWindowBase *w : chartWindows())
        w->applyRadonSettings(settings);
}

void ChartWindowBase::applyRadonSettings(const RadonSettings &settings)
{
    const bool unitChanged = settings.unit != m_radon.unit;
    m_radon = settings;
    m_unitBq->setChecked(settings.unit == RadonUnit::Becquerel);
    m_unitPci->setChecked(settings.unit == RadonUnit::PicoCurie);
    m_referenceLine->setChecked(settings.referenceLineShown);
    if (unitChanged) {
        radonUnitChanged();
        for (int n = 1; n <= 3; ++n)
            showRadonUnit(n);
    }
    for (int n = 1; n <= 3; ++n)
        applyReferenceLine(n);
    // The visible figures name radon in the unit shown, and nothing else of these settings; every
    // activation of the window comes here.
    if (unitChanged)
        scheduleVisibleFigures();
    if (m_valuesShown)
        showValuesAt(m_hoverPanel, m_hoverX);
    emit radonSettingsChanged();
}

void ChartWindowBase::showRadonUnit(int n)
{
    const int i = n - 1;
    const bool radon = panelShowsRadon(n);
    if (auto ticker = qSharedPointerDynamicCast<ValueTicker>(Chart[i]->yAxis->ticker()))
        ticker->divisor = radon ? RadonToBq(1, m_radon.unit) : 1;
    const PanelSeries &p = m_panels[i];
    if (radon && !p.y.empty())
        AvgW[i]->setText(FormatRadon(p.mean, m_radon.unit));
    QueueReplot(Chart[i]);
}

void ChartWindowBase::chooseReferenceLevel()
{
    const RadonUnit unit = m_radon.unit;
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ReferenceLevelDialog"));
    dialog.setInputMode(QInputDialog::DoubleInput);
    dialog.setWindowTitle(tr("Niveau de référence"));
    dialog.setLabelText(tr("Niveau de référence du radon (%1) :").arg(RadonUnitSymbol(unit)));
    dialog.setDoubleDecimals(RadonDecimals(unit));
    dialog.setDoubleRange(unit == RadonUnit::PicoCurie ? 0.1 : 1, 1000000);
    dialog.setDoubleValue(RadonFromBq(m_radon.referenceBq, unit));
    CentreOnScreenWhenShown(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const double value = dialog.doubleValue();
    if (!(value > 0))
        return;
    RadonSettings s = m_radon;
    s.referenceBq = RadonToBq(value, unit);
    setRadonSettings(s);
}

void ChartWindowBase::updateReferenceLines()
{
    applyRadonSettings(radonSettingsSource ? radonSettingsSource() : m_radon);
}

void ChartWindowBase::applyReferenceLine(int n)
{
    const int i = n - 1;
    const bool shown = panelShowsRadon(n) && m_radon.referenceLineShown && !m_panels[i].x.empty();
    // The curves keep Bq/m³ whatever the unit shown; the label names the level in that unit.
    const RadonUnit unit = m_radon.unit;
    const double level = m_radon.referenceBq;
    const QString label = tr("Niveau de référence %1")
                              .arg(FormatRadon(level, unit) + QLatin1Char(' ') + RadonUnitSymbol(unit));
    if (shown == m_levelLine[i]->visible()
        && (!shown || (referenceLineLevel(n) == level && m_levelText[i]->text() == label)))
        return;
    m_levelLine[i]->point1->setCoords(0, level);
    m_levelLine[i]->point2->setCoords(1, level);
    m_levelLine[i]->setVisible(shown);
    m_levelText[i]->position->setCoords(0.995, level);
    m_levelText[i]->setText(label);
    m_levelText[i]->setVisible(shown);
    QueueReplot(Chart[i]);
}

bool ChartWindowBase::referenceLineShown(int n) const { return m_levelLine[n - 1]->visible(); }

double ChartWindowBase::referenceLineLevel(int n) const
{
    return m_levelLine[n - 1]->point1->coords().y();
}
