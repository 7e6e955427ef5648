#include "CliRunner.h"
#include "PdfText.h"
#include "ReadOutMark.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty array, just like an empty file. The caller then
// fails on its line count or text comparison, not here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Splits on CR LF and drops empty parts, so the line ending after the last record adds no entry: a
// header and 50 records give 51 lines. A file with bare LF endings would come back as a single
// line, so the counts in the tests also check the line endings.
QStringList fileLines(const QString &path)
{
    return QString::fromLatin1(readAll(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// A simulated monitor on a pseudo-terminal (vro-monitor-sim) that keeps its memory and
// parameters from one vro-cli run to the next.
class SimulatorProcess {
public:
    // `options`: more options of vro-monitor-sim ("--silent", "SR").
    SimulatorProcess(int generation, const QString &firmware, int records, const QStringList &options = {})
    {
        QStringList arguments{QStringLiteral("--generation"), QString::number(generation),
                              QStringLiteral("--records"), QString::number(records)};
        arguments << options;
        if (!firmware.isEmpty())
            arguments << QStringLiteral("--firmware") << firmware;
        m_process.start(QStringLiteral(VRO_MONITOR_SIM_EXE), arguments);
        if (m_process.waitForStarted() && m_process.waitForReadyRead(10000))
            m_device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    ~SimulatorProcess()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QString device() const { return m_device; }

private:
    QProcess m_process;
    // Stays empty if the simulator could not be started or printed nothing in time.
    QString m_device;
};

class CliMonitor : public CliTest {
protected:
    // vro-cli with its standard input and standard error on a terminal (a pseudo-terminal): once
    // a question ending "[o/N]" or "[y/N]" is shown, `typed` is typed (the end of input when it
    // is empty). The terminal's text is the result's err, line ends as LF.
    CliResult runOnTerminal(const QStringList &arguments, const QByteArray &typed)
    {
        int master = -1;
        int slave = -1;
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
            ADD_FAILURE() << "no pseudo-terminal";
            return {};
        }
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(path(QStringLiteral(".")));
        process.setChildProcessModifier([slave] {
            ::dup2(slave, STDIN_FILENO);
            ::dup2(slave, STDERR_FILENO);
        });
        process.start(QStringLiteral(VRO_CLI_EXE), arguments);
        QByteArray shown;
        bool answered = false;
        QElapsedTimer clock;
        clock.start();
        for (bool finished = false; !finished && clock.elapsed() < 30000;) {
            finished = process.waitForFinished(20);
            char buffer[4096];
            for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
                shown.append(buffer, n);
            if (!answered && (shown.endsWith("[o/N] ") || shown.endsWith("[y/N] "))) {
                answered = true;
                const QByteArray keys = typed.isEmpty() ? QByteArray("\x04") : typed; // Ctrl+D: end of input
                EXPECT_EQ(::write(master, keys.constData(), size_t(keys.size())), keys.size());
            }
        }
        CliResult result;
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "vro-cli did not finish: " << shown.constData();
        } else {
            result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        }
        ::close(slave);
        ::close(master);
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(shown).remove(QChar('\r'));
        return result;
    }
};

// The serial number goes between the base name and the extension: sub/mesures.csv is saved as
// sub/mesures_100.csv. The relative name is resolved against the test folder, and the printed path
// is absolute.
TEST_F(CliMonitor, ReadSavesTheFileNamedAfterTheSerialNumberAndPrintsItsPath)
{
    QDir().mkpath(path(QStringLiteral("sub")));
    const CliResult r = run({QStringLiteral("--simulate"), QStringLiteral("2"), QStringLiteral("read"),
                             QStringLiteral("--out"), QStringLiteral("sub/mesures.csv")});
    ASSERT_EQ(r.exitCode, 0) << r;
    const QString saved = path(QStringLiteral("sub/mesures_100.csv"));
    EXPECT_EQ(r.lastOutLine(), saved) << r;
    // A single line on standard output lets a script take the whole output as the path.
    EXPECT_EQ(r.outLines().size(), 1) << r;
    const QStringList lines = fileLines(saved);
    ASSERT_EQ(lines.size(), 51); // header and the demonstration monitor's 50 records
    EXPECT_TRUE(lines.first().contains(QStringLiteral("Date (VRO2)")));
    EXPECT_TRUE(lines.at(1).contains(QChar(';')));
    EXPECT_TRUE(r.err.contains(QStringLiteral("Lecture des mesures..."))) << r;
}

// Before: the report of a demonstration monitor's read-out gave its made-up figures as
// measurements.
TEST_F(CliMonitor, ReportOfASimulatedReadOutSaysTheDataAreSimulated)
{
    CliResult r = run({QStringLiteral("--simulate"), QStringLiteral("2"), QStringLiteral("read"),
                       QStringLiteral("--out"), QStringLiteral("demo.csv")});
    ASSERT_EQ(r.exitCode, 0) << r;
    const QString saved = path(QStringLiteral("demo_100.csv"));
    r = run({QStringLiteral("report"), saved, QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r;
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o.value(QStringLiteral("simulated")), QJsonValue(true)) << r;
    EXPECT_EQ(o.value(QStringLiteral("serial")).toString(), QStringLiteral("100"));

    const QString pdf = path(QStringLiteral("demo.pdf"));
    r = run({QStringLiteral("report"), saved, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(r.exitCode, 0) << r;
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Moniteur SIMULÉ"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("DONNÉES SIMULÉES"))) << text.toStdString();

    // A file of a real monitor says so too, for scripts.
    QFile::remove(SimulatedNotePath(saved));
    r = run({QStringLiteral("report"), saved, QStringLiteral("--json")});
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("simulated")), QJsonValue(false));
}

// The runs share one final name, mesures_100.txt: the second run creates it, the third is refused
// because it exists, and the fourth replaces it. Between them the file is cut to 10 bytes, so that
// its size tells an untouched file from a rewritten one.
TEST_F(CliMonitor, ReadProposesTheDatedNameAndReplacesAFinalFileOnlyWithYes)
{
    CliResult r = run({QStringLiteral("--simulate"), QStringLiteral("1"), QStringLiteral("read")});
    ASSERT_EQ(r.exitCode, 0) << r;
    static const QRegularExpression proposed(QStringLiteral("/VRO_\\d{8}_\\d{6}_100\\.csv$"));
    EXPECT_TRUE(proposed.match(r.lastOutLine()).hasMatch()) << r;
    // The file "x" need not exist: absolutePath() works on the name alone and gives the test
    // folder.
    EXPECT_EQ(QFileInfo(r.lastOutLine()).absolutePath(), QFileInfo(path(QStringLiteral("x"))).absolutePath());
    // value(0) gives an empty string when the file is missing or empty, so the check fails
    // normally instead of indexing out of range.
    EXPECT_TRUE(fileLines(r.lastOutLine()).value(0).startsWith(QStringLiteral("Heure/Date VRO;")));

    // ".txt": tabs. The final name exists after the first run.
    const QString txt = path(QStringLiteral("mesures_100.txt"));
    r = run({QStringLiteral("--simulate"), QStringLiteral("1"), QStringLiteral("read"), QStringLiteral("--out"),
             QStringLiteral("mesures.txt")});
    ASSERT_EQ(r.exitCode, 0) << r;
    EXPECT_EQ(r.lastOutLine(), txt);
    EXPECT_TRUE(fileLines(txt).value(1).contains(QChar('\t')));

    // Without --yes the existing file stays; the download is kept in the data folder.
    // An existing final file without --yes: refused before the download, nothing kept.
    QFile::resize(txt, 10);
    // The data folder is set to a name that has not been created, so its mere existence after the
    // run would show that a download was kept.
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    r = run({QStringLiteral("--simulate"), QStringLiteral("1"), QStringLiteral("read"), QStringLiteral("--out"),
             QStringLiteral("mesures.txt")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.out.isEmpty()) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("--yes"))) << r;
    // The step text appears when a download starts; its absence shows that the name was checked
    // first.
    EXPECT_FALSE(r.err.contains(QStringLiteral("Lecture des mesures"))) << r;
    EXPECT_FALSE(QDir(path(QStringLiteral("data"))).exists()) << r;
    EXPECT_EQ(QFileInfo(txt).size(), 10);

    r = run({QStringLiteral("--simulate"), QStringLiteral("1"), QStringLiteral("read"), QStringLiteral("--out"),
             QStringLiteral("mesures.txt"), QStringLiteral("--yes")});
    EXPECT_EQ(r.exitCode, 0) << r;
    // Header and 50 records again: the 10-byte remnant was replaced as a whole.
    EXPECT_EQ(fileLines(txt).size(), 51);
}

// A pipe in place of the file to write is never replaced, --yes or not: the read-out is refused
// before its download, the parameters are not saved.
TEST_F(CliMonitor, ReadAndParamsSaveReplaceOnlyFiles)
{
    const QString measurements = path(QStringLiteral("mesures_100.csv"));
    const QString params = path(QStringLiteral("tube.vro"));
    for (const QString &pipe : {measurements, params})
        ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    CliResult r = run({QStringLiteral("--simulate"), QStringLiteral("2"), QStringLiteral("read"), QStringLiteral("--out"),
                       QStringLiteral("mesures.csv"), QStringLiteral("--yes")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("n'est pas un fichier ordinaire"))) << r;
    EXPECT_FALSE(r.err.contains(QStringLiteral("Lecture des mesures"))) << r;
    EXPECT_TRUE(r.out.isEmpty()) << r;

    writeMarker(2);
    r = run({QStringLiteral("--simulate"), QStringLiteral("2"), QStringLiteral("params"), QStringLiteral("read"),
             QStringLiteral("--save"), params, QStringLiteral("--yes")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("n'est pas un fichier ordinaire"))) << r;
    for (const QString &pipe : {measurements, params})
        EXPECT_TRUE(QFileInfo::exists(pipe) && !QFileInfo(pipe).isFile()) << pipe.toStdString();
    EXPECT_FALSE(QDir(path(QStringLiteral("data"))).exists());
}

// No --simulate here, and the commands that ask a question carry --yes, so the failed search is
// what ends each run. Status 2 sets this case apart from a refusal, which gives 1.
TEST_F(CliMonitor, NoMonitorEndsWithStatusTwo)
{
    // With marker 0 or 1, params write is refused with status 1 before the search; 2 lets it get
    // as far as looking for the monitor.
    writeMarker(2);
    const QString vro = path(QStringLiteral("p.vro"));
    QFile file(vro);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One key is not a complete parameter file, but the keys are checked after the monitor is
    // found, so the missing monitor is reported first.
    file.write("[VRO Parameters]\r\nPARAM_NUMERO=1\r\n");
    file.close();
    const QStringList commands[] = {
        {QStringLiteral("read")},
        {QStringLiteral("restart"), QStringLiteral("--yes")},
        {QStringLiteral("params"), QStringLiteral("read")},
        {QStringLiteral("params"), QStringLiteral("write"), vro, QStringLiteral("--yes")},
    };
    for (const QStringList &command : commands) {
        const CliResult r = run(command);
        EXPECT_EQ(r.exitCode, 2) << r;
        EXPECT_TRUE(r.err.contains(QStringLiteral("VRO introuvable"))) << r;
        EXPECT_TRUE(r.out.isEmpty()) << r;
    }
}

// Each row lacks one thing: the first two --yes, the next two a high enough marker, the fifth its
// file, and the last two the marker needed to read or to save parameters. A simulated monitor is
// offered throughout, so status 1 cannot come from a missing one.
TEST_F(CliMonitor, RefusalsComeBeforeAnyMonitorTraffic)
{
    struct Case {
        // Reading parameters works from 1 upwards, while --save and params write need 2: the last
        // row is refused with 1, though the same command without --save is accepted with 1 in
        // other tests.
        int marker; // -1: no marker file
        QStringList command;
    } cases[] = {
        {2, {QStringLiteral("restart")}},
        {2, {QStringLiteral("params"), QStringLiteral("write"), QStringLiteral("p.vro")}},
        {1, {QStringLiteral("params"), QStringLiteral("write"), QStringLiteral("p.vro"), QStringLiteral("--yes")}},
        {0, {QStringLiteral("params"), QStringLiteral("write"), QStringLiteral("p.vro"), QStringLiteral("--yes")}},
        {2, {QStringLiteral("params"), QStringLiteral("write"), QStringLiteral("absent.vro"), QStringLiteral("--yes")}},
        {-1, {QStringLiteral("params"), QStringLiteral("read")}},
        {1, {QStringLiteral("params"), QStringLiteral("read"), QStringLiteral("--save"), QStringLiteral("s.vro")}},
    };
    QFile file(path(QStringLiteral("p.vro")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[VRO Parameters]\r\nPARAM_NUMERO=1\r\n");
    file.close();
    for (const Case &c : cases) {
        // The marker written for one row would still be there for the next, and the -1 row would
        // then find one. Removing it first keeps the rows independent of their order.
        QFile::remove(path(QStringLiteral("ftwr")));
        if (c.marker >= 0)
            writeMarker(c.marker);
        const CliResult r = run(QStringList{QStringLiteral("--simulate"), QStringLiteral("1")} + c.command);
        EXPECT_EQ(r.exitCode, 1) << c.command.join(' ').toStdString() << r;
        // This text announces the search for a monitor, the first step of any exchange with it.
        EXPECT_FALSE(r.err.contains(QStringLiteral("Recherche VRO"))) << r;
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("s.vro"))));
    }
}

// Every command that talks to a simulated monitor says so on standard error, in either language;
// "--simulate auto" takes no simulated monitor where a serial port is listed.
TEST_F(CliMonitor, SimulatedMonitorIsAnnouncedOnStandardError)
{
    // Marker 1 is enough for the rows that read parameters; none of the rows writes or saves them.
    writeMarker(1);
    struct Case {
        const char *what;
        int language;
        // Three cases: nullptr lists a port that does not exist, an empty string lists no port,
        // and any other text would be passed on as it is.
        const char *serialPorts; // nullptr: the fixture's listed port
        QStringList command;
        int exitCode;
        const char *announcement; // nullptr: no simulated monitor
    } cases[] = {
        {"asked, French", 1036, nullptr, {"--simulate", "1", "restart", "--yes"}, 0,
         "Moniteur simulé (démonstration) : ses mesures sont inventées."},
        {"asked, English", 2057, nullptr, {"params", "read", "--simulate=2"}, 0,
         "Demonstration with a simulated monitor: its measurements are made up."},
        {"auto, nothing attached", 1036, "", {"--simulate", "auto", "params", "read"}, 0,
         "Moniteur simulé (démonstration)"},
        {"auto, a port listed", 1036, nullptr, {"--simulate", "auto", "params", "read"}, 2, nullptr},
        {"no monitor used", 1036, nullptr, {"--simulate", "2", "acquisitions", "absent.csv"}, 1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each row, because the language would otherwise carry over from the row before.
        setLanguage(c.language);
        // In the "auto" rows a listed port counts even if nothing answers on it: with no-such-port
        // the program searches there and ends with 2, while with an empty list it takes the
        // simulated monitor and ends with 0.
        env.insert(QStringLiteral("VRO_SERIAL_PORTS"),
                   c.serialPorts ? QString::fromLatin1(c.serialPorts) : path(QStringLiteral("no-such-port")));
        const CliResult r = run(c.command);
        EXPECT_EQ(r.exitCode, c.exitCode) << r;
        if (c.announcement) {
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.announcement))) << r;
            // Both languages share this stem. Finding it here shows that the search for "simul" in
            // the other branch would catch an announcement in either one.
            EXPECT_TRUE(r.err.contains(QStringLiteral("simul"))) << r;
        } else {
            EXPECT_FALSE(r.err.contains(QStringLiteral("simul"), Qt::CaseInsensitive)) << r;
        }
    }
}

