#pragma once

#include "CurveValues.h"
#include "TableColumns.h"

#include <QString>
#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <vector>

// Spike filter of the radon curves: a value more than kSpikeFactor times its neighbours (a
// neighbour of 0 counting as kSpikeZeroReplacement) is a spike. End points take the neighbour's
// value (after that replacement); inner points the mean of their current neighbours, rounded to
// the nearest integer, halves to even. Strict comparisons; nothing is done below two points.
constexpr int kSpikeFactor = 20;
constexpr double kSpikeZeroReplacement = 80.0;
void SpikeFilter(std::span<double> y);
// Whether y holds a spike as it stands: without one, SpikeFilter changes nothing.
bool HasSpike(std::span<const double> y);

// Centred five-point moving average; the window shrinks at the ends (3, 4, 5 points).
std::vector<double> Lissage(std::span<const double> y);
// Its value at point i (the same number, summed in the same order).
inline double LissageAt(std::span<const double> y, size_t i)
{
    const size_t from = i >= 2 ? i - 2 : 0;
    const size_t to = std::min(y.size(), i + 3);
    double sum = 0;
    for (size_t j = from; j < to; ++j)
        sum += y[j];
    return sum / double(to - from);
}

// How a panel computes its average and value axis, from the quantity's caption:
// "Radon", "IAQ", "Batt": integer mean, axis 0 .. 1.05 x largest;
// "Temp": mean with one decimal, axis 0.95 x smallest .. 1.05 x largest;
// "Gamma" in µSv/h: mean with two decimals (dose rates of a house are a few hundredths of
// µSv/h, which an integer would show as 0), axis as below;
// anything else: integer mean, axis 0.95 x smallest .. 1.05 x largest.
enum class QuantityRule { FromZero, Temperature, DoseRate, Generic };
QuantityRule RuleForCaption(const QString &caption);

struct ValueAxis {
    double min = 0;
    double max = 0;
    bool operator==(const ValueAxis &) const = default;
};

// The value axis a drawing sets. Negative extremes keep their 5 % margin outward (0.95 x a
// negative largest value would hide it).
ValueAxis DrawnValueAxis(QuantityRule rule, double smallest, double largest);


// One panel's curve of an acquisition, ready to show. X in days since 30 December 1899.
// The curve's values are those of the table's columns where it shows them as they stand (no copy);
// its own where they were sorted, filtered or completed.
struct PanelSeries {
    CurveValues x;
    CurveValues y;
    // Indices i after which records are missing (see FindGaps).
    std::vector<size_t> gaps;
    // The values as measured, where the spike filter changed y (empty when y holds them).
    CurveValues measured;
    // Mean of the records and its text in the average box, set by the window that shows the
    // panel (weighted by the records' periods once it has them).
    double mean = 0;
    QString average;
    QuantityRule rule = QuantityRule::Generic;
    ValueAxis axis;
    double smallest = 0;
    double largest = 0;
};

// What the curves of the same lines share (they depend on the date-times only): the time axis in
// ascending time, the order of the lines along it (empty when they are in that order) and the
// gaps. Found by the first BuildPanel that is given it and taken by the next ones of the same
// lines; to drop once the panels are built (the order is as long as the curve).
struct PanelLines {
    int first = 0;
    int last = -1;
    CurveValues x;
    std::vector<size_t> order;
    std::vector<size_t> gaps;
};

// Reads field `field` (and the date-times) of lines first .. last; a one-line acquisition gets a
// second point one minute later; the spike filter runs when `filter` is true. Raises the
// conversion or index error of the first line that does not read. The fields must be prepared.
// `sameLines`: shared by the panels of the same lines (see PanelLines); lines of another range
// in it are replaced. `periodField`: the field of the records' periods in minutes (-1 without
// one, or when it is not prepared), which tells the gaps.
PanelSeries BuildPanel(const TableColumns &columns, int first, int last, int field,
                       QuantityRule rule, bool filter, PanelLines *sameLines = nullptr,
                       int periodField = -1);

// The three panels of the same lines, panel i given by build(i, lines): the first finds the lines
// they share, then the other two are built at once when the lines are many. The error raised is
// that of the first panel in order that fails, as when they are built one after the other.
std::array<PanelSeries, 3> BuildPanelsOfSameLines(int lineCount,
                                                   const std::function<PanelSeries(int panel, PanelLines *lines)> &build);

// Indices i where records are missing between x[i] and x[i + 1]: the curve is broken there
// instead of joining the two sides. A step is a gap when it is longer than twice the longer
// period of its two records, so that a change of period (60 to 15 minutes) is never one.
// `periods` (days, one per point) are the records' own; where a period is not known (empty
// span, NaN, 0) the usual step of the neighbours stands for it: the median of the three steps
// before and of the three after, the longer of the two.
std::vector<size_t> FindGaps(std::span<const double> x, std::span<const double> periods = {});


// Pattern of the time-axis labels (FormatDatePattern) for ticks `stepSeconds` apart, in the
// display forms of dates and times (DisplayDatePattern, DisplayTimePattern) with the fields the
// step does not need left out; under French settings: below a minute "dd/MM HH:mm:ss", below a
// day "dd/MM HH:mm", below four weeks "dd/MM", below a year "MM/yyyy", from a year "yyyy". When
// the ticks fall in more than one year, the day patterns carry the year ("dd/MM/yyyy",
// "dd/MM/yyyy HH:mm"): labels never repeat.
QString TimeTickFormat(double stepSeconds, bool severalYears,
                       const RegionalSettings &rs = CurrentRegional());
