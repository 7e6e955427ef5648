#pragma once

#include "ChartMath.h"
#include "Regional.h"

#include <QString>
#include <span>

// What the chart windows make of their panels: the texts of averages, axes, ticks and pointed
// values, the value-axis zoom steps and the point under the pointer.

// Mean as shown in the average box (regional decimal separator).
QString AverageText(QuantityRule rule, double mean);

// The step by which the value zoom of temperature-like quantities widens or narrows each side:
// a fifth of the range rounded to an integer, halves to even; on a range so small that this is
// 0 (below 2.5), a fifth of the range rounded to one significant digit instead, so that the
// buttons keep working on small ranges (gamma in µSv/h, a steady temperature).
double ValueZoomStep(double range);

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

// Index of the point nearest to `key` in the ascending x (the earlier one on a tie); x must not
// be empty.
size_t NearestIndex(std::span<const double> x, double key);

// Unit of a quantity caption: the text inside its last parentheses ("Radon (Bq/m³)" gives
// "Bq/m³"); empty without parentheses.
QString UnitOfCaption(const QString &caption);

// A measured point's value as the chart windows name it (its date-time: DisplayDateTime): the
// value as on the value axis, then its unit.
QString PointValueText(double value, const QString &unit,
                       const RegionalSettings &rs = CurrentRegional());
