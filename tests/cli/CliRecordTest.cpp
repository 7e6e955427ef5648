#include "CliRunner.h"
#include "MeasurementRecord.h"
#include "Regional.h"
#include "Settings.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char kFile[] = "m_1234.csv";

class CliRecord : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        env.insert(QStringLiteral("USER"), QStringLiteral("ana"));
        QFile::copy(QStringLiteral(VRO_TEST_DATA_DIR "/VRO_20240302_080000_1234.csv"), file());
    }
    QString file() const { return path(QString::fromLatin1(kFile)); }
    QString recordFile() const { return MeasurementRecordPath(file()); }
    CliResult record(const QStringList &options) { return run(QStringList{"record", kFile} + options); }
    MeasurementRecord readBack() const
    {
        const RecordRead read = ReadMeasurementRecord(file());
        EXPECT_TRUE(read.ok()) << read.error.toStdString();
        return read.record;
    }
};

TEST_F(CliRecord, ChangesAreAddedStampedAndPrintedAndTheSameValueAddsNothing)
{
    const CliResult none = record({});
    EXPECT_EQ(none.exitCode, 0) << none;
    EXPECT_FALSE(QFile::exists(recordFile())) << "printing writes nothing";

    const CliResult first = record({"--set", "client=M. Dupont", "--set", "purpose=post-mitigation",
                                    "--note", "2024-03-02T09:00 Fenêtre ouverte 10 min",
                                    "--exclude", "2024-03-02T08:00/2024-03-02T10:30:aération : porte ouverte"});
    ASSERT_EQ(first.exitCode, 0) << first;
    EXPECT_TRUE(first.out.contains(QStringLiteral("Client : M. Dupont"))) << first;
    EXPECT_TRUE(first.out.contains(QStringLiteral("Objet de la mesure : Après remédiation"))) << first;
    EXPECT_TRUE(first.out.contains(QStringLiteral("02/03/2024 09:00:00  Fenêtre ouverte 10 min  (ana, le "))) << first;
    MeasurementRecord r = readBack();
    EXPECT_EQ(r.field(QStringLiteral("client")), QStringLiteral("M. Dupont"));
    ASSERT_EQ(r.fieldHistory.size(), 2);
    EXPECT_EQ(r.fieldHistory[0].stamp.by, QStringLiteral("ana"));
    EXPECT_LE(std::abs(r.fieldHistory[0].stamp.at.secsTo(QDateTime::currentDateTime())), 60);
    ASSERT_EQ(r.notes.size(), 1);
    EXPECT_EQ(r.notes[0].when, QDateTime(QDate(2024, 3, 2), QTime(9, 0), Qt::LocalTime));
    ASSERT_EQ(r.exclusions.size(), 1);
    EXPECT_EQ(r.exclusions[0].to, QDateTime(QDate(2024, 3, 2), QTime(10, 30), Qt::LocalTime));
    EXPECT_EQ(r.exclusions[0].reason, QStringLiteral("aération : porte ouverte"));

    // The same value again adds nothing and leaves the file as it was; another value is added
    // after the first, which stays in the history; a withdrawal stamps the exclusion.
    const QByteArray before = FileBytes(recordFile());
    EXPECT_EQ(record({"--set", "client=M. Dupont"}).exitCode, 0);
    EXPECT_EQ(FileBytes(recordFile()), before);
    const CliResult second = record({"--set", "client=M. et Mme Dupont", "--withdraw", "1:saisie en double", "--by", "bob"});
    ASSERT_EQ(second.exitCode, 0) << second;
    EXPECT_TRUE(second.out.contains(QStringLiteral("retirée : saisie en double  (bob, le "))) << second;
    r = readBack();
    ASSERT_EQ(r.fieldHistory.size(), 3);
    EXPECT_EQ(r.fieldHistory[0].value, QStringLiteral("M. Dupont"));
    EXPECT_EQ(r.fieldHistory[2].stamp.by, QStringLiteral("bob"));
    ASSERT_EQ(r.exclusions.size(), 1);
    EXPECT_TRUE(r.exclusions[0].withdrawn);
    EXPECT_EQ(r.exclusions[0].withdrawnStamp.by, QStringLiteral("bob"));
    EXPECT_TRUE(r.activeExclusions().isEmpty());

    // --json prints the file's JSON.
    const CliResult json = record({"--json"});
    ASSERT_EQ(json.exitCode, 0) << json;
    EXPECT_EQ(json.out.toUtf8(), FileBytes(recordFile()));
}

