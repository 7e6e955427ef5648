// The archive against each database: records stored once, conflicts kept apart, additions
// whole or not at all, the schema upgraded in place, and foreign files left alone.

#include "Archive.h"
#include "ArchiveFixture.h"
#include "ArchiveOperations.h"
#include "ScriptedPrompt.h"
#include "VroError.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <set>

namespace {

using Counts = Archive::Counts;

std::unique_ptr<Archive> Open(const ArchiveAddress &address)
{
    ScriptedPrompt prompt;
    return Archive::open(address, prompt);
}

// A connection of the test's own to the archive's database, named `name`.
QSqlDatabase Connect(const ArchiveAddress &where, const QString &name)
{
    const bool sqlite = where.kind == ArchiveAddress::Kind::SQLite;
    QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? "QSQLITE" : "QPSQL", name);
    db.setDatabaseName(sqlite ? where.path : where.database);
    if (!sqlite) {
        db.setHostName(where.host);
        db.setPort(where.port);
        db.setUserName(where.user);
    }
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    return db;
}

// The columns of a record row in the archives of versions 1 and 2.
const QString kOldRecordColumns =
    "serial TEXT NOT NULL, local_ms BIGINT NOT NULL, utc_offset INTEGER NOT NULL, generation INTEGER NOT NULL, "
    "gamma_unit TEXT NOT NULL, status TEXT NOT NULL, number DOUBLE PRECISION, radon DOUBLE PRECISION, "
    "temperature DOUBLE PRECISION, pressure DOUBLE PRECISION, humidity DOUBLE PRECISION, iaq DOUBLE PRECISION, "
    "gamma DOUBLE PRECISION, battery DOUBLE PRECISION, period DOUBLE PRECISION, import_id BIGINT NOT NULL";

QByteArray Hash(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

TEST_P(ArchiveBackendTest, StoresARecordReadTwiceOnce)
{
    const QString first = folder.write("VRO_20240302_080000_1234.csv", LinesV2(30, At(2024, 3, 1, 10)));
    // A later read-out of the same monitor holds the first records again and new ones.
    const QString second = folder.write("VRO_20240303_080000_1234.csv", LinesV2(50, At(2024, 3, 1, 10)));
    auto archive = Open(address());
    ScriptedPrompt prompt;
    const Archive::FileOutcome a = archive->addFile(first, QString(), prompt);
    EXPECT_EQ(a.serial, "1234");
    EXPECT_EQ(a.records, 30);
    EXPECT_EQ(a.added, 30);
    const Archive::FileOutcome again = archive->addFile(first, QString(), prompt);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.alreadyStored, 30);
    const Archive::FileOutcome b = archive->addFile(second, QString(), prompt);
    EXPECT_EQ(b.added, 20);
    EXPECT_EQ(b.alreadyStored, 30);
    EXPECT_EQ(b.conflicts, 0);
    const Counts counts = archive->counts();
    EXPECT_EQ(counts.records, 50);
    EXPECT_EQ(counts.conflicts, 0);
    EXPECT_EQ(counts.imports, 3);

    const std::vector<ArchivedRecord> records = archive->records("1234", std::numeric_limits<qint64>::min(),
                                                                 std::numeric_limits<qint64>::max());
    ASSERT_EQ(records.size(), 50u);
    EXPECT_EQ(records.front().localMs, At(2024, 3, 1, 10).toMSecsSinceEpoch());
    EXPECT_EQ(records.front().values[ArchivedRecord::Radon], 100);
    EXPECT_EQ(records.front().values[ArchivedRecord::Temperature], 20.5);
    EXPECT_EQ(records.front().values[ArchivedRecord::Battery], 3.6);
    EXPECT_EQ(records.front().gammaUnit, "c/mn");
    EXPECT_EQ(records.back().values[ArchivedRecord::Number], 50);
}

