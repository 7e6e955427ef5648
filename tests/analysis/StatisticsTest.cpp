#include "RadonUnits.h"
#include "Regional.h"
#include "Statistics.h"
#include "Dataset.h"
#include "TableColumns.h"
#include "VroError.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Second generation, periods of 60, 60, 120 and 60 minutes over two days. By hand, weights
// 60 + 60 + 120 + 60 = 300 minutes:
//   radon mean (100*60 + 400*60 + 250*120 + 50*60) / 300 = 210 (the plain mean would be 200);
//   median (100 + 250) / 2 = 175; standard deviation sqrt(4 620 000 / 300) = 124.097;
//   01/03: (100*60 + 400*60) / 120 = 250; 02/03: (250*120 + 50*60) / 180 = 183.33;
//   above 300: 60 of 300 minutes, 20 %; above 200: 180 of 300, 60 %.
const QStringList kTableV2{
    "Heure/Date (VRO2);Numéro de mesure;Radon (Bq/m³);Température (°C);Pression (mbar);"
    "Humidité (%);IAQ (0-500);Gamma (c/mn);Batterie (V);Période(mn)",
    "01/03/2024 22:00;1;100;20.0;1000;40;20;2;3.60;60",
    "01/03/2024 23:00;2;400;21.0;1002;42;30;4;3.50;60",
    "02/03/2024 01:00;3;250;22.0;1004;44;40;6;3.40;120",
    "02/03/2024 02:00;4;50;19.0;998;46;50;8;3.30;60",
};

// First generation, layout 1 (no period): hourly, equal weights. Mean 300, median 250, standard
// deviation sqrt((200² + 100² + 0 + 300²) / 4) = 187.083; above 300: one hour of four.
const QStringList kTableV1{
    "Heure/Date VRO;Radon (Bq/m³);Température (°C);Humidité (%);Statut",
    "01/03/2024 10:00:00;100;20,0;40;0",
    "01/03/2024 11:00:00;200;21,0;50;0",
    "01/03/2024 12:00:00;300;22,0;60;0",
    "01/03/2024 13:00:00;600;23,0;70;0",
};

double days(int y, int m, int d, int h, int n)
{
    double v = 0;
    EXPECT_TRUE(TryEncodeDateTime(y, m, d, h, n, 0, 0, v));
    return v;
}

StatisticsSeries readAll(const QStringList &table, int generation, bool filter = false)
{
    TableColumns columns(table, RegionalSettings{});
    return ReadStatisticsSeries(columns, generation, 1, int(table.size()) - 1, filter);
}

struct Figures {
    const char *name;
    QStringList table;
    int generation;
    double reference, from, to;
    int count;
    double first, last, mean, median, minimum, maximum, stdDev, share;
    std::vector<DailyMean> daily;
    DailyMean highest;
};

class StatisticsOfFixtures : public ::testing::TestWithParam<Figures> {};

TEST_P(StatisticsOfFixtures, GiveTheHandComputedFigures)
{
    const Figures &f = GetParam();
    const SeriesStatistics st =
        ComputeStatistics(readAll(f.table, f.generation), f.reference, f.from, f.to);
    EXPECT_EQ(st.count, f.count);
    EXPECT_DOUBLE_EQ(st.first, f.first);
    EXPECT_DOUBLE_EQ(st.last, f.last);
    EXPECT_NEAR(st.durationDays, f.last - f.first, 1e-9);
    EXPECT_NEAR(st.radonMean, f.mean, 1e-9);
    EXPECT_DOUBLE_EQ(st.radonMedian, f.median);
    EXPECT_DOUBLE_EQ(st.radonMinimum, f.minimum);
    EXPECT_DOUBLE_EQ(st.radonMaximum, f.maximum);
    EXPECT_NEAR(st.radonStdDev, f.stdDev, 1e-3);
    EXPECT_NEAR(st.shareAboveReference, f.share, 1e-12);
    ASSERT_EQ(st.dailyMeans.size(), f.daily.size());
    for (size_t i = 0; i < f.daily.size(); ++i) {
        EXPECT_EQ(st.dailyMeans[i].day, f.daily[i].day);
        EXPECT_NEAR(st.dailyMeans[i].mean, f.daily[i].mean, 1e-9);
    }
    EXPECT_EQ(st.highestDailyMean.day, f.highest.day);
    EXPECT_NEAR(st.highestDailyMean.mean, f.highest.mean, 1e-9);
}

