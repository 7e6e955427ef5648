#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

// Figures of one quantity over the records of an acquisition dated within a time range: what the
// chart windows show of the visible part of a curve and what the report gives of each quantity.
//
// A radon concentration is the average over its measurement period, so each record weighs the
// time it covers; records that all cover the same time give the plain mean, summed in record
// order.

// Count, time-weighted mean, minimum and maximum of one quantity.
struct RangeFigures {
    int count = 0; // the figures below are 0 without records
    double mean = 0;
    double minimum = 0;
    double maximum = 0;
};

// The weights of a series' records (minutes, records in ascending time): one for them all when
// they are equal, the usual case, which takes no room; each record's own otherwise.
struct RecordPeriods {
    size_t count = 0;
    double common = 0;       // every record's period, when `own` is empty
    std::vector<double> own; // empty, or `count` periods
    double operator[](size_t i) const { return own.empty() ? common : own[i]; }
};

// The weights of the records dated `dates` (days, ascending) from their `periods` (minutes, one
// per record; empty when the records carry none): a period that does not read (NaN) or is not
// positive, and every period of records that carry none, is the usual interval of the records
// (UsualPeriodMinutes).
RecordPeriods WeightsOfRecords(std::span<const double> dates, std::span<const double> periods);
// The same with the records' periods read one by one (`periodCount` of them, 0 for none).
RecordPeriods WeightsOfRecords(std::span<const double> dates, size_t periodCount,
                               const std::function<double(size_t)> &period);

// The run [begin, end) of the ascending `dates` within [from, to], bounds included.
std::pair<size_t, size_t> RecordsInRange(std::span<const double> dates, double from, double to);

// The figures of records begin .. end - 1 in one pass: value(i) the record's value, weight(i)
// its minutes. The mean is the plain mean when the weights are all equal, the weighted mean
// otherwise (0 without positive total). A NaN value is counted and makes the mean NaN; the
// minimum and maximum are those of the other values (NaN when every value is NaN).
template <typename Value, typename Weight>
RangeFigures FiguresOfRecords(size_t begin, size_t end, const Value &value, const Weight &weight)
{
    RangeFigures f;
    if (begin >= end)
        return f;
    f.count = int(end - begin);
    const double firstWeight = weight(begin);
    bool equal = true;
    double sum = 0, weightedSum = 0, total = 0;
    double minimum = 0, maximum = 0;
    bool seen = false;
    for (size_t i = begin; i < end; ++i) {
        const double v = value(i);
        const double w = weight(i);
        sum += v;
        weightedSum += v * w;
        total += w;
        equal = equal && (i == begin || w == firstWeight);
        // The first of equal smallest and the last of equal largest (0 and -0 differ in text).
        if (v == v) {
            if (!seen || v < minimum)
                minimum = v;
            if (!seen || !(v < maximum))
                maximum = v;
            seen = true;
        }
    }
    if (equal)
        f.mean = sum / double(f.count);
    else
        f.mean = total > 0 ? weightedSum / total : 0;
    f.minimum = seen ? minimum : sum;
    f.maximum = seen ? maximum : sum;
    return f;
}

// The figures of `values` (records in ascending time, beside `dates`) over the records dated
// within [from, to], weighted by `periods`; records beyond the shortest of the three are left out.
RangeFigures FiguresInRange(std::span<const double> dates, std::span<const double> values,
                            const RecordPeriods &periods, double from, double to);
