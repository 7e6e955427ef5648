#include "CurvePlottable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kEpochDays = 25569; // 1 January 1970 in days since 30 December 1899

// Points farther than this outside the chart are moved along their segment to this distance:
// the raster engine's fixed-point coordinates overflow a few million pixels out.
constexpr double kOutsidePixels = 16;

QPointF alongTo(const QPointF &from, const QPointF &to, double x)
{
    const double t = (x - from.x()) / (to.x() - from.x());
    return {x, from.y() + t * (to.y() - from.y())};
}

} // namespace

double DaysToChartKey(double days) { return (days - kEpochDays) * 86400.0; }
double ChartKeyToDays(double key) { return key / 86400.0 + kEpochDays; }

CurvePlottable::CurvePlottable(QCPAxis *keyAxis, QCPAxis *valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis)
{
    setSelectable(QCP::stNone);
}

void CurvePlottable::setCurve(CurveValues days, CurveValues values, std::vector<size_t> gaps)
{
    m_days = std::move(days);
    m_values = std::move(values);
    m_gaps = std::move(gaps);
}

void CurvePlottable::clearCurve() { setCurve({}, {}, {}); }

double CurvePlottable::selectTest(const QPointF &, bool, QVariant *) const { return -1; }

QCPRange CurvePlottable::getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain) const
{
    foundRange = false;
    QCPRange range;
    for (size_t i = 0; i < pointCount(); ++i) {
        const double key = DaysToChartKey(m_days[i]);
        if ((inSignDomain == QCP::sdPositive && key <= 0) || (inSignDomain == QCP::sdNegative && key >= 0))
            continue;
        // Days ascend: the first key kept is the lower end; the last one is found from the end.
        range.lower = key;
        for (size_t j = pointCount(); j-- > i;) {
            const double last = DaysToChartKey(m_days[j]);
            if ((inSignDomain == QCP::sdPositive && last <= 0) || (inSignDomain == QCP::sdNegative && last >= 0))
                continue;
            range.upper = last;
            break;
        }
        foundRange = true;
        break;
    }
    return range;
}

QCPRange CurvePlottable::getValueRange(bool &foundRange, QCP::SignDomain inSignDomain,
                                       const QCPRange &inKeyRange) const
{
    const bool anyKey = inKeyRange == QCPRange();
    double lower = std::numeric_limits<double>::infinity(), upper = -lower;
    for (size_t i = 0; i < pointCount(); ++i) {
        const double v = m_values[i];
        if (std::isnan(v) || (inSignDomain == QCP::sdPositive && v <= 0)
            || (inSignDomain == QCP::sdNegative && v >= 0))
            continue;
        if (!anyKey && !inKeyRange.contains(DaysToChartKey(m_days[i])))
            continue;
        lower = std::min(lower, v);
        upper = std::max(upper, v);
    }
    foundRange = lower <= upper;
    return foundRange ? QCPRange(lower, upper) : QCPRange();
}

