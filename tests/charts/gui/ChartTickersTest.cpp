#include "ChartTickers.h"
#include "Regional.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

QVector<double> TicksOf(ValueTicker &ticker, const QCPRange &range)
{
    QVector<double> ticks, subTicks;
    QVector<QString> labels;
    ticker.generate(range, QLocale::c(), QLatin1Char('g'), 6, ticks, &subTicks, &labels);
    return ticks;
}

// Before: a gamma panel in counts per minute over a small range read 12,5 or 0,25 c/mn.
TEST(ValueTicker, CountsGetWholeNumberTicksOnEveryRange)
{
    ScopedRegional fr{RegionalSettings{}};
    const QCPRange ranges[] = {{10, 15}, {0, 1.5}, {11.4, 12.6}, {0, 4}, {100, 130}, {0, 0.3}, {95, 1050}};
    for (const QCPRange &range : ranges) {
        ValueTicker counts;
        counts.wholeNumbers = true;
        counts.setMaximumLabels(5);
        const QVector<double> ticks = TicksOf(counts, range);
        ASSERT_FALSE(ticks.isEmpty()) << range.lower << ".." << range.upper;
        for (double tick : ticks)
            EXPECT_EQ(tick, std::round(tick)) << range.lower << ".." << range.upper;
    }
    // Other quantities keep their finer steps.
    ValueTicker decimals;
    decimals.setMaximumLabels(5);
    bool fraction = false;
    for (double tick : TicksOf(decimals, {10, 11}))
        fraction |= tick != std::round(tick);
    EXPECT_TRUE(fraction);
}

} // namespace
