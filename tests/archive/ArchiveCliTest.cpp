// vro-cli archive and the read-out's addition, run as processes: two programs adding the same
// files at once, the local time's offset, the read-out that could not reach its archive.

#include "ArchiveFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QTimeZone>

namespace {

struct CliRun {
    int exitCode = -1;
    QString out, err;
};

std::ostream &operator<<(std::ostream &os, const CliRun &r)
{
    return os << "exit " << r.exitCode << "\nout: " << r.out.toStdString() << "\nerr: " << r.err.toStdString();
}

// The program in `folder`, with its own home and data folder, French settings and texts.
QProcessEnvironment CliEnvironment(const ArchiveFolder &folder)
{
    QDir().mkpath(folder.path("home/.config/VRO"));
    QFile store(folder.path("home/.config/VRO/VRO.conf"));
    if (store.open(QIODevice::WriteOnly | QIODevice::Truncate))
        store.write("[VRO]\nLanguage=1036\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", folder.path("home"));
    env.insert("XDG_CONFIG_HOME", folder.path("home/.config"));
    env.insert("XDG_DATA_HOME", folder.path("data"));
    env.insert("LC_ALL", "fr_FR.UTF-8");
    env.insert("VRO_SERIAL_PORTS", folder.path("no-such-port"));
    env.remove("VRO_ARCHIVE");
    env.remove("QT_QPA_PLATFORM");
    return env;
}

void Start(QProcess &process, const ArchiveFolder &folder, const QStringList &arguments,
           const QProcessEnvironment &env)
{
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder.path(""));
    process.start(VRO_CLI_EXE, arguments);
}

CliRun Finish(QProcess &process)
{
    CliRun r;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "vro-cli did not finish";
    }
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

CliRun Cli(const ArchiveFolder &folder, const QStringList &arguments, QProcessEnvironment env = {})
{
    QProcess process;
    Start(process, folder, arguments, env.isEmpty() ? CliEnvironment(folder) : env);
    return Finish(process);
}

QJsonArray Monitors(const ArchiveFolder &folder, const QString &archive)
{
    const CliRun r = Cli(folder, {"archive", "list", "--json", "--archive", archive});
    EXPECT_EQ(r.exitCode, 0) << r;
    return QJsonDocument::fromJson(r.out.toUtf8()).object().value("monitors").toArray();
}

class ArchiveCli : public ArchiveBackendTest {};

TEST_P(ArchiveCli, TwoProgramsAddingTheSameFilesAtOnceStoreEachRecordOnce)
{
    QStringList files;
    // Overlapping read-outs of one monitor, and another monitor.
    files << folder.write("VRO_20240301_000000_41.csv", LinesV2(4000, At(2024, 1, 1)))
          << folder.write("VRO_20240601_000000_41.csv", LinesV2(6000, At(2024, 1, 1)))
          << folder.write("VRO_20240601_000000_42.csv", LinesV2(3000, At(2024, 2, 1)));
    QProcess first, second;
    const QStringList arguments = QStringList{"archive", "add"} + files + QStringList{"--archive", addressText};
    Start(first, folder, arguments, CliEnvironment(folder));
    Start(second, folder, arguments, CliEnvironment(folder));
    const CliRun a = Finish(first);
    const CliRun b = Finish(second);
    EXPECT_EQ(a.exitCode, 0) << a;
    EXPECT_EQ(b.exitCode, 0) << b;

    const QJsonArray monitors = Monitors(folder, addressText);
    ASSERT_EQ(monitors.size(), 2);
    EXPECT_EQ(monitors[0].toObject().value("serial").toString(), "41");
    EXPECT_EQ(monitors[0].toObject().value("count").toInt(), 6000);
    EXPECT_EQ(monitors[0].toObject().value("conflicts").toInt(), 0);
    EXPECT_EQ(monitors[1].toObject().value("count").toInt(), 3000);
    EXPECT_EQ(monitors[1].toObject().value("conflicts").toInt(), 0);
    // Each program told how many were new: together every record once.
    int added = 0;
    for (const CliRun &r : {a, b})
        for (const QString &line : r.err.split('\n'))
            if (line.contains("(moniteur"))
                added += line.section(", ", 1, 1).section(' ', 0, 0).toInt();
    EXPECT_EQ(added, 9000) << a << b;
}

