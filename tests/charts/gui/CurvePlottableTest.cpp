#include "ChartMath.h"
#include "CurvePlottable.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <qcustomplot.h>
#include <random>

namespace {

constexpr double kDay0 = 45000; // days since 30 December 1899 (3 March 2023)

// A chart with one curve. The plottable registers itself with the chart of its axes, which then
// owns it, so the raw pointer is not deleted here and is valid as long as the Plot lives.
struct Plot {
    QCustomPlot chart;
    CurvePlottable *curve;

    Plot()
    {
        // The widget is not shown on screen, so its size is given here; the axis rectangle and
        // with it the number of pixel columns follow from it.
        chart.resize(500, 300);
        curve = new CurvePlottable(chart.xAxis, chart.yAxis);
        curve->setPen(QPen(Qt::red, 1));
        // Without antialiasing a painted pixel has exactly the pen's colour, which lets a test
        // compare it with pure red.
        chart.setNotAntialiasedElement(QCP::aePlottables);
    }
    // Days and values pair up by index. A gap is the index of the last record before a break, so
    // {1} separates record 1 from record 2.
    void show(std::vector<double> days, std::vector<double> values, std::vector<size_t> gaps,
              double fromDays, double toDays, double lower, double upper)
    {
        curve->setCurve(std::move(days), std::move(values), std::move(gaps));
        chart.xAxis->setRange(DaysToChartKey(fromDays), DaysToChartKey(toDays));
        chart.yAxis->setRange(lower, upper);
        // The replot also lays out the axis rectangle; before it, coordToPixel would work with an
        // outdated rectangle.
        chart.replot();
    }
};

// Keeps the number of points of each line, in order, so that a whole set of breaks is compared in
// one check.
std::vector<int> lineSizes(const QList<QPolygonF> &lines)
{
    std::vector<int> sizes;
    for (const QPolygonF &line : lines)
        sizes.push_back(int(line.size()));
    return sizes;
}

} // namespace

TEST(CurvePlottable, DenseCurveKeepsEveryColumnsHighestAndLowestValue)
{
    // 200,000 records over one day: a slow wave, one spike and one dip.
    const size_t n = 200000;
    std::vector<double> days(n), values(n);
    for (size_t i = 0; i < n; ++i) {
        // Dividing by n leaves the last record one step short of a full day, so the range shown
        // ends at days.back().
        days[i] = kDay0 + double(i) / double(n);
        values[i] = 100 + 20 * std::sin(double(i) / 5000.0);
    }
    // The wave stays between 80 and 120, so 900 and 5 are each held by one record only. Picking
    // records at regular steps would probably miss them.
    values[123457] = 900;
    values[54321] = 5;
    Plot plot;
    plot.show(days, values, {}, days.front(), days.back(), 0, 1000);

    const QList<QPolygonF> lines = plot.curve->visibleLines();
    ASSERT_EQ(lines.size(), 1);
    const QPolygonF &line = lines[0];
    const int width = plot.chart.axisRect()->rect().width();
    // Two points per pixel column, the lowest and the highest, plus a few for the ends of the
    // line.
    EXPECT_LE(line.size(), 2 * width + 8);
    // Pixel y grows downwards: the highest value has the smallest y, so top is a minimum and
    // bottom a maximum.
    double top = line[0].y(), bottom = line[0].y();
    for (const QPointF &p : line) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    EXPECT_NEAR(top, plot.chart.yAxis->coordToPixel(900), 1e-6);
    EXPECT_NEAR(bottom, plot.chart.yAxis->coordToPixel(5), 1e-6);
    // One pixel of tolerance, because the ends may be placed at their column and not at the
    // record's exact position.
    EXPECT_NEAR(line.first().x(), plot.chart.xAxis->coordToPixel(DaysToChartKey(days.front())), 1.0);
    EXPECT_NEAR(line.last().x(), plot.chart.xAxis->coordToPixel(DaysToChartKey(days.back())), 1.0);

    // The spike is painted.
    const QImage image = plot.chart.toPixmap().toImage();
    // The tip is searched in three columns and four rows around its computed position, which
    // absorbs the rounding to whole pixels.
    const int spikeX = int(plot.chart.xAxis->coordToPixel(DaysToChartKey(days[123457])));
    const int spikeY = int(std::lround(plot.chart.yAxis->coordToPixel(900)));
    bool painted = false;
    for (int x = spikeX - 1; x <= spikeX + 1; ++x)
        for (int y = spikeY - 1; y <= spikeY + 2; ++y)
            painted = painted || image.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_TRUE(painted);
}