QList<QPolygonF> CurvePlottable::visibleLines() const
{
    QList<QPolygonF> lines;
    QCPAxis *keyAxis = mKeyAxis.data();
    QCPAxis *valueAxis = mValueAxis.data();
    const size_t n = pointCount();
    if (!keyAxis || !valueAxis || n < 2)
        return lines;

    // The visible points and one more on each side, so that the line reaches the edges.
    const QCPRange keys = keyAxis->range();
    const double fromDays = ChartKeyToDays(keys.lower), toDays = ChartKeyToDays(keys.upper);
    const double *days = m_days.data();
    size_t begin = size_t(std::lower_bound(days, days + n, fromDays) - days);
    size_t end = size_t(std::upper_bound(days + begin, days + n, toDays) - days);
    begin = begin > 0 ? begin - 1 : 0;
    end = std::min(n, end + 1);
    if (end - begin < 2)
        return lines;

    // Both axes are linear: pixel = origin + coordinate x scale.
    const double keyOrigin = keyAxis->coordToPixel(keys.lower);
    const double keyScale = (keyAxis->coordToPixel(keys.upper) - keyOrigin) / (toDays - fromDays);
    const double valueOrigin = valueAxis->coordToPixel(0);
    const double valueScale = valueAxis->coordToPixel(1) - valueOrigin;
    if (!std::isfinite(keyScale) || !std::isfinite(valueScale))
        return lines;
    const QRect area = keyAxis->axisRect()->rect();
    const double left = area.left() - kOutsidePixels, right = area.right() + kOutsidePixels;
    const bool byColumn = end - begin > size_t(4 * std::max(1, area.width()));

    QPolygonF line;
    line.reserve(byColumn ? 4 * area.width() + 8 : qsizetype(end - begin));
    // The pixel column being gathered (byColumn): its first, lowest, highest and last values.
    bool columnOpen = false;
    double columnX = 0, firstY = 0, lowY = 0, highY = 0, lastY = 0;
    const auto closeColumn = [&] {
        if (!columnOpen)
            return;
        line << QPointF(columnX, firstY);
        if (lowY < highY)
            line << QPointF(columnX, lowY) << QPointF(columnX, highY);
        line << QPointF(columnX, lastY);
        columnOpen = false;
    };
    // A point left of the chart waits for the next one, towards which it is moved.
    bool leftPending = false;
    QPointF pending;
    const auto breakLine = [&] {
        closeColumn();
        if (line.size() >= 2)
            lines.append(line);
        line.clear();
        leftPending = false;
    };

    auto gap = std::lower_bound(m_gaps.begin(), m_gaps.end(), begin);
    for (size_t i = begin; i < end; ++i) {
        const double v = m_values[i];
        if (std::isnan(v)) {
            breakLine();
        } else {
            const QPointF p(keyOrigin + (days[i] - fromDays) * keyScale, valueOrigin + v * valueScale);
            if (p.x() < left) {
                breakLine();
                leftPending = true;
                pending = p;
            } else {
                if (leftPending) {
                    line << alongTo(pending, p, left);
                    leftPending = false;
                }
                if (p.x() > right) {
                    closeColumn();
                    if (!line.isEmpty())
                        line << alongTo(line.last(), p, right);
                } else if (!byColumn) {
                    line << p;
                } else {
                    const double x = std::floor(p.x());
                    if (columnOpen && x != columnX)
                        closeColumn();
                    if (!columnOpen) {
                        columnOpen = true;
                        columnX = x;
                        firstY = lowY = highY = p.y();
                    }
                    lowY = std::min(lowY, p.y());
                    highY = std::max(highY, p.y());
                    lastY = p.y();
                }
            }
        }
        while (gap != m_gaps.end() && *gap < i)
            ++gap;
        if (gap != m_gaps.end() && *gap == i)
            breakLine();
    }
    breakLine();
    return lines;
}

void CurvePlottable::draw(QCPPainter *painter)
{
    if (mPen.style() == Qt::NoPen)
        return;
    const QList<QPolygonF> lines = visibleLines();
    if (lines.isEmpty())
        return;
    applyDefaultAntialiasingHint(painter);
    painter->setPen(mPen);
    painter->setBrush(Qt::NoBrush);
    // On screen the lines are stroked one segment at a time: stroking a long polyline as one outline
    // costs the raster engine far more (a dense curve's outline overlaps itself everywhere). In a
    // vector document one polyline per run is smaller and joins its segments properly.
    if (painter->modes().testFlag(QCPPainter::pmVectorized)) {
        for (const QPolygonF &line : lines)
            painter->drawPolyline(line);
        return;
    }
    QVector<QLineF> segments;
    for (const QPolygonF &line : lines) {
        segments.clear();
        segments.reserve(line.size() - 1);
        for (qsizetype k = 1; k < line.size(); ++k)
            segments.append(QLineF(line[k - 1], line[k]));
        painter->drawLines(segments);
    }
}

void CurvePlottable::drawLegendIcon(QCPPainter *painter, const QRectF &rect) const
{
    applyDefaultAntialiasingHint(painter);
    painter->setPen(mPen);
    painter->drawLine(QLineF(rect.left(), rect.center().y() + 1, rect.right(), rect.center().y() + 1));
}
