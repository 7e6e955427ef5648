#include "MeasurementRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

RecordStamp Stamp(const char *by, int minute)
{
    return {QString::fromUtf8(by),
            QDateTime(QDate(2026, 11, 3), QTime(9, minute), Qt::OffsetFromUTC, 3600)};
}

QDateTime Clock(int day, int hour)
{
    return QDateTime(QDate(2026, 11, day), QTime(hour, 0), Qt::LocalTime);
}

MeasurementRecord SampleRecord()
{
    MeasurementRecord r;
    r.setField(QStringLiteral("client"), QStringLiteral("Mme Dupont"), Stamp("ana", 0));
    r.setField(QStringLiteral("site"), QStringLiteral("3 rue des Écoles, 25000 Besançon"), Stamp("ana", 1));
    r.setField(QStringLiteral("client"), QStringLiteral("M. et Mme Dupont"), Stamp("bob", 2));
    r.monitor = {2, QStringLiteral("1234"), QStringLiteral("2.1.0"), QStringLiteral("1,25"),
                 QStringLiteral("0.4"), Stamp("vro", 3).at, QStringLiteral("vro")};
    r.notes.append({Clock(2, 14), QStringLiteral("Fenêtre ouverte \"un peu\"\n10 min"), Stamp("ana", 4)});
    RecordExclusion e;
    e.from = Clock(2, 13);
    e.to = Clock(2, 15);
    e.reason = QStringLiteral("aération");
    e.stamp = Stamp("ana", 5);
    r.exclusions.append(e);
    e.withdrawn = true;
    e.withdrawnStamp = Stamp("bob", 6);
    e.withdrawnReason = QStringLiteral("saisie en double");
    r.exclusions.append(e);
    return r;
}

} // namespace

TEST(MeasurementRecordTest, EveryEntryReadsBackWithItsStampAndTheHistoryKeepsEarlierValues)
{
    const MeasurementRecord written = SampleRecord();
    QString error;
    const std::optional<MeasurementRecord> read = ParseMeasurementRecord(MeasurementRecordJson(written), &error);
    ASSERT_TRUE(read) << error.toStdString();

    EXPECT_EQ(read->field(QStringLiteral("client")), QStringLiteral("M. et Mme Dupont"));
    ASSERT_EQ(read->fieldHistory.size(), 3);
    EXPECT_EQ(read->fieldHistory[0].value, QStringLiteral("Mme Dupont"));
    EXPECT_EQ(read->fieldHistory[2].stamp.by, QStringLiteral("bob"));
    EXPECT_EQ(read->fieldHistory[2].stamp.at, written.fieldHistory[2].stamp.at);
    EXPECT_EQ(read->fieldHistory[2].stamp.at.offsetFromUtc(), 3600);

    EXPECT_EQ(read->monitor.serialNumber, QStringLiteral("1234"));
    EXPECT_EQ(read->monitor.coefficient(), 1.25);
    EXPECT_EQ(read->monitor.background(), 0.4);

    ASSERT_EQ(read->notes.size(), 1);
    EXPECT_EQ(read->notes[0].when, Clock(2, 14));
    EXPECT_EQ(read->notes[0].text, written.notes[0].text);
    ASSERT_EQ(read->exclusions.size(), 2);
    EXPECT_EQ(read->exclusions[0].from, Clock(2, 13));
    EXPECT_EQ(read->exclusions[0].to, Clock(2, 15));
    EXPECT_TRUE(read->exclusions[1].withdrawn);
    EXPECT_EQ(read->exclusions[1].withdrawnReason, QStringLiteral("saisie en double"));
    ASSERT_EQ(read->activeExclusions().size(), 1);
    EXPECT_FALSE(read->activeExclusions()[0].withdrawn);

    // Written again, the bytes are the same: nothing is rewritten by a read.
    EXPECT_EQ(MeasurementRecordJson(*read), MeasurementRecordJson(written));
}

TEST(MeasurementRecordTest, SettingTheSameValueAddsNothing)
{
    MeasurementRecord r;
    EXPECT_FALSE(r.setField(QStringLiteral("site"), QString(), Stamp("a", 0)));
    EXPECT_TRUE(r.setField(QStringLiteral("site"), QStringLiteral("x"), Stamp("a", 0)));
    EXPECT_FALSE(r.setField(QStringLiteral("site"), QStringLiteral("x"), Stamp("b", 1)));
    EXPECT_TRUE(r.setField(QStringLiteral("site"), QString(), Stamp("b", 2)));
    EXPECT_EQ(r.fieldHistory.size(), 2);
    EXPECT_TRUE(r.field(QStringLiteral("site")).isEmpty());
}

