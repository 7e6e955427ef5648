#include "CurvePlottable.h"

#include "ChartMath.h"
#include "RunBeside.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {

constexpr double kEpochDays = 25569; // 1 January 1970 in days since 30 December 1899

// Points of a dense run from which its pixel columns are found in two halves at once.
constexpr size_t kColumnsBesidePoints = 200000;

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
    m_anyMissing = std::any_of(m_values.begin(), m_values.end(), [](double v) { return std::isnan(v); });
}

void CurvePlottable::clearCurve() { setCurve({}, {}, {}); }

double CurvePlottable::selectTest(const QPointF &, bool, QVariant *) const { return -1; }

QCPRange CurvePlottable::getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain) const
{
    // Days ascend: the keys of a sign are a run at one end (key 0 is kEpochDays).
    const double *days = m_days.data();
    const size_t n = pointCount();
    size_t begin = 0, end = n;
    if (inSignDomain == QCP::sdPositive)
        begin = size_t(std::upper_bound(days, days + n, kEpochDays) - days);
    else if (inSignDomain == QCP::sdNegative)
        end = size_t(std::lower_bound(days, days + n, kEpochDays) - days);
    foundRange = begin < end;
    return foundRange ? QCPRange(DaysToChartKey(days[begin]), DaysToChartKey(days[end - 1])) : QCPRange();
}

