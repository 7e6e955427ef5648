#include "ChartMath.h"

#include "LargeBuffers.h"
#include "Regional.h"
#include "RunBeside.h"
#include "UpperMedian.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

inline double nonZero(double v) { return v != 0 ? v : kSpikeZeroReplacement; }
inline bool spikeBeside(double v, double neighbour) { return v > kSpikeFactor * nonZero(neighbour); }

// Below this many lines a thread costs more than the part of a panel it would build.
constexpr int kPanelBesideLinesFrom = 100000;

} // namespace

void SpikeFilter(std::span<double> y)
{
    const size_t n = y.size();
    if (n < 2)
        return;
    if (spikeBeside(y[0], y[1]))
        y[0] = nonZero(y[1]);
    if (spikeBeside(y[n - 1], y[n - 2]))
        y[n - 1] = nonZero(y[n - 2]);
    for (size_t i = 1; i + 1 < n; ++i) {
        if (spikeBeside(y[i], y[i - 1]) && spikeBeside(y[i], y[i + 1]))
            y[i] = double(RoundHalfEven((y[i - 1] + y[i + 1]) / 2));
    }
}

bool HasSpike(std::span<const double> y)
{
    const size_t n = y.size();
    if (n < 2)
        return false;
    if (spikeBeside(y[0], y[1]) || spikeBeside(y[n - 1], y[n - 2]))
        return true;
    for (size_t i = 1; i + 1 < n; ++i)
        if (spikeBeside(y[i], y[i - 1]) && spikeBeside(y[i], y[i + 1]))
            return true;
    return false;
}

std::vector<double> Lissage(std::span<const double> y)
{
    std::vector<double> out;
    ReserveLarge(out, y.size());
    for (size_t i = 0; i < y.size(); ++i)
        out.push_back(LissageAt(y, i));
    return out;
}

QuantityRule RuleForCaption(const QString &caption)
{
    if (caption.contains(QLatin1String("Radon")) || caption.contains(QLatin1String("IAQ"))
        || caption.contains(QLatin1String("Batt")))
        return QuantityRule::FromZero;
    if (caption.contains(QLatin1String("Temp")))
        return QuantityRule::Temperature;
    if (caption.contains(QLatin1String("Gamma")) && caption.contains(QLatin1String("Sv/h")))
        return QuantityRule::DoseRate;
    return QuantityRule::Generic;
}

ValueAxis DrawnValueAxis(QuantityRule rule, double smallest, double largest)
{
    ValueAxis axis;
    axis.max = largest >= 0 ? 1.05 * largest : 0.95 * largest;
    if (rule == QuantityRule::FromZero)
        axis.min = 0;
    else
        axis.min = smallest >= 0 ? 0.95 * smallest : 1.05 * smallest;
    return axis;
}

namespace {

// Dates of lines first .. last in ascending time, as the usual table has them: its curves are then
// the columns' own runs of lines.
bool datesAscend(const TableColumns &columns, int first, int last)
{
    const CurveValues dates = columns.run(0, first, size_t(last - first + 1));
    return std::is_sorted(dates.begin(), dates.end());
}

// The time axis of lines first .. last (first <= last) and what goes with it; `ascending` is
// datesAscend of those lines.
void findPanelLines(const TableColumns &columns, int first, int last, bool ascending, int periodField,
                    PanelLines &lines)
{
    lines.first = first;
    lines.last = last;
    const size_t count = size_t(last - first + 1);
    const CurveValues dates = columns.run(0, first, count);
    const double *datesBegin = dates.begin();
    lines.order.clear();
    if (first == last) {
        lines.x = std::vector<double>{dates[0], dates[0] + 1.0 / 1440};
    } else if (ascending) {
        // The usual case: the curve is the columns' own run of lines.
        lines.x = dates;
    } else {
        // The curves keep their points in ascending time (a clock set back within an acquisition
        // moves its lines); equal times keep the table order.
        lines.order.resize(count);
        std::iota(lines.order.begin(), lines.order.end(), size_t(0));
        std::stable_sort(lines.order.begin(), lines.order.end(),
                         [&](size_t a, size_t b) { return datesBegin[a] < datesBegin[b]; });
        LargeVector<double> x;
        x.reserve(count);
        for (size_t i : lines.order)
            x.push_back(datesBegin[i]);
        lines.x = std::move(x);
    }
    // The records' own periods, in the curve's order and in days.
    std::vector<double> periods;
    if (periodField >= 0 && columns.isPrepared(periodField) && first < last) {
        periods.reserve(count);
        for (size_t i = 0; i < count; ++i)
            periods.push_back(columns.value(periodField, first + int(lines.order.empty() ? i : lines.order[i]))
                              / 1440);
    }
    lines.gaps = FindGaps(lines.x, periods);
}

} // namespace