TEST_P(ArchiveBackendTest, KeepsADifferentValueForAStoredKeyAsAConflict)
{
    const QString first = folder.write("VRO_20240302_080000_77.csv", LinesV2(10, At(2024, 3, 1)));
    QStringList changed = LinesV2(10, At(2024, 3, 1));
    changed[4].replace(";103;", ";999;");
    const QString second = folder.write("other_77.csv", changed);
    auto archive = Open(address());
    ScriptedPrompt prompt;
    archive->addFile(first, QString(), prompt);
    const Archive::FileOutcome b = archive->addFile(second, QString(), prompt);
    EXPECT_EQ(b.conflicts, 1);
    EXPECT_EQ(b.alreadyStored, 9);
    // Reported again when the file comes again, but kept once.
    EXPECT_EQ(archive->addFile(second, QString(), prompt).conflicts, 1);
    EXPECT_EQ(archive->counts().conflicts, 1);
    const auto records = archive->records("77", 0, std::numeric_limits<qint64>::max());
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[3].values[ArchivedRecord::Radon], 103) << "the stored value is never overwritten";
    const QList<Archive::MonitorSummary> monitors = archive->monitors();
    ASSERT_EQ(monitors.size(), 1);
    EXPECT_EQ(monitors[0].conflicts, 1);
    EXPECT_EQ(monitors[0].count, 10);
}

TEST_P(ArchiveBackendTest, AStoppedAdditionLeavesTheArchiveAsItWas)
{
    const QString small = folder.write("VRO_20240302_080000_5.csv", LinesV2(5, At(2024, 1, 1)));
    // Several statements of rows: the stop comes after the first has gone to the database.
    const QString large = folder.write("VRO_20240402_080000_5.csv", LinesV2(3500, At(2024, 2, 1)));
    auto archive = Open(address());
    ScriptedPrompt prompt;
    archive->addFile(small, QString(), prompt);
    const Counts before = archive->counts();
    ScriptedPrompt stopping;
    stopping.cancelWhen = [&stopping] { return !stopping.progressValues.isEmpty(); };
    EXPECT_THROW(archive->addFile(large, QString(), stopping), VroError);
    EXPECT_FALSE(stopping.progressValues.isEmpty());
    const Counts after = archive->counts();
    EXPECT_EQ(after.records, before.records);
    EXPECT_EQ(after.imports, before.imports);
    // And the archive still takes the file afterwards.
    EXPECT_EQ(archive->addFile(large, QString(), prompt).added, 3500);
}

TEST_P(ArchiveBackendTest, NeedsTheSerialNumberOfAFileThatNamesNone)
{
    const QString file = folder.write("mesures.csv", LinesV2(3, At(2024, 1, 1)));
    auto archive = Open(address());
    ScriptedPrompt prompt;
    try {
        archive->addFile(file, QString(), prompt);
        ADD_FAILURE() << "a file without a serial number was added";
    } catch (const VroError &e) {
        EXPECT_TRUE(e.message().contains("mesures.csv")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("--serial")) << e.message().toStdString();
    }
    EXPECT_EQ(archive->counts().imports, 0);
    EXPECT_EQ(archive->addFile(file, "A-9", prompt).added, 3);
    // A file that names its monitor is not taken for another one.
    const QString named = folder.write("VRO_20240101_000000_12.csv", LinesV2(3, At(2024, 1, 1)));
    EXPECT_THROW(archive->addFile(named, "13", prompt), VroError);
    EXPECT_EQ(archive->addFile(named, "12", prompt).added, 3);
}

TEST_P(ArchiveBackendTest, ArchivesTheMeasurementRecordAndItsSite)
{
    const QString file = folder.write("VRO_20240302_080000_1234.csv", LinesV2(4, At(2024, 3, 1)));
    const QByteArray record = R"({"fields": {"site": "École, salle 2", "client": "Mairie"}, "exclusions": []})";
    folder.writeBytes("VRO_20240302_080000_1234.csv.record.json", record);
    auto archive = Open(address());
    ScriptedPrompt prompt;
    archive->addFile(file, QString(), prompt);
    const QList<Archive::MonitorSummary> monitors = archive->monitors();
    ASSERT_EQ(monitors.size(), 1);
    EXPECT_EQ(monitors[0].sites, QStringList{"École, salle 2"});
    const auto records = archive->records("1234", 0, std::numeric_limits<qint64>::max());
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].site, "École, salle 2");
    archive.reset();

    // The record's text is kept as it stands.
    const ArchiveAddress where = address();
    QSqlDatabase db = Connect(where, "check");
    {
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("SELECT record_text FROM vro_imports"));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString().toUtf8(), record);
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("check");
}

