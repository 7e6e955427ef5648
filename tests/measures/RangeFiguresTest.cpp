#include "RangeFigures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

constexpr double kHour = 1.0 / 24;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Hourly records from day 45000, with a hole of two missing records after the third one.
const std::vector<double> kDates{45000, 45000 + kHour, 45000 + 2 * kHour, 45000 + 5 * kHour, 45000 + 6 * kHour};

bool sameFigure(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

} // namespace

TEST(RangeFigures, WeighTheRecordsDatedWithinTheRange)
{
    const struct Case {
        const char *what;
        std::vector<double> dates, values, periods;
        double from, to;
        int count;
        double mean, minimum, maximum;
    } cases[] = {
        {"no record", {}, {}, {}, -INFINITY, INFINITY, 0, 0, 0, 0},
        {"nothing within", kDates, {1, 2, 3, 4, 5}, {}, 44999, 44999.5, 0, 0, 0, 0},
        {"one record, bounds included", kDates, {1, 2, 3, 4, 5}, {}, kDates[1], kDates[1], 1, 2, 2, 2},
        // Equal periods give the plain mean; the hole weighs nothing.
        {"across the hole", kDates, {10, 20, 30, 40, 50}, {60, 60, 60, 60, 60}, kDates[2], kDates[3], 2, 35, 30, 40},
        // A record counts by its date: the range starting within the period of the second
        // record (dated at its start) leaves it out.
        {"a range cutting a period", kDates, {10, 20, 30, 40, 50}, {60, 60, 60, 60, 60}, kDates[1] + kHour / 2,
         kDates[2], 1, 30, 30, 30},
        {"own periods", kDates, {10, 20, 30, 40, 50}, {15, 60, 60, 60, 15}, -INFINITY, INFINITY, 5,
         (10 * 15 + 20 * 60 + 30 * 60 + 40 * 60 + 50 * 15) / 210.0, 10, 50},
        // A period that does not read weighs the usual interval of the records (60 minutes here).
        {"NaN period", kDates, {10, 20, 30, 40, 50}, {15, NaN, 60, 60, 60}, kDates[0], kDates[1], 2,
         (10 * 15 + 20 * 60) / 75.0, 10, 20},
        // A NaN value stays counted and shows in the mean; the extremes are those of the others.
        {"NaN value", kDates, {10, NaN, 30, 40, 50}, {}, -INFINITY, INFINITY, 5, NaN, 10, 50},
        {"only NaN", kDates, {NaN, NaN, 30, 40, 50}, {}, kDates[0], kDates[1], 2, NaN, NaN, NaN},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RecordPeriods weights = WeightsOfRecords(c.dates, c.periods);
        const RangeFigures f = FiguresInRange(c.dates, c.values, weights, c.from, c.to);
        EXPECT_EQ(f.count, c.count);
        EXPECT_TRUE(sameFigure(f.mean, c.mean)) << f.mean;
        EXPECT_TRUE(sameFigure(f.minimum, c.minimum)) << f.minimum;
        EXPECT_TRUE(sameFigure(f.maximum, c.maximum)) << f.maximum;
    }
}

TEST(RangeFigures, EqualPeriodsAreHeldOnceAndOthersReplacedByTheUsualInterval)
{
    // Records without periods: the usual interval (upper median of 60, 60, 180, 60 minutes).
    const RecordPeriods none = WeightsOfRecords(kDates, {});
    EXPECT_TRUE(none.own.empty());
    EXPECT_EQ(none.count, 5u);
    EXPECT_DOUBLE_EQ(none.common, 60);

    const RecordPeriods equal = WeightsOfRecords(kDates, std::vector<double>(5, 15));
    EXPECT_TRUE(equal.own.empty());
    EXPECT_EQ(equal[4], 15);

    // Not positive or not read: the usual interval, each other period kept.
    const RecordPeriods own = WeightsOfRecords(kDates, std::vector<double>{0, 15, NaN, -5, 15});
    EXPECT_EQ(own.own, (std::vector<double>{60, 15, 60, 60, 15}));
    // Every period equal but not positive is no common period.
    EXPECT_EQ(WeightsOfRecords(kDates, std::vector<double>(5, 0)).own, std::vector<double>(5, 60));
}

TEST(RangeFigures, ZeroAndMinusZeroKeepTheExtremesTheirSign)
{
    // The first of equal smallest, the last of equal largest, as the texts of -0 and 0 differ.
    const std::vector<double> values{-0.0, 0.0};
    const RangeFigures f = FiguresOfRecords(
        0, 2, [&](size_t i) { return values[i]; }, [](size_t) { return 1.0; });
    EXPECT_TRUE(std::signbit(f.minimum));
    EXPECT_FALSE(std::signbit(f.maximum));
}