QCPRange CurvePlottable::getValueRange(bool &foundRange, QCP::SignDomain inSignDomain,
                                       const QCPRange &inKeyRange) const
{
    const bool anyKey = inKeyRange == QCPRange();
    double lower = std::numeric_limits<double>::infinity(), upper = -lower;
    for (size_t i = 0; i < pointCount(); ++i) {
        const double v = drawnValue(i);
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

namespace {

// One pixel column at x: the stroke between its lowest and highest pixels, from the end nearer its
// first value (one point when they are equal).
void appendColumn(QPolygonF &line, double x, double first, double low, double high)
{
    if (low == high)
        line << QPointF(x, low);
    else if (std::fabs(first - low) <= std::fabs(high - first))
        line << QPointF(x, low) << QPointF(x, high);
    else
        line << QPointF(x, high) << QPointF(x, low);
}

// How points are counted into pixel columns: column of point i = whole part of
// (days[i] - fromDays) x keyScale. The points within the key range shown are kept within the
// chart's columns [lowest, highest]: at the edges, rounding would otherwise put the first or last
// point one column outside, where the chart clips it.
struct ColumnCounting {
    double fromDays = 0;
    double keyScale = 0;
    double visibleFrom = 0;
    double visibleTo = 0;
    long lowest = 0;
    long highest = 0;
    long operator()(const double *days, size_t i) const
    {
        const long column = long(std::floor((days[i] - fromDays) * keyScale));
        if (days[i] < visibleFrom || days[i] > visibleTo)
            return column;
        return std::clamp(column, lowest, highest);
    }
};

// The drawn values of a curve: its own (RawValues) or their moving average over five points
// (SmoothedValues). value(i) is one value; lowHigh widens [low, high] to the values of points
// [from, to), which hold no NaN (runs stop at one). Two at a time where the processor has SSE2:
// each lane makes the same additions in the same order as value(i), and the lowest and highest
// of values without NaN are the same whichever order they are compared in (a zero's sign aside,
// which moves no pixel).
#if defined(__SSE2__) || defined(_M_X64)
// Widens [low, high] to the values of points k, k + 1 ... while two of them lie before `to`, as
// pair(k) gives them; k is left at the first point not compared. Two pairs at a time, each
// compared with running figures of its own: a comparison waits for the one before it in its
// own figures only.
template <typename Pair>
void lowHighInPairs(size_t &k, size_t to, double &low, double &high, const Pair &pair)
{
    __m128d lows = _mm_set1_pd(low), highs = _mm_set1_pd(high);
    __m128d otherLows = lows, otherHighs = highs;
    for (; k + 4 <= to; k += 4) {
        const __m128d v = pair(k), w = pair(k + 2);
        lows = _mm_min_pd(lows, v);
        highs = _mm_max_pd(highs, v);
        otherLows = _mm_min_pd(otherLows, w);
        otherHighs = _mm_max_pd(otherHighs, w);
    }
    if (k + 2 <= to) {
        const __m128d v = pair(k);
        lows = _mm_min_pd(lows, v);
        highs = _mm_max_pd(highs, v);
        k += 2;
    }
    lows = _mm_min_pd(lows, otherLows);
    highs = _mm_max_pd(highs, otherHighs);
    low = std::min(_mm_cvtsd_f64(lows), _mm_cvtsd_f64(_mm_unpackhi_pd(lows, lows)));
    high = std::max(_mm_cvtsd_f64(highs), _mm_cvtsd_f64(_mm_unpackhi_pd(highs, highs)));
}
#endif

struct RawValues {
    const double *y;
    double operator()(size_t i) const { return y[i]; }
    void lowHigh(size_t from, size_t to, double &low, double &high) const
    {
        size_t k = from;
#if defined(__SSE2__) || defined(_M_X64)
        if (to - from >= 4)
            lowHighInPairs(k, to, low, high, [this](size_t i) { return _mm_loadu_pd(y + i); });
#endif
        for (; k < to; ++k) {
            low = std::min(low, y[k]);
            high = std::max(high, y[k]);
        }
    }
};

struct SmoothedValues {
    const double *y;
    size_t n;
    // Away from the ends, LissageAt's sum written out, times a fifth (for the picture, the last
    // bit of a division does not matter; its time does).
    double operator()(size_t i) const
    {
        return i >= 2 && i + 2 < n ? (y[i - 2] + y[i - 1] + y[i] + y[i + 1] + y[i + 2]) * 0.2
                                   : LissageAt(std::span<const double>(y, n), i);
    }
    void lowHigh(size_t from, size_t to, double &low, double &high) const
    {
        size_t k = from;
#if defined(__SSE2__) || defined(_M_X64)
        // The points away from the ends.
        const size_t inner = n >= 2 ? std::min(to, n - 2) : 0;
        if (k >= 2 && inner >= k + 4) {
            lowHighInPairs(k, inner, low, high, [this](size_t i) {
                __m128d sum = _mm_add_pd(_mm_loadu_pd(y + i - 2), _mm_loadu_pd(y + i - 1));
                sum = _mm_add_pd(sum, _mm_loadu_pd(y + i));
                sum = _mm_add_pd(sum, _mm_loadu_pd(y + i + 1));
                sum = _mm_add_pd(sum, _mm_loadu_pd(y + i + 2));
                return _mm_mul_pd(sum, _mm_set1_pd(0.2));
            });
        }
#endif
        for (; k < to; ++k) {
            const double v = (*this)(k);
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
};

// Appends the pixel columns of points [from, to) of one unbroken run to `line`. Pixel x of a
// point's column: left + its column.
template <typename Value>
void appendColumns(QPolygonF &line, const double *days, const Value &value, size_t from, size_t to,
                   const ColumnCounting &counting, double left, double valueOrigin, double valueScale)
{
    const auto columnOf = [&](size_t i) { return counting(days, i); };
    for (size_t i = from; i < to;) {
        // Days ascend, and so do the columns: the column's last point is found by doubling steps,
        // then halving them, rather than by the column of every point.
        const long column = columnOf(i);
        size_t inside = i, step = 1;
        while (inside + step < to && columnOf(inside + step) == column) {
            inside += step;
            step *= 2;
        }
        for (; step > 0; step /= 2)
            if (inside + step < to && columnOf(inside + step) == column)
                inside += step;
        // Values are compared as they are and turned into pixels once per column.
        const double first = value(i);
        double low = first, high = first;
        value.lowHigh(i + 1, inside + 1, low, high);
        appendColumn(line, left + double(column), valueOrigin + first * valueScale, valueOrigin + low * valueScale,
                     valueOrigin + high * valueScale);
        i = inside + 1;
    }
}

// appendColumns over a long run in two halves at once. The halves meet where a column starts, so
// each column lies whole in one half and the two halves' strokes are those of a single pass.
template <typename Value>
void appendColumnsInHalves(QPolygonF &line, const double *days, const Value &value, size_t from, size_t to,
                           const ColumnCounting &counting, double left, double valueOrigin, double valueScale)
{
    const auto columnOf = [&](size_t i) { return counting(days, i); };
    size_t split = from;
    if (to - from >= kColumnsBesidePoints) {
        const size_t middle = from + (to - from) / 2;
        const long column = columnOf(middle);
        // Columns ascend with the days: the first point of the middle point's column.
        size_t low = from, high = middle;
        while (low < high) {
            const size_t mid = low + (high - low) / 2;
            if (columnOf(mid) < column)
                low = mid + 1;
            else
                high = mid;
        }
        split = low;
    }
    if (split == from) {
        appendColumns(line, days, value, from, to, counting, left, valueOrigin, valueScale);
        return;
    }
    QPolygonF second;
    second.reserve(line.capacity());
    RunBeside(
        [&] { appendColumns(second, days, value, split, to, counting, left, valueOrigin, valueScale); },
        [&] { appendColumns(line, days, value, from, split, counting, left, valueOrigin, valueScale); });
    line += second;
}

} // namespace

double CurvePlottable::drawnValue(size_t i) const
{
    return m_smoothed ? LissageAt(m_values.span(), i) : m_values[i];
}

CurvePlottable::Shapes CurvePlottable::visibleShapes() const
{
    if (m_smoothed)
        return shapesOf(SmoothedValues{m_values.data(), m_values.size()});
    return shapesOf(RawValues{m_values.data()});
}

QList<QPolygonF> CurvePlottable::visibleLines() const { return visibleShapes().lines; }

QList<QPointF> CurvePlottable::visibleMarkers() const { return visibleShapes().markers; }

template <typename Value>
CurvePlottable::Shapes CurvePlottable::shapesOf(const Value &value) const
{
    Shapes shapes;
    QList<QPolygonF> &lines = shapes.lines;
    QCPAxis *keyAxis = mKeyAxis.data();
    QCPAxis *valueAxis = mValueAxis.data();
    const size_t n = pointCount();
    if (!keyAxis || !valueAxis || n < 1)
        return shapes;

    // The visible points and one more on each side, so that the line reaches the edges.
    const QCPRange keys = keyAxis->range();
    const double fromDays = ChartKeyToDays(keys.lower), toDays = ChartKeyToDays(keys.upper);
    const double *days = m_days.data();
    size_t begin = size_t(std::lower_bound(days, days + n, fromDays) - days);
    size_t end = size_t(std::upper_bound(days + begin, days + n, toDays) - days);
    begin = begin > 0 ? begin - 1 : 0;
    end = std::min(n, end + 1);
    if (end <= begin)
        return shapes;

    // Both axes are linear: pixel = origin + coordinate x scale.
    const double keyOrigin = keyAxis->coordToPixel(keys.lower);
    const double keyScale = (keyAxis->coordToPixel(keys.upper) - keyOrigin) / (toDays - fromDays);
    const double valueOrigin = valueAxis->coordToPixel(0);
    const double valueScale = valueAxis->coordToPixel(1) - valueOrigin;
    if (!std::isfinite(keyScale) || !std::isfinite(valueScale) || keyScale <= 0)
        return shapes;
    const QRect area = keyAxis->axisRect()->rect();
    // Whole pixels, so that the columns are those of the chart.
    const double left = area.left() - kOutsidePixels, right = area.right() + kOutsidePixels;
    const bool byColumn = end - begin > size_t(4 * std::max(1, area.width()));
    const auto pixel = [&](size_t i) {
        return QPointF(keyOrigin + (days[i] - fromDays) * keyScale, valueOrigin + value(i) * valueScale);
    };
    // Columns counted from `left`; the chart's own are those of its area.
    const ColumnCounting counting{fromDays + (left - keyOrigin) / keyScale, keyScale, fromDays, toDays,
                                  long(area.left() - left), long(area.right() - left)};
    // A point drawn alone (a record between two gaps, or a run within one pixel column) is a
    // marker, when it lies within the chart.
    const auto addMarker = [&](QPointF point) {
        if (point.x() >= area.left() - 0.5 && point.x() <= area.right() + 1.5)
            shapes.markers.append(point);
    };

    // Runs of points without a break: split at the gaps and at values that are not numbers.
    auto gap = std::lower_bound(m_gaps.begin(), m_gaps.end(), begin);
    size_t runStart = begin;
    while (runStart < end) {
        // Values that are not numbers are looked for only in a curve that has some.
        while (m_anyMissing && runStart < end && std::isnan(value(runStart)))
            ++runStart;
        while (gap != m_gaps.end() && *gap < runStart)
            ++gap;
        const size_t runLimit = gap != m_gaps.end() ? std::min(end, *gap + 1) : end;
        size_t runEnd = m_anyMissing ? runStart : runLimit;
        while (runEnd < runLimit && !std::isnan(value(runEnd)))
            ++runEnd;
        if (runEnd - runStart == 1)
            addMarker(pixel(runStart));
        if (runEnd - runStart >= 2) {
            QPolygonF line;
            size_t first = runStart, last = runEnd;
            // Only the run's end points can lie outside (days ascend): they are moved along their
            // segments to just outside the chart.
            if (pixel(first).x() < left) {
                line << alongTo(pixel(first), pixel(first + 1), left);
                ++first;
            }
            const bool rightOut = pixel(last - 1).x() > right;
            if (rightOut)
                --last;
            if (byColumn) {
                line.reserve(2 * area.width() + 8);
                appendColumnsInHalves(line, days, value, first, last, counting, left, valueOrigin, valueScale);
            } else {
                line.reserve(qsizetype(last - first) + 2);
                for (size_t i = first; i < last; ++i)
                    line << pixel(i);
            }
            if (rightOut && !line.isEmpty())
                line << alongTo(last > first ? pixel(last - 1) : line.last(), pixel(runEnd - 1), right);
            if (line.size() >= 2)
                lines.append(line);
            else if (line.size() == 1)
                addMarker(line.first());
        }
        runStart = runEnd;
    }
    return shapes;
}

void CurvePlottable::draw(QCPPainter *painter)
{
    if (mPen.style() == Qt::NoPen)
        return;
    const Shapes shapes = visibleShapes();
    const QList<QPolygonF> &lines = shapes.lines;
    if (lines.isEmpty() && shapes.markers.isEmpty())
        return;
    applyDefaultAntialiasingHint(painter);
    if (!shapes.markers.isEmpty()) {
        painter->setPen(mPen);
        painter->setBrush(mPen.color());
        const double radius = std::max(2.5, mPen.widthF() * 1.5);
        for (const QPointF &marker : shapes.markers)
            painter->drawEllipse(marker, radius, radius);
    }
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