// A version-1 archive (before the site was kept) is upgraded in place: its records stay and
// the site of its records is taken from the record texts it holds.
TEST_P(ArchiveBackendTest, UpgradesAnOlderSchemaInPlace)
{
    const ArchiveAddress where = address();
    const bool sqlite = where.kind == ArchiveAddress::Kind::SQLite;
    {
        QSqlDatabase db = Connect(where, "v1");
        QSqlQuery q(db);
        const QString columns = kOldRecordColumns;
        for (const QString &sql : QStringList{
                 "CREATE TABLE vro_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
                 "INSERT INTO vro_meta VALUES ('schema_version', '1')",
                 QString("CREATE TABLE vro_imports (id %1, serial TEXT NOT NULL, path TEXT NOT NULL, imported_at TEXT NOT NULL, "
                         "generation INTEGER NOT NULL, simulated INTEGER NOT NULL, record_text TEXT, record_count INTEGER "
                         "NOT NULL, added INTEGER NOT NULL, conflicts INTEGER NOT NULL)")
                     .arg(sqlite ? "INTEGER PRIMARY KEY" : "BIGSERIAL PRIMARY KEY"),
                 "CREATE TABLE vro_records (" + columns + ", PRIMARY KEY (serial, local_ms))",
                 "CREATE TABLE vro_conflicts (" + columns + ")",
                 "INSERT INTO vro_imports (serial, path, imported_at, generation, simulated, record_text, record_count, "
                 "added, conflicts) VALUES ('9', '/x.csv', '2024-01-01T00:00:00Z', 2, 0, '{\"fields\": {\"site\": \"Cave\"}}', 1, 1, 0)",
                 "INSERT INTO vro_records VALUES ('9', 1000, 0, 2, 'c/mn', '', 1, 50, 20, 1000, 40, 20, 2, 3.6, 60, 1)",
             })
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        if (sqlite) {
            ASSERT_TRUE(q.exec(QString("PRAGMA application_id = %1").arg(Archive::SqliteApplicationId)));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("v1");

    auto archive = Open(where);
    const QList<Archive::MonitorSummary> monitors = archive->monitors();
    ASSERT_EQ(monitors.size(), 1);
    EXPECT_EQ(monitors[0].count, 1);
    EXPECT_EQ(monitors[0].sites, QStringList{"Cave"});
    const QString file = folder.write("VRO_20240302_080000_9.csv", LinesV2(2, At(2024, 3, 1)));
    ScriptedPrompt prompt;
    EXPECT_EQ(archive->addFile(file, QString(), prompt).added, 2);
}

// A version-2 archive keeps one row per record: its rows become blocks in the upgrade, each
// record as it was (missing values, texts, offsets and additions included), and its conflicts stay.
TEST_P(ArchiveBackendTest, UpgradesAVersion2ArchiveItsRowsBecomingBlocks)
{
    const ArchiveAddress where = address();
    const bool sqlite = where.kind == ArchiveAddress::Kind::SQLite;
    const int many = 5000; // more than one block of the first addition
    {
        QSqlDatabase db = Connect(where, "v2");
        QSqlQuery q(db);
        const QString columns = kOldRecordColumns;
        QStringList sql{
            "CREATE TABLE vro_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
            "INSERT INTO vro_meta VALUES ('schema_version', '2')",
            QString("CREATE TABLE vro_imports (id %1, serial TEXT NOT NULL, path TEXT NOT NULL, imported_at TEXT NOT NULL, "
                    "generation INTEGER NOT NULL, simulated INTEGER NOT NULL, record_text TEXT, record_count INTEGER "
                    "NOT NULL, added INTEGER NOT NULL, conflicts INTEGER NOT NULL, site TEXT NOT NULL DEFAULT '')")
                .arg(sqlite ? "INTEGER PRIMARY KEY" : "BIGSERIAL PRIMARY KEY"),
            "CREATE TABLE vro_records (" + columns + ", PRIMARY KEY (serial, local_ms))",
            "CREATE TABLE vro_conflicts (" + columns + ")",
            "INSERT INTO vro_imports (serial, path, imported_at, generation, simulated, record_text, record_count, added, "
            "conflicts, site) VALUES ('9', '/a.csv', '2024-01-01T00:00:00Z', 2, 0, NULL, 5000, 5000, 1, 'Cave')",
            "INSERT INTO vro_imports (serial, path, imported_at, generation, simulated, record_text, record_count, added, "
            "conflicts, site) VALUES ('1', '/b.csv', '2024-02-01T00:00:00Z', 1, 1, NULL, 2, 2, 0, '')",
            "INSERT INTO vro_conflicts VALUES ('9', 0, 3600, 2, 'c/mn', '', 1, 999, 20, 1000, 40, 20, 2, 3.6, 60, 1)",
            // The second generation's records of addition 1, then a first-generation monitor's.
            "INSERT INTO vro_records VALUES ('1', 7200000, 7200, 1, '', 'Err, \"a\"', NULL, 12, -3.5, NULL, 50, NULL, "
            "NULL, NULL, 60, 2)",
            "INSERT INTO vro_records VALUES ('1', 3600000, 3600, 1, '', 'OK', NULL, 11, 0.1, NULL, 50, NULL, NULL, NULL, 60, 2)",
        };
        ASSERT_TRUE(db.transaction());
        for (const QString &statement : sql)
            ASSERT_TRUE(q.exec(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
        ASSERT_TRUE(q.prepare("INSERT INTO vro_records VALUES ('9', ?, 3600, 2, 'µSv/h', '', ?, ?, ?, 1000.5, 40, 20, 0.12, "
                              "3.6, 60, 1)"));
        for (int i = 0; i < many; ++i) {
            q.bindValue(0, qint64(i) * 600000);
            q.bindValue(1, i + 1);
            q.bindValue(2, i % 7 == 0 ? QVariant(QMetaType::fromType<double>()) : QVariant(40.0 + i % 150));
            q.bindValue(3, 18 + (i % 50) / 10.0);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        ASSERT_TRUE(db.commit());
        if (sqlite) {
            ASSERT_TRUE(q.exec(QString("PRAGMA application_id = %1").arg(Archive::SqliteApplicationId)));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("v2");

    auto archive = Open(where);
    EXPECT_EQ(archive->counts().records, many + 2);
    EXPECT_EQ(archive->counts().conflicts, 1);
    const auto records = archive->records("9", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    ASSERT_EQ(records.size(), size_t(many));
    for (int i = 0; i < many; ++i) {
        const ArchivedRecord &r = records[size_t(i)];
        ASSERT_EQ(r.localMs, qint64(i) * 600000);
        EXPECT_EQ(r.utcOffset, 3600);
        EXPECT_EQ(r.gammaUnit, "µSv/h");
        EXPECT_EQ(r.site, "Cave");
        EXPECT_EQ(r.values[ArchivedRecord::Number], i + 1);
        if (i % 7 == 0)
            EXPECT_TRUE(std::isnan(r.values[ArchivedRecord::Radon])) << i;
        else
            EXPECT_EQ(r.values[ArchivedRecord::Radon], 40.0 + i % 150) << i;
        EXPECT_EQ(r.values[ArchivedRecord::Temperature], 18 + (i % 50) / 10.0) << i;
        EXPECT_EQ(r.values[ArchivedRecord::Pressure], 1000.5);
        EXPECT_EQ(r.values[ArchivedRecord::Gamma], 0.12);
    }
    const auto first = archive->records("1", 0, std::numeric_limits<qint64>::max());
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].status, "OK");
    EXPECT_EQ(first[1].status, "Err, \"a\"");
    EXPECT_EQ(first[1].utcOffset, 7200);
    EXPECT_EQ(first[1].values[ArchivedRecord::Temperature], -3.5);
    EXPECT_TRUE(std::isnan(first[1].values[ArchivedRecord::Number]));
    EXPECT_TRUE(first[0].simulated);
    const QList<Archive::MonitorSummary> monitors = archive->monitors();
    ASSERT_EQ(monitors.size(), 2);
    EXPECT_EQ(monitors[1].serial, "9");
    EXPECT_EQ(monitors[1].count, many);
    EXPECT_EQ(monitors[1].conflicts, 1);
    EXPECT_EQ(monitors[1].last.localMs, qint64(many - 1) * 600000);
    EXPECT_EQ(monitors[0].first.utcOffset, 3600);
    EXPECT_EQ(monitors[0].last.utcOffset, 7200);
    // The conflict kept before is still known: the same value again is not kept twice.
    QStringList again = LinesV2(1, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
    again[1] = "01/01/1970 00:00;1;999;20;1000;40;20;2;3.6;60";
    const QString file = folder.write("VRO_20240302_080000_9.csv", again);
    ScriptedPrompt prompt;
    const Archive::FileOutcome outcome = archive->addFile(file, QString(), prompt);
    EXPECT_EQ(outcome.conflicts, 1);
    EXPECT_EQ(archive->counts().conflicts, 1);
    archive.reset();
    QSqlDatabase db = Connect(where, "v3");
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SELECT value FROM vro_meta WHERE name = 'schema_version'"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "3");
        EXPECT_FALSE(q.exec("SELECT count(*) FROM vro_records")) << "the rows went into blocks";
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("v3");
}

// Files of one monitor whose times interleave keep blocks that overlap in time: the records come
// back in time order, and a later file is compared with all of them. A file that holds a time
// twice stores it once.
TEST_P(ArchiveBackendTest, MergesBlocksThatOverlapInTime)
{
    QStringList even{kHeaderV2}, odd{kHeaderV2};
    const QStringList all = LinesV2(9000, At(2024, 1, 1));
    for (int i = 1; i < all.size(); ++i)
        (i % 2 ? odd : even).append(all[i]);
    auto archive = Open(address());
    ScriptedPrompt prompt;
    EXPECT_EQ(archive->addFile(folder.write("VRO_20240601_000000_3.csv", even), QString(), prompt).added, 4500);
    EXPECT_EQ(archive->addFile(folder.write("VRO_20240602_000000_3.csv", odd), QString(), prompt).added, 4500);
    const auto records = archive->records("3", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    ASSERT_EQ(records.size(), 9000u);
    for (size_t k = 0; k < records.size(); ++k)
        ASSERT_EQ(records[k].values[ArchivedRecord::Number], double(k + 1)) << k;
    const auto range = archive->records("3", At(2024, 1, 2).toMSecsSinceEpoch(), At(2024, 1, 2, 5).toMSecsSinceEpoch());
    ASSERT_EQ(range.size(), 6u);
    EXPECT_EQ(range.front().values[ArchivedRecord::Number], 25);

    // The whole series again, out of order, one time twice with the same values and one with others.
    QStringList mixed{kHeaderV2};
    for (int i = all.size() - 1; i >= 1; --i)
        mixed.append(all[i]);
    mixed.append(all[10]);
    QString changed = all[20];
    mixed.append(changed.replace(";119;", ";5;"));
    mixed.append(LinesV2(9002, At(2024, 1, 1)).last()); // one new record
    const Archive::FileOutcome outcome = archive->addFile(folder.write("VRO_20240603_000000_3.csv", mixed), QString(), prompt);
    EXPECT_EQ(outcome.records, 9003);
    EXPECT_EQ(outcome.added, 1);
    EXPECT_EQ(outcome.alreadyStored, 9001);
    EXPECT_EQ(outcome.conflicts, 1);
    QStringList twice = LinesV2(3, At(2023, 1, 1));
    twice.append(twice[1]);
    QString other = twice[2];
    twice.append(other.replace(";101;", ";7;"));
    const Archive::FileOutcome inFile = archive->addFile(folder.write("VRO_20230110_000000_3.csv", twice), QString(), prompt);
    EXPECT_EQ(inFile.added, 3);
    EXPECT_EQ(inFile.alreadyStored, 1);
    EXPECT_EQ(inFile.conflicts, 1);
    EXPECT_EQ(archive->counts().records, 9004);
    EXPECT_EQ(archive->counts().conflicts, 2);
}

// A large file whose times go back once, halfway (where the file is cut into slices read on
// threads): its records are stored in time order all the same.
TEST_P(ArchiveBackendTest, StoresALargeFileWhoseTimesGoBackInTimeOrder)
{
    const int count = 70000;
    const QStringList lines = LinesV2(count, At(2022, 1, 1));
    QStringList swapped{kHeaderV2};
    swapped.append(lines.mid(1 + count / 2));
    swapped.append(lines.mid(1, count / 2));
    const QString file = folder.write("VRO_20240101_000000_4.csv", swapped);
    auto archive = Open(address());
    ScriptedPrompt prompt;
    EXPECT_EQ(archive->addFile(file, QString(), prompt).added, count);
    const auto records = archive->records("4", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    ASSERT_EQ(records.size(), size_t(count));
    for (size_t k = 0; k < records.size(); ++k)
        ASSERT_EQ(records[k].values[ArchivedRecord::Number], double(k + 1)) << k;
    const Archive::FileOutcome again = archive->addFile(file, QString(), prompt);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.alreadyStored, count);
}

// Values that did not read are stored missing at their own records, on either side of a block's
// edge and on every thread's slice of the file; the others keep their values.
TEST_P(ArchiveBackendTest, StoresTheValuesThatDidNotReadAsMissing)
{
    const int count = 70000;
    QStringList lines = LinesV2(count, At(2022, 1, 1));
    const std::set<int> badRadon{1, 4095, 4096, 4097, 8192, 35001, 69999, 70000};
    for (int record : badRadon)
        lines[record].replace(QStringLiteral(";%1;20.5;").arg(100 + record - 1), QStringLiteral(";x;20.5;"));
    for (int record = 1000; record <= count; record += 1000)
        lines[record].replace(";20.5;", ";-;");
    auto archive = Open(address());
    ScriptedPrompt prompt;
    const Archive::FileOutcome outcome = archive->addFile(folder.write("VRO_20220101_000000_5.csv", lines), QString(), prompt);
    EXPECT_EQ(outcome.added, count);
    EXPECT_EQ(outcome.unreadValues, int(badRadon.size()) + count / 1000);
    const auto records = archive->records("5", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    ASSERT_EQ(records.size(), size_t(count));
    for (int k = 0; k < count; ++k) {
        const ArchivedRecord &r = records[size_t(k)];
        const int record = k + 1;
        if (badRadon.count(record))
            ASSERT_TRUE(std::isnan(r.values[ArchivedRecord::Radon])) << record;
        else
            ASSERT_EQ(r.values[ArchivedRecord::Radon], 100 + k) << record;
        if (record % 1000 == 0)
            ASSERT_TRUE(std::isnan(r.values[ArchivedRecord::Temperature])) << record;
        else
            ASSERT_EQ(r.values[ArchivedRecord::Temperature], 20.5) << record;
        ASSERT_EQ(r.values[ArchivedRecord::Number], record);
    }
}

// The export written from the blocks is the text of the records the archive gives for the same
// range, in every format: over blocks apart (several threads' worth, a range that cuts blocks,
// one between two records, one before every record) and over blocks that overlap in time.
TEST_P(ArchiveBackendTest, ExportsTheTextOfTheRecordsOfTheRange)
{
    const int count = 40000;
    QStringList apart = LinesV2(count, At(2023, 1, 1));
    for (int i = 1; i <= count; i += 7)
        apart[i].replace(";2;3.60;", ";;3.60;"); // gamma missing here and there
    for (int i = 1; i <= 3000; ++i)
        apart[i].replace(";20.5;", ";-0.30000000000000004;"); // a column of raw values
    auto archive = Open(address());
    ScriptedPrompt prompt;
    ASSERT_EQ(archive->addFile(folder.write("VRO_20230101_000000_21.csv", apart), QString(), prompt).added, count);
    // Two read-outs of monitor 22 whose hourly times interleave, half an hour apart.
    for (const int minute : {0, 30})
        ASSERT_EQ(archive
                      ->addFile(folder.write(QStringLiteral("VRO_20240601_00%1_22.csv").arg(minute, 4, 10, QLatin1Char('0')),
                                             LinesV2(4500, At(2024, 1, 1, 0, minute), 100 + minute)),
                                QString(), prompt)
                      .added,
                  4500);

    constexpr qint64 kMin = std::numeric_limits<qint64>::min(), kMax = std::numeric_limits<qint64>::max();
    const qint64 hour = 3600000;
    const struct {
        const char *serial;
        qint64 from, to;
        size_t records;
    } ranges[] = {
        {"21", kMin, kMax, size_t(count)},
        {"21", At(2023, 1, 3, 5).toMSecsSinceEpoch(), At(2023, 1, 1).toMSecsSinceEpoch() + 9000 * hour, 8948},
        {"21", At(2023, 1, 3, 5).toMSecsSinceEpoch() + 1, At(2023, 1, 3, 6).toMSecsSinceEpoch() - 1, 0},
        {"21", kMin, At(2022, 1, 1).toMSecsSinceEpoch(), 0},
        {"22", kMin, kMax, 9000},
        {"22", At(2024, 1, 2).toMSecsSinceEpoch(), At(2024, 1, 2, 5).toMSecsSinceEpoch(), 11},
        {"23", kMin, kMax, 0},
    };
    for (const auto &range : ranges) {
        const auto records = archive->records(range.serial, range.from, range.to);
        ASSERT_EQ(records.size(), range.records) << range.serial << " " << range.from;
        for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Json, ExportFormat::Influx}) {
            size_t written = 1;
            const QByteArray text = archive->exportRecords(format, range.serial, range.from, range.to, &written);
            EXPECT_EQ(written, range.records);
            EXPECT_TRUE(text == ExportRecords(format, range.serial, records))
                << range.serial << " " << range.from << " format " << int(format);
        }
    }
    archive.reset();
    const ArchiveAddress where = address();
    {
        QSqlDatabase db = Connect(where, "damage");
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("UPDATE vro_blocks SET data = substr(data, 1, 20) WHERE serial = '21' AND first_ms > 0"))
            << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase("damage");
    size_t written = 0;
    try {
        Open(where)->exportRecords(ExportFormat::Csv, "21", kMin, kMax, &written);
        ADD_FAILURE() << "a damaged block was exported";
    } catch (const VroError &e) {
        EXPECT_TRUE(e.message().contains("endommagé")) << e.message().toStdString();
    }
}

// A block whose bytes were damaged is refused with a message, never read as other values, and
// an addition that needs it stores nothing.
TEST_P(ArchiveBackendTest, RefusesADamagedBlock)
{
    const QString file = folder.write("VRO_20240302_080000_8.csv", LinesV2(10, At(2024, 3, 1)));
    auto archive = Open(address());
    ScriptedPrompt prompt;
    archive->addFile(file, QString(), prompt);
    archive.reset();
    const ArchiveAddress where = address();
    {
        QSqlDatabase db = Connect(where, "damage");
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("UPDATE vro_blocks SET data = substr(data, 1, 20)")) << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase("damage");
    archive = Open(where);
    try {
        archive->records("8", 0, std::numeric_limits<qint64>::max());
        ADD_FAILURE() << "a damaged block was read";
    } catch (const VroError &e) {
        EXPECT_TRUE(e.message().contains("endommagé")) << e.message().toStdString();
    }
    EXPECT_THROW(archive->addFile(file, QString(), prompt), VroError);
    EXPECT_EQ(archive->counts().imports, 1);
}

TEST_P(ArchiveBackendTest, RefusesAnArchiveOfANewerVersionUnchanged)
{
    Open(address());
    const ArchiveAddress where = address();
    {
        QSqlDatabase db = Connect(where, "newer");
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("UPDATE vro_meta SET value = '99' WHERE name = 'schema_version'"));
        db.close();
    }
    QSqlDatabase::removeDatabase("newer");
    try {
        Open(where);
        ADD_FAILURE() << "an archive of version 99 was opened";
    } catch (const VroError &e) {
        EXPECT_TRUE(e.message().contains("99")) << e.message().toStdString();
    }
}

// A file added while the archive could not be reached waits in the pending list and goes in
// with the next read-out.
TEST_P(ArchiveBackendTest, AReadOutTheArchiveMissedIsAddedNextTime)
{
    const QString first = folder.write("VRO_20240302_080000_31.csv", LinesV2(6, At(2024, 3, 1)));
    const QString second = folder.write("VRO_20240402_080000_31.csv", LinesV2(8, At(2024, 4, 1)));
    ArchiveAddress unreachable = address();
    if (unreachable.kind == ArchiveAddress::Kind::SQLite)
        unreachable.path = folder.writeBytes("not-a-database.sqlite", "plain text, no database");
    else
        unreachable.port = 1; // nothing listens there
    ScriptedPrompt prompt;
    ArchiveReadOut(unreachable).saved(prompt, first, "31");
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].kind, MsgKind::Information);
    EXPECT_TRUE(prompt.messages[0].text.contains("VRO_20240302_080000_31.csv"));
    ASSERT_EQ(PendingFiles(unreachable).size(), 1);
    // The pending list belongs to that archive: another one does not take its files.
    EXPECT_TRUE(PendingFiles(address()).isEmpty());

    // The archive is there again (here: the list moves to the reachable one).
    SetPendingFiles(address(), PendingFiles(unreachable));
    SetPendingFiles(unreachable, {});
    ScriptedPrompt next;
    ArchiveReadOut(address()).saved(next, second, "31");
    EXPECT_TRUE(next.messages.isEmpty()) << next.messageTexts().join('\n').toStdString();
    EXPECT_TRUE(PendingFiles(address()).isEmpty());
    EXPECT_EQ(Open(address())->counts().records, 14);
}

INSTANTIATE_TEST_SUITE_P(Databases, ArchiveBackendTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         BackendName);

// SQLite files that are not archives are refused before anything is written to them.
TEST(SqliteArchiveFile, RefusesAForeignOrCorruptFileAndLeavesItUnchanged)
{
    ArchiveFolder folder;
    const QString corrupt = folder.writeBytes("corrupt.sqlite", QByteArray("SQLite format 3") + QByteArray(4000, '\x5a'));
    const QString text = folder.writeBytes("notes.sqlite", "not a database at all\n");
    const QString foreign = folder.path("foreign.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(foreign);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE contacts (name TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO contacts VALUES ('Ada')"));
        db.close();
    }
    QSqlDatabase::removeDatabase("foreign");
    for (const QString &path : {corrupt, text, foreign}) {
        const QByteArray before = Hash(path);
        ArchiveAddress address;
        address.path = path;
        try {
            Open(address);
            ADD_FAILURE() << "opened " << path.toStdString();
        } catch (const VroError &e) {
            EXPECT_TRUE(e.message().contains(QFileInfo(path).fileName())) << e.message().toStdString();
        }
        EXPECT_EQ(Hash(path), before) << path.toStdString();
        EXPECT_FALSE(QFile::exists(path + "-journal"));
    }
    // An empty file is a new archive.
    ArchiveAddress empty;
    empty.path = folder.writeBytes("empty.sqlite", QByteArray());
    EXPECT_EQ(Open(empty)->counts().records, 0);
    ArchiveAddress created;
    created.path = folder.path("new/folder/archive.sqlite");
    EXPECT_EQ(Open(created)->counts().imports, 0);
    EXPECT_TRUE(QFile::exists(created.path));
}

// A server that asks for a password the client files do not hold asks the user, once per
// connection; the password is not kept anywhere else.
TEST(PostgresArchive, AsksThePasswordTheClientFilesDoNotHold)
{
    PostgresServer *server = PostgresServer::shared();
    if (!server) {
        if (PostgresServer::mayBeLeftOut())
            GTEST_SKIP() << PostgresServer::why().toStdString();
        FAIL() << PostgresServer::why().toStdString();
    }
    ArchiveFolder folder;
    const ArchiveAddress address = ParseArchiveAddress(server->createDatabase());
    const QByteArray passFile = qgetenv("PGPASSFILE");
    qputenv("PGPASSFILE", QFile::encodeName(folder.path("no-such-pgpass")));
    struct Secret : ScriptedPrompt {
        QStringList asked;
        QString answer;
        QString askSecret(const QString &text) override
        {
            asked.append(text);
            return answer;
        }
    };
    Secret refused;
    EXPECT_THROW(Archive::open(address, refused), VroError);
    EXPECT_EQ(refused.asked.size(), 1);
    Secret given;
    given.answer = PostgresServer::password();
    EXPECT_NO_THROW(Archive::open(address, given));
    ASSERT_EQ(given.asked.size(), 1);
    EXPECT_TRUE(given.asked[0].contains(address.database));
    qputenv("PGPASSFILE", passFile);
    // With the password file, nobody is asked.
    Secret unused;
    EXPECT_NO_THROW(Archive::open(address, unused));
    EXPECT_TRUE(unused.asked.isEmpty());
}

} // namespace