// The question is still written to standard error, followed by the answer that --yes gave, so a
// log shows what was agreed to.
TEST_F(CliMonitor, RestartConfirmedByYes)
{
    const CliResult r = run({QStringLiteral("--simulate"), QStringLiteral("1"), QStringLiteral("restart"),
                             QStringLiteral("--yes")});
    EXPECT_EQ(r.exitCode, 0) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("Effacer la mémoire et régler l'heure ? -> oui"))) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("Redémarrage..."))) << r;
}

// Without --yes on a terminal, restart asks, naming the measurements to erase; Enter is no, and
// only the yes of the interface language is yes.
TEST_F(CliMonitor, RestartOnATerminalAsksWithNoAsTheDefault)
{
    SimulatorProcess monitor(1, QString(), 3);
    ASSERT_FALSE(monitor.device().isEmpty());
    env.insert(QStringLiteral("VRO_SERIAL_PORTS"), monitor.device());
    struct Case {
        int language;
        QByteArray typed;
        int exitCode;
        const char *question;
    } cases[] = {
        {1036, "\n", 1, "La mémoire du VRO contient 3 mesures : elles seront effacées.\n"
                        "Effacer la mémoire et régler l'heure ? [o/N]"},
        {2057, "o\n", 1, "The VRO's memory holds 3 measurements: they will be erased.\n"
                         "Erase the memory and set the time? [y/N]"},
        {1036, "y\n", 1, "Effacer la mémoire et régler l'heure ? [o/N]"},
        {1036, "", 1, "Effacer la mémoire et régler l'heure ? [o/N]"}, // end of input
        {2057, "yes\n", 0, "The VRO's memory holds 3 measurements: they will be erased."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " " + std::to_string(c.language));
        setLanguage(c.language);
        const CliResult r = runOnTerminal({QStringLiteral("restart")}, c.typed);
        EXPECT_EQ(r.exitCode, c.exitCode) << r;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.question))) << r;
        EXPECT_EQ(r.err.contains(QStringLiteral("Redémarrage...")) || r.err.contains(QStringLiteral("Restarting...")),
                  c.exitCode == 0)
            << r;
    }
    setLanguage(1036);
    const CliResult r = run({QStringLiteral("read")});
    EXPECT_EQ(r.exitCode, 3) << "erased only by the last answer " << r;
}