TEST_F(CliRecord, ARefusedArgumentWritesNothing)
{
    ASSERT_EQ(record({"--exclude", "2024-03-02T08:00/2024-03-02T09:00:porte"}).exitCode, 0);
    ASSERT_EQ(record({"--withdraw", "1:erreur"}).exitCode, 0);
    const QByteArray before = FileBytes(recordFile());
    const struct {
        QStringList options;
        const char *said;
    } cases[] = {
        {{"--set", "client=X", "--set", "owner=Y"}, "clé inconnue ; les clés sont client, site, location, operator"},
        {{"--set", "client=X", "--set", "purpose=survey"}, "initial, follow-up, post-mitigation"},
        {{"--set", "mitigation_running=peut-être"}, "yes, no"},
        {{"--note", "2024-03-02T09:00"}, "le texte de la note"},
        {{"--note", "hier soir fenêtre"}, "2026-11-02T14:00 ou 02/11/2026 14:00:00"},
        {{"--note", "2024-03-02T09:00 ok", "--exclude", "2024-03-02T10:00/2024-03-02T09:00:porte"}, "le début doit précéder la fin"},
        {{"--exclude", "2024-03-02T10:00/2024-03-02T10:00:porte"}, "le début doit précéder la fin"},
        {{"--exclude", "2024-03-02T08:00/2024-03-02T09:00"}, "DEBUT/FIN:RAISON"},
        {{"--exclude", "2024-03-02T08:00-2024-03-02T09:00:porte"}, "DEBUT/FIN:RAISON"},
        {{"--withdraw", "2:erreur"}, "pas de période exclue n° 2"},
        {{"--withdraw", "1:encore"}, "déjà retirée"},
        {{"--withdraw", "1"}, "N:RAISON"},
        {{"--set", "client=X", "--calibration-date", "15/01/2025"}, "AAAA-MM-JJ"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const CliResult r = record(c.options);
        EXPECT_EQ(r.exitCode, 1) << r;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said))) << r;
        EXPECT_TRUE(r.err.contains(QStringLiteral("Rien n'a été écrit."))) << r;
        EXPECT_EQ(FileBytes(recordFile()), before);
    }
    // A value the command line refuses: nothing is written either.
    const CliResult percent = record({"--set", "client=X", "--calibration-uncertainty", "120"});
    EXPECT_EQ(percent.exitCode, 64) << percent;
    EXPECT_TRUE(percent.err.contains(QStringLiteral("de 0 à 100"))) << percent;
    EXPECT_EQ(FileBytes(recordFile()), before);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("home/.config/VRO/VRO.conf.lock"))));
    EXPECT_FALSE(FileBytes(path(QStringLiteral("home/.config/VRO/VRO.conf"))).contains("Calibration"));

    // A record that does not read is never written over; a file that is not there has none.
    WriteFileBytes(recordFile(), "{ pas une fiche");
    const CliResult unreadable = record({"--set", "client=X"});
    EXPECT_EQ(unreadable.exitCode, 1) << unreadable;
    EXPECT_TRUE(unreadable.err.contains(QStringLiteral("ne se lit pas"))) << unreadable;
    EXPECT_EQ(FileBytes(recordFile()), QByteArray("{ pas une fiche"));
    const CliResult missing = run({"record", "absent.csv", "--set", "client=X"});
    EXPECT_EQ(missing.exitCode, 1) << missing;
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("absent.csv.record.json"))));
}

// Dates are taken in the form the program writes them under the user's regional settings, and
// read back the same under each.
TEST_F(CliRecord, DatesInTheRegionalFormReadBackUnderEachLocale)
{
    const QDateTime from(QDate(2024, 3, 2), QTime(14, 5), Qt::LocalTime);
    const QDateTime to(QDate(2024, 3, 2), QTime(16, 30), Qt::LocalTime);
    int expected = 0;
    for (const char *name : {"fr_FR", "en_US", "de_DE", "ja_JP", "C"}) {
        SCOPED_TRACE(name);
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(name) + (QByteArray(name) == "C" ? "" : ".UTF-8"));
        const RegionalSettings rs = RegionalSettings::fromLocale(QLocale(QString::fromLatin1(name)));
        const QString fromText = DisplayDateTime(DateTimeToDays(from), rs);
        const QString toText = DisplayDateTime(DateTimeToDays(to), rs);
        const CliResult r = record({"--note", fromText + QStringLiteral(" note ") + QString::fromLatin1(name),
                                    "--exclude", fromText + '/' + toText + QStringLiteral(":raison")});
        ASSERT_EQ(r.exitCode, 0) << r;
        ++expected;
        const MeasurementRecord back = readBack();
        ASSERT_EQ(back.notes.size(), expected);
        EXPECT_EQ(back.notes.last().when, from);
        EXPECT_EQ(back.notes.last().text, QStringLiteral("note ") + QString::fromLatin1(name));
        ASSERT_EQ(back.exclusions.size(), expected);
        EXPECT_EQ(back.exclusions.last().from, from);
        EXPECT_EQ(back.exclusions.last().to, to);
        // The text printed shows the moment as it was typed.
        EXPECT_TRUE(r.out.contains(fromText)) << r;
    }
}

TEST_F(CliRecord, CalibrationIsKeptForTheRecordsMonitorElseTheFileNamesSerial)
{
    const CliResult byName = record({"--calibration-date", "2025-01-15", "--calibration-uncertainty", "5,5"});
    ASSERT_EQ(byName.exitCode, 0) << byName;
    EXPECT_TRUE(byName.out.contains(QStringLiteral("Étalonnage du moniteur 1234 : le 15/01/2025, incertitude relative 5,5 % (k = 1)")))
        << byName;
    EXPECT_FALSE(QFile::exists(recordFile())) << "the settings alone change";

    MeasurementRecord withMonitor;
    withMonitor.monitor.generation = 2;
    withMonitor.monitor.serialNumber = QStringLiteral("V2-77");
    ASSERT_TRUE(WriteMeasurementRecord(file(), withMonitor).ok());
    ASSERT_EQ(record({"--calibration-uncertainty", "3"}).exitCode, 0);

    const Settings settings(path(QStringLiteral("home/.config/VRO/VRO.conf")));
    EXPECT_EQ(settings.CalibrationDate(QStringLiteral("1234")), QDate(2025, 1, 15));
    EXPECT_EQ(settings.CalibrationUncertainty(QStringLiteral("1234")), 0.055);
    EXPECT_EQ(settings.CalibrationUncertainty(QStringLiteral("V2-77")), 0.03);

    // Neither a record nor a file name with a serial number: refused.
    QFile::copy(file(), path(QStringLiteral("salon.csv")));
    const CliResult none = run({"record", "salon.csv", "--calibration-uncertainty", "3"});
    EXPECT_EQ(none.exitCode, 1) << none;
    EXPECT_TRUE(none.err.contains(QStringLiteral("numéro de série"))) << none;
}

} // namespace
