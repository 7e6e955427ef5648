#include "MeasurementReport.h"
#include "Regional.h"
#include "VroError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// The second-generation fixture of the statistics tests (figures computed there by hand), as the
// second acquisition of a file: the measurement number falls back to 1.
const QStringList kTable{
    "Heure/Date (VRO2);Numéro de mesure;Radon (Bq/m³);Température (°C);Pression (mbar);"
    "Humidité (%);IAQ (0-500);Gamma (c/mn);Batterie (V);Période(mn)",
    "28/02/2024 10:00;7;40;20.0;1000;40;20;2;3.60;60",
    "01/03/2024 22:00;1;100;20.0;1000;40;20;2;3.60;60",
    "01/03/2024 23:00;2;400;21.0;1002;42;30;4;3.50;60",
    "02/03/2024 01:00;3;250;22.0;1004;44;40;6;3.40;120",
    "02/03/2024 02:00;4;50;19.0;998;46;50;8;3.30;60",
};

ReportData report(RadonSettings settings, bool filter = true)
{
    ScopedRegional french{RegionalSettings{}};
    return BuildReportData(Dataset("/data/VRO_20240302_080000_1234.csv", kTable), 1, filter, settings,
                           QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
}

TEST(MeasurementReport, TabLinesGiveTheFiguresInEitherUnit)
{
    const QString bq = ReportTabText(report({RadonUnit::Becquerel, 300, true}));
    for (const char *line : {"file\tVRO_20240302_080000_1234.csv\t", "serial\t1234\t",
                             "generation\t2\t", "acquisition\t2\t", "acquisitions\t2\t",
                             "first\t2024-03-01T22:00:00\t", "last\t2024-03-02T02:00:00\t",
                             "duration_hours\t4.00\th", "count\t4\t", "reference\t300\tBq/m³",
                             "mean\tperiod_weighted\t", "radon_mean\t210\tBq/m³", "radon_median\t175\tBq/m³",
                             "radon_min\t50\tBq/m³", "radon_max\t400\tBq/m³",
                             "radon_stddev\t124\tBq/m³", "radon_highest_daily_mean\t250\tBq/m³",
                             "radon_highest_daily_mean_date\t2024-03-01\t",
                             "time_above_reference\t20.0\t%", "temperature_mean\t20.8\t°C",
                             "humidity_mean\t43\t%", "pressure_mean\t1002\tmbar", "iaq_mean\t36\t",
                             "gamma_mean\t5\tc/mn", "battery_mean\t3.44\tV", "battery_min\t3.30\tV",
                             "radon_daily_mean_2024-03-01\t250\tBq/m³",
                             "radon_daily_mean_2024-03-02\t183\tBq/m³"})
        EXPECT_TRUE(bq.contains(QString::fromUtf8(line) + "\n")) << line;
    // The filter found no spike: it changed nothing and is not named; scripts still read its setting.
    EXPECT_TRUE(bq.contains("filter\ttrue\t\n")) << bq.toStdString();
    EXPECT_FALSE(bq.contains("filter_replaced")) << bq.toStdString();

    // pCi/L: the Bq/m³ figures divided by 37, one decimal; a reference of 4 pCi/L is 148 Bq/m³,
    // above which lie 400 and 250 (180 of 300 minutes).
    const QString pci = ReportTabText(report({RadonUnit::PicoCurie, 148, true}));
    for (const char *line : {"reference\t4.0\tpCi/L", "radon_mean\t5.7\tpCi/L",
                             "radon_median\t4.7\tpCi/L", "radon_min\t1.4\tpCi/L",
                             "radon_max\t10.8\tpCi/L", "radon_stddev\t3.4\tpCi/L",
                             "radon_highest_daily_mean\t6.8\tpCi/L", "time_above_reference\t60.0\t%",
                             "radon_daily_mean_2024-03-02\t5.0\tpCi/L", "temperature_mean\t20.8\t°C"})
        EXPECT_TRUE(pci.contains(QString::fromUtf8(line) + "\n")) << line;
}

TEST(MeasurementReport, JsonHoldsTheSameFigures)
{
    const QJsonObject o =
        QJsonDocument::fromJson(ReportJson(report({RadonUnit::PicoCurie, 148, true})).toUtf8()).object();
    EXPECT_EQ(o["serial"].toString(), "1234");
    EXPECT_EQ(o["generation"].toInt(), 2);
    EXPECT_EQ(o["count"].toInt(), 4);
    EXPECT_EQ(o["mean"].toString(), "period_weighted");
    EXPECT_FALSE(o.contains("filter_replaced"));
    EXPECT_EQ(o["unit"].toString(), QStringLiteral("pCi/L"));
    EXPECT_DOUBLE_EQ(o["reference"].toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(o["statistics"]["radon_mean"]["value"].toDouble(), 5.7);
    EXPECT_EQ(o["statistics"]["radon_mean"]["unit"].toString(), QStringLiteral("pCi/L"));
    EXPECT_EQ(o["statistics"]["radon_highest_daily_mean_date"]["value"].toString(), "2024-03-01");
    EXPECT_DOUBLE_EQ(o["statistics"]["time_above_reference"]["value"].toDouble(), 60.0);
    ASSERT_EQ(o["daily_means"].toArray().size(), 2);
    EXPECT_EQ(o["daily_means"][1]["date"].toString(), "2024-03-02");
    EXPECT_DOUBLE_EQ(o["daily_means"][1]["value"].toDouble(), 5.0);
}

TEST(MeasurementReport, PeopleRowsFollowTheRegionalSettings)
{
    const ReportData d = report({RadonUnit::PicoCurie, 300, true});
    const RegionalSettings fr;
    QStringList values;
    for (const ReportRow &row : ReportIdentityRows(d, ReportStyle::People, fr)
                                    + ReportStatisticRows(d, ReportStyle::People, fr))
        values << row.key + "=" + row.value;
    for (const char *v : {"first=01/03/2024 22:00:00", "duration=4 h 00 min", "reference=8,1",
                          "radon_mean=5,7", "radon_highest_daily_mean_date=01/03/2024",
                          "acquisition=2 sur 2", "mean=pondérée par la durée de chaque mesure",
                          "battery_mean=3,44"})
        EXPECT_TRUE(values.contains(QString::fromUtf8(v))) << v;
}

TEST(MeasurementReport, NamesTheSpikeFilterWhereItReplacedMeasuredRadon)
{
    // 400 Bq/m³ becomes 6000, more than 20 times both neighbours (100 and 250): a spike, which
    // the filter replaces by 175, the mean of its neighbours.
    QStringList table = kTable;
    table[3].replace(";400;", ";6000;");
    const auto build = [&](bool filter) {
        ScopedRegional french{RegionalSettings{}};
        return BuildReportData(Dataset("/data/VRO_20240302_080000_1234.csv", table), 1, filter,
                               RadonSettings{RadonUnit::Becquerel, 300, true}, QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    };
    const RegionalSettings fr;
    const ReportData filtered = build(true);
    EXPECT_EQ(FilterReplacedCount(filtered.series), 1);
    const QString tab = ReportTabText(filtered);
    // (100 x 60 + 175 x 60 + 250 x 120 + 50 x 60) / 300.
    for (const char *line : {"filter_replaced\t1\t", "radon_mean\t165\tBq/m³", "radon_max\t250\tBq/m³"})
        EXPECT_TRUE(tab.contains(QString::fromUtf8(line) + "\n")) << line << tab.toStdString();
    QStringList people;
    for (const ReportRow &row : ReportIdentityRows(filtered, ReportStyle::People, fr))
        people << row.key + "=" + row.value;
    EXPECT_TRUE(people.contains(QString::fromUtf8(
        "filter_replaced=1 mesure(s) de radon remplacée(s) sur les courbes et dans les chiffres")))
        << people.join('\n').toStdString();

    // Without the filter every measured value is in the figures and the filter is not named.
    const QString raw = ReportTabText(build(false));
    for (const char *line : {"radon_mean\t1330\tBq/m³", "radon_max\t6000\tBq/m³"})
        EXPECT_TRUE(raw.contains(QString::fromUtf8(line) + "\n")) << line;
    EXPECT_TRUE(raw.contains("filter\tfalse\t\n")) << raw.toStdString();
    EXPECT_FALSE(raw.contains("filter_replaced")) << raw.toStdString();
}

TEST(MeasurementReport, SerialNumberComesFromTheFileName)
{
    struct Case {
        const char *path, *serial;
    } cases[] = {{"/d/VRO_20230328_101500_1234.csv", "1234"},
                 {"C:/mesures/mesures_A17.txt", "A17"},
                 {"/d/VRO_20230328_101500.csv", ""},
                 {"/d/mesures.csv", ""},
                 {"/d/mesures_1234", "1234"}};
    for (const Case &c : cases)
        EXPECT_EQ(SerialNumberFromFileName(c.path), QString::fromUtf8(c.serial)) << c.path;
}

TEST(MeasurementReport, RefusesWhatItCannotReport)
{
    ScopedRegional french{RegionalSettings{}};
    const QDateTime now(QDate(2024, 3, 5), QTime(9, 0));
    EXPECT_THROW(BuildReportData(Dataset("x.csv", QStringList{"a;b"}), 0, true, {}, now), VroError);
    EXPECT_THROW(BuildReportData(Dataset("x.csv", kTable), 2, true, {}, now), ListIndexError);
    QStringList bad = kTable;
    bad[4] = "02/03/2024 01:00;3;250;22.0;1004;44;4x;6;3.40;120";
    EXPECT_THROW(BuildReportData(Dataset("x.csv", bad), 1, true, {}, now), ConversionError);
}

// The second acquisition with c = 2, b = 0 and 5 %: N = 525 counts over 5 h, mean 210,
// u = sqrt(4 x 525 / 25 + 210² x 0.05²) = 13.9, U = 27.9: below 300.
TEST(MeasurementReport, ResultRowsGiveTheMeanWithItsUncertaintyUnderEveryDecimalSeparator)
{
    ReportOptions options;
    options.calibration = {2.0, 0.0, 0.05, QString()};
    const auto build = [&](MeasurementProtocol protocol) {
        ScopedRegional french{RegionalSettings{}};
        options.protocol = protocol;
        return BuildReportData(Dataset("/data/VRO_20240302_080000_1234.csv", kTable), 1, true, RadonSettings{},
                               QDateTime(QDate(2024, 3, 5), QTime(9, 0)), options);
    };
    const ReportData d = build(MeasurementProtocol::None);
    EXPECT_FALSE(d.hasRecord);
    EXPECT_TRUE(d.recordError.isEmpty()); // none beside the file
    EXPECT_EQ(d.calibration.source, "arguments");
    EXPECT_NEAR(d.uncertainty.U, 27.87, 0.01);
    EXPECT_EQ(d.decision.outcome, DecisionOutcome::Below);

    for (const QChar separator : {QChar(','), QChar('.'), QChar(0x066B)}) {
        RegionalSettings rs;
        rs.decimalSeparator = separator;
        QHash<QString, QString> rows;
        for (const ReportRow &row : ReportResultRows(d, ReportStyle::People, rs))
            rows.insert(row.key, row.value);
        EXPECT_EQ(rows.value("result"), QString("210 ± 27") + separator + "9");
        EXPECT_EQ(rows.value("uncertainty_u"), QString("13") + separator + "9");
        EXPECT_EQ(rows.value("calibration_uncertainty"), QString("5") + separator + "0");
        EXPECT_EQ(rows.value("protocol_valid"), "oui");
        EXPECT_TRUE(rows.value("decision").startsWith("sous le niveau")) << rows.value("decision").toStdString();
        // Scripts read the same figures with "." whatever the settings.
        ScopedRegional regional{rs};
        QHash<QString, QString> scripts;
        for (const ReportRow &row : ReportResultRows(d, ReportStyle::Scripts))
            scripts.insert(row.key, row.value);
        EXPECT_EQ(scripts.value("result"), QString::fromUtf8("210 ± 27.9"));
        EXPECT_EQ(scripts.value("decision"), "below");
    }

    // The identifier: serial, report time and the digits of the data, the same for the same data.
    EXPECT_TRUE(d.reportId.startsWith("1234-20240305-090000-")) << d.reportId.toStdString();
    EXPECT_EQ(d.reportId.size(), QString("1234-20240305-090000-").size() + 8);
    EXPECT_EQ(build(MeasurementProtocol::None).reportId, d.reportId);
    EXPECT_NE(build(MeasurementProtocol::Mah).reportId, d.reportId);
}

} // namespace