// restart --yes succeeds only when the monitor confirmed each command.
TEST_F(CliMonitor, RestartFailsWhenTheMonitorDoesNotConfirm)
{
    SimulatorProcess monitor(1, QString(), 3, {QStringLiteral("--silent"), QStringLiteral("SR")});
    ASSERT_FALSE(monitor.device().isEmpty());
    env.insert(QStringLiteral("VRO_SERIAL_PORTS"), monitor.device());
    const CliResult r = run({QStringLiteral("restart"), QStringLiteral("--yes")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("Le VRO n'a pas confirmé le redémarrage (commande SR)"))) << r;
    EXPECT_FALSE(r.err.contains(QStringLiteral("\nOK\n"))) << r;
}

// The output is one KEY=value per line without the section header, so the line count is the key
// count: 19 for the first generation and 39 for the second. The JSON test expects the same 39.
TEST_F(CliMonitor, ParamsReadPrintsTheParameterFileKeysOfEachGeneration)
{
    writeMarker(1);
    struct Case {
        const char *generation;
        int keys;
    } cases[] = {{"1", 19}, {"2", 39}};
    for (const Case &c : cases) {
        const CliResult r = run({QStringLiteral("--simulate"), QString::fromLatin1(c.generation),
                                 QStringLiteral("params"), QStringLiteral("read")});
        EXPECT_EQ(r.exitCode, 0) << r;
        const QStringList lines = r.outLines();
        EXPECT_EQ(lines.size(), c.keys) << r;
        EXPECT_EQ(lines.value(0), QStringLiteral("PARAM_NUMERO=100")) << r;
        for (const QString &line : lines)
            EXPECT_TRUE(line.startsWith(QStringLiteral("PARAM_")) && line.contains(QChar('='))) << line.toStdString();
    }
}

