// The archive's texts: addresses, export formats and the history table the chart window reads.

#include "ArchiveAddress.h"
#include "ArchiveExport.h"
#include "ArchiveOperations.h"
#include "Dataset.h"
#include "Regional.h"
#include "VroError.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

ArchivedRecord Record(qint64 localMs, int offset, double radon, int generation = 2)
{
    ArchivedRecord r;
    r.localMs = localMs;
    r.utcOffset = offset;
    r.generation = generation;
    r.values[ArchivedRecord::Radon] = radon;
    r.values[ArchivedRecord::Temperature] = 20.5;
    r.values[ArchivedRecord::Humidity] = 41;
    r.values[ArchivedRecord::Period] = 60;
    if (generation == 2) {
        r.gammaUnit = QStringLiteral("µSv/h");
        r.values[ArchivedRecord::Number] = 3;
        r.values[ArchivedRecord::Pressure] = 1013.2;
        r.values[ArchivedRecord::Iaq] = 25;
        r.values[ArchivedRecord::Gamma] = 0.12;
        r.values[ArchivedRecord::Battery] = 3.6;
    } else {
        r.status = QStringLiteral("OK");
    }
    return r;
}

// 2024-03-01 10:00 on the monitor's clock.
constexpr qint64 kMarch1At10 = 1709287200000;

TEST(ArchiveAddressText, ReadsFilesAndServerUrlsWithoutPasswords)
{
    const ArchiveAddress file = ParseArchiveAddress(QStringLiteral("relative/archive.sqlite"));
    EXPECT_EQ(file.kind, ArchiveAddress::Kind::SQLite);
    EXPECT_TRUE(QFileInfo(file.path).isAbsolute());
    const ArchiveAddress server =
        ParseArchiveAddress(QStringLiteral("postgresql://equipe@db.example.org:5433/radon?sslmode=require"));
    EXPECT_EQ(server.kind, ArchiveAddress::Kind::PostgreSQL);
    EXPECT_EQ(server.user, "equipe");
    EXPECT_EQ(server.host, "db.example.org");
    EXPECT_EQ(server.port, 5433);
    EXPECT_EQ(server.database, "radon");
    EXPECT_EQ(server.options, "sslmode=require");
    EXPECT_EQ(server.shown(), "postgresql://equipe@db.example.org:5433/radon");
    try {
        ParseArchiveAddress(QStringLiteral("postgresql://equipe:s3cret@db/radon"));
        ADD_FAILURE() << "a password in the address was taken";
    } catch (const VroError &e) {
        EXPECT_FALSE(e.message().contains("s3cret"));
    }
    for (const char *wrong : {"postgresql://equipe@db/", "postgres://db/radon?password=x", "postgresql://db/radon?sslmode=a;b"})
        EXPECT_THROW(ParseArchiveAddress(QString::fromLatin1(wrong)), VroError) << wrong;
}

TEST(ArchiveAddressText, TakesTheOptionThenTheEnvironmentThenTheSetting)
{
    const QByteArray saved = qgetenv("VRO_ARCHIVE");
    qputenv("VRO_ARCHIVE", "/tmp/from-environment.sqlite");
    EXPECT_EQ(ChosenArchiveAddress("/tmp/option.sqlite", "/tmp/setting.sqlite").path, "/tmp/option.sqlite");
    EXPECT_EQ(ChosenArchiveAddress(QString(), "/tmp/setting.sqlite").path, "/tmp/from-environment.sqlite");
    qunsetenv("VRO_ARCHIVE");
    EXPECT_EQ(ChosenArchiveAddress(QString(), "/tmp/setting.sqlite").path, "/tmp/setting.sqlite");
    EXPECT_EQ(ChosenArchiveAddress(QString(), QString()).path, DefaultArchivePath());
    EXPECT_TRUE(DefaultArchivePath().endsWith("/archive.sqlite"));
    if (!saved.isNull())
        qputenv("VRO_ARCHIVE", saved);
}