const double kAll = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Fixtures, StatisticsOfFixtures,
    ::testing::Values(
        Figures{"SecondGenerationWeightsByPeriod", kTableV2, 2, 300, -kAll, kAll, 4,
                days(2024, 3, 1, 22, 0), days(2024, 3, 2, 2, 0), 210, 175, 50, 400, 124.097, 0.2,
                {{QDate(2024, 3, 1), 250}, {QDate(2024, 3, 2), 550.0 / 3}},
                {QDate(2024, 3, 1), 250}},
        Figures{"SecondGenerationLowerReference", kTableV2, 2, 200, -kAll, kAll, 4,
                days(2024, 3, 1, 22, 0), days(2024, 3, 2, 2, 0), 210, 175, 50, 400, 124.097, 0.6,
                {{QDate(2024, 3, 1), 250}, {QDate(2024, 3, 2), 550.0 / 3}},
                {QDate(2024, 3, 1), 250}},
        // The range keeps the two records of 02/03: (250*120 + 50*60) / 180; deviations
        // 66.67 (120 min) and -133.33 (60 min): sqrt((533 333 + 1 066 667) / 180) = 94.281.
        Figures{"SecondGenerationTimeRange", kTableV2, 2, 300, days(2024, 3, 2, 0, 0),
                days(2024, 3, 2, 2, 0), 2, days(2024, 3, 2, 1, 0), days(2024, 3, 2, 2, 0),
                550.0 / 3, 150, 50, 250, 94.281, 0,
                {{QDate(2024, 3, 2), 550.0 / 3}}, {QDate(2024, 3, 2), 550.0 / 3}},
        Figures{"FirstGenerationEqualHours", kTableV1, 1, 300, -kAll, kAll, 4,
                days(2024, 3, 1, 10, 0), days(2024, 3, 1, 13, 0), 300, 250, 100, 600, 187.083,
                0.25, {{QDate(2024, 3, 1), 300}}, {QDate(2024, 3, 1), 300}},
        // A reference equal to a value does not count that value as above it.
        Figures{"FirstGenerationReferenceIsNotAbove", kTableV1, 1, 600, -kAll, kAll, 4,
                days(2024, 3, 1, 10, 0), days(2024, 3, 1, 13, 0), 300, 250, 100, 600, 187.083, 0,
                {{QDate(2024, 3, 1), 300}}, {QDate(2024, 3, 1), 300}},
        // Range boundaries are inclusive.
        Figures{"FirstGenerationInclusiveRange", kTableV1, 1, 300, days(2024, 3, 1, 11, 0),
                days(2024, 3, 1, 12, 0), 2, days(2024, 3, 1, 11, 0), days(2024, 3, 1, 12, 0), 250,
                250, 200, 300, 50, 0, {{QDate(2024, 3, 1), 250}}, {QDate(2024, 3, 1), 250}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Statistics, OtherQuantitiesAreTimeWeightedWithTheirExtremes)
{
    const SeriesStatistics st = ComputeStatistics(readAll(kTableV2, 2), 300);
    struct Expected {
        Quantity quantity;
        double mean, minimum, maximum;
    };
    // (x1*60 + x2*60 + x3*120 + x4*60) / 300 for each column.
    const Expected expected[] = {{Quantity::Temperature, 20.8, 19, 22},
                                 {Quantity::Humidity, 43.2, 40, 46},
                                 {Quantity::Pressure, 1001.6, 998, 1004},
                                 {Quantity::IAQ, 36, 20, 50},
                                 {Quantity::Gamma, 5.2, 2, 8},
                                 {Quantity::Battery, 3.44, 3.3, 3.6}};
    ASSERT_EQ(st.others.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(st.others[i].quantity, expected[i].quantity);
        EXPECT_NEAR(st.others[i].mean, expected[i].mean, 1e-9);
        EXPECT_DOUBLE_EQ(st.others[i].minimum, expected[i].minimum);
        EXPECT_DOUBLE_EQ(st.others[i].maximum, expected[i].maximum);
    }

    const SeriesStatistics v1 = ComputeStatistics(readAll(kTableV1, 1), 300);
    ASSERT_EQ(v1.others.size(), 2u);
    EXPECT_EQ(v1.others[0].quantity, Quantity::Temperature);
    EXPECT_NEAR(v1.others[0].mean, 21.5, 1e-9);
    EXPECT_EQ(v1.others[1].quantity, Quantity::Humidity);
    EXPECT_NEAR(v1.others[1].mean, 55, 1e-9);
    EXPECT_DOUBLE_EQ(v1.others[1].maximum, 70);
}

// The weights the chart windows take from the dataset's records are the periods the series of
// each acquisition reads from the columns, held once when equal (`held`: in every acquisition),
// and weigh the figures of a range as the series' own do.
void expectPeriodsAlone(const QStringList &table, int generation, bool held)
{
    const Dataset dataset(QStringLiteral("periods.csv"), MeasurementLines(table));
    bool everyHeld = true;
    for (qsizetype index = 0; index < dataset.acquisitionStarts().size(); ++index) {
        const Dataset::Records &records = dataset.records(int(index));
        const RecordPeriods &alone = records.weights;
        TableColumns columns(table, RegionalSettings{});
        const StatisticsSeries series = ReadStatisticsSeries(columns, generation, records.first, records.last, false);
        ASSERT_EQ(alone.count, series.periods.size()) << table[1].toStdString();
        for (size_t i = 0; i < alone.count; ++i)
            EXPECT_EQ(alone[i], series.periods[i]) << i << " " << table[1].toStdString();
        everyHeld = everyHeld && alone.own.empty();
        const SeriesStatistics st = ComputeStatistics(series, 300);
        const RangeFigures f = FiguresInRange(series.dates, series.radon, alone, series.dates.front(),
                                              series.dates.back());
        EXPECT_EQ(f.count, st.count);
        EXPECT_EQ(f.mean, st.radonMean);
        EXPECT_EQ(f.minimum, st.radonMinimum);
        EXPECT_EQ(f.maximum, st.radonMaximum);
    }
    EXPECT_EQ(everyHeld, held) << table[1].toStdString();
}

TEST(Statistics, PeriodsComeFromTheRecordsOrFromTheUsualInterval)
{
    // Layout 1: the median interval (30, 30, 600 minutes: a gap does not weigh).
    const QStringList layout1{kTableV1[0], "01/03/2024 10:00:00;100;20,0;40;0",
                              "01/03/2024 10:30:00;100;20,0;40;0",
                              "01/03/2024 11:00:00;100;20,0;40;0",
                              "01/03/2024 21:00:00;100;20,0;40;0"};
    EXPECT_EQ(readAll(layout1, 1).periods, (std::vector<double>{30, 30, 30, 30}));
    expectPeriodsAlone(layout1, 1, true);

    // Layout 2: the period column; one that is 0 or not a number takes the usual interval (15).
    const QStringList layout2{
        "Heure/Date VRO\tRadon (Bq/m³)\tTempérature (°C)\tHumidité (%)\tStatut\tPériode(mn)",
        "01/03/2024 10:00:00\t10\t20,0\t40\t0\t15", "01/03/2024 10:15:00\t10\t20,0\t40\t0\t0",
        "01/03/2024 10:30:00\t10\t20,0\t40\t0\tx", "01/03/2024 11:30:00\t10\t20,0\t40\t0\t60"};
    EXPECT_EQ(readAll(layout2, 1).periods, (std::vector<double>{15, 15, 15, 60}));
    expectPeriodsAlone(layout2, 1, false);

    EXPECT_EQ(readAll(kTableV2, 2).periods, (std::vector<double>{60, 60, 120, 60}));
    expectPeriodsAlone(kTableV2, 2, false);
    // Equal periods, the lines in or out of time order; periods that differ out of order.
    QStringList equal = kTableV2;
    equal[3].replace(QStringLiteral(";120"), QStringLiteral(";60"));
    expectPeriodsAlone(equal, 2, true);
    QStringList outOfOrder = kTableV2;
    outOfOrder.move(1, 3);
    expectPeriodsAlone(outOfOrder, 2, false);
    equal.move(1, 3);
    expectPeriodsAlone(equal, 2, true);

    EXPECT_EQ(UsualPeriodMinutes({}), 60);
    EXPECT_EQ(UsualPeriodMinutes(std::vector<double>{45000.0}), 60);
}

TEST(Statistics, SeriesIsSortedByTimeAndFilteredOnRequest)
{
    const QStringList table{kTableV1[0], "01/03/2024 12:00:00;60;20,0;40;0",
                            "01/03/2024 10:00:00;50;20,0;40;0",
                            "01/03/2024 11:00:00;5000;20,0;40;0",
                            "01/03/2024 13:00:00;70;20,0;40;0"};
    const StatisticsSeries raw = readAll(table, 1);
    EXPECT_EQ(raw.radon, (std::vector<double>{50, 5000, 60, 70}));
    const StatisticsSeries filtered = readAll(table, 1, true);
    EXPECT_EQ(filtered.radon, (std::vector<double>{50, 55, 60, 70}));
    EXPECT_DOUBLE_EQ(ComputeStatistics(filtered, 300).radonMaximum, 70);
}

TEST(Statistics, KeptFieldsLimitTheQuantitiesButEveryFieldIsStillChecked)
{
    // Temperature (field 3) and IAQ (field 6) kept; their figures as with every quantity read.
    TableColumns columns(kTableV2, RegionalSettings{});
    const QList<int> kept{3, 6};
    const StatisticsSeries some = ReadStatisticsSeries(columns, 2, 1, 4, false, &kept);
    ASSERT_EQ(some.others.size(), 2u);
    EXPECT_EQ(some.others[0].quantity, Quantity::Temperature);
    EXPECT_EQ(some.others[1].quantity, Quantity::IAQ);
    const SeriesStatistics st = ComputeStatistics(some, 300);
    EXPECT_NEAR(st.others[0].mean, 20.8, 1e-9);
    EXPECT_NEAR(st.others[1].mean, 36, 1e-9);
    EXPECT_DOUBLE_EQ(st.radonMedian, ComputeStatistics(readAll(kTableV2, 2), 300).radonMedian);

    // A battery value that does not read refuses the series, though battery is not kept.
    QStringList bad = kTableV2;
    bad[2].replace(QStringLiteral("3.50"), QStringLiteral("3.5x"));
    ASSERT_NE(bad[2], kTableV2[2]);
    TableColumns badColumns(bad, RegionalSettings{});
    EXPECT_THROW(ReadStatisticsSeries(badColumns, 2, 1, 4, false, &kept), ConversionError);
}

TEST(Statistics, ErrorsAndEmptyRanges)
{
    QStringList bad = kTableV2;
    bad[3] = "02/03/2024 01:00;3;25x;22.0;1004;44;40;6;3.40;120";
    TableColumns columns(bad, RegionalSettings{});
    EXPECT_THROW(ReadStatisticsSeries(columns, 2, 1, 4, false), ConversionError);
    // Lines before the bad one read.
    EXPECT_EQ(ReadStatisticsSeries(columns, 2, 1, 2, false).radon.size(), 2u);

    const SeriesStatistics none = ComputeStatistics(readAll(kTableV2, 2), 300, 0, 1);
    EXPECT_EQ(none.count, 0);
    EXPECT_TRUE(none.dailyMeans.empty());
    EXPECT_EQ(none.others.size(), 6u);

    // A single record: its value is every figure, spread 0.
    const SeriesStatistics one = ComputeStatistics(readAll(kTableV2.mid(0, 2), 2), 300);
    EXPECT_EQ(one.count, 1);
    EXPECT_DOUBLE_EQ(one.radonMean, 100);
    EXPECT_DOUBLE_EQ(one.radonMedian, 100);
    EXPECT_DOUBLE_EQ(one.radonStdDev, 0);
    EXPECT_DOUBLE_EQ(one.durationDays, 0);
}

TEST(RadonUnits, ConvertAndFormatInEitherUnit)
{
    struct Case {
        double bq;
        RadonUnit unit;
        const char *text;
    } cases[] = {{210, RadonUnit::Becquerel, "210"},  {124.097, RadonUnit::Becquerel, "124"},
                 {2.5, RadonUnit::Becquerel, "2"},    {210, RadonUnit::PicoCurie, "5,7"},
                 {300, RadonUnit::PicoCurie, "8,1"},  {148, RadonUnit::PicoCurie, "4,0"},
                 {0, RadonUnit::PicoCurie, "0,0"}};
    for (const Case &c : cases)
        EXPECT_EQ(FormatRadon(c.bq, c.unit, RegionalSettings{}), QString::fromUtf8(c.text)) << c.bq;
    EXPECT_DOUBLE_EQ(RadonToBq(4, RadonUnit::PicoCurie), 148);
    EXPECT_DOUBLE_EQ(RadonFromBq(RadonToBq(4, RadonUnit::PicoCurie), RadonUnit::PicoCurie), 4);
    EXPECT_EQ(RadonUnitFromKey("pci"), RadonUnit::PicoCurie);
    EXPECT_EQ(RadonUnitFromKey("bq"), RadonUnit::Becquerel);
    EXPECT_EQ(RadonUnitFromKey("PCI"), std::nullopt);
    EXPECT_EQ(RadonUnitSuffix(RadonUnit::PicoCurie), QStringLiteral(" (pCi/L)"));
}

TEST(RadonUnits, SettingsHaveDefaultsAndRoundTrip)
{
    QTemporaryDir dir;
    QSettings store(dir.filePath("s.ini"), QSettings::IniFormat);
    EXPECT_EQ(ReadRadonSettings(store), RadonSettings{});
    EXPECT_EQ(ReadRadonSettings(store).referenceBq, 300);

    store.setValue("Charts/ReferenceLevel", "abc");
    store.setValue("Charts/RadonUnit", "mBq");
    EXPECT_EQ(ReadRadonSettings(store), RadonSettings{});
    store.setValue("Charts/ReferenceLevel", -5);
    EXPECT_EQ(ReadRadonSettings(store).referenceBq, 300);

    const RadonSettings chosen{RadonUnit::PicoCurie, 148, false};
    WriteRadonSettings(store, chosen);
    EXPECT_EQ(store.value("Charts/RadonUnit").toString(), "pci");
    EXPECT_EQ(ReadRadonSettings(store), chosen);
}

} // namespace
