#include "ChartWindowBase.h"

#include "ChartWidgets.h"

#include <QMouseEvent>
#include <QTimer>
#include <memory>
#include <qcustomplot.h>

namespace {

// The shortest time range the wheel and the pan give: five minutes.
constexpr double kShortestSpanSeconds = 300;

} // namespace

void ChartWindowBase::rectDragged(int n, const QRect &rect)
{
    // The rectangle runs from where the drag started to where it ended.
    const int from = rect.left();
    const int to = rect.right();
    if (std::abs(to - from) < 3)
        return;
    if (to < from) {
        const PanelSeries &p = m_panels[n - 1];
        if (p.x.empty()) {
            ChartUndoZoom();
            return;
        }
        animateTimeZoom(n, DaysToChartKey(p.x.front()), DaysToChartKey(p.x.back()),
                        [this] { ChartUndoZoom(); });
        return;
    }
    QCPAxis *x = Chart[n - 1]->xAxis;
    const double lower = x->pixelToCoord(from);
    const double upper = x->pixelToCoord(to);
    animateTimeZoom(n, lower, upper, [this, n, lower, upper] { ChartZoom(n, lower, upper); });
}

bool ChartWindowBase::zoomAnimating() const { return m_zoomTimer && m_zoomTimer->isActive(); }

void ChartWindowBase::animateTimeZoom(int n, double lower, double upper,
                                      std::function<void()> done)
{
    // The dragged chart moves to its new time range in kZoomSteps steps, the last of which is
    // the zoom itself, given to all three charts.
    QCustomPlot *chart = Chart[n - 1];
    const QCPRange start = chart->xAxis->range();
    if (!m_zoomTimer) {
        m_zoomTimer = new QTimer(this);
        m_zoomTimer->setInterval(kZoomStepMs);
    }
    m_zoomTimer->stop();
    m_zoomTimer->disconnect();
    auto step = std::make_shared<int>(0);
    connect(m_zoomTimer, &QTimer::timeout, this,
            [this, chart, start, lower, upper, step, done = std::move(done)] {
                const int k = ++*step;
                if (k >= kZoomSteps) {
                    m_zoomTimer->stop();
                    done();
                    return;
                }
                const double t = double(k) / kZoomSteps;
                m_settingRange = true;
                chart->xAxis->setRange(start.lower + (lower - start.lower) * t,
                                       start.upper + (upper - start.upper) * t);
                m_settingRange = false;
                QueueReplot(chart);
            });
    m_zoomTimer->start();
}

void ChartWindowBase::ChartZoom(int, double lower, double upper)
{
    applyTimeRange(lower, upper, false);
}

void ChartWindowBase::ChartUndoZoom()
{
    for (int n = 1; n <= 3; ++n)
        setTimeAxisAutomatic(n);
}

void ChartWindowBase::setTimeAxisAutomatic(int n)
{
    const int i = n - 1;
    m_timeAuto[i] = true;
    const PanelSeries &p = m_panels[i];
    if (!p.x.empty()) {
        m_settingRange = true;
        Chart[i]->xAxis->setRange(DaysToChartKey(p.x.front()), DaysToChartKey(p.x.back()));
        m_settingRange = false;
    }
    QueueReplot(Chart[i]);
    timeRangeChanged();
}

void ChartWindowBase::applyTimeRange(double lower, double upper, bool automatic)
{
    m_settingRange = true;
    for (int i = 0; i < 3; ++i) {
        m_timeAuto[i] = automatic;
        Chart[i]->xAxis->setRange(lower, upper);
        QueueReplot(Chart[i]);
    }
    m_settingRange = false;
    timeRangeChanged();
}