// A long dense curve's columns are found in two halves at once: where the halves meet, no column is
// drawn twice or cut in two. Values alternate between 10 and 20, so every column is one stroke
// between those two values; with a gap, each run is its own line.
TEST(CurvePlottable, LongDenseCurveDrawsEachPixelColumnOnce)
{
    const size_t n = 600001;
    std::vector<double> days(n), values(n);
    for (size_t i = 0; i < n; ++i) {
        // Dividing by n - 1 puts the last record exactly one day after the first.
        days[i] = kDay0 + double(i) / double(n - 1);
        values[i] = i % 2 == 0 ? 10 : 20;
    }
    // The second case breaks after record 600001 / 3 = 200000, giving runs of 200001 and 400000
    // records, so the break is away from the middle of the curve.
    for (const std::vector<size_t> &gaps : {std::vector<size_t>{}, std::vector<size_t>{n / 3}}) {
        Plot plot;
        plot.show(days, values, gaps, days.front(), days.back(), 0, 30);
        const QList<QPolygonF> lines = plot.curve->visibleLines();
        ASSERT_EQ(lines.size(), qsizetype(gaps.size() + 1));
        const double low = plot.chart.yAxis->coordToPixel(10), high = plot.chart.yAxis->coordToPixel(20);
        for (const QPolygonF &line : lines) {
            // The points grouped by column; a column at either end of a line may hold one point.
            std::vector<std::vector<double>> columns;
            for (qsizetype k = 0; k < line.size(); ++k) {
                // Points of one column share exactly the same x, so a change of x opens a new
                // column. The x must then grow: a step back would mean that a column was visited
                // again.
                if (k == 0 || line[k].x() != line[k - 1].x()) {
                    if (k > 0) {
                        ASSERT_GT(line[k].x(), line[k - 1].x()) << k;
                    }
                    columns.emplace_back();
                }
                columns.back().push_back(line[k].y());
            }
            // The first and last column are left out. Writing c + 1 < size avoids subtracting from
            // an unsigned size, which would wrap at zero.
            for (size_t c = 1; c + 1 < columns.size(); ++c) {
                // A column cut in two where the halves meet would show up here with more than two
                // points.
                ASSERT_EQ(columns[c].size(), 2u) << "column " << c;
                // The order of the two points within a column is left open, hence the minimum and
                // maximum on both sides.
                EXPECT_NEAR(std::min(columns[c][0], columns[c][1]), std::min(low, high), 1e-6) << "column " << c;
                EXPECT_NEAR(std::max(columns[c][0], columns[c][1]), std::max(low, high), 1e-6) << "column " << c;
            }
        }
        const int width = plot.chart.axisRect()->rect().width();
        // With a gap, the two lines together need two points per pixel of width. Without one,
        // first and last are the same line and it counts twice, so the check then asks for one
        // point per pixel.
        EXPECT_GE(lines.first().size() + lines.last().size(), 2 * width) << gaps.size();
    }
}

TEST(CurvePlottable, FarNeighboursAreBroughtToTheEdgeAlongTheirSegments)
{
    // Zoomed on two seconds around the middle record of three a day apart: the neighbours lie
    // tens of millions of pixels away.
    Plot plot;
    // The range is two seconds wide and a neighbour is 86400 seconds away, so it lies 43200 plot
    // widths from the middle.
    const double second = 1.0 / 86400;
    plot.show({kDay0, kDay0 + 1, kDay0 + 2}, {0, 10, 20}, {}, kDay0 + 1 - second, kDay0 + 1 + second, 0, 20);
    const QList<QPolygonF> lines = plot.curve->visibleLines();
    ASSERT_EQ(lines.size(), 1);
    const QPolygonF &line = lines[0];
    ASSERT_EQ(line.size(), 3);
    const QRect area = plot.chart.axisRect()->rect();
    // The ends are expected 16 pixels outside the axis rectangle, so the cut itself is out of
    // view.
    EXPECT_NEAR(line[0].x(), area.left() - 16, 1e-6);
    EXPECT_NEAR(line[2].x(), area.right() + 16, 1e-6);
    // Still on the line through the records: 10 per day.
    const double perPixel = (DaysToChartKey(kDay0 + 1 + second) - DaysToChartKey(kDay0 + 1 - second))
                            / 86400 / double(area.width());
    // Only the two ends were moved. Point 1 is the middle record, with value 10, from which both
    // are measured; the distance is negative on the left, so the expected value falls below 10
    // there.
    for (int k : {0, 2}) {
        const double value = plot.chart.yAxis->pixelToCoord(line[k].y());
        const double day = (line[k].x() - line[1].x()) * perPixel;
        EXPECT_NEAR(value, 10 + 10 * day, 1e-6) << k;
    }
}