TEST_P(ArchiveCli, ExportsOneMonitorsRangeInEachFormat)
{
    const QString file = folder.write("VRO_20240302_080000_7.csv", LinesV2(48, At(2024, 3, 1)));
    folder.writeBytes("VRO_20240302_080000_7.csv.record.json", R"({"fields": {"site": "Maison"}})");
    ASSERT_EQ(Cli(folder, {"archive", "add", file, "--archive", addressText}).exitCode, 0);
    CliRun r = Cli(folder, {"archive", "export", "--serial", "7", "--from", "2024-03-02", "--format", "csv", "--archive",
                         addressText});
    ASSERT_EQ(r.exitCode, 0) << r;
    const QStringList csv = r.out.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(csv.size(), 25) << r;
    EXPECT_TRUE(csv[1].startsWith("7,2024-03-02T00:00:00+")) << csv[1].toStdString();
    EXPECT_TRUE(csv[1].endsWith(",Maison,0")) << csv[1].toStdString();

    r = Cli(folder, {"archive", "export", "--serial", "7", "--to", "2024-03-01T02:00", "--format", "influx",
                     "--archive", addressText});
    ASSERT_EQ(r.exitCode, 0) << r;
    const QStringList influx = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(influx.size(), 3) << r;
    EXPECT_TRUE(influx[0].startsWith("vro,serial=7,site=Maison generation=2i,number=1,radon=100,")) << r;

    // The output goes through the output guard: an existing file is replaced only with --yes.
    const QString out = folder.writeBytes("export.json", "earlier");
    r = Cli(folder, {"archive", "export", "--serial", "7", "--format", "json", "--out", out, "--archive", addressText});
    EXPECT_NE(r.exitCode, 0) << r;
    QFile earlier(out);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
    earlier.close();
    r = Cli(folder, {"archive", "export", "--serial", "7", "--format", "json", "--out", out, "--yes", "--archive",
                     addressText});
    ASSERT_EQ(r.exitCode, 0) << r;
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(earlier.readAll()).object().value("records").toArray().size(), 48);
}

// A program killed while it adds leaves the file all in or not at all, and the archive usable.
TEST_P(ArchiveCli, AProgramKilledWhileAddingLeavesEveryFileWholeOrAbsent)
{
    const QString small = folder.write("VRO_20230101_000000_61.csv", LinesV2(10, At(2023, 1, 1)));
    ASSERT_EQ(Cli(folder, {"archive", "add", small, "--archive", addressText}).exitCode, 0);
    const QString large = folder.write("VRO_20240101_000000_61.csv", LinesV2(150000, At(2024, 1, 1)));
    for (const int afterMs : {150, 400}) {
        QProcess process;
        Start(process, folder, {"archive", "add", large, "--archive", addressText}, CliEnvironment(folder));
        ASSERT_TRUE(process.waitForStarted());
        QThread::msleep(afterMs);
        process.kill();
        process.waitForFinished();
        const QJsonArray monitors = Monitors(folder, addressText);
        ASSERT_EQ(monitors.size(), 1);
        const int count = monitors[0].toObject().value("count").toInt();
        EXPECT_TRUE(count == 10 || count == 150010) << "killed after " << afterMs << " ms: " << count << " records";
        EXPECT_EQ(monitors[0].toObject().value("conflicts").toInt(), 0);
    }
    // Whatever was left, adding again completes the archive.
    ASSERT_EQ(Cli(folder, {"archive", "add", large, "--archive", addressText}).exitCode, 0);
    EXPECT_EQ(Monitors(folder, addressText)[0].toObject().value("count").toInt(), 150010);
}

INSTANTIATE_TEST_SUITE_P(Databases, ArchiveCli, ::testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName);

// The monitor's clock keeps no zone: each record takes the offset of this computer's zone at
// its local time, winter and summer apart.
TEST(ArchiveCliTimes, GiveEachRecordTheOffsetOfItsLocalTime)
{
    ArchiveFolder folder;
    QStringList lines = LinesV2(1, At(2024, 1, 15, 12));
    lines.append(LinesV2(1, At(2024, 7, 15, 12)).last());
    const QString file = folder.write("VRO_20240801_000000_5.csv", lines);
    QProcessEnvironment paris = CliEnvironment(folder);
    paris.insert("TZ", "Europe/Paris");
    const QString archive = folder.path("a.sqlite");
    ASSERT_EQ(Cli(folder, {"archive", "add", file, "--serial", "5", "--archive", archive}, paris).exitCode, 0);
    const CliRun r = Cli(folder, {"archive", "export", "--serial", "5", "--format", "csv", "--archive", archive}, paris);
    const QStringList csv = r.out.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(csv.size(), 3) << r;
    EXPECT_TRUE(csv[1].startsWith("5,2024-01-15T12:00:00+01:00,")) << r;
    EXPECT_TRUE(csv[2].startsWith("5,2024-07-15T12:00:00+02:00,")) << r;
}

