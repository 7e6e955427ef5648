#include "ChartWindowMath.h"
#include "Regional.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Values = std::vector<double>;

TEST(AverageTexts, TakeTheDecimalsOfTheirQuantityRule)
{
    ScopedRegional fr{RegionalSettings{}};
    EXPECT_EQ(AverageText(QuantityRule::FromZero, 3.6), "4");
    // Dose rates of a few hundredths of µSv/h keep two decimals; counts stay integers.
    EXPECT_EQ(AverageText(QuantityRule::DoseRate, 0.0751), "0,08");
    EXPECT_EQ(AverageText(QuantityRule::DoseRate, 0.07), "0,07");
    EXPECT_EQ(AverageText(QuantityRule::Generic, 12.4), "12");
    EXPECT_EQ(AverageText(QuantityRule::Generic, 42.5), "42");
    EXPECT_EQ(AverageText(QuantityRule::Temperature, 21.25), "21,3");
    // Before: the pressure box read "1013" beside axis labels "1 010", "1 015".
    EXPECT_EQ(AverageText(QuantityRule::Generic, 1013.2), ValueAxisLabel(1013));
    EXPECT_EQ(AverageText(QuantityRule::Generic, 1013.2), "1 013");
}

struct ZoomCase {
    const char *name;
    int panel;
    bool zoomIn;
    ValueAxis before, after;
};

class FirstGenerationZoom : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(FirstGenerationZoom, FollowsThePanelRules)
{
    const ZoomCase &c = GetParam();
    const ValueAxis a = c.zoomIn ? ZoomInV1(c.panel, c.before) : ZoomOutV1(c.panel, c.before);
    EXPECT_DOUBLE_EQ(a.min, c.after.min);
    EXPECT_DOUBLE_EQ(a.max, c.after.max);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstGenerationZoom,
    ::testing::Values(ZoomCase{"RadonOutDoubles", 1, false, {0, 300}, {0, 600}},
                      ZoomCase{"RadonOutStopsAt50000", 1, false, {0, 50000}, {0, 50000}},
                      ZoomCase{"RadonInHalvesToEven", 1, true, {0, 105}, {0, 52}},
                      ZoomCase{"RadonInStopsAt10", 1, true, {0, 10}, {0, 10}},
                      ZoomCase{"TemperatureInRange10", 2, true, {20, 30}, {22, 28}},
                      ZoomCase{"TemperatureInRange9_9Nothing", 2, true, {20, 29.9}, {20, 29.9}},
                      ZoomCase{"HumidityOutRange50", 3, false, {30, 80}, {20, 90}},
                      ZoomCase{"HumidityOutRange50_5Nothing", 3, false, {30, 80.5}, {30, 80.5}},
                      // A fifth of 2 rounds to 0: the step is then 0.4 and zoom out still acts.
                      ZoomCase{"TemperatureOutSmallRange", 2, false, {20, 22}, {19.6, 22.4}}),
    [](const auto &info) { return std::string(info.param.name); });

struct ZoomV2Case {
    const char *name;
    const char *caption;
    bool zoomIn;
    ValueAxis before, after;
    double smallest = 0, largest = 0;
};

class SecondGenerationZoom : public ::testing::TestWithParam<ZoomV2Case> {};