// A first-generation monitor with firmware 1.0.9 and stored measurements: writing another
// period needs the memory erased, which only --erase accepts.
TEST_F(CliMonitor, ParamsWriteLoadsTheFileAndWritesItWithThePeriodCheck)
{
    // A separate process is needed here because each run checks what the previous one left in the
    // monitor.
    SimulatorProcess monitor(1, QStringLiteral("1.0.9"), 5);
    ASSERT_FALSE(monitor.device().isEmpty());
    env.insert(QStringLiteral("VRO_SERIAL_PORTS"), monitor.device());
    // The test both saves and writes parameters, and each of these needs marker 2.
    writeMarker(2);

    CliResult r = run({QStringLiteral("params"), QStringLiteral("read"), QStringLiteral("--save"),
                       QStringLiteral("reglages")});
    ASSERT_EQ(r.exitCode, 0) << r;
    const QString vro = path(QStringLiteral("reglages.vro"));
    // The name was given without an extension: "reglages" becomes reglages.vro.
    EXPECT_EQ(r.lastOutLine(), vro);
    QString text = QString::fromLatin1(readAll(vro));
    ASSERT_TRUE(text.startsWith(QStringLiteral("[VRO Parameters]"))) << text.toStdString();
    // Both patterns stop before CR or LF, so a replacement keeps the line ending and the next key
    // stays on its own line.
    static const QRegularExpression numero(QStringLiteral("PARAM_NUMERO=[^\r\n]*"));
    static const QRegularExpression periode(QStringLiteral("PARAM_RADONPERIODE=[^\r\n]*"));
    text.replace(numero, QStringLiteral("PARAM_NUMERO=4321"));
    // The period must differ from the monitor's own, or no erase would be needed and the first
    // write would go through. If the file holds 3, 4 is taken; otherwise 3.
    const QString newPeriod = text.contains(QStringLiteral("PARAM_RADONPERIODE=3")) ? QStringLiteral("4")
                                                                                    : QStringLiteral("3");
    text.replace(periode, QStringLiteral("PARAM_RADONPERIODE=") + newPeriod);
    // Saved again by an editor that puts a UTF-8 byte-order mark before the section.
    QFile file(vro);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("\xEF\xBB\xBF" + text.toUtf8());
    file.close();

    // --yes alone never approves the erase.
    r = run({QStringLiteral("params"), QStringLiteral("write"), vro, QStringLiteral("--yes")});
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("toutes les mesures en mémoire seront effacées."))) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("--erase"))) << r;
    EXPECT_FALSE(r.err.contains(QStringLiteral("Effacement des mesures..."))) << r;
    // Read back in a new run: the whole file was held back, including the serial number, which has
    // nothing to do with the period.
    r = run({QStringLiteral("params"), QStringLiteral("read")});
    EXPECT_FALSE(r.outLines().contains(QStringLiteral("PARAM_NUMERO=4321"))) << r;

    r = run({QStringLiteral("params"), QStringLiteral("write"), vro, QStringLiteral("--yes"),
             QStringLiteral("--erase")});
    // The reads below make sense only after a successful write, so the test stops here if it
    // failed.
    ASSERT_EQ(r.exitCode, 0) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("toutes les mesures en mémoire seront effacées."))) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("Effacement des mesures..."))) << r;

    r = run({QStringLiteral("params"), QStringLiteral("read")});
    ASSERT_EQ(r.exitCode, 0) << r;
    EXPECT_TRUE(r.outLines().contains(QStringLiteral("PARAM_NUMERO=4321"))) << r;
    EXPECT_TRUE(r.outLines().contains(QStringLiteral("PARAM_RADONPERIODE=") + newPeriod)) << r;

    // The monitor started with 5 records; status 3 shows that the erase really emptied its memory
    // and was not just announced.
    r = run({QStringLiteral("read")});
    EXPECT_EQ(r.exitCode, 3) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("Il n'y a pas de mesures en mémoire."))) << r;
    EXPECT_TRUE(r.out.isEmpty()) << r;
}