PanelSeries BuildPanel(const TableColumns &columns, int first, int last, int field,
                       QuantityRule rule, bool filter, PanelLines *sameLines, int periodField)
{
    columns.checkRange({0, field}, first, last);
    PanelSeries p;
    if (last < first)
        return p;
    PanelLines ownLines;
    PanelLines &lines = sameLines ? *sameLines : ownLines;
    const bool findLines = lines.x.empty() || lines.first != first || lines.last != last;
    const bool ascending = findLines ? first < last && datesAscend(columns, first, last)
                                     : first < last && lines.order.empty();
    const size_t count = size_t(last - first + 1);
    const CurveValues values = columns.run(field, first, count);
    const double *valuesBegin = values.begin(), *valuesEnd = values.end();
    const auto buildCurve = [&] {
        if (first == last) {
            std::vector<double> y{values[0], values[0]};
            if (filter && HasSpike(y)) {
                p.measured = y;
                SpikeFilter(y);
            }
            p.y = std::move(y);
        } else if (ascending) {
            // Without a spike the filter changes nothing: the curve stays the column's run.
            if (filter && HasSpike(values)) {
                LargeVector<double> y(valuesBegin, valuesEnd);
                SpikeFilter(y);
                p.y = std::move(y);
                p.measured = values;
            } else {
                p.y = values;
            }
        } else {
            LargeVector<double> y;
            y.reserve(count);
            for (size_t i : lines.order)
                y.push_back(valuesBegin[i]);
            if (filter && HasSpike(y)) {
                p.measured = LargeVector<double>(y);
                SpikeFilter(y);
            }
            p.y = std::move(y);
        }
        // In locals: the curve's values could otherwise be the panel's own figures, and each step
        // would wait for the last one's store.
        double smallest = p.y.front(), largest = p.y.front();
        for (const double v : p.y.span()) {
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        p.smallest = smallest;
        p.largest = largest;
    };
    if (findLines && ascending && int(count) >= kPanelBesideLinesFrom) {
        // The curve needs the lines' order alone, known to be the table's: it is built while the
        // time axis and its gaps are found.
        RunBeside(buildCurve, [&] { findPanelLines(columns, first, last, ascending, periodField, lines); });
    } else {
        if (findLines)
            findPanelLines(columns, first, last, ascending, periodField, lines);
        buildCurve();
    }
    p.x = lines.x;
    p.gaps = lines.gaps;
    p.rule = rule;
    p.axis = DrawnValueAxis(rule, p.smallest, p.largest);
    return p;
}

std::array<PanelSeries, 3> BuildPanelsOfSameLines(int lineCount,
                                                   const std::function<PanelSeries(int, PanelLines *)> &build)
{
    std::array<PanelSeries, 3> panels;
    PanelLines lines;
    panels[0] = build(0, &lines);
    if (lineCount < kPanelBesideLinesFrom) {
        panels[1] = build(1, &lines);
        panels[2] = build(2, &lines);
    } else {
        // Both only read the lines the first panel found.
        RunBeside([&] { panels[2] = build(2, &lines); }, [&] { panels[1] = build(1, &lines); });
    }
    return panels;
}

std::vector<size_t> FindGaps(std::span<const double> x, std::span<const double> periods)
{
    std::vector<size_t> gaps;
    const size_t n = x.size();
    if (n < 2)
        return gaps;
    const auto known = [&](size_t i) {
        return i < periods.size() && std::isfinite(periods[i]) && periods[i] > 0;
    };
    // The usual step of the neighbours of step i (x[i] to x[i + 1]), 0 without any: the upper
    // median of the positive steps among three on each side, the longer of the two.
    const auto usualStep = [&](size_t i) {
        const auto medianOf = [&](size_t from, size_t to) {
            std::array<double, 3> steps{};
            size_t count = 0;
            for (size_t k = from; k < to; ++k)
                if (x[k + 1] > x[k])
                    steps[count++] = x[k + 1] - x[k];
            std::sort(steps.begin(), steps.begin() + count);
            return count > 0 ? steps[count / 2] : 0.0;
        };
        return std::max(medianOf(i >= 3 ? i - 3 : 0, i), medianOf(i + 1, std::min(n - 1, i + 4)));
    };
    // A step within a second of the limit is not a gap (times are kept to the second).
    const double second = 1.0 / 86400;
    for (size_t i = 0; i + 1 < n; ++i) {
        const double step = x[i + 1] - x[i];
        if (!(step > 2 * second))
            continue;
        const double period = known(i) && known(i + 1) ? std::max(periods[i], periods[i + 1]) : usualStep(i);
        if (period > 0 && step > 2 * period + second)
            gaps.push_back(i);
    }
    return gaps;
}
