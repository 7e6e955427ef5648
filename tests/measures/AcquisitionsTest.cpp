#include "Acquisitions.h"
#include "Regional.h"
#include "TableColumns.h"
#include "VroError.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

RegionalSettings French() { return RegionalSettings{}; }

const double kStart = 45010.5; // 25/03/2023 12:00:00

// A first-generation table whose data lines are dated from the intervals in minutes.
QStringList TableV1(const QList<double> &intervalsMinutes, QChar sep = QChar(';'))
{
    QStringList t{QStringLiteral("Heure/Date VRO%1Radon (Bq/m³)%1Température (°C)%1Humidité (%)%1Statut").arg(sep)};
    double d = kStart;
    t.append(DateTimeToText(d) + sep + "39" + sep + "21,5" + sep + "45" + sep + "0");
    for (double m : intervalsMinutes) {
        d += m / 1440.0;
        t.append(DateTimeToText(d) + sep + "39" + sep + "21,5" + sep + "45" + sep + "0");
    }
    return t;
}

QStringList TableV2(const QList<int> &numbers)
{
    QStringList t{QStringLiteral("Heure/Date (VRO2)\tNuméro de mesure\tRadon (Bq/m³)")};
    for (int i = 0; i < numbers.size(); ++i)
        t.append(QStringLiteral("25/03/2023 %1:00\t%2\t40").arg(10 + i % 10).arg(numbers[i]));
    return t;
}

struct V1Case {
    const char *name;
    QList<double> intervals; // minutes between consecutive data lines
    QList<int> starts;
};

class FirstGenerationDiscovery : public ::testing::TestWithParam<V1Case> {};

