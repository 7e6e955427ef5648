#include "Dataset.h"
#include "Regional.h"
#include "VroError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QString kV1Header = QString::fromUtf8("Heure/Date VRO;Radon (Bq/m³);Température (°C);Humidité (%);Statut");
const QString kV2Header = QString::fromUtf8("Heure/Date (VRO2);Numéro de mesure;Radon (Bq/m³);Température (°C);"
                                            "Pression (mbar);Humidité (%);IAQ (0-500);Gamma (c/mn);Batterie (V);"
                                            "Période(mn)");

// Two second-generation acquisitions; in the second one the clock was set back an hour, so its
// lines are not in time order (the fourth record comes first in time), and one period does not
// read.
const QStringList kV2Table{
    kV2Header,
    "01/03/2024 10:00;1;40;20.0;1000;40;20;2;3.60;60",
    "01/03/2024 11:00;2;60;21.0;1000;40;20;2;3.60;60",
    "02/03/2024 08:00;1;100;20.0;1000;40;20;2;3.60;60",
    "02/03/2024 09:00;2;400;21.0;1002;42;30;4;3.50;60",
    "02/03/2024 10:00;3;250;22.0;1004;44;40;6;3.40;x",
    "02/03/2024 07:00;4;50;19.0;998;46;50;8;3.30;30",
};

TEST(Dataset, TellsTheFilesKindLayoutAndPeriodField)
{
    ScopedRegional fr{RegionalSettings{}};
    const struct Case {
        QStringList table;
        MeasurementFileKind kind;
        int generation, layout, periodField;
    } cases[] = {
        {{kV1Header, "01/03/2024 10:00:00;40;20,0;40;0"}, MeasurementFileKind::FirstGeneration, 1, 1, -1},
        {{kV1Header + ";Période(mn)", "01/03/2024 10:00:00;40;20,0;40;0;60"},
         MeasurementFileKind::FirstGeneration, 1, 2, 5},
        {kV2Table, MeasurementFileKind::SecondGeneration, 2, 3, 9},
        {{"a;b", "1;2"}, MeasurementFileKind::NotMeasurement, 0, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.table.first()));
        const Dataset dataset(QStringLiteral("/data/m.csv"), c.table, FileEncoding::Utf8);
        EXPECT_EQ(dataset.kind(), c.kind);
        EXPECT_EQ(dataset.generation(), c.generation);
        EXPECT_EQ(dataset.layout(), c.layout);
        EXPECT_EQ(dataset.periodField(), c.periodField);
        EXPECT_EQ(dataset.header(), c.table.first());
        EXPECT_EQ(dataset.lineCount(), c.table.size());
        EXPECT_EQ(dataset.path(), QStringLiteral("/data/m.csv"));
        EXPECT_EQ(dataset.encoding(), FileEncoding::Utf8);
    }
}

TEST(Dataset, FindsTheAcquisitionsOnceAndRefusesATableWithoutRecordsEachTime)
{
    ScopedRegional fr{RegionalSettings{}};
    const Dataset dataset(QStringLiteral("m.csv"), kV2Table);
    EXPECT_EQ(dataset.acquisitionStarts(), (QList<int>{1, 3}));
    EXPECT_EQ(&dataset.acquisitionStarts(), &dataset.acquisitionStarts());
    EXPECT_EQ(dataset.acquisitionEntries(),
              (QStringList{"Série 01  Lancement 01/03/2024 10:00", "Série 02  Lancement 02/03/2024 08:00"}));
    EXPECT_EQ(dataset.acquisitionCount(), 2);
    EXPECT_EQ(dataset.acquisitionLines(1), std::make_pair(3, 6));
    EXPECT_THROW(dataset.acquisitionLines(2), ListIndexError);

    const Dataset empty(QStringLiteral("m.csv"), QStringList{kV2Header});
    EXPECT_THROW(empty.acquisitionStarts(), VroError);
    EXPECT_THROW(empty.acquisitionCount(), VroError);
}

TEST(Dataset, RecordsOfAnAcquisitionAreIndexedByTimeWeighedByTheirPeriods)
{
    ScopedRegional fr{RegionalSettings{}};
    const Dataset dataset(QStringLiteral("m.csv"), kV2Table);
    const Dataset::Records &first = dataset.records(0);
    EXPECT_TRUE(first.order.empty()) << "lines already in time order";
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(first.line(1), 2);
    EXPECT_TRUE(first.weights.own.empty()) << "equal periods held once";
    EXPECT_EQ(first.weights.common, 60);
    EXPECT_EQ(first.weights.count, 2u);

    const Dataset::Records &second = dataset.records(1);
    EXPECT_EQ(second.order, (std::vector<int>{6, 3, 4, 5}));
    ASSERT_EQ(second.size(), 4u);
    EXPECT_TRUE(std::is_sorted(second.dates.begin(), second.dates.end()));
    EXPECT_NEAR(second.dates[1] - second.dates[0], 1.0 / 24, 1e-9);
    EXPECT_EQ(second.weights[0], 30);
    EXPECT_EQ(second.weights[2], 60);
    EXPECT_EQ(second.weights[3], UsualPeriodMinutes(second.dates)) << "the period that does not read";
    EXPECT_EQ(&dataset.records(1), &second) << "built once";

    // Layout 1 records carry no period.
    const Dataset v1(QStringLiteral("m.csv"), QStringList{kV1Header, "01/03/2024 10:00:00;40;20,0;40;0",
                                                          "01/03/2024 11:00:00;50;21,0;41;0"});
    EXPECT_TRUE(v1.records(0).weights.own.empty());
    EXPECT_EQ(v1.records(0).weights.common, 60) << "the usual interval";
    EXPECT_EQ(v1.records(0).size(), 2u);
}