// Two writers start from the same record: the one that saves last keeps what the other added.
TEST(MeasurementRecordTest, ChangesMergedOntoTheRecordAsItStandsKeepWhatAnotherWriterAdded)
{
    const MeasurementRecord base = SampleRecord();
    MeasurementRecord edited = base;
    edited.setField(QStringLiteral("site"), QStringLiteral("5 rue Neuve"), Stamp("ana", 10));
    edited.notes.append({Clock(3, 8), QStringLiteral("note du formulaire"), Stamp("ana", 11)});
    edited.exclusions[0].withdrawn = true;
    edited.exclusions[0].withdrawnStamp = Stamp("ana", 12);
    edited.exclusions[0].withdrawnReason = QStringLiteral("erreur");
    RecordExclusion added;
    added.from = Clock(3, 1);
    added.to = Clock(3, 2);
    added.reason = QStringLiteral("panne");
    added.stamp = Stamp("ana", 13);
    edited.exclusions.append(added);

    MeasurementRecord current = base;
    current.setField(QStringLiteral("operator"), QStringLiteral("Bob"), Stamp("bob", 20));
    current.notes.append({Clock(3, 9), QStringLiteral("note de vro-cli"), Stamp("bob", 21)});

    const MeasurementRecord merged = MergeRecordChanges(base, edited, current);
    EXPECT_EQ(merged.field(QStringLiteral("operator")), QStringLiteral("Bob"));
    EXPECT_EQ(merged.field(QStringLiteral("site")), QStringLiteral("5 rue Neuve"));
    ASSERT_EQ(merged.notes.size(), 3);
    EXPECT_EQ(merged.notes[1].text, QStringLiteral("note de vro-cli"));
    EXPECT_EQ(merged.notes[2].text, QStringLiteral("note du formulaire"));
    ASSERT_EQ(merged.exclusions.size(), 3);
    EXPECT_TRUE(merged.exclusions[0].withdrawn);
    EXPECT_EQ(merged.exclusions[0].withdrawnReason, QStringLiteral("erreur"));
    EXPECT_EQ(merged.exclusions[2].reason, QStringLiteral("panne"));
    // Nothing added: the record as it stands.
    EXPECT_EQ(MeasurementRecordJson(MergeRecordChanges(base, base, current)), MeasurementRecordJson(current));
}

TEST(MeasurementRecordTest, ValuesEditedByHandInTheFieldsAreKeptAfterTheHistory)
{
    QByteArray json = MeasurementRecordJson(SampleRecord());
    json.replace("\"site\": \"3 rue", "\"site\": \"4 rue");
    const std::optional<MeasurementRecord> read = ParseMeasurementRecord(json, nullptr);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->field(QStringLiteral("site")).startsWith(QStringLiteral("4 rue")));
    EXPECT_EQ(read->fieldHistory.size(), 4);
    EXPECT_TRUE(read->fieldHistory.last().stamp.by.isEmpty());
}

TEST(MeasurementRecordTest, WhatIsNotARecordOfThisOrAnEarlierVersionIsRefused)
{
    struct Case {
        const char *json;
    } cases[] = {
        {""},
        {"[]"},
        {"{\"version\": 1}"},
        {"{\"format\": \"vro-measurement-record\"}"},
        {"{\"format\": \"vro-measurement-record\", \"version\": 2}"},
        {"{\"format\": \"vro-measurement-record\", \"version\": 1"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(ParseMeasurementRecord(QByteArray(c.json), &error)) << c.json;
        EXPECT_FALSE(error.isEmpty()) << c.json;
    }
}

TEST(MeasurementRecordTest, TheFileBesideTheMeasurementIsMissingReadOrUnreadable)
{
    QTemporaryDir dir;
    const QString measurement = dir.filePath(QStringLiteral("VRO_20261102_100000_1234.csv"));
    EXPECT_EQ(MeasurementRecordPath(measurement), measurement + QStringLiteral(".record.json"));
    EXPECT_EQ(ReadMeasurementRecord(measurement).outcome, RecordRead::Missing);

    ASSERT_TRUE(WriteMeasurementRecord(measurement, SampleRecord()).ok());
    const RecordRead read = ReadMeasurementRecord(measurement);
    ASSERT_EQ(read.outcome, RecordRead::Read);
    EXPECT_EQ(read.record.field(QStringLiteral("client")), QStringLiteral("M. et Mme Dupont"));
    EXPECT_FALSE(QFile::exists(measurement)); // the measurement file is never written

    QFile broken(MeasurementRecordPath(measurement));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("{\"format\": ");
    broken.close();
    const RecordRead unreadable = ReadMeasurementRecord(measurement);
    EXPECT_EQ(unreadable.outcome, RecordRead::Unreadable);
    EXPECT_FALSE(unreadable.error.isEmpty());
}