TEST_P(SecondGenerationZoom, FollowsTheCaptionRules)
{
    const ZoomV2Case &c = GetParam();
    const ValueAxis a = c.zoomIn ? ZoomInV2(c.caption, c.before, c.smallest, c.largest)
                                 : ZoomOutV2(c.caption, c.before);
    EXPECT_DOUBLE_EQ(a.min, c.after.min);
    EXPECT_DOUBLE_EQ(a.max, c.after.max);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondGenerationZoom,
    ::testing::Values(
        ZoomV2Case{"RadonOutDoubles", "Radon (Bq/m³)", false, {0, 40000}, {0, 80000}},
        ZoomV2Case{"RadonOutCapsAt100000", "Radon (Bq/m³)", false, {0, 60000}, {0, 100000}},
        ZoomV2Case{"RadonInSmallSetsFive", "Radon (Bq/m³)", true, {0, 8}, {0, 5}},
        ZoomV2Case{"RadonInHalves", "Radon (Bq/m³)", true, {0, 11}, {0, 6}},
        ZoomV2Case{"IaqOutCapsAt500", "IAQ (0-500)", false, {0, 250}, {0, 500}},
        ZoomV2Case{"IaqInSmallSetsFifty", "IAQ (0-500)", true, {0, 100}, {0, 50}},
        ZoomV2Case{"BatteryOutDoubles", "Batterie (V)", false, {0, 2}, {0, 4}},
        ZoomV2Case{"BatteryOutCapsAtFive", "Batterie (V)", false, {0, 3.78}, {0, 5}},
        ZoomV2Case{"BatteryInSetsFive", "Batterie (V)", true, {0, 3.78}, {0, 5}},
        ZoomV2Case{"TemperatureOutKeepsSmallMinimum", "Température (°C)", false, {1, 11}, {1, 13}},
        ZoomV2Case{"TemperatureOutBothSides", "Température (°C)", false, {18, 28}, {16, 30}},
        ZoomV2Case{"TemperatureOutMaxAtLimit", "Température (°C)", false, {50, 60}, {48, 60}},
        ZoomV2Case{"PressureOutLimit1200", "Pression (mbar)", false, {950, 1050}, {930, 1070}},
        ZoomV2Case{"GenericInNarrows", "Humidité (%)", true, {20, 70}, {30, 60}, 40, 50},
        ZoomV2Case{"GenericInKeepsDataInView", "Humidité (%)", true, {20, 70}, {20, 70}, 25, 65},
        ZoomV2Case{"GenericInStrictLimits", "Pression (mbar)", true, {0, 10}, {0, 10}, 2, 8},
        // Small ranges (a fifth rounds to 0) zoom by a fifth with one significant digit.
        ZoomV2Case{"DoseRateOutSmallRange", "Gamma (µSv/h)", false, {0.05, 0.13}, {0.03, 0.15}},
        ZoomV2Case{"DoseRateInSmallRange", "Gamma (µSv/h)", true, {0.01, 0.2}, {0.05, 0.16}, 0.08, 0.12},
        ZoomV2Case{"TemperatureInSmallRange", "Température (°C)", true, {19, 21}, {19.4, 20.6}, 19.9, 20.1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ValueAxisLabels, GroupThousandsAndKeepAtMostThreeDecimals)
{
    RegionalSettings fr;
    RegionalSettings uk;
    uk.decimalSeparator = QChar('.');
    EXPECT_EQ(ValueAxisLabel(0, fr), "0");
    EXPECT_EQ(ValueAxisLabel(1234567.5, fr), "1 234 567,5");
    EXPECT_EQ(ValueAxisLabel(1234567.5, uk), "1 234 567.5");
    EXPECT_EQ(ValueAxisLabel(0.12345, fr), "0,123");
    EXPECT_EQ(ValueAxisLabel(-20, fr), "-20");
    EXPECT_EQ(ValueAxisLabel(999, fr), "999");
    EXPECT_EQ(ValueAxisLabel(1000, fr), "1 000");
}

TEST(ValueZoomSteps, AFifthRoundedOrOneSignificantDigitOnSmallRanges)
{
    const struct {
        double range, step;
    } cases[] = {{10, 2}, {12.5, 2}, {2.5, 0.5}, {2.6, 1}, {2.4, 0.5}, {2, 0.4}, {0.08, 0.02}, {0.0785, 0.02}, {0, 0}};
    for (const auto &c : cases)
        EXPECT_NEAR(ValueZoomStep(c.range), c.step, 1e-12) << c.range;
}

TEST(NearestPoints, NearestIndexOnEitherSide)
{
    const Values x{1, 2, 4, 8};
    const struct {
        double key;
        size_t index;
    } cases[] = {{-5, 0}, {1, 0}, {1.4, 0}, {1.5, 0}, {1.6, 1}, {3.1, 2}, {6, 2}, {6.1, 3}, {99, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(NearestIndex(x, c.key), c.index) << c.key;
}

TEST(PointTexts, ValueAndUnitUnderRegionalSettings)
{
    RegionalSettings fr;
    EXPECT_EQ(PointValueText(1234.5, QString::fromUtf8("Bq/m³"), fr), QString::fromUtf8("1 234,5 Bq/m³"));
    EXPECT_EQ(PointValueText(0.07, QString(), fr), "0,07");
    EXPECT_EQ(UnitOfCaption(QString::fromUtf8("Radon (Bq/m³)")), QString::fromUtf8("Bq/m³"));
    EXPECT_EQ(UnitOfCaption(QString::fromUtf8("Gamma (µSv/h)")), QString::fromUtf8("µSv/h"));
    EXPECT_EQ(UnitOfCaption("Radon"), "");
}

TEST(TimeTicks, LabelsAdaptToTheStepAndShowTheYearAcrossYears)
{
    const double minute = 60, hour = 3600, day = 86400;
    const struct {
        double step;
        bool severalYears;
        const char *format;
    } cases[] = {
        {30, false, "dd/MM HH:mm:ss"},   {10 * minute, false, "dd/MM HH:mm"},
        {6 * hour, false, "dd/MM HH:mm"}, {6 * hour, true, "dd/MM/yyyy HH:mm"},
        {day, false, "dd/MM"},           {7 * day, true, "dd/MM/yyyy"},
        {30.4375 * day, false, "MM/yyyy"}, {182 * day, true, "MM/yyyy"},
        {365.25 * day, true, "yyyy"},     {5 * 365.25 * day, true, "yyyy"},
    };
    const RegionalSettings fr;
    for (const auto &c : cases)
        EXPECT_EQ(TimeTickFormat(c.step, c.severalYears, fr), c.format) << c.step;
}

// 13 December 2026 16:48: the axis labels keep the order, separators and clock of the pointer's
// date-time (DisplayDateTime), with the fields their step needs.
TEST(TimeTicks, LabelsTakeTheFormOfTheDatesShownUnderEachLocale)
{
    const double days = DateTimeToDays(QDateTime(QDate(2026, 12, 13), QTime(16, 48), Qt::UTC));
    const struct {
        const char *locale;
        const char *pointer, *hours, *days, *months;
    } cases[] = {
        {"fr_FR", "13/12/2026 16:48:00", "13/12 16:48", "13/12/2026", "12/2026"},
        {"en_US", "12/13/2026 4:48:00 PM", "12/13 4:48 PM", "12/13/2026", "12/2026"},
        {"de_DE", "13.12.2026 16:48:00", "13.12 16:48", "13.12.2026", "12.2026"},
        {"ja_JP", "2026/12/13 16:48:00", "12/13 16:48", "2026/12/13", "2026/12"},
        {"C", "2026-12-13 16:48:00", "12-13 16:48", "2026-12-13", "2026-12"},
    };
    const DateTimeParts parts = DecodeDateTime(days);
    for (const auto &c : cases) {
        const RegionalSettings rs = RegionalSettings::fromLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(DisplayDateTime(days, rs), c.pointer) << c.locale;
        EXPECT_EQ(FormatDatePattern(parts, TimeTickFormat(3600, false, rs), rs), c.hours) << c.locale;
        EXPECT_EQ(FormatDatePattern(parts, TimeTickFormat(7 * 86400, true, rs), rs), c.days) << c.locale;
        EXPECT_EQ(FormatDatePattern(parts, TimeTickFormat(30.4375 * 86400, false, rs), rs), c.months)
            << c.locale;
    }
}

} // namespace