TEST(CurvePlottable, LinesBreakAtGapsAndMissingValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The sizes are the points of each expected line. In LonePointsAreNotLines the first value
    // stands alone before the NaN and is dropped, and the gap after record 3 splits the other four
    // into two and two. In GapAtTheEnd the third record is left alone and dropped.
    struct Case {
        const char *name;
        std::vector<double> values;
        std::vector<size_t> gaps;
        std::vector<int> sizes;
    };
    const Case cases[] = {
        {"Unbroken", {1, 2, 3, 4}, {}, {4}},
        {"Gap", {1, 2, 3, 4}, {1}, {2, 2}},
        {"MissingValue", {1, 2, nan, 4, 5}, {}, {2, 2}},
        {"LonePointsAreNotLines", {1, nan, 3, 4, 5, 6}, {3}, {2, 2}},
        {"GapAtTheEnd", {1, 2, 3}, {1}, {2}},
    };
    for (const Case &c : cases) {
        // One record per hour and at most six of them: each has its own pixel column, so the line
        // sizes are counts of records.
        std::vector<double> days;
        for (size_t i = 0; i < c.values.size(); ++i)
            days.push_back(kDay0 + double(i) / 24);
        Plot plot;
        plot.show(days, c.values, c.gaps, days.front(), days.back(), 0, 10);
        EXPECT_EQ(lineSizes(plot.curve->visibleLines()), c.sizes) << c.name;
    }
}

// A record alone between two gaps, or a curve of one point, is drawn as a marker at its value.
TEST(CurvePlottable, LonePointsAreDrawnAsMarkers)
{
    struct Case {
        const char *name;
        std::vector<double> values;
        std::vector<size_t> gaps;
        std::vector<int> sizes;
        std::vector<size_t> markers; // points drawn alone
    };
    const Case cases[] = {
        {"BetweenTwoGaps", {1, 2, 3, 4, 5}, {1, 2}, {2, 2}, {2}},
        {"FirstAndLast", {1, 2, 3, 4, 5}, {0, 3}, {3}, {0, 4}},
        {"OnePoint", {7}, {}, {}, {0}},
    };
    for (const Case &c : cases) {
        std::vector<double> days;
        for (size_t i = 0; i < c.values.size(); ++i)
            days.push_back(kDay0 + double(i) / 24);
        Plot plot;
        plot.show(days, c.values, c.gaps, days.front(), days.back() + (days.size() < 2 ? 1 : 0), 0, 10);
        const CurvePlottable::Shapes shapes = plot.curve->visibleShapes();
        EXPECT_EQ(lineSizes(shapes.lines), c.sizes) << c.name;
        ASSERT_EQ(shapes.markers.size(), qsizetype(c.markers.size())) << c.name;
        for (size_t m = 0; m < c.markers.size(); ++m) {
            const size_t i = c.markers[m];
            EXPECT_NEAR(shapes.markers[qsizetype(m)].x(), plot.chart.xAxis->coordToPixel(DaysToChartKey(days[i])), 1e-6)
                << c.name;
            EXPECT_NEAR(shapes.markers[qsizetype(m)].y(), plot.chart.yAxis->coordToPixel(c.values[i]), 1e-6) << c.name;
        }
    }
}

// More than four points per pixel: the curve is drawn by pixel columns, and the first and last
// points (here the highest and the lowest values) fall in the chart's first and last columns
// at every width, never one column outside where the chart clips them.
TEST(CurvePlottable, DenseCurveDrawsItsFirstAndLastPointsAtEveryWidth)
{
    for (int width = 400; width <= 1500; width += 25) {
        Plot plot;
        plot.chart.resize(width, 300);
        const size_t n = size_t(10 * width);
        std::vector<double> days(n), values(n);
        for (size_t i = 0; i < n; ++i) {
            days[i] = kDay0 + 0.0137 * width + 3 * double(i) / double(n - 1);
            values[i] = 100 + 20 * std::sin(double(i) / 50.0);
        }
        values.front() = 900;
        values.back() = 5;
        plot.show(days, values, {}, days.front(), days.back(), 0, 1000);
        const QRect area = plot.chart.axisRect()->rect();
        const QList<QPolygonF> lines = plot.curve->visibleLines();
        ASSERT_EQ(lines.size(), 1) << width;
        const QPolygonF &line = lines[0];
        EXPECT_EQ(line.first().x(), double(area.left())) << width;
        EXPECT_NEAR(line.first().y(), plot.chart.yAxis->coordToPixel(900), 1e-6) << width;
        EXPECT_EQ(line.last().x(), double(area.right())) << width;
        EXPECT_NEAR(line.last().y(), plot.chart.yAxis->coordToPixel(5), 1e-6) << width;
        for (const QPointF &p : line) {
            EXPECT_GE(p.x(), area.left()) << width;
            EXPECT_LE(p.x(), area.right()) << width;
        }
    }
}