// Before: exit 0, "Parameters written", every parameter of the monitor blanked by the keys the
// file lacked. A file is written only when it holds the section and every key of the monitor's
// generation with a valid value; otherwise it is named with what is wrong and nothing is sent.
TEST_F(CliMonitor, ParamsWriteRefusesAFileThatIsNotCompleteAndSendsNothing)
{
    SimulatorProcess monitor(1, QStringLiteral("1.0.9"), 5);
    ASSERT_FALSE(monitor.device().isEmpty());
    env.insert(QStringLiteral("VRO_SERIAL_PORTS"), monitor.device());
    writeMarker(2);
    const CliResult before = run({QStringLiteral("params"), QStringLiteral("read")});
    ASSERT_EQ(before.exitCode, 0) << before;

    QByteArray random(2000, Qt::Uninitialized);
    quint32 seed = 15;
    for (char &c : random)
        c = char((seed = seed * 1103515245u + 12345u) >> 24);
    QByteArray complete = "[VRO Parameters]\r\n";
    for (const QString &line : before.outLines())
        complete += line.toLatin1() + "\r\n";
    complete.replace("PARAM_NUMERO=100", "PARAM_NUMERO=4321");
    const QByteArray withoutKey = QByteArray(complete).replace("PARAM_TRAME=0\r\n", "");
    const QByteArray badFlag = QByteArray(complete).replace("PARAM_BLIND=0", "PARAM_BLIND=oui");
    ASSERT_NE(withoutKey, complete);
    ASSERT_NE(badFlag, complete);

    struct Case {
        const char *name;
        QByteArray content;
        const char *expected;
        bool searched; // the monitor's generation is needed to check the keys
    } cases[] = {
        {"random bytes", random, "section [VRO Parameters] absente", false},
        {"empty file", QByteArray(), "section [VRO Parameters] absente", false},
        {"keys without the section", "PARAM_NUMERO=1\r\nPARAM_RADONPERIODE=1\r\n",
         "section [VRO Parameters] absente", false},
        {"one key missing", withoutKey, "PARAM_TRAME absent", true},
        {"check box neither 0 nor 1", badFlag, "PARAM_BLIND : « oui » au lieu de 0 ou 1", true},
        {"character the monitor cannot take", QByteArray(complete).replace("PARAM_NUMERO=4321", "PARAM_NUMERO=x\x7F"),
         "PARAM_NUMERO : caractère U+007F que le VRO ne peut pas recevoir", true},
        // "SH00" alone would blank the serial number.
        {"values the window would not write",
         QByteArray(complete)
             .replace("PARAM_NUMERO=4321", "PARAM_NUMERO=")
             .replace("PARAM_RADONCOEF=1.00", "PARAM_RADONCOEF=1e999")
             .replace("PARAM_DATELANCEMENT=01/01/2024", "PARAM_DATELANCEMENT=99/99/9999"),
         "\n  PARAM_NUMERO : vide\n"
         "  PARAM_RADONCOEF : « 1e999 » : un nombre, avec un point décimal (1.5)\n"
         "  PARAM_DATELANCEMENT : « 99/99/9999 » : une date jj/mm/aa ou mm/aa (année à 2 ou 4 chiffres)",
         true},
    };
    for (const Case &c : cases) {
        const QString vro = path(QStringLiteral("p.vro"));
        QFile file(vro);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        const CliResult r = run({QStringLiteral("params"), QStringLiteral("write"), vro, QStringLiteral("--yes"),
                                 QStringLiteral("--erase")});
        EXPECT_EQ(r.exitCode, 1) << c.name << r;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.expected))) << c.name << r;
        EXPECT_TRUE(r.err.contains(vro)) << c.name << r;
        EXPECT_EQ(r.err.contains(QStringLiteral("Recherche VRO")), c.searched) << c.name << r;
        EXPECT_FALSE(r.err.contains(QStringLiteral("Ecriture des paramètres"))) << c.name << r;
    }

    // A pipe in place of the file would block the program.
    const QString fifo = path(QStringLiteral("pipe.vro"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    CliResult r = run({QStringLiteral("params"), QStringLiteral("write"), fifo, QStringLiteral("--yes")}, 20000);
    EXPECT_EQ(r.exitCode, 1) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("ce n'est pas un fichier ordinaire"))) << r;

    r = run({QStringLiteral("params"), QStringLiteral("read")});
    EXPECT_EQ(r.out, before.out) << "the monitor's parameters changed";
}