void ChartWindowBase::setTimeRange(double lower, double upper)
{
    const PanelSeries *p = nullptr;
    for (const PanelSeries &panel : m_panels)
        if (!panel.x.empty()) {
            p = &panel;
            break;
        }
    if (!p) {
        applyTimeRange(lower, upper, false);
        return;
    }
    const double first = DaysToChartKey(p->x.front());
    const double last = DaysToChartKey(p->x.back());
    const double whole = last - first;
    double span = upper - lower;
    if (!(whole > 0) || span >= whole) {
        ChartUndoZoom();
        return;
    }
    span = std::max(span, std::min(whole, kShortestSpanSeconds));
    if (lower < first)
        lower = first;
    upper = lower + span;
    if (upper > last) {
        upper = last;
        lower = upper - span;
    }
    applyTimeRange(lower, upper, false);
}

void ChartWindowBase::timeRangeChanged()
{
    scheduleVisibleFigures();
    if (m_valuesShown)
        showValuesAt(m_hoverPanel, m_hoverX);
}

void ChartWindowBase::ButtonSerieEntiereClick()
{
    // A zoom rectangle still playing would end in its own range after this.
    if (m_zoomTimer)
        m_zoomTimer->stop();
    ChartUndoZoom();
    for (int n = 1; n <= 3; ++n)
        if (!m_panels[n - 1].x.empty())
            setValueAxis(n, m_panels[n - 1].axis);
}

void ChartWindowBase::setupNavigation(int n)
{
    QCustomPlot *chart = Chart[n - 1];
    // The wheel zooms the time axis around the pointer (QCustomPlot's own range zoom); the
    // other two charts follow through rangeChanged.
    chart->setInteractions(QCP::iRangeZoom);
    chart->axisRect()->setRangeZoom(Qt::Horizontal);
    chart->axisRect()->setRangeZoomAxes(chart->xAxis, nullptr);
    connect(chart->xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this,
            [this, n](const QCPRange &range) {
                if (!m_settingRange)
                    wheelRangeChanged(n, range);
            });
    connect(chart, &QCustomPlot::mousePress, this, [this, n](QMouseEvent *e) { chartMousePress(n, e); });
    connect(chart, &QCustomPlot::mouseMove, this, [this, n](QMouseEvent *e) { chartMouseMove(n, e); });
    connect(chart, &QCustomPlot::mouseRelease, this,
            [this, n](QMouseEvent *e) { chartMouseRelease(n, e); });
    chart->installEventFilter(this);
}

void ChartWindowBase::wheelRangeChanged(int, const QCPRange &range)
{
    setTimeRange(range.lower, range.upper);
}

void ChartWindowBase::chartMousePress(int n, QMouseEvent *event)
{
    // Middle button, or Shift with the left one: pan instead of the zoom rectangle.
    const bool pan = event->button() == Qt::MiddleButton
        || (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ShiftModifier));
    if (!pan)
        return;
    QCustomPlot *chart = Chart[n - 1];
    m_panPanel = n;
    m_panStartX = event->position().toPoint().x();
    m_panLower = chart->xAxis->range().lower;
    m_panUpper = chart->xAxis->range().upper;
    chart->setSelectionRectMode(QCP::srmNone);
    chart->setCursor(Qt::ClosedHandCursor);
}

void ChartWindowBase::chartMouseMove(int n, QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    if (m_panPanel == n) {
        const double perPixel =
            (m_panUpper - m_panLower) / std::max(1, Chart[n - 1]->axisRect()->width());
        const double shift = (x - m_panStartX) * perPixel;
        setTimeRange(m_panLower - shift, m_panUpper - shift);
        return;
    }
    showValuesAt(n, x);
}

void ChartWindowBase::chartMouseRelease(int n, QMouseEvent *)
{
    if (m_panPanel != n)
        return;
    m_panPanel = 0;
    Chart[n - 1]->setSelectionRectMode(QCP::srmCustom);
    Chart[n - 1]->unsetCursor();
}

std::pair<double, double> ChartWindowBase::timeAxisDays(int n) const
{
    const QCPRange r = Chart[n - 1]->xAxis->range();
    return {ChartKeyToDays(r.lower), ChartKeyToDays(r.upper)};
}
