#include "ChartPrintGeometry.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char *name;
    QSize page;
    QSize bitmap;
    int reduction;
    int topTextWidth;
    QRect picture;
    QPoint topText;
    QPoint bottomText;
};

class ChartPageLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ChartPageLayoutTest, FitsReducesAndCentresThePictureAndPlacesBothTexts)
{
    const LayoutCase &c = GetParam();
    const ChartPageLayout layout = ComputeChartPageLayout(c.page, c.bitmap, c.reduction,
                                                          c.topTextWidth);
    EXPECT_EQ(layout.picture, c.picture);
    EXPECT_EQ(layout.topText, c.topText);
    EXPECT_EQ(layout.bottomText, c.bottomText);
}

INSTANTIATE_TEST_SUITE_P(
    PageGeometry, ChartPageLayoutTest,
    ::testing::Values(
        // Wider in proportion than the page: 90 % of the page width; fitted height 1687.5 -> 1688,
        // reduced 1519.2 -> 1519, top (2000 - 1519) / 2 = 240.5 -> 240 (half to even).
        LayoutCase{"WiderPictureFillsNinetyPercentOfTheWidth", {3000, 2000}, {1600, 900}, 90,
                   1000, QRect(150, 240, 2700, 1519), {1000, 40}, {60, 1880}},
        // Taller in proportion: 90 % of the page height; fitted width 1777.8 -> 1778 -> 1600.
        LayoutCase{"TallerPictureFillsNinetyPercentOfTheHeight", {3000, 2000}, {800, 900}, 90,
                   1000, QRect(700, 100, 1600, 1800), {1000, 40}, {60, 1880}},
        // Same proportions as the page: fitted by height, no rounding anywhere.
        LayoutCase{"SameProportionsUseTheFullHeightRule", {3000, 2000}, {1500, 1000}, 90, 0,
                   QRect(150, 100, 2700, 1800), {1500, 40}, {60, 1880}},
        // The fit rounds an exact half away from zero (1462.5 -> 1463), the centring to even
        // ((2000 - 1317) / 2 = 341.5 -> 342).
        LayoutCase{"FitRoundsHalvesUpCentringRoundsHalvesToEven", {2600, 2000}, {1600, 900}, 90,
                   600, QRect(130, 342, 2340, 1317), {1000, 40}, {52, 1880}},
        // The reduction rounds halves to even (904.5 -> 904), and so do the centring (50.5 -> 50),
        // the top text (502.5 -> 502) and the margins (1005 / 50 = 20.1 -> 20).
        LayoutCase{"ReductionAndTextsRoundHalvesToEven", {1005, 700}, {2000, 500}, 90, 0,
                   QRect(50, 237, 904, 226), {502, 14}, {20, 658}},
        // A top text wider than the page starts left of the printable edge; -250.5 -> -250.
        LayoutCase{"TopTextWiderThanThePageGetsANegativeLeft", {3000, 2000}, {1600, 900}, 90,
                   3501, QRect(150, 240, 2700, 1519), {-250, 40}, {60, 1880}},
        // Full size: the picture touches the limiting edges.
        LayoutCase{"FullReductionTouchesTheLimitingEdges", {3000, 2000}, {1600, 900}, 100, 3000,
                   QRect(0, 156, 3000, 1688), {0, 40}, {60, 1880}},
        // A picture without pixels is not drawn; the texts keep their places.
        LayoutCase{"EmptyPictureLeavesOnlyTheTexts", {3000, 2000}, {0, 0}, 90, 1000, QRect(),
                   {1000, 40}, {60, 1880}}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

TEST(ChartPageRounding, MulDivAndHalfEvenDivisionHandleSignsAndHalves)
{
    EXPECT_EQ(MulDivRounded(3, 5, 2), 8);    // 7.5 -> 8
    EXPECT_EQ(MulDivRounded(-3, 5, 2), -8);  // -7.5 -> -8
    EXPECT_EQ(MulDivRounded(7, 1, 3), 2);    // 2.33 -> 2
    EXPECT_EQ(MulDivRounded(8, 1, 3), 3);    // 2.67 -> 3
    EXPECT_EQ(DivRoundHalfEven(5, 2), 2);    // 2.5 -> 2
    EXPECT_EQ(DivRoundHalfEven(7, 2), 4);    // 3.5 -> 4
    EXPECT_EQ(DivRoundHalfEven(-5, 2), -2);  // -2.5 -> -2
    EXPECT_EQ(DivRoundHalfEven(-7, 2), -4);  // -3.5 -> -4
    EXPECT_EQ(DivRoundHalfEven(-6, 4), -2);  // -1.5 -> -2
    EXPECT_EQ(DivRoundHalfEven(-149, 100), -1);
}

} // namespace