// The bridge's UART as a tty (VRO_FT260_TTY): the read-out, then a new series empties the memory.
TEST_F(CliMonitor, SecondGenerationBehindTheBridgeTtyReadThenRestart)
{
    // The device is passed through VRO_FT260_TTY instead of the serial port list. The same process
    // serves all three runs, so the restart is visible to the second read.
    SimulatorProcess monitor(2, QString(), 3);
    ASSERT_FALSE(monitor.device().isEmpty());
    env.insert(QStringLiteral("VRO_FT260_TTY"), monitor.device());

    CliResult r = run({QStringLiteral("read"), QStringLiteral("--out"), QStringLiteral("m.csv")});
    ASSERT_EQ(r.exitCode, 0) << r;
    // Header and 3 records.
    EXPECT_EQ(fileLines(path(QStringLiteral("m_100.csv"))).size(), 4);

    r = run({QStringLiteral("restart"), QStringLiteral("--yes")});
    EXPECT_EQ(r.exitCode, 0) << r;

    // Nothing to read: its own exit status, so that a script tells it from a failure.
    r = run({QStringLiteral("read"), QStringLiteral("--out"), QStringLiteral("m.csv"), QStringLiteral("--yes")});
    // The first read left m_100.csv behind. Without --yes this run would be refused for the
    // existing name, with status 1, before the empty memory was noticed.
    EXPECT_EQ(r.exitCode, 3) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("Il n'y a pas de mesures en mémoire."))) << r;
    EXPECT_TRUE(r.out.isEmpty()) << r;
}

