#include "Dataset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace {

using Values = std::vector<double>;

// The reference: every step copied, then the middle one selected.
double selectedMiddle(Values steps)
{
    const auto middle = steps.begin() + std::ptrdiff_t(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return *middle;
}

double selectedUsualPeriodMinutes(const Values &dates)
{
    if (dates.size() < 2)
        return 60;
    Values intervals;
    for (size_t i = 1; i < dates.size(); ++i)
        intervals.push_back(std::round(std::fabs(dates[i] - dates[i - 1]) * 1440.0));
    return std::max(1.0, selectedMiddle(intervals));
}

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// A date-time as the tables hold it: whole days since 30 December 1899 plus the fraction of the
// day in milliseconds, which rounds differently from one record to the next.
double tableDate(std::int64_t ms)
{
    constexpr std::int64_t day = 86400000;
    return double(46000 + ms / day) + double(ms % day) / double(day);
}

// Dates `count` records long, each record `step(i)` milliseconds after the one before.
Values datesWithSteps(size_t count, const std::function<std::int64_t(size_t)> &step)
{
    Values dates;
    std::int64_t ms = 0;
    for (size_t i = 0; i < count; ++i) {
        dates.push_back(tableDate(ms));
        ms += step(i);
    }
    return dates;
}

constexpr std::int64_t kMinute = 60000, kHour = 60 * kMinute;

struct MedianCase {
    const char *name;
    Values dates;
};

std::vector<MedianCase> medianCases()
{
    std::mt19937 random(16);
    const auto uniform = [&](std::int64_t from, std::int64_t to) {
        return std::uniform_int_distribution<std::int64_t>(from, to)(random);
    };
    std::vector<MedianCase> cases{
        {"Empty", {}},
        {"OneDate", {46000.5}},
        {"OneStep", {46000.5, 46000.75}},
        {"EqualTimesOnly", {46000.5, 46000.5, 46000.5}},
        // Half the steps of one value, half of another: the upper middle is the larger.
        {"EvenTieAtTheMiddle", {0, 1, 2, 3, 5, 7, 9}},
        {"OddTieAtTheMiddle", {0, 1, 2, 4, 6, 8}},
        {"HourlyOdd", datesWithSteps(10001, [](size_t) { return kHour; })},
        {"HourlyEven", datesWithSteps(10002, [](size_t) { return kHour; })},
        // The steps met first are not the middle's.
        {"LongerStepsFirst", datesWithSteps(101, [](size_t i) { return i < 30 ? 2 * kHour : kHour; })},
        {"TenMinutesWithGaps",
         datesWithSteps(20000, [&](size_t i) { return i % 997 == 0 ? uniform(kHour, 100 * kHour) : 10 * kMinute; })},
        {"SecondsOfJitter", datesWithSteps(5001, [&](size_t) { return kHour + 1000 * uniform(-2, 2); })},
        {"ClockSetBack",
         datesWithSteps(3000, [](size_t i) { return i == 1500 ? -30 * 24 * kHour : 15 * kMinute; })},
        {"IrregularStartThenRegular",
         datesWithSteps(4000, [&](size_t i) { return i < 40 ? uniform(1, 10 * kHour) : kHour; })},
        {"RandomSteps", datesWithSteps(7777, [&](size_t) { return uniform(1, 10 * kHour); })},
        {"RandomStepsEven", datesWithSteps(7778, [&](size_t) { return uniform(0, 90 * kMinute); })},
    };
    // Frequent values on either side of a middle made of values met once each.
    Values middleAmongRare{0};
    for (size_t i = 0; i < 3000; ++i) {
        const double step = i % 3 == 0 ? 1 : i % 3 == 1 ? 100 : 2 + double(i) / 100;
        middleAmongRare.push_back(middleAmongRare.back() + step);
    }
    cases.push_back({"MiddleAmongRareValues", middleAmongRare});
    return cases;
}

TEST(UpperMedians, UsualPeriodsAreThoseOfAPlainSelection)
{
    for (const MedianCase &c : medianCases()) {
        EXPECT_EQ(bits(UsualPeriodMinutes(c.dates)), bits(selectedUsualPeriodMinutes(c.dates))) << c.name;
        // The reversed series: every step of the other sign.
        const Values reversed(c.dates.rbegin(), c.dates.rend());
        EXPECT_EQ(bits(UsualPeriodMinutes(reversed)), bits(selectedUsualPeriodMinutes(reversed))) << c.name;
    }
}

} // namespace
