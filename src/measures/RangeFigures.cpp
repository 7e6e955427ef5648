#include "RangeFigures.h"

#include "Dataset.h"

#include <cmath>

RecordPeriods WeightsOfRecords(std::span<const double> dates, std::span<const double> periods)
{
    return WeightsOfRecords(dates, periods.size(), [&periods](size_t i) { return periods[i]; });
}

RecordPeriods WeightsOfRecords(std::span<const double> dates, size_t periodCount,
                               const std::function<double(size_t)> &period)
{
    RecordPeriods weights;
    weights.count = dates.size();
    if (dates.empty())
        return weights;
    if (periodCount == 0) {
        weights.common = UsualPeriodMinutes(dates);
        return weights;
    }
    // Equal periods, the usual case, are held once: no list of them is made.
    const double common = period(0);
    bool equal = std::isfinite(common) && common > 0;
    for (size_t i = 1; equal && i < periodCount; ++i)
        equal = period(i) == common;
    if (equal) {
        weights.common = common;
        return weights;
    }
    weights.own.resize(periodCount);
    for (size_t i = 0; i < periodCount; ++i)
        weights.own[i] = period(i);
    double usual = 0;
    for (double &period : weights.own) {
        if (std::isfinite(period) && period > 0)
            continue;
        if (usual == 0)
            usual = UsualPeriodMinutes(dates);
        period = usual;
    }
    return weights;
}

std::pair<size_t, size_t> RecordsInRange(std::span<const double> dates, double from, double to)
{
    const size_t begin = size_t(std::lower_bound(dates.begin(), dates.end(), from) - dates.begin());
    const size_t end = size_t(std::upper_bound(dates.begin() + std::ptrdiff_t(begin), dates.end(), to) - dates.begin());
    return {begin, end};
}

RangeFigures FiguresInRange(std::span<const double> dates, std::span<const double> values,
                            const RecordPeriods &periods, double from, double to)
{
    const size_t n = std::min({dates.size(), values.size(), periods.count});
    const auto [begin, end] = RecordsInRange(dates.first(n), from, to);
    return FiguresOfRecords(
        begin, end, [&](size_t i) { return values[i]; }, [&](size_t i) { return periods[i]; });
}