// The memory is empty from the start here, not after a restart or an erase, and the status is the
// same 3.
TEST_F(CliMonitor, EmptyFirstGenerationMonitorEndsWithStatusThree)
{
    SimulatorProcess monitor(1, QString(), 0);
    ASSERT_FALSE(monitor.device().isEmpty());
    env.insert(QStringLiteral("VRO_SERIAL_PORTS"), monitor.device());
    const CliResult r = run({QStringLiteral("read")});
    EXPECT_EQ(r.exitCode, 3) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("Il n'y a pas de mesures en mémoire."))) << r;
}

// Standard error is not a terminal here: one line per step (no percentage lines), the file
// dialog's explanation of the windows left out; --quiet keeps the results and the errors only.
TEST_F(CliMonitor, ReadReportsOneLinePerStepAndQuietOnlyResults)
{
    CliResult r = run({QStringLiteral("--simulate"), QStringLiteral("2"), QStringLiteral("read")});
    ASSERT_EQ(r.exitCode, 0) << r;
    const QStringList lines = r.err.split(QChar('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(QStringLiteral("Lecture des mesures")).size(), 1) << r;
    EXPECT_EQ(lines.filter(QStringLiteral("Recherche VRO")).size(), 1) << r;
    EXPECT_TRUE(lines.filter(QChar('%')).isEmpty()) << r;
    // A carriage return would mean that a line was redrawn in place, which belongs to a terminal.
    EXPECT_FALSE(r.err.contains(QChar('\r'))) << r;
    EXPECT_FALSE(r.err.contains(QStringLiteral("Choisissez un nom de fichier"))) << r;

    // The proposed name is precise to the second. If this run falls in the same second as the
    // first, the file already exists, and --yes lets it be replaced.
    r = run({QStringLiteral("--simulate"), QStringLiteral("2"), QStringLiteral("read"), QStringLiteral("--quiet"),
             QStringLiteral("--yes")});
    ASSERT_EQ(r.exitCode, 0) << r;
    EXPECT_EQ(r.outLines().size(), 1) << r;
    EXPECT_FALSE(r.err.contains(QStringLiteral("Recherche VRO"))) << r;
    EXPECT_FALSE(r.err.contains(QStringLiteral("Lecture des mesures"))) << r;

    // The short form of --quiet: the steps are dropped but the error still appears.
    r = run({QStringLiteral("read"), QStringLiteral("-q")});
    EXPECT_EQ(r.exitCode, 2) << r;
    EXPECT_TRUE(r.err.contains(QStringLiteral("VRO introuvable"))) << r;
}

TEST_F(CliMonitor, ParamsReadAsOneJsonObject)
{
    writeMarker(1);
    const CliResult r = run({QStringLiteral("--simulate"), QStringLiteral("2"), QStringLiteral("params"),
                             QStringLiteral("read"), QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r;
    QJsonParseError error;
    // The whole output is parsed, so a stray line before or after the object would be a parse
    // error. A failed parse gives an empty object, and the assertion below stops the test before
    // its values are used.
    const QJsonObject object = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r;
    EXPECT_EQ(object.value(QStringLiteral("generation")).toInt(), 2);
    const QJsonObject parameters = object.value(QStringLiteral("parameters")).toObject();
    EXPECT_EQ(parameters.size(), 39) << r;
    // toString() gives an empty string for a JSON number, so this also checks that parameter
    // values are written as strings, unlike the generation.
    EXPECT_EQ(parameters.value(QStringLiteral("PARAM_NUMERO")).toString(), QStringLiteral("100"));
}

// SIGTERM during the download: the records received are saved, the file is named, exit 1.
TEST_F(CliMonitor, StopSignalDuringTheReadKeepsTheRecordsReceived)
{
    SimulatorProcess monitor(2, QString(), 200);
    ASSERT_FALSE(monitor.device().isEmpty());
    env.insert(QStringLiteral("VRO_FT260_TTY"), monitor.device());

    // The signal has to arrive in the middle of the run, so the process is handled here directly,
    // with the fixture's environment and folder set before the start.
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(path(QString()));
    process.start(QStringLiteral(VRO_CLI_EXE), {QStringLiteral("read"), QStringLiteral("--out"), QStringLiteral("m.csv")});
    ASSERT_TRUE(process.waitForStarted());
    // waitForReadyRead() watches the current channel, which is standard output by default. The
    // steps come on standard error, so the loop would otherwise wait on the wrong one.
    process.setReadChannel(QProcess::StandardError);
    QString err;
    // Standard error is not a terminal: the download's step is one line, without percentages.
    while (!err.contains(QStringLiteral("Lecture des mesures...")) && process.state() == QProcess::Running
           && process.waitForReadyRead(20000))
        err += QString::fromUtf8(process.readAllStandardError());
    // The loop also ends when the program exits or stays silent for 20 s, so reaching this line
    // does not prove that the download began.
    ASSERT_TRUE(err.contains(QStringLiteral("Lecture des mesures..."))) << err.toStdString();
    // At 50 ms or more per record, 200 records take 10 s or more: stopped after about 40.
    process.waitForFinished(2500);
    // The wait above serves as a 2.5 s delay. If the program had already ended, the signal would
    // test nothing.
    ASSERT_EQ(process.state(), QProcess::Running) << err.toStdString();
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(20000));
    err += QString::fromUtf8(process.readAllStandardError());
    const QString out = QString::fromUtf8(process.readAllStandardOutput());

    // On Unix, QProcess reports a process killed by a signal as a crash, so NormalExit shows that
    // the program caught SIGTERM and ended by itself.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    const QString saved = path(QStringLiteral("m_100.csv"));
    EXPECT_EQ(out.trimmed(), saved);
    // The header line is not a record.
    const int kept = int(fileLines(saved).size()) - 1;
    // 2.5 s at 50 ms per record allows about 50 records; 30 leaves room for a slow machine, and
    // staying below 200 shows that the read was cut short. The message must then give the same
    // number as the file.
    EXPECT_GE(kept, 30);
    EXPECT_LT(kept, 200);
    EXPECT_TRUE(err.contains(QStringLiteral("Lecture arrêtée à votre demande : %1 mesures reçues sur 200.").arg(kept)))
        << err.toStdString();
}

// A save that fails: the download is kept in the data folder, named on standard output.
TEST_F(CliMonitor, FailedSaveKeepsTheDownloadInTheDataFolder)
{
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    // An ordinary file stands where --out needs a folder, so fichier/m.csv cannot be created
    // whatever the user's rights.
    QFile file(path(QStringLiteral("fichier")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const CliResult r = run({QStringLiteral("--simulate"), QStringLiteral("1"), QStringLiteral("read"),
                             QStringLiteral("--out"), QStringLiteral("fichier/m.csv")});
    EXPECT_EQ(r.exitCode, 1) << r;
    // The path printed is where the data really is, not the one asked for. The file keeps the name
    // with the serial number, and its 51 lines show that no record was lost.
    const QString kept = r.lastOutLine();
    EXPECT_TRUE(kept.startsWith(path(QStringLiteral("data")))) << r;
    EXPECT_TRUE(kept.endsWith(QStringLiteral("m_100.csv"))) << r;
    EXPECT_EQ(fileLines(kept).size(), 51) << r;
    EXPECT_TRUE(r.err.contains(kept)) << r;
}

} // namespace
