#pragma once

#include "Regional.h"
#include "TableColumns.h"

#include <QString>
#include <vector>

// Spike filter of the radon curves: a value more than kSpikeFactor times its neighbours (a
// neighbour of 0 counting as kSpikeZeroReplacement) is a spike. End points take the neighbour's
// value (after that replacement); inner points the mean of their current neighbours, rounded to
// the nearest integer, halves to even. Strict comparisons; nothing is done below two points.
constexpr int kSpikeFactor = 20;
constexpr double kSpikeZeroReplacement = 80.0;
void SpikeFilter(std::vector<double> &y);

// Centred five-point moving average; the window shrinks at the ends (3, 4, 5 points).
std::vector<double> Lissage(const std::vector<double> &y);

// How a panel computes its average and value axis, from the quantity's caption:
// "Radon", "IAQ", "Batt": integer mean, axis 0 .. 1.05 x largest;
// "Temp": mean with one decimal, axis 0.95 x smallest .. 1.05 x largest;
// anything else: integer mean, axis 0.95 x smallest .. 1.05 x largest.
enum class QuantityRule { FromZero, Temperature, Generic };
QuantityRule RuleForCaption(const QString &caption);

struct ValueAxis {
    double min = 0;
    double max = 0;
    bool operator==(const ValueAxis &) const = default;
};

// The value axis a drawing sets. Negative extremes keep their 5 % margin outward (0.95 x a
// negative largest value would hide it).
ValueAxis DrawnValueAxis(QuantityRule rule, double smallest, double largest);
// Mean as shown in the average box (regional decimal separator).
QString AverageText(QuantityRule rule, double mean);

// Value-axis zoom of the first-generation window: panel 1 radon, panels 2 and 3 the others.
ValueAxis ZoomOutV1(int panel, ValueAxis axis);
ValueAxis ZoomInV1(int panel, ValueAxis axis);
// Value-axis zoom of the second-generation window, by the panel's caption; zoom in keeps the
// data (smallest .. largest) in view.
ValueAxis ZoomOutV2(const QString &caption, ValueAxis axis);
ValueAxis ZoomInV2(const QString &caption, ValueAxis axis, double smallest, double largest);

// Label of the value axis, format "# ### ##0.###": thousands grouped by a blank, at most three
// decimals (trailing zeros dropped), regional decimal separator.
QString ValueAxisLabel(double value, const RegionalSettings &rs = CurrentRegional());

// One panel's curve of an acquisition, ready to show. X in days since 30 December 1899.
struct PanelSeries {
    std::vector<double> x;
    std::vector<double> y;
    double mean = 0;
    QString average;
    ValueAxis axis;
    double smallest = 0;
    double largest = 0;
};

// Reads field `field` (and the date-times) of lines first .. last; a one-line acquisition gets a
// second point one minute later; the spike filter runs when `filter` is true. Raises the
// conversion or index error of the first line that does not read. The fields must be prepared.
PanelSeries BuildPanel(const TableColumns &columns, int first, int last, int field,
                       QuantityRule rule, bool filter);