// The monitor's clock does not follow the zone's changes: its times in the hour a change leaves
// out or passes twice take the offset before the change, the same at every addition.
TEST(ArchiveCliTimes, GiveTheHourOfAChangeTheOffsetBeforeIt)
{
    ArchiveFolder folder;
    QStringList lines{kHeaderV2};
    for (const QDateTime &day : {At(2020, 3, 29, 1), At(2020, 10, 25, 1)})
        for (int i = 0; i < 18; ++i)
            lines.append(LinesV2(1, day.addSecs(600 * i)).last());
    const QString file = folder.write("VRO_20201101_000000_5.csv", lines);
    QProcessEnvironment paris = CliEnvironment(folder);
    paris.insert("TZ", "Europe/Paris");
    QStringList exports;
    for (const char *name : {"a.sqlite", "b.sqlite", "c.sqlite"}) {
        const QString archive = folder.path(name);
        ASSERT_EQ(Cli(folder, {"archive", "add", file, "--archive", archive}, paris).exitCode, 0);
        exports.append(Cli(folder, {"archive", "export", "--serial", "5", "--format", "csv", "--archive", archive}, paris).out);
    }
    EXPECT_EQ(exports[1], exports[0]);
    EXPECT_EQ(exports[2], exports[0]);
    const QStringList csv = exports[0].split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(csv.size(), 37);
    const struct {
        int line;
        const char *time;
    } expected[] = {
        {1, "2020-03-29T01:00:00+01:00"},  {7, "2020-03-29T02:00:00+01:00"},  {12, "2020-03-29T02:50:00+01:00"},
        {13, "2020-03-29T03:00:00+02:00"}, {19, "2020-10-25T01:00:00+02:00"}, {25, "2020-10-25T02:00:00+02:00"},
        {30, "2020-10-25T02:50:00+02:00"}, {31, "2020-10-25T03:00:00+01:00"},
    };
    for (const auto &e : expected)
        EXPECT_TRUE(csv[e.line].startsWith(QStringLiteral("5,%1,").arg(e.time))) << csv[e.line].toStdString();
}

// Years of records in zones of both hemispheres and another continent: the offset of each record
// is its zone's at that local time, from one summer time to the next (a day of a change aside:
// its times in the missing or doubled hour have a rule of their own).
TEST(ArchiveCliTimes, FollowTheZoneThroughYearsOfSummerTimes)
{
    ArchiveFolder folder;
    const QDateTime start = At(2021, 1, 1);
    const int hours = 3 * 8760;
    const QString file = folder.write("VRO_20240101_000000_6.csv", LinesV2(hours, start));
    for (const char *zoneName : {"Europe/Paris", "America/New_York", "Australia/Sydney"}) {
        SCOPED_TRACE(zoneName);
        const QTimeZone zone(zoneName);
        ASSERT_TRUE(zone.isValid());
        QProcessEnvironment env = CliEnvironment(folder);
        env.insert("TZ", zoneName);
        const QString archive = folder.path(QString("%1.sqlite").arg(QString(zoneName).replace('/', '-')));
        ASSERT_EQ(Cli(folder, {"archive", "add", file, "--archive", archive}, env).exitCode, 0);
        const CliRun r = Cli(folder, {"archive", "export", "--serial", "6", "--format", "csv", "--archive", archive}, env);
        const QStringList csv = r.out.split("\r\n", Qt::SkipEmptyParts);
        ASSERT_EQ(csv.size(), hours + 1) << r.err.toStdString();
        int checked = 0;
        for (int i = 0; i < hours; ++i) {
            const QDateTime local = start.addSecs(3600 * i);
            const QDateTime dayStart(local.date(), QTime(0, 0), zone), dayEnd(local.date(), QTime(23, 59, 59), zone);
            if (dayStart.offsetFromUtc() != dayEnd.offsetFromUtc())
                continue;
            const int offset = dayStart.offsetFromUtc();
            const QString expected = QString("6,%1%2%3:%4,")
                                         .arg(local.toString("yyyy-MM-ddTHH:mm:ss"), offset < 0 ? "-" : "+")
                                         .arg(std::abs(offset) / 3600, 2, 10, QChar('0'))
                                         .arg(std::abs(offset) / 60 % 60, 2, 10, QChar('0'));
            ASSERT_TRUE(csv[i + 1].startsWith(expected)) << csv[i + 1].toStdString() << " expected " << expected.toStdString();
            ++checked;
        }
        EXPECT_GT(checked, hours - 24 * 8);
    }
}