TEST(CurvePlottable, RangesAreThoseOfTheCurve)
{
    Plot plot;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The NaN lies between two valid records: it must not enter the value range, and the key range
    // runs from the first to the last day. No axis range is set, since the ranges come from the
    // data.
    plot.curve->setCurve(std::vector<double>{kDay0, kDay0 + 1, kDay0 + 2}, std::vector<double>{4, nan, -3}, {});
    bool found = false;
    const QCPRange keys = plot.curve->getKeyRange(found);
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(keys.lower, DaysToChartKey(kDay0));
    EXPECT_DOUBLE_EQ(keys.upper, DaysToChartKey(kDay0 + 2));
    const QCPRange values = plot.curve->getValueRange(found);
    EXPECT_TRUE(found);
    EXPECT_EQ(values, QCPRange(-3, 4));
    // found still holds true from the call before, so the last check also fails if getKeyRange
    // leaves it untouched on an empty curve.
    plot.curve->clearCurve();
    plot.curve->getKeyRange(found);
    EXPECT_FALSE(found);
}

TEST(CurvePlottable, SmoothedCurveDrawsTheMovingAverageOfTheSharedValues)
{
    Plot plot;
    const std::vector<double> values{0, 10, 0, 10, 0, 10, 40};
    std::vector<double> days;
    for (size_t i = 0; i < values.size(); ++i)
        days.push_back(kDay0 + double(i) / 24);
    const CurveValues shared(values);
    plot.curve->setSmoothed(true);
    plot.show(days, values, {}, days.front(), days.back(), 0, 40);
    // Replaces the plain values by the shared ones. The axis ranges set by show still hold, so
    // pixel positions can be compared without another replot.
    plot.curve->setCurve(days, shared, {});
    // Smoothing must leave the curve's values as the shared ones; the averages are seen only
    // through drawnValue and the lines.
    EXPECT_TRUE(plot.curve->values().sharesWith(shared));
    const std::vector<double> expected = Lissage(values);
    const QList<QPolygonF> lines = plot.curve->visibleLines();
    ASSERT_EQ(lines.size(), 1);
    ASSERT_EQ(lines[0].size(), qsizetype(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        // Compared without tolerance: drawnValue has to give the same double as Lissage does for
        // the whole vector.
        EXPECT_EQ(plot.curve->drawnValue(i), expected[i]) << i;
        EXPECT_NEAR(lines[0][qsizetype(i)].y(), plot.chart.yAxis->coordToPixel(expected[i]), 1e-6) << i;
    }
}

// A dense smoothed curve draws the columns of a curve of its drawn values: the same lowest and
// highest value in each pixel column, at the ends of the curve and of the chart as in its middle.
TEST(CurvePlottable, DenseSmoothedCurveDrawsTheColumnsOfItsMovingAverage)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(0, 100);
    // The cases show the whole curve, a much shorter one, a part from its middle, and a range that
    // starts a tenth of the span before the first record.
    const struct {
        size_t points;
        double from, to; // the part shown, as fractions of the curve's span
    } cases[] = {{100003, 0, 1}, {4001, 0, 1}, {100000, 0.31, 0.62}, {250001, -0.1, 0.5}};
    for (const auto &c : cases) {
        std::vector<double> days(c.points), values(c.points);
        for (size_t i = 0; i < c.points; ++i) {
            days[i] = kDay0 + double(i) / double(c.points);
            // Every 997th value is 5000 amid noise from 0 to 100, so a record left out of an
            // average near it changes that average visibly.
            values[i] = i % 997 == 0 ? 5000 : noise(random);
        }
        const double from = kDay0 + c.from, to = kDay0 + c.to;
        Plot smoothed;
        smoothed.curve->setSmoothed(true);
        smoothed.show(days, values, {}, from, to, 0, 1000);
        // The averages are taken for all records, also those outside the range shown, because the
        // line reaches towards neighbours beyond its edges.
        std::vector<double> drawn(c.points);
        for (size_t i = 0; i < c.points; ++i)
            drawn[i] = smoothed.curve->drawnValue(i);
        Plot raw;
        raw.show(days, drawn, {}, from, to, 0, 1000);
        EXPECT_EQ(smoothed.curve->visibleLines(), raw.curve->visibleLines()) << c.points << " points";
    }
}