TEST_P(FirstGenerationDiscovery, StartsWhereAnIsolatedIntervalLeadsToALine)
{
    ScopedRegional fr(French());
    TableColumns columns(TableV1(GetParam().intervals));
    EXPECT_EQ(RechercheAcquisitions(columns), GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstGenerationDiscovery,
    ::testing::Values(
        V1Case{"OneDataLine", {}, {1}},
        V1Case{"TwoDataLines", {60}, {1}},
        V1Case{"RegularSeries", {60, 60, 60, 60, 60, 60}, {1}},
        V1Case{"TwoSeriesAfterAGap", {60, 60, 60, 60, 4320, 60, 60, 60}, {1, 6}},
        V1Case{"LineTwoNeverStarts", {200, 60, 60, 60}, {1}},
        V1Case{"OddIntervalBeforeTheLastLineIsNotTested", {60, 60, 60, 200}, {1}},
        V1Case{"OneLineAcquisitionBetweenOddIntervals", {60, 60, 500, 700, 60, 60}, {1, 4, 5}},
        V1Case{"PeriodChangeIsNotIsolated", {60, 60, 30, 30, 30}, {1}},
        V1Case{"ShortSeriesOfTwoLines", {15, 15, 900, 15, 900, 15, 15}, {1, 4, 5, 6}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IntervalKey, SpansCompareAsTheirTextsRoundedToTheMillisecondWithoutMilliseconds)
{
    ScopedRegional fr(French());
    const double s = 1.0 / 86400;
    struct {
        double a, b;
        bool equal;
    } cases[] = {
        {3600.2 * s, 3600.4 * s, true},
        {3599.6 * s, 3600.0 * s, false},
        {3600.9994 * s, 3600.0 * s, true},  // 3600.999 s once rounded to the millisecond
        {3600.9996 * s, 3600.0 * s, false}, // 3601.000 s
        {1.0, 1.0 + 0.4 * s, false},        // a whole day is written as the date alone
        {1.0, 1.0 + 0.0004 * s, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IntervalKey(c.a) == IntervalKey(c.b), c.equal) << c.a * 86400 << " s, " << c.b * 86400 << " s";
}

TEST(IntervalKey, AgreesWithTheDateTimeTextsOfTheSpans)
{
    for (const RegionalSettings &rs : {French(), RegionalSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates))}) {
        ScopedRegional scoped(rs);
        QRandomGenerator rng(7);
        for (int i = 0; i < 3000; ++i) {
            const double a = rng.bounded(3 * 86400000) / 86400000.0 + rng.bounded(1000) / 86400000000.0;
            const double b = (i % 3 == 0) ? a + rng.bounded(2000) / 86400000.0 : rng.bounded(3 * 86400000) / 86400000.0;
            EXPECT_EQ(IntervalKey(a) == IntervalKey(b), DateTimeToText(a) == DateTimeToText(b))
                << DateTimeToText(a).toStdString() << " / " << DateTimeToText(b).toStdString();
        }
    }
}

struct V2Case {
    const char *name;
    QList<int> numbers;
    QList<int> starts;
};

class SecondGenerationDiscovery : public ::testing::TestWithParam<V2Case> {};

TEST_P(SecondGenerationDiscovery, StartsWhereTheMeasurementNumberDoesNotGrow)
{
    ScopedRegional fr(French());
    TableColumns columns(TableV2(GetParam().numbers));
    EXPECT_EQ(RechercheAcquisitionsV2(columns), GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondGenerationDiscovery,
    ::testing::Values(V2Case{"OneDataLine", {7}, {1}}, V2Case{"Growing", {1, 2, 3, 4}, {1}},
                      V2Case{"SameNumberTwice", {1, 2, 2, 3}, {1, 3}},
                      V2Case{"NumberFallsBack", {810, 811, 812, 5, 6}, {1, 4}},
                      V2Case{"EveryLineAlone", {3, 2, 1}, {1, 2, 3}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Discovery, ATableWithoutDataLineIsRefused)
{
    TableColumns v1(QStringList{"Heure/Date VRO;Radon"});
    EXPECT_THROW(RechercheAcquisitions(v1), VroError);
    TableColumns v2(QStringList{"Heure/Date (VRO2);Numéro"});
    EXPECT_THROW(RechercheAcquisitionsV2(v2), VroError);
}

TEST(Discovery, ConversionErrorsNameTheFileLine)
{
    ScopedRegional fr(French());
    QStringList t1 = TableV1({60, 60, 60});
    t1[3].replace(0, 2, "xx");
    TableColumns c1(t1);
    try {
        RechercheAcquisitions(c1);
        FAIL() << "no error";
    } catch (const ConversionError &e) {
        EXPECT_TRUE(e.message().startsWith("Ligne 4 du fichier : ")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("n'est pas une date et heure correcte")) << e.message().toStdString();
    }

    QStringList t2 = TableV2({1, 2, 3});
    t2[2] = "25/03/2023 10:00\t2,5\t40";
    TableColumns c2(t2);
    EXPECT_THROW(RechercheAcquisitionsV2(c2), ConversionError);

    QStringList t3 = TableV2({1, 2, 3});
    t3[3] = "25/03/2023 10:00";
    TableColumns c3(t3);
    EXPECT_THROW(RechercheAcquisitionsV2(c3), ListIndexError);
}

TEST(Discovery, SeparatorComesFromTheHeaderLine)
{
    ScopedRegional fr(French());
    EXPECT_EQ(TableSeparator(TableV1({60}, QChar(';'))), QChar(';'));
    EXPECT_EQ(TableSeparator(TableV1({60}, QChar('\t'))), QChar('\t'));
    // A tab-separated table whose header has a ";" in a title is read as semicolon-separated.
    QStringList t = TableV1({60, 60}, QChar('\t'));
    t[0] += ";";
    TableColumns columns(t);
    EXPECT_EQ(columns.separator(), QChar(';'));
    EXPECT_THROW(RechercheAcquisitions(columns), ConversionError);
}

TEST(Listing, EntriesNameTheOrdinalAndTheFirstDateAsWritten)
{
    ScopedRegional fr(French());
    const QStringList t = TableV1({60, 60, 4320, 60, 60});
    EXPECT_EQ(ListeAcquisitions(t, {1, 4}),
              (QStringList{"Série 1  Lancement 25/03/2023 12:00:00",
                           "Série 2  Lancement 28/03/2023 14:00:00"}));

    QStringList t2{"Heure/Date (VRO2);Numéro"};
    QList<int> starts;
    for (int i = 1; i <= 100; ++i) {
        t2.append(QStringLiteral("0%1/01/2024 10:00;1").arg(i % 9 + 1));
        starts.append(i);
    }
    const QStringList entries = ListeAcquisitionsV2(t2, starts);
    EXPECT_EQ(entries[0], "Série 01  Lancement 02/01/2024 10:00");
    EXPECT_TRUE(entries[9].startsWith("Série 10  "));
    EXPECT_TRUE(entries[99].startsWith("Série 100  "));
}

TEST(AcquisitionRange, RunsToTheNextStartOrTheLastLine)
{
    EXPECT_EQ(AcquisitionRange({1, 4, 5}, 0, 10), std::make_pair(1, 3));
    EXPECT_EQ(AcquisitionRange({1, 4, 5}, 1, 10), std::make_pair(4, 4));
    EXPECT_EQ(AcquisitionRange({1, 4, 5}, 2, 10), std::make_pair(5, 9));
    EXPECT_THROW(AcquisitionRange({1}, 1, 10), ListIndexError);
}

} // namespace