TEST(Dataset, RangeQueriesGiveTheMeanMinimumAndMaximumOfTheRecordsWithin)
{
    ScopedRegional fr{RegionalSettings{}};
    const Dataset dataset(QStringLiteral("m.csv"), kV2Table);
    const Dataset::Records &records = dataset.records(1);
    const double t0 = records.dates[0], t3 = records.dates[3];

    const struct Case {
        int field;
        double from, to;
        int count;
        double mean, minimum, maximum;
    } cases[] = {
        // Radon of the whole second acquisition, in time order 50, 100, 400, 250, weighted by
        // their periods 30, 60, 60 and the usual 60 minutes for the period that does not read
        // (the plain mean of the records would be 200).
        {2, -INFINITY, INFINITY, 4, (50 * 30 + 100 * 60 + 400 * 60 + 250 * 60) / 210.0, 50, 400},
        // Its middle two hours; the bounds are included.
        {2, records.dates[1], records.dates[2], 2, 250, 100, 400},
        // Temperature, from the third record on.
        {3, records.dates[2], t3, 2, 21.5, 21, 22},
        // Nothing within.
        {2, t0 - 1, t0 - 0.5, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " count " << c.count);
        const Dataset::RangeFigures f = dataset.rangeFigures(1, c.field, TableColumns::Kind::Decimal, c.from, c.to);
        EXPECT_EQ(f.count, c.count);
        EXPECT_DOUBLE_EQ(f.mean, c.mean);
        EXPECT_DOUBLE_EQ(f.minimum, c.minimum);
        EXPECT_DOUBLE_EQ(f.maximum, c.maximum);
    }
    EXPECT_DOUBLE_EQ(dataset.rangeMean(0, 2, -INFINITY, INFINITY), 50);
    EXPECT_DOUBLE_EQ(dataset.rangeMinimum(0, 2, -INFINITY, INFINITY), 40);
    EXPECT_DOUBLE_EQ(dataset.rangeMaximum(0, 2, -INFINITY, INFINITY), 60);

    // A value that does not convert within the acquisition is its line's error.
    QStringList bad = kV2Table;
    bad[4] = "02/03/2024 09:00;2;4x0;21.0;1002;42;30;4;3.50;60";
    const Dataset badData(QStringLiteral("m.csv"), bad);
    EXPECT_NO_THROW(badData.rangeFigures(0, 2));
    EXPECT_THROW(badData.rangeFigures(1, 2), ConversionError);
}

TEST(Dataset, IsReadFromTheFileOnceAndKeepsItsEncoding)
{
    ScopedRegional fr{RegionalSettings{}};
    QTemporaryDir dir;
    const QString path = dir.filePath("m.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF" + kV2Table.join("\r\n").toUtf8() + "\r\n");
    file.close();
    const std::shared_ptr<const Dataset> dataset = Dataset::read(path);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(dataset->encoding(), FileEncoding::Utf8);
    EXPECT_EQ(dataset->header(), kV2Header);
    EXPECT_EQ(dataset->acquisitionCount(), 2);
    EXPECT_EQ(dataset->records(1).size(), 4u);
    EXPECT_THROW(Dataset::read(path), VroError);
}

// The hash ties a report to the bytes on disk, whichever way the file was read: held whole,
// decoded from UTF-8, or (over 8 MB) read again through the descriptor it was read from.
TEST(Dataset, FileSha256IsTheHashOfTheBytesRead)
{
    QTemporaryDir dir;
    QByteArray large = kV2Table.join("\r\n").toLatin1() + "\r\n";
    const QByteArray line = kV2Table.last().toLatin1() + "\r\n";
    large.reserve(9 << 20);
    while (large.size() < (9 << 20))
        large += line;
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"small.csv", kV2Table.join("\r\n").toLatin1() + "\r\n"},
        {"utf8.csv", "\xEF\xBB\xBF" + kV2Table.join("\r\n").toUtf8() + "\r\n"},
        {"large.csv", large},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const std::shared_ptr<const Dataset> dataset = Dataset::read(path);
        EXPECT_EQ(dataset->fileSha256(),
                  QString::fromLatin1(QCryptographicHash::hash(c.bytes, QCryptographicHash::Sha256).toHex()))
            << c.name;
    }
    EXPECT_TRUE(Dataset(QStringLiteral("built"), MeasurementLines(kV2Table)).fileSha256().isEmpty());
}

} // namespace