TEST(ArchiveExportText, WritesIsoTimesWithTheirOffsetAndPlainNumbers)
{
    ArchivedRecord winter = Record(kMarch1At10, 3600, 1200000);
    winter.site = QStringLiteral("Salle \"B\", étage");
    ArchivedRecord summer = Record(kMarch1At10 + 120LL * 86400000, 7200, 45);
    summer.values[ArchivedRecord::Gamma] = ArchivedRecord::Missing;
    summer.simulated = true;
    const std::vector<ArchivedRecord> records{winter, summer};

    const QStringList csv = QString::fromUtf8(ExportCsv("12", records)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(csv.size(), 3);
    EXPECT_EQ(csv[0], "serial,time,generation,number,radon,temperature,pressure,humidity,iaq,gamma,battery,period,"
                      "gamma_unit,status,site,simulated");
    EXPECT_EQ(csv[1], "12,2024-03-01T10:00:00+01:00,2,3,1200000,20.5,1013.2,41,25,0.12,3.6,60,µSv/h,,"
                      "\"Salle \"\"B\"\", étage\",0");
    EXPECT_TRUE(csv[2].startsWith("12,2024-06-29T10:00:00+02:00,2,3,45,20.5,1013.2,41,25,,3.6,"));
    EXPECT_TRUE(csv[2].endsWith(",1")) << "a simulated monitor's record says so";

    const QJsonObject json = QJsonDocument::fromJson(ExportJson("12", records)).object();
    const QJsonArray list = json.value("records").toArray();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(json.value("serial").toString(), "12");
    EXPECT_EQ(list[0].toObject().value("time").toString(), "2024-03-01T10:00:00+01:00");
    EXPECT_EQ(list[0].toObject().value("radon").toDouble(), 1200000);
    EXPECT_EQ(list[0].toObject().value("site").toString(), winter.site);
    EXPECT_TRUE(list[1].toObject().value("gamma").isNull());
    EXPECT_EQ(list[0].toObject().value("simulated"), QJsonValue(false));
    EXPECT_EQ(list[1].toObject().value("simulated"), QJsonValue(true));
    EXPECT_EQ(QJsonDocument::fromJson(ExportJson("12", {})).object().value("records").toArray().size(), 0);

    const QStringList influx = QString::fromUtf8(ExportInflux("12", records)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(influx.size(), 2);
    // 10:00 at +01:00 is 09:00 UTC.
    EXPECT_EQ(influx[0], "vro,serial=12,site=Salle\\ \"B\"\\,\\ étage generation=2i,number=3,radon=1200000,"
                         "temperature=20.5,pressure=1013.2,humidity=41,iaq=25,gamma=0.12,battery=3.6,period=60,"
                         "gamma_unit=\"µSv/h\" 1709283600000000000");
    EXPECT_FALSE(influx[1].contains("gamma=")) << "a missing value is no field";
    EXPECT_FALSE(influx[1].contains("site=")) << "an empty site is no tag";
    EXPECT_TRUE(influx[1].contains(",simulated=true "));
}

TEST(ArchiveExportText, ReadsTimesOfARange)
{
    qint64 ms = 0;
    ASSERT_TRUE(ParseArchiveTime("2024-03-01", false, &ms));
    EXPECT_EQ(ms, kMarch1At10 - 10 * 3600000LL);
    ASSERT_TRUE(ParseArchiveTime("2024-03-01", true, &ms));
    EXPECT_EQ(ms, kMarch1At10 + 14 * 3600000LL - 1);
    ASSERT_TRUE(ParseArchiveTime("2024-03-01T10:00:00", false, &ms));
    EXPECT_EQ(ms, kMarch1At10);
    ASSERT_TRUE(ParseArchiveTime("2024-03-01T10:00", true, &ms));
    EXPECT_EQ(ms, kMarch1At10 + 59999);
    for (const char *wrong : {"01/03/2024", "2024-13-01", "hier", ""})
        EXPECT_FALSE(ParseArchiveTime(wrong, false, &ms)) << wrong;
}

// The history's table opens as a file written by the read-out would, under every regional
// setting: the same times and values come back.
class HistoryTableLocales : public ::testing::TestWithParam<const char *> {};

TEST_P(HistoryTableLocales, ReadsBackAsTheRecords)
{
    ScopedRegional regional{QLocale(QString::fromLatin1(GetParam()))};
    for (const int generation : {1, 2}) {
        std::vector<ArchivedRecord> records;
        for (int i = 0; i < 5; ++i)
            records.push_back(Record(kMarch1At10 + i * 3600000LL, 3600, 100.0 + i, generation));
        // A second series after an erasure: its numbers start again on the monitor.
        records.push_back(Record(kMarch1At10 + 30 * 86400000LL, 3600, 7, generation));
        const Dataset dataset(HistoryName("12"), HistoryTable(records));
        ASSERT_EQ(dataset.generation(), generation);
        ASSERT_EQ(dataset.lineCount(), 7);
        TableColumns &columns = dataset.columns();
        const int radonField = generation == 2 ? 2 : 1;
        const int temperatureField = generation == 2 ? 3 : 2;
        columns.prepare({{0, TableColumns::Kind::DateTime},
                         {radonField, TableColumns::Kind::Decimal},
                         {temperatureField, TableColumns::Kind::Decimal}});
        for (int line = 1; line < 7; ++line) {
            const double days = 25569 + double(records[size_t(line - 1)].localMs) / 86400000.0;
            EXPECT_NEAR(columns.value(0, line), days, 1e-6) << GetParam() << " line " << line;
            EXPECT_EQ(columns.value(radonField, line), records[size_t(line - 1)].values[ArchivedRecord::Radon]);
            EXPECT_EQ(columns.value(temperatureField, line), 20.5);
        }
        if (generation == 2) {
            EXPECT_EQ(dataset.acquisitionCount(), 1) << "one series across the erasure";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, HistoryTableLocales,
                         ::testing::Values("fr_FR", "en_US", "de_DE", "ja_JP", "C", "hu_HU"));

TEST(HistoryTable, LeavesOutAndCountsRecordsOfTheOtherGeneration)
{
    std::vector<ArchivedRecord> records{Record(kMarch1At10, 0, 1, 1), Record(kMarch1At10 + 3600000, 0, 2, 2),
                                        Record(kMarch1At10 + 7200000, 0, 3, 2)};
    int leftOut = -1;
    const MeasurementLines table = HistoryTable(records, &leftOut);
    EXPECT_EQ(leftOut, 1);
    EXPECT_EQ(table.size(), 3);
    EXPECT_TRUE(table.first().contains("VRO2"));
}

} // namespace
