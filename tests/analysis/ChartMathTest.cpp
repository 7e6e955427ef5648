#include "ChartMath.h"
#include "Regional.h"
#include "TableColumns.h"
#include "VroError.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <vector>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Values = std::vector<double>;

struct SmoothCase {
    const char *name;
    Values in, out;
};

class Smoothing : public ::testing::TestWithParam<SmoothCase> {};

TEST_P(Smoothing, CentredFivePointMeanShrinkingAtTheEnds)
{
    EXPECT_EQ(Lissage(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Smoothing,
    ::testing::Values(SmoothCase{"Empty", {}, {}}, SmoothCase{"OnePoint", {7}, {7}},
                      SmoothCase{"TwoPoints", {10, 21}, {15.5, 15.5}},
                      SmoothCase{"FivePoints", {10, 20, 30, 40, 50}, {20, 25, 30, 35, 40}},
                      SmoothCase{"NotRounded", {1, 2, 2, 2, 2, 2, 9}, {5.0 / 3, 7.0 / 4, 9.0 / 5, 2, 17.0 / 5, 15.0 / 4, 13.0 / 3}}),
    [](const auto &info) { return std::string(info.param.name); });

struct FilterCase {
    const char *name;
    Values in, out;
};

class SpikeFiltering : public ::testing::TestWithParam<FilterCase> {};

TEST_P(SpikeFiltering, RemovesIsolatedRadonSpikes)
{
    Values y = GetParam().in;
    SpikeFilter(y);
    EXPECT_EQ(y, GetParam().out);
    EXPECT_EQ(HasSpike(GetParam().in), GetParam().in != GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpikeFiltering,
    ::testing::Values(
        FilterCase{"InnerSpikeTakesTheMeanRoundedToEven", {50, 60, 5000, 55, 58}, {50, 60, 58, 55, 58}},
        FilterCase{"MeanHalfGoesToEvenDown", {50, 60, 5000, 53, 58}, {50, 60, 56, 53, 58}},
        FilterCase{"ZeroNeighboursCountAsEighty", {0, 0, 1700, 0}, {0, 0, 0, 0}},
        FilterCase{"NotAboveTwentyTimesEighty", {0, 0, 1500, 0}, {0, 0, 1500, 0}},
        FilterCase{"ExactlyTwentyTimesIsNotASpike", {100, 2000, 100}, {100, 2000, 100}},
        FilterCase{"FirstPointNextToZeroBecomesEighty", {2000, 0, 10}, {80, 0, 10}},
        FilterCase{"LastPointTakesItsNeighbour", {40, 50, 1001}, {40, 50, 50}},
        FilterCase{"TwoPointSpikeStays", {100, 2100, 2100, 100}, {100, 2100, 2100, 100}},
        FilterCase{"TwoEqualPoints", {3000, 3000}, {3000, 3000}},
        FilterCase{"TwoPointsUseTheChangedFirst", {5000, 10}, {10, 10}},
        FilterCase{"OnePointUntouched", {90000}, {90000}},
        FilterCase{"ChangedPointsCountWithTheirNewValue", {10, 250, 6000, 10}, {10, 250, 130, 10}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(QuantityRules, CaptionKeywordsChooseTheRuleAndTheAxis)
{
    ScopedRegional fr{RegionalSettings{}};
    EXPECT_EQ(RuleForCaption("Radon (Bq/m³)"), QuantityRule::FromZero);
    EXPECT_EQ(RuleForCaption("IAQ (0-500)"), QuantityRule::FromZero);
    EXPECT_EQ(RuleForCaption("Batterie (V)"), QuantityRule::FromZero);
    EXPECT_EQ(RuleForCaption("Température (°C)"), QuantityRule::Temperature);
    EXPECT_EQ(RuleForCaption("Pression (mbar)"), QuantityRule::Generic);
    EXPECT_EQ(RuleForCaption("Gamma (c/mn)"), QuantityRule::Generic);
    EXPECT_EQ(RuleForCaption("Gamma (µSv/h)"), QuantityRule::DoseRate);

    EXPECT_EQ(DrawnValueAxis(QuantityRule::FromZero, 10, 200), (ValueAxis{0, 210}));
    const ValueAxis t = DrawnValueAxis(QuantityRule::Temperature, 20, 30);
    EXPECT_DOUBLE_EQ(t.min, 19);
    EXPECT_DOUBLE_EQ(t.max, 31.5);
    // Below zero the margins still lie outside the data.
    const ValueAxis n = DrawnValueAxis(QuantityRule::Temperature, -10, -2);
    EXPECT_DOUBLE_EQ(n.min, -10.5);
    EXPECT_DOUBLE_EQ(n.max, -1.9);
}

TEST(Panels, OneLineAcquisitionDrawsTwoPointsOneMinuteApart)
{
    ScopedRegional fr{RegionalSettings{}};
    TableColumns columns(QStringList{"Heure/Date VRO;Radon;T;H", "25/03/2023 14:30:00;3000;21,5;45",
                                     "25/03/2023 15:30:00;39;21,5;45"});
    columns.prepare({{0, TableColumns::Kind::DateTime}, {1, TableColumns::Kind::Integer}});
    const PanelSeries p = BuildPanel(columns, 1, 1, 1, QuantityRule::FromZero, true);
    ASSERT_EQ(p.x.size(), 2u);
    EXPECT_NEAR(p.x[1] - p.x[0], 1.0 / 1440, 1e-9);
    EXPECT_EQ(p.y, (Values{3000, 3000}));
    EXPECT_EQ(p.axis, (ValueAxis{0, 3150}));
}

TEST(Panels, FilterRunsBeforeAverageAndAxis)
{
    ScopedRegional fr{RegionalSettings{}};
    TableColumns columns(QStringList{"H\tn\tRadon", "01/01/2024 00:00\t1\t50", "01/01/2024 01:00\t2\t60",
                                     "01/01/2024 02:00\t3\t5000", "01/01/2024 03:00\t4\t55",
                                     "01/01/2024 04:00\t5\t58"});
    columns.prepare({{0, TableColumns::Kind::DateTime}, {2, TableColumns::Kind::Decimal}});
    const PanelSeries filtered = BuildPanel(columns, 1, 5, 2, QuantityRule::FromZero, true);
    // The spike is the mean of its neighbours, 57.5, rounded half to even.
    EXPECT_EQ(filtered.y, (Values{50, 60, 58, 55, 58}));
    EXPECT_DOUBLE_EQ(filtered.axis.max, 1.05 * 60);
    const PanelSeries raw = BuildPanel(columns, 1, 5, 2, QuantityRule::FromZero, false);
    EXPECT_EQ(raw.y, (Values{50, 60, 5000, 55, 58}));
    EXPECT_DOUBLE_EQ(raw.axis.max, 5250);
    EXPECT_TRUE(raw.y.sharesWith(columns.run(2, 1, 5)));
    // Lines without a spike: the filtered curve is the column's own run, not a copy.
    const PanelSeries spikeFree = BuildPanel(columns, 1, 2, 2, QuantityRule::FromZero, true);
    EXPECT_EQ(spikeFree.y, (Values{50, 60}));
    EXPECT_TRUE(spikeFree.y.sharesWith(columns.run(2, 1, 2)));
}

} // namespace

namespace {

TEST(Panels, PointsAreKeptInAscendingTime)
{
    ScopedRegional fr{RegionalSettings{}};
    TableColumns columns(QStringList{"H\tn\tRadon", "01/01/2024 02:00\t1\t30", "01/01/2024 01:00\t2\t10",
                                     "01/01/2024 03:00\t3\t40", "01/01/2024 01:00\t4\t20"});
    columns.prepare({{0, TableColumns::Kind::DateTime}, {2, TableColumns::Kind::Decimal}});
    const PanelSeries p = BuildPanel(columns, 1, 4, 2, QuantityRule::FromZero, false);
    EXPECT_TRUE(std::is_sorted(p.x.begin(), p.x.end()));
    EXPECT_EQ(p.y, (Values{10, 20, 30, 40}));

    // Panels of the same lines share one time axis; lines of another range are found again.
    columns.prepare({{1, TableColumns::Kind::Integer}});
    PanelLines lines;
    const PanelSeries radon = BuildPanel(columns, 1, 4, 2, QuantityRule::FromZero, false, &lines);
    const PanelSeries numbers = BuildPanel(columns, 1, 4, 1, QuantityRule::Generic, false, &lines);
    EXPECT_EQ(radon.x, p.x);
    EXPECT_EQ(radon.y, p.y);
    EXPECT_TRUE(numbers.x.sharesWith(radon.x));
    EXPECT_EQ(numbers.y, (Values{2, 4, 1, 3}));
    const PanelSeries lastTwo = BuildPanel(columns, 3, 4, 2, QuantityRule::FromZero, false, &lines);
    EXPECT_EQ(lastTwo.x, (Values{columns.values(0)[4], columns.values(0)[3]}));
    EXPECT_EQ(lastTwo.y, (Values{20, 40}));
}

// A long curve in time order is filtered while its lines are found: it must come out as when the
// lines were found first (another panel of the same lines), with its spikes filtered, its gap
// found and its extremes and axis those of one pass in the curve's order.
TEST(Panels, LongFilteredCurveBuiltBesideItsLinesMatchesOneBuiltAfterThem)
{
    ScopedRegional fr{RegionalSettings{}};
    constexpr int kLines = 120000;
    QStringList table{"H\tn\tRadon"};
    QDateTime at(QDate(2024, 1, 1), QTime(0, 0));
    for (int i = 0; i < kLines; ++i) {
        // One day without records in the middle; a spike every 997 lines; values with decimals
        // whose sum depends on its order.
        if (i == kLines / 2)
            at = at.addDays(1);
        const QString radon = i % 997 == 500 ? QStringLiteral("9000") : QString::number(40 + (i * 7) % 150) + ",3";
        table << at.toString("dd/MM/yyyy hh:mm") + "\t" + QString::number(i + 1) + "\t" + radon;
        at = at.addSecs(600);
    }
    TableColumns columns(table);
    columns.prepare({{0, TableColumns::Kind::DateTime}, {1, TableColumns::Kind::Integer}, {2, TableColumns::Kind::Decimal}});

    const PanelSeries beside = BuildPanel(columns, 1, kLines, 2, QuantityRule::FromZero, true);
    PanelLines lines;
    BuildPanel(columns, 1, kLines, 1, QuantityRule::Generic, false, &lines);
    const PanelSeries after = BuildPanel(columns, 1, kLines, 2, QuantityRule::FromZero, true, &lines);

    EXPECT_TRUE(beside.x.sharesWith(columns.run(0, 1, kLines)));
    EXPECT_EQ(beside.x, after.x);
    EXPECT_EQ(beside.y, after.y);
    EXPECT_EQ(beside.gaps, (std::vector<size_t>{size_t(kLines / 2 - 1)}));
    EXPECT_EQ(beside.gaps, after.gaps);
    EXPECT_EQ(beside.largest, 189.3); // the spikes filtered out
    EXPECT_EQ(beside.smallest, after.smallest);
    EXPECT_EQ(beside.axis, after.axis);
}

// The three panels of the same lines come back in order, built with one shared PanelLines, and
// the error raised is that of the first failing panel, whether panels 1 and 2 are built one after
// the other (few lines) or at once (many).
TEST(Panels, PanelsOfSameLinesRaiseTheFirstFailingPanelsError)
{
    const struct {
        std::vector<int> failing;
        int raised; // -1: none
    } cases[] = {{{}, -1}, {{1}, 1}, {{2}, 2}, {{1, 2}, 1}, {{0, 2}, 0}};
    for (const int lineCount : {10, 200000}) {
        for (const auto &c : cases) {
            std::vector<PanelLines *> seen(3, nullptr);
            const auto build = [&](int panel, PanelLines *lines) {
                seen[size_t(panel)] = lines;
                if (std::find(c.failing.begin(), c.failing.end(), panel) != c.failing.end())
                    throw VroError(QString::number(panel));
                PanelSeries p;
                p.mean = panel;
                return p;
            };
            try {
                const std::array<PanelSeries, 3> panels = BuildPanelsOfSameLines(lineCount, build);
                EXPECT_EQ(c.raised, -1) << lineCount;
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(panels[size_t(i)].mean, i) << lineCount;
                EXPECT_TRUE(seen[0] && seen[1] == seen[0] && seen[2] == seen[0]) << lineCount;
            } catch (const VroError &e) {
                EXPECT_EQ(e.message(), QString::number(c.raised)) << lineCount;
            }
        }
    }
}


} // namespace

namespace {


TEST(Gaps, StepsLongerThanTwiceThePeriodBreakTheCurve)
{
    const double hour = 1.0 / 24;
    const struct {
        const char *name;
        Values x;
        std::vector<size_t> gaps;
    } cases[] = {
        {"Regular", {0, hour, 2 * hour, 3 * hour}, {}},
        {"OneRecordMissingIsTwicePeriod", {0, hour, 3 * hour, 4 * hour}, {}},
        {"AWeekMissing", {0, hour, 2 * hour, 2 * hour + 7, 3 * hour + 7, 4 * hour + 7}, {2}},
        {"TwoGaps", {0, hour, 2 * hour, 5 * hour, 6 * hour, 7 * hour, 10 * hour, 11 * hour}, {2, 5}},
        {"TwoPoints", {0, 1.0 / 1440}, {}},
        {"OnePoint", {0}, {}},
        {"EqualTimes", {0, 0, 0}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindGaps(c.x), c.gaps) << c.name;
}

// A gap is a step longer than twice the period of its records: their own where the file gives
// them, the usual step of their neighbours otherwise. A change of period is never a gap, and a
// record between two gaps stays apart from both sides.
TEST(Gaps, EachRecordsOwnPeriodTellsTheGaps)
{
    const double hour = 1.0 / 24, quarter = hour / 4, nan = std::numeric_limits<double>::quiet_NaN();
    // 30 hourly records, then 60 at 15 minutes.
    std::vector<double> changing, changingPeriods;
    for (int i = 0; i < 30; ++i) {
        changing.push_back(i * hour);
        changingPeriods.push_back(hour);
    }
    for (int i = 1; i <= 60; ++i) {
        changing.push_back(29 * hour + i * quarter);
        changingPeriods.push_back(quarter);
    }
    // The same with three days without records where the period changes.
    std::vector<double> changingAfterHole = changing;
    for (size_t i = 30; i < changingAfterHole.size(); ++i)
        changingAfterHole[i] += 3;
    const struct {
        const char *name;
        std::vector<double> x;
        std::vector<double> periods;
        std::vector<size_t> gaps;
    } cases[] = {
        {"PeriodChangesWithPeriods", changing, changingPeriods, {}},
        {"PeriodChangesWithoutPeriods", changing, {}, {}},
        {"HoleWherePeriodChanges", changingAfterHole, changingPeriods, {29}},
        {"HoleWherePeriodChangesWithoutPeriods", changingAfterHole, {}, {29}},
        {"LoneRecordBetweenHoles",
         {0, hour, 2 * hour, 3 * hour, 8 * hour, 13 * hour, 14 * hour, 15 * hour, 16 * hour},
         {},
         {3, 4}},
        {"LoneRecordBetweenHolesWithPeriods",
         {0, hour, 2 * hour, 3 * hour, 8 * hour, 13 * hour, 14 * hour, 15 * hour, 16 * hour},
         std::vector<double>(9, hour),
         {3, 4}},
        // Fifteen-minute records two hours apart: each one records missing around it.
        {"ShortPeriodsFarApart", {0, 2 * hour, 4 * hour, 6 * hour}, std::vector<double>(4, quarter), {0, 1, 2}},
        // A period that does not read: the neighbours' usual step stands for it.
        {"UnreadPeriod", {0, hour, 2 * hour, 7 * hour, 8 * hour}, {hour, hour, nan, hour, hour}, {2}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindGaps(c.x, c.periods), c.gaps) << c.name;
}
} // namespace
