#include "RangeFigures.h"

#include "Dataset.h"

#include <cmath>

RecordPeriods WeightsOfRecords(std::span<const double> dates, std::span<const double> periods)
{
    RecordPeriods weights;
    weights.count = dates.size();
    if (dates.empty())
        return weights;
    if (periods.empty()) {
        weights.common = UsualPeriodMinutes(dates);
        return weights;
    }
    const double common = periods.front();
    if (std::isfinite(common) && common > 0
        && std::all_of(periods.begin(), periods.end(), [&](double p) { return p == common; })) {
        weights.common = common;
        return weights;
    }
    weights.own.assign(periods.begin(), periods.end());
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
    return {begin, std::max(begin, end)};
}

RangeFigures FiguresInRange(std::span<const double> dates, std::span<const double> values,
                            const RecordPeriods &periods, double from, double to)
{
    const size_t n = std::min({dates.size(), values.size(), periods.count});
    const auto [begin, end] = RecordsInRange(dates.first(n), from, to);
    return FiguresOfRecords(
        begin, end, [&](size_t i) { return values[i]; }, [&](size_t i) { return periods[i]; });
}