// "Lire" adds its file to the archive once written; an archive it cannot reach leaves the
// read-out a success, says so, and the file goes in with the next addition.
TEST(ArchiveCliReadOut, AddsTheFileOnceWrittenOrKeepsItForLater)
{
    ArchiveFolder folder;
    const QString foreign = folder.writeBytes("foreign.sqlite", "no database here");
    CliRun r = Cli(folder, {"--simulate", "2", "read", "--out", "first.csv", "--archive", foreign});
    ASSERT_EQ(r.exitCode, 0) << r;
    EXPECT_TRUE(QFile::exists(folder.path("first_100.csv")));
    EXPECT_TRUE(r.err.contains("first_100.csv")) << r;
    EXPECT_TRUE(r.err.contains("prochaine")) << r;
    QFile unchanged(foreign);
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    EXPECT_EQ(unchanged.readAll(), "no database here");

    // An address that does not read does not stop the read-out either.
    r = Cli(folder, {"--simulate", "2", "read", "--out", "third.csv", "--yes", "--archive", "postgresql://a:secret@db/x"});
    ASSERT_EQ(r.exitCode, 0) << r;
    EXPECT_TRUE(QFile::exists(folder.path("third_100.csv")));
    EXPECT_TRUE(r.err.contains("mot de passe")) << r;
    EXPECT_FALSE(r.err.contains("secret")) << r;

    // The archive of the environment variable, as a user would set it.
    const QString archive = folder.path("archive.sqlite");
    QProcessEnvironment env = CliEnvironment(folder);
    env.insert("VRO_ARCHIVE", archive);
    r = Cli(folder, {"--simulate", "2", "read", "--out", "second.csv"}, env);
    ASSERT_EQ(r.exitCode, 0) << r;
    QJsonArray monitors = Monitors(folder, archive);
    ASSERT_EQ(monitors.size(), 1);
    EXPECT_EQ(monitors[0].toObject().value("serial").toString(), "100");
    EXPECT_EQ(monitors[0].toObject().value("count").toInt(), 50);
    // The demonstration monitor's records are made up: the archive says so.
    EXPECT_EQ(monitors[0].toObject().value("simulated"), QJsonValue(true));
    r = Cli(folder, {"archive", "export", "--serial", "100", "--format", "json", "--archive", archive});
    const QJsonArray records = QJsonDocument::fromJson(r.out.toUtf8()).object().value("records").toArray();
    ASSERT_EQ(records.size(), 50) << r;
    EXPECT_EQ(records[0].toObject().value("simulated"), QJsonValue(true));

    // The first read-out still waits for the foreign archive's address: once a real archive
    // is at that address, the next addition takes it.
    QFile::remove(foreign);
    const QString other = folder.write("VRO_20240302_080000_8.csv", LinesV2(3, At(2020, 1, 1)));
    r = Cli(folder, {"archive", "add", other, "--archive", foreign});
    ASSERT_EQ(r.exitCode, 0) << r;
    EXPECT_TRUE(r.err.contains("first_100.csv")) << r;
    monitors = Monitors(folder, foreign);
    ASSERT_EQ(monitors.size(), 2);
    EXPECT_EQ(monitors[0].toObject().value("count").toInt(), 50);
}

TEST(ArchiveCliArguments, RefuseWrongCommandLinesAndArchivesThatDoNotExist)
{
    ArchiveFolder folder;
    EXPECT_EQ(Cli(folder, {"archive", "export", "--format", "csv"}).exitCode, 64);
    EXPECT_EQ(Cli(folder, {"archive", "export", "--serial", "1", "--format", "xml"}).exitCode, 64);
    EXPECT_EQ(Cli(folder, {"archive", "add"}).exitCode, 64);
    EXPECT_EQ(Cli(folder, {"archive", "list", "--serial", "1"}).exitCode, 64);
    CliRun r = Cli(folder, {"archive", "export", "--serial", "1", "--format", "csv", "--from", "hier", "--archive",
                         folder.path("a.sqlite")});
    EXPECT_EQ(r.exitCode, 64) << r;
    // Reading an archive that does not exist does not make one.
    r = Cli(folder, {"archive", "list", "--archive", folder.path("typo.sqlite")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_FALSE(QFile::exists(folder.path("typo.sqlite")));
}

} // namespace
