#include "OpenedMeasurements.h"
#include "ChartDisplay.h"
#include "Dataset.h"
#include "MeasurementFile.h"
#include "MeasurementRecord.h"
#include "MonitorLink.h"
#include "ReadOut.h"
#include "ReadOutMark.h"
#include "Regional.h"
#include "ScriptedPrompt.h"
#include "SimulatedMonitor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Records what the read-out asks of the chart windows.
class RecordingCharts : public ChartDisplay {
public:
    QStringList calls;
    QStringList shownTable;
    void showV1(MeasurementsState &state, const QString &fichier) override
    {
        calls << QStringLiteral("showV1 ") + fichier;
        shownTable = state.MeasurementTable;
    }
    void showV2(MeasurementsState &state, const QString &fichier) override
    {
        calls << QStringLiteral("showV2 ") + fichier;
        shownTable = state.MeasurementTable;
    }
    void clearV1Series() override { calls << QStringLiteral("clearV1"); }
    void setGammaUnitLabel(const QString &unitLabel) override { calls << QStringLiteral("gamma") + unitLabel; }
    QStringList shows() const { return calls.filter(QRegularExpression(QStringLiteral("^show"))); }
};

// Returns the proposed name, in the test folder, when no name is scripted.
class DialogPrompt : public ScriptedPrompt {
public:
    // Has to be set again whenever a test replaces the prompt with a new DialogPrompt.
    QString folder;
    QString chooseSaveFile(const FileRequest &request) override
    {
        // The proposed name is accepted for the first dialog only. Once a name is scripted or a
        // request is recorded, the base class answers; a test can thus force a cancelled dialog by
        // adding a dummy request beforehand.
        if (saveFiles.isEmpty() && saveRequests.isEmpty()) {
            // Recorded here because the base class is not called on this path.
            saveRequests.append(request);
            return QDir(folder).filePath(request.fileName);
        }
        return ScriptedPrompt::chooseSaveFile(request);
    }
};

class ReadOutTest : public ::testing::Test {
protected:
    // Looping tests call this again for each case, after the call made by the test framework. The
    // assignment to link then destroys the previous link.
    void SetUp() override
    {
        qunsetenv("VRO_FT260_TTY");
        qputenv("VRO_SERIAL_PORTS", "");
        link = std::make_unique<MonitorLink>(state);
        link->setTrace([this](const LinkEvent &event) { events << event; });
        prompt.folder = dir.path();
        // The state is not rebuilt between the cases of a loop, so the encoding is put back to a
        // known value here.
        SetMeasurementTableEncoding(state, FileEncoding::Ansi);
        // Downloads that cannot be saved where chosen are kept under the test folder.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    }
    void TearDown() override
    {
        // The simulator is attached to the link, so it goes first. Resetting an empty pointer does
        // nothing, which lets looping tests call TearDown before the framework calls it again.
        sim.reset();
        link.reset();
        qunsetenv("VRO_SERIAL_PORTS");
        qunsetenv("XDG_DATA_HOME");
    }

    // The reference stays valid until the next attach or TearDown, because the fixture owns the
    // simulator.
    SimulatedMonitor &attach(int generation, const QString &firmware = {}, int records = 5)
    {
        SimOptions options;
        options.generation = generation;
        options.firmware = firmware;
        options.records = records;
        // The new simulator is attached before the assignment destroys an older one. Looping tests
        // call TearDown between cases, so the pointer is empty by then.
        sim = SimulatedMonitor::attach(*link, options);
        return *sim;
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Runs "Lire" with the given name chosen in the save dialog.
    void lire(const QString &name)
    {
        // A scripted name also turns off the automatic answer of DialogPrompt, so the base class
        // serves this path.
        prompt.saveFiles << path(name);
        ButtonLireClick(prompt, *link, state, charts);
    }

    // Lines come back whole with their separators, which is why the tests can count tabs or
    // semicolons to find the number of columns.
    QStringList savedLines(const QString &name) const { return ReadMeasurementFile(path(name)); }

    // The window is left usable: buttons enabled, status empty, port closed.
    void expectRestored() const
    {
        EXPECT_FALSE(prompt.busyNow);
        // Guards the call to last() below, which must not be made on an empty list.
        ASSERT_FALSE(prompt.statuses.isEmpty());
        EXPECT_EQ(prompt.statuses.last(), QString());
        EXPECT_FALSE(link->isPortOpen());
    }

    ScopedRegional french{QLocale(QStringLiteral("fr_FR"))};
    QTemporaryDir dir;
    MeasurementsState state;
    DialogPrompt prompt;
    RecordingCharts charts;
    std::unique_ptr<MonitorLink> link;
    std::unique_ptr<SimulatedMonitor> sim;
    QList<LinkEvent> events;
};

TEST_F(ReadOutTest, FirstGenerationLayoutFollowsTheFirmwareVersion)
{
    // 1.0.10 must stay in the five-column layout. With the dots dropped it would read 1010, above
    // 110 for 1.1.0, and wrongly get six columns. The last case reports 2.0.0 over a
    // first-generation connection: the layout and the window follow the version, not the protocol.
    const struct {
        const char *version;
        int columns;
        const char *header;
        const char *window;
    } cases[] = {
        {"1.0.9", 5, "Heure/Date VRO", "showV1"},
        {"1.1.0", 6, "Heure/Date VRO", "showV1"},
        {"1.0.10", 5, "Heure/Date VRO", "showV1"},
        {"2.0.0", 10, "Heure/Date (VRO2)", "showV2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        SetUp();
        // The result of the previous case would otherwise bring up the question about replacing an
        // existing file.
        QFile::remove(path(QStringLiteral("mesures_100.txt")));
        attach(1, QString::fromLatin1(c.version), 4);
        lire(QStringLiteral("mesures.txt"));

        // RT appears twice, for the discovery and for the read-out's own identification. A single
        // RM is enough for all four records on this generation.
        EXPECT_EQ(sim->commandLines(),
                  (QList<QByteArray>{"RT", "RT", "V", "RH00", "RH01", "RH02", "RH03", "RH17", "RH18", "RH19",
                                     "RN", "RM"}));
        EXPECT_EQ(sim->received(), QByteArray("\rRT\r\rRT\rV\rRH00\rRH01\rRH02\rRH03\rRH17\rRH18\rRH19\rRN\rRM\r"));
        EXPECT_EQ(state.FirmwareVersion, QString::fromLatin1(c.version));
        // The name chosen in the dialog gets "_100" before its extension, so mesures.txt is saved
        // as mesures_100.txt.
        const QStringList lines = savedLines(QStringLiteral("mesures_100.txt"));
        // Four records and the header.
        ASSERT_EQ(lines.size(), 5);
        EXPECT_TRUE(lines.at(0).startsWith(QString::fromLatin1(c.header)));
        for (const QString &line : lines)
            EXPECT_EQ(line.split(QLatin1Char('\t')).size(), c.columns) << line.toStdString();
        EXPECT_EQ(charts.shows(), QStringList{QString::fromLatin1(c.window) + " " + path("mesures_100.txt")});
        EXPECT_TRUE(charts.calls.contains(QStringLiteral("clearV1")));
        EXPECT_TRUE(charts.calls.contains(QStringLiteral("gamma (c/mn)")));
        // Joining the texts checks their number too: a second message would add a separator and
        // fail the comparison.
        EXPECT_EQ(prompt.messageTexts().join('|').toStdString(),
                  "Choisissez un nom de fichier et un emplacement pour sauver les mesures.");
        EXPECT_EQ(prompt.progressValues.last(), 100);
        EXPECT_EQ(prompt.statuses.first(), QStringLiteral("Recherche VRO..."));
        EXPECT_TRUE(prompt.statuses.contains(QStringLiteral("Connexion en cours...")));
        EXPECT_TRUE(prompt.statuses.contains(QStringLiteral("Lecture des mesures...")));
        expectRestored();
        EXPECT_EQ(prompt.busyCalls, (QList<bool>{true, false}));
        // Destroys the simulator and the link before the next case creates its own; the prompt and
        // the charts are renewed below for the same reason.
        TearDown();
        events.clear();
        prompt = DialogPrompt();
        prompt.folder = dir.path();
        charts = RecordingCharts();
    }
}

TEST_F(ReadOutTest, FirstGenerationWithoutVersionAnswerIsOldestFirmware)
{
    attach(1, QStringLiteral("1.0.5"), 3);
    // The simulator holds version 1.0.5 but does not answer V. Finding 1.0.0 in the state
    // therefore shows the fallback at work, not a version that was read.
    sim->setFault(SimFault::Silence, "V");
    lire(QStringLiteral("m.csv"));
    EXPECT_EQ(state.FirmwareVersion, QStringLiteral("1.0.0"));
    const QStringList lines = savedLines(QStringLiteral("m_100.csv"));
    ASSERT_EQ(lines.size(), 4);
    // Four separators make five columns, the layout of the oldest firmware.
    EXPECT_EQ(lines.at(0).count(QLatin1Char(';')), 4) << "layout 1, semicolons";
}

TEST_F(ReadOutTest, SecondGenerationCommandsProgressAndStatus)
{
    attach(2, {}, 3);
    lire(QStringLiteral("mesures.txt"));

    // This generation is also sent SN, and RM is repeated once per record: three records, three
    // RM.
    EXPECT_EQ(sim->commandLines(),
              (QList<QByteArray>{"RT", "RT", "V", "RH00", "RH01", "RH02", "RH03", "RH17", "RH18", "RH19", "RN",
                                 "SN", "RM", "RM", "RM"}));
    // RT has two carriage returns before it as well as after it; the commands added in the loop
    // have them only after.
    QByteArray wire = "\r\rRT\r\r\r\rRT\r\r";
    for (const char *command : {"V", "RH00", "RH01", "RH02", "RH03", "RH17", "RH18", "RH19", "RN", "SN", "RM", "RM", "RM"})
        wire += QByteArray(command) + "\r\r";
    EXPECT_EQ(sim->received(), wire) << "two CRs per command";
    // The shares are rounded, not cut: one record of three is 33.3, shown as 33, and two are 66.7,
    // shown as 67.
    EXPECT_EQ(prompt.progressValues, (QList<int>{0, 33, 67, 100}));
    // The percentage, then the remaining time while records are still to come.
    ASSERT_EQ(prompt.statuses.size(), 7) << prompt.statuses.join('|').toStdString();
    EXPECT_EQ(prompt.statuses.mid(0, 3),
              (QStringList{"Recherche VRO...", "Connexion en cours...", "Lecture des mesures..."}));
    // The estimated seconds depend on the speed of the machine, so only their form is checked.
    const QRegularExpression remaining(QStringLiteral("^Lecture des mesures\\.\\.\\. (33|67)% \\(reste environ \\d+ s\\)$"));
    EXPECT_TRUE(remaining.match(prompt.statuses.at(3)).hasMatch()) << prompt.statuses.at(3).toStdString();
    EXPECT_TRUE(prompt.statuses.at(3).contains(QStringLiteral(" 33% ")));
    EXPECT_TRUE(remaining.match(prompt.statuses.at(4)).hasMatch()) << prompt.statuses.at(4).toStdString();
    EXPECT_TRUE(prompt.statuses.at(4).contains(QStringLiteral(" 67% ")));
    // At 100% no record is left to wait for, so the remaining time is dropped from the text.
    EXPECT_EQ(prompt.statuses.mid(5), (QStringList{"Lecture des mesures... 100%", ""}));
    EXPECT_EQ(prompt.cancellableCalls, (QList<bool>{true, false, false}));
    const QStringList lines = savedLines(QStringLiteral("mesures_100.txt"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("Heure/Date (VRO2)\tNuméro de mesure")));
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("Gamma (c/mn)")));
    for (int i = 1; i <= 3; ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 10) << lines.at(i).toStdString();
        // The second column holds the number of the measurement, which must run from 1 to 3 in the
        // order of the file.
        EXPECT_EQ(fields.at(1), QString::number(i)) << "record order kept";
        EXPECT_FALSE(lines.at(i).contains(QLatin1Char('>')));
    }
    EXPECT_EQ(charts.shows(), QStringList{"showV2 " + path("mesures_100.txt")});
    // The window is given the same lines that were written to the file, header included.
    EXPECT_EQ(charts.shownTable, lines);
    EXPECT_FALSE(prompt.busyNow);
}

TEST_F(ReadOutTest, ProposedNameAndSeparatorFollowTheFinalName)
{
    attach(2, {}, 2);
    // With nothing scripted and no request recorded, DialogPrompt accepts the name proposed by the
    // read-out.
    prompt.saveFiles.clear();
    ButtonLireClick(prompt, *link, state, charts);
    ASSERT_EQ(prompt.saveRequests.size(), 1);
    const FileRequest &request = prompt.saveRequests.first();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^VRO_\\d{8}_\\d{6}\\.csv$")).match(request.fileName).hasMatch())
        << request.fileName.toStdString();
    EXPECT_EQ(request.filter, QStringLiteral("Fichier csv (séparateur = point-virgule) (*.csv)|*.csv|"
                                             "Fichier texte (séparateur = tabulation) (*.txt)|*.txt"));
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_TRUE(request.confirmOverwrite);
    // A copy, because inserting the suffix must not change the recorded request.
    QString saved = request.fileName;
    // The last four characters are ".csv". A name such as VRO_20230325_143000.csv has 23
    // characters, so the suffix goes in at 19 and gives VRO_20230325_143000_100.csv.
    saved.insert(saved.size() - 4, QStringLiteral("_100"));
    const QStringList lines = savedLines(saved);
    ASSERT_EQ(lines.size(), 3);
    // Nine separators make the ten columns of the second generation.
    EXPECT_EQ(lines.at(0).count(QLatin1Char(';')), 9);
    EXPECT_EQ(lines.at(1).count(QLatin1Char(';')), 9);

    // Upper-case .CSV: tabs.
    lire(QStringLiteral("Mesures.CSV"));
    const QStringList upper = savedLines(QStringLiteral("Mesures_100.CSV"));
    ASSERT_EQ(upper.size(), 3);
    EXPECT_EQ(upper.at(0).count(QLatin1Char('\t')), 9);
    EXPECT_FALSE(upper.at(0).contains(QLatin1Char(';')));
}

TEST_F(ReadOutTest, NothingHappensWhenTheDialogIsCancelled)
{
    attach(2, {}, 2);
    prompt.saveRequests.append(FileRequest()); // the scripted prompt answers: cancelled
    ButtonLireClick(prompt, *link, state, charts);
    // The dialog comes before any traffic, so cancelling it leaves the monitor untouched and the
    // window is not even set to busy.
    EXPECT_TRUE(sim->commandLines().isEmpty());
    EXPECT_TRUE(prompt.busyCalls.isEmpty());
    EXPECT_TRUE(prompt.statuses.isEmpty());
}

TEST_F(ReadOutTest, NoStoredMeasurementClosesThePort)
{
    attach(1, {}, 0);
    lire(QStringLiteral("m.csv"));
    EXPECT_EQ(prompt.messageTexts().last(), QStringLiteral("Il n'y a pas de mesures en mémoire."));
    EXPECT_EQ(prompt.messages.last().kind, MsgKind::Information);
    // The read-out learns that there is nothing to fetch before it would ask for records, and it
    // creates no file.
    EXPECT_FALSE(sim->commandLines().contains("RM"));
    EXPECT_FALSE(QFile::exists(path("m_100.csv")));
    // Closing the port is the last thing done on the link, so it is not opened again after the
    // message.
    EXPECT_EQ(events.last().kind, LinkEvent::PortClose);
    expectRestored();
}

TEST_F(ReadOutTest, NoMonitorFound)
{
    lire(QStringLiteral("m.csv"));
    EXPECT_EQ(prompt.messageTexts().last(), QStringLiteral("VRO introuvable"));
    EXPECT_EQ(prompt.messages.last().kind, MsgKind::Error);
    EXPECT_EQ(prompt.statuses, (QStringList{"Recherche VRO...", ""}));
    EXPECT_EQ(prompt.busyCalls, (QList<bool>{true, false}));
    // A failed search must not leave an empty file under the chosen name.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ReadOutTest, FailedIdentificationEndsSilently)
{
    for (int generation : {1, 2}) {
        SCOPED_TRACE(generation);
        SetUp();
        attach(generation, {}, 3);
        // Discovery identifies the monitor; the read-out's own identification gets no answer.
        int identifications = 0;
        // The callback refers to a local counter, so the simulator must be gone before the counter
        // is. The TearDown call at the end of the pass sees to that.
        sim->onCommand = [&](const QByteArray &line) {
            // The counter advances only for RT, because the second operand is not evaluated for
            // other commands.
            if (line == "RT" && ++identifications == 2)
                sim->setFault(SimFault::Silence, "RT");
        };
        lire(QStringLiteral("m.csv"));
        // The single message is the advice shown before the save dialog; the failed identification
        // adds none.
        EXPECT_EQ(prompt.messages.size(), 1) << prompt.messageTexts().join('|').toStdString();
        // V follows the identification in a normal run, so its absence shows that the sequence
        // stopped there.
        EXPECT_FALSE(sim->commandLines().contains("V"));
        EXPECT_FALSE(QFile::exists(path("m_100.csv")));
        expectRestored();
        TearDown();
        prompt = DialogPrompt();
        prompt.folder = dir.path();
    }
}

TEST_F(ReadOutTest, FewerRecordsThanAnnouncedAreKept)
{
    attach(1, QStringLiteral("1.1.0"), 5);
    sim->setFault(SimFault::FewerRecords, "RM", 3);
    QElapsedTimer clock;
    clock.start();
    lire(QStringLiteral("m.csv"));
    EXPECT_LT(clock.elapsed(), 8000) << "the wait ends after 2 s of silence";
    EXPECT_EQ(prompt.messageTexts().last(),
              QStringLiteral("Le VRO n'a envoyé que 3 mesures sur 5.\nLe fichier %1 contient les 3 mesures reçues.")
                  .arg(path(QStringLiteral("m_100.csv"))));
    EXPECT_EQ(prompt.messages.last().kind, MsgKind::Warning);
    const QStringList lines = savedLines(QStringLiteral("m_100.csv"));
    EXPECT_EQ(lines.size(), 4);
    EXPECT_EQ(charts.shows().size(), 1);
    expectRestored();
}

TEST_F(ReadOutTest, ExistingFinalNameIsReplacedOnlyAfterYes)
{
    // Covers the three ways out when the final name is taken: replace the file, refuse and cancel
    // the second dialog, or refuse and choose another name.
    const struct {
        int answer;
        const char *otherName; // second save dialog; empty: cancelled
        bool replaced;
        // Null when the download ends up in the data folder instead of under a chosen name.
        const char *savedAs;
    } cases[] = {
        {mrYes, "", true, "m_100.csv"},
        {mrCancel, "", false, nullptr},
        {mrCancel, "autre.txt", false, "autre.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.otherName);
        SetUp();
        // Clears the files of the previous case, including downloads kept in the data folder,
        // which lies inside this one. The folder itself is removed too, hence the mkpath that
        // follows.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        WriteMeasurementFile(path(QStringLiteral("m_100.csv")), {QStringLiteral("ancien")});
        attach(2, {}, 2);
        // The first answer is for the advice before the save dialog, the second for the question
        // about the existing file.
        prompt.answers = {mrOk, c.answer};
        // Refusing to replace the file opens a second save dialog, so these cases script two
        // names; a null string stands for cancelling.
        if (c.answer == mrCancel)
            prompt.saveFiles << path(QStringLiteral("m.csv"))
                             << (QByteArray(c.otherName).isEmpty() ? QString() : path(QString::fromLatin1(c.otherName)));
        else
            prompt.saveFiles << path(QStringLiteral("m.csv"));
        ButtonLireClick(prompt, *link, state, charts);

        ASSERT_GE(prompt.messages.size(), 2);
        EXPECT_EQ(prompt.messages.at(1).text,
                  QStringLiteral("Le fichier %1 existe déjà.\nVoulez-vous le remplacer ?").arg(path("m_100.csv")));
        EXPECT_EQ(prompt.messages.at(1).buttons, MsgButton::Yes | MsgButton::Cancel);
        // The old file has one line and a new one has three, the header and two records, so the
        // line count tells whether it was replaced.
        EXPECT_EQ(savedLines(QStringLiteral("m_100.csv")).size() == 3, c.replaced);
        if (!c.replaced) {
            EXPECT_EQ(savedLines(QStringLiteral("m_100.csv")), QStringList{"ancien"});
        }
        if (c.savedAs) {
            EXPECT_EQ(savedLines(QString::fromLatin1(c.savedAs)).size(), 3);
            EXPECT_EQ(charts.shows(), QStringList{"showV2 " + path(QString::fromLatin1(c.savedAs))});
        } else {
            // The existing file kept, the download kept in the data folder.
            const QString kept = QDir(KeptDownloadsFolder()).filePath(QStringLiteral("m_100.csv"));
            // Confirms that the kept file lands in the test folder through XDG_DATA_HOME, not
            // among the data of the user running the tests.
            EXPECT_TRUE(kept.startsWith(dir.path())) << kept.toStdString();
            EXPECT_TRUE(prompt.messageTexts().last().contains(kept)) << prompt.messageTexts().last().toStdString();
            EXPECT_EQ(prompt.messages.last().kind, MsgKind::Warning);
            EXPECT_EQ(ReadMeasurementFile(kept).size(), 3);
            // The raw copy holds just the two records as received; the formatted file above has a
            // header as well.
            EXPECT_EQ(ReadMeasurementFile(QDir(KeptDownloadsFolder()).filePath(QStringLiteral("m_100_brut.txt"))).size(), 2);
            EXPECT_EQ(charts.shows(), QStringList{"showV2 " + kept});
        }
        // The second name is used as it was chosen, without "_100", and its .txt extension changes
        // the separator to tabs even though the first name ended in .csv.
        if (QByteArray(c.otherName) == "autre.txt") {
            EXPECT_EQ(savedLines(QStringLiteral("autre.txt")).at(0).count(QLatin1Char('\t')), 9);
        }
        EXPECT_FALSE(prompt.busyNow);
        TearDown();
        prompt = DialogPrompt();
        prompt.folder = dir.path();
        charts = RecordingCharts();
    }
}

TEST_F(ReadOutTest, CorruptRecordKeepsTheRawDownload)
{
    attach(1, QStringLiteral("1.1.0"), 3);
    // April has 30 days, so this date cannot be converted. Index 1 is the second record, which the
    // message must call "n° 2".
    sim->model().records[1] = QStringLiteral("14:30 31/04/23\t20\t2150\t45\t0\t60");
    // Copied after the change, so the raw file is expected to contain the bad record exactly as
    // the monitor sent it.
    const QStringList raw = sim->model().records;
    lire(QStringLiteral("m.csv"));

    const QString rawName = path(QStringLiteral("m_100_brut.txt"));
    // The advice before the save dialog and the error.
    ASSERT_EQ(prompt.messages.size(), 2);
    const ScriptedPrompt::Message &error = prompt.messages.last();
    EXPECT_EQ(error.kind, MsgKind::Error);
    EXPECT_TRUE(error.text.contains(QStringLiteral("31/04/23"))) << error.text.toStdString();
    EXPECT_TRUE(error.text.contains(QStringLiteral("n° 2")));
    EXPECT_TRUE(error.text.contains(rawName));
    EXPECT_EQ(ReadMeasurementFile(rawName), raw);
    // One bad record stops the formatted file from being written at all; the raw file is what
    // saves the data.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("m_100.csv"))));
    EXPECT_TRUE(charts.shows().isEmpty());
    // The progress goes back to 0 after the failure instead of staying at the value it had
    // reached.
    EXPECT_EQ(prompt.progressValues.last(), 0);
    expectRestored();
}

TEST_F(ReadOutTest, UnpluggedMonitorEndsCleanlyKeepingRecords)
{
    // Second generation: unplugged at the third "RM"; two records kept.
    attach(2, {}, 5);
    int rm = 0;
    sim->onCommand = [&](const QByteArray &line) {
        if (line == "RM" && ++rm == 3)
            sim->unplug();
    };
    lire(QStringLiteral("m.csv"));
    EXPECT_EQ(prompt.messageTexts().last(),
              QStringLiteral("La liaison avec le VRO a été interrompue pendant la lecture : 2 mesures reçues sur 5.\n"
                             "Le fichier %1 contient les 2 mesures reçues.")
                  .arg(path(QStringLiteral("m_100.csv"))));
    EXPECT_EQ(savedLines(QStringLiteral("m_100.csv")).size(), 3);
    EXPECT_FALSE(prompt.busyNow);
    EXPECT_EQ(prompt.statuses.last(), QString());
}

TEST_F(ReadOutTest, UnpluggedFirstGenerationMonitorClosesThePort)
{
    attach(1, {}, 5);
    sim->setFault(SimFault::Unplug, "RM");
    lire(QStringLiteral("m.csv"));
    // This generation sends its records in reply to a single RM, so losing the monitor at that
    // command leaves none, whereas the other generation keeps those already fetched.
    EXPECT_TRUE(prompt.messageTexts().last().contains(QStringLiteral("0 mesures reçues sur 5")))
        << prompt.messageTexts().last().toStdString();
    // With no record received there is nothing to save, and no file with a lone header is left
    // behind.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("m_100.csv"))));
    expectRestored();
}

TEST_F(ReadOutTest, WindowKeepsRepaintingDuringTheDownload)
{
    attach(2, {}, 8);
    int ticks = 0;
    QTimer timer;
    // ButtonLireClick returns only when the download is over, so the counter can advance during it
    // only if the read-out lets the event loop run.
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(50);
    QElapsedTimer clock;
    clock.start();
    lire(QStringLiteral("m.csv"));
    const qint64 elapsed = clock.elapsed();
    // Half of the possible ticks is enough, which leaves room for a slow machine: a download of
    // 1000 ms could give 20 ticks and must give at least 10.
    EXPECT_GE(ticks, int(elapsed / 50) / 2) << elapsed << " ms";
}

} // namespace

namespace {

// Keeps the dataset the loader hands over, as the chart windows do.
class DatasetKeepingCharts : public RecordingCharts {
public:
    std::shared_ptr<const Dataset> dataset;
    void showV2(MeasurementsState &state, const QString &fichier) override
    {
        RecordingCharts::showV2(state, fichier);
        dataset = state.OpenedDataset;
    }
};

} // namespace

// Before: a simulated monitor's read-out looked like measurements once saved, and a renamed file
// lost its serial number in the views shown after the read-out.
TEST_F(ReadOutTest, SimulatedReadOutIsMarkedBesideItsFileAndTheSerialComesFromTheMonitor)
{
    DatasetKeepingCharts keeping;
    attach(2);
    state.SimulatedMonitor = true;
    prompt.saveFiles << path(QStringLiteral("demo.csv"));
    ButtonLireClick(prompt, *link, state, keeping);
    const QString saved = path(QStringLiteral("demo_100.csv"));
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_TRUE(QFile::exists(SimulatedNotePath(saved)));
    ASSERT_TRUE(keeping.dataset);
    EXPECT_TRUE(keeping.dataset->readOutMark().simulated);
    EXPECT_EQ(keeping.dataset->readOutMark().serialNumber, QStringLiteral("100"));
    // Opened later, renamed with its note: still marked, the number from the note.
    ASSERT_TRUE(QFile::rename(saved, path(QStringLiteral("salon.csv"))));
    ASSERT_TRUE(QFile::rename(SimulatedNotePath(saved), SimulatedNotePath(path(QStringLiteral("salon.csv")))));
    const ReadOutMark later = Dataset::read(path(QStringLiteral("salon.csv")))->readOutMark();
    EXPECT_TRUE(later.simulated);
    EXPECT_EQ(later.serialNumber, QStringLiteral("100"));

    // A real monitor's read-out over the same name takes the note away.
    sim.reset();
    link = std::make_unique<MonitorLink>(state);
    attach(2);
    state.SimulatedMonitor = false;
    QFile::copy(SimulatedNotePath(path(QStringLiteral("salon.csv"))), SimulatedNotePath(saved));
    prompt.saveFiles << path(QStringLiteral("demo.csv"));
    ButtonLireClick(prompt, *link, state, keeping);
    EXPECT_FALSE(QFile::exists(SimulatedNotePath(saved)));
    ASSERT_TRUE(keeping.dataset);
    EXPECT_FALSE(keeping.dataset->readOutMark().simulated);
}

// The record beside the file holds the monitor as it answered the read-out: serial number,
// generation, firmware, the coefficient and background texts (parameters 01 and 02), read time.
TEST_F(ReadOutTest, RecordBesideTheFileHoldsWhatTheMonitorAnswered)
{
    const struct {
        int generation;
        const char *firmware;
        const char *serial;
        const char *coefficient;
        const char *background;
        double coefficientValue;
        double backgroundValue;
    } cases[] = {
        {1, "1.1.0", "4711", "1,25", "0.4", 1.25, 0.4},
        {2, "2.3.1", "V2-0042", "2.05", "1", 2.05, 1},
    };
    const bool hadUser = qEnvironmentVariableIsSet("USER");
    const QByteArray user = qgetenv("USER");
    qputenv("USER", "ana");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.generation);
        SetUp();
        attach(c.generation, QString::fromLatin1(c.firmware), 3);
        sim->model().setSerialNumber(QString::fromLatin1(c.serial));
        sim->model().parameters[1] = QString::fromLatin1(c.coefficient);
        sim->model().parameters[2] = QString::fromLatin1(c.background);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        lire(QStringLiteral("m.csv"));
        const QString saved = path(QStringLiteral("m_%1.csv").arg(QString::fromLatin1(c.serial)));
        ASSERT_TRUE(QFile::exists(saved));
        const RecordRead read = ReadMeasurementRecord(saved);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        const MonitorIdentity &m = read.record.monitor;
        EXPECT_EQ(m.generation, c.generation);
        EXPECT_EQ(m.serialNumber, QString::fromLatin1(c.serial));
        EXPECT_EQ(m.firmware, QString::fromLatin1(c.firmware));
        // The texts as the read-out holds them (the second generation's with the regional
        // decimal separator).
        EXPECT_EQ(m.coefficientText, state.ParameterTexts.value(1));
        EXPECT_EQ(m.backgroundText, state.ParameterTexts.value(2));
        EXPECT_EQ(m.coefficient(), c.coefficientValue);
        EXPECT_EQ(m.background(), c.backgroundValue);
        EXPECT_GE(m.readAt, before);
        EXPECT_LE(m.readAt, QDateTime::currentDateTime().addSecs(1));
        EXPECT_EQ(m.readBy, QStringLiteral("ana"));
        EXPECT_TRUE(read.record.fieldHistory.isEmpty());
        EXPECT_EQ(prompt.messages.size(), 1) << prompt.messageTexts().join('|').toStdString();
        TearDown();
        prompt = DialogPrompt();
        prompt.folder = dir.path();
        charts = RecordingCharts();
    }
    if (hadUser)
        qputenv("USER", user);
    else
        qunsetenv("USER");
}

// A file replaced after Yes gets a new record: the earlier one described other measurements.
TEST_F(ReadOutTest, ReplacedFileGetsANewRecord)
{
    const QString saved = path(QStringLiteral("m_100.csv"));
    WriteMeasurementFile(saved, {QStringLiteral("ancien")});
    MeasurementRecord earlier;
    earlier.setField(QStringLiteral("client"), QStringLiteral("Ancien client"), StampNow(QStringLiteral("ana")));
    earlier.monitor.serialNumber = QStringLiteral("999");
    ASSERT_TRUE(WriteMeasurementRecord(saved, earlier).ok());
    attach(2, {}, 2);
    prompt.answers = {mrOk, mrYes};
    lire(QStringLiteral("m.csv"));
    ASSERT_EQ(savedLines(QStringLiteral("m_100.csv")).size(), 3);
    const RecordRead read = ReadMeasurementRecord(saved);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.record.monitor.serialNumber, QStringLiteral("100"));
    EXPECT_TRUE(read.record.field(QStringLiteral("client")).isEmpty());
}

// A record that cannot be written (a folder of its name) leaves the read-out saved and shown,
// and the message names the record and why.
TEST_F(ReadOutTest, RecordNotWrittenIsToldAndTheReadOutStands)
{
    const QString saved = path(QStringLiteral("m_100.csv"));
    ASSERT_TRUE(QDir().mkpath(MeasurementRecordPath(saved)));
    attach(2, {}, 2);
    lire(QStringLiteral("m.csv"));
    EXPECT_EQ(savedLines(QStringLiteral("m_100.csv")).size(), 3);
    EXPECT_EQ(charts.shows(), QStringList{"showV2 " + saved});
    ASSERT_EQ(prompt.messages.size(), 2);
    const ScriptedPrompt::Message &told = prompt.messages.last();
    EXPECT_EQ(told.kind, MsgKind::Information);
    EXPECT_TRUE(told.text.contains(QStringLiteral("fiche de mesure"))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QDir::toNativeSeparators(MeasurementRecordPath(saved)))) << told.text.toStdString();
    EXPECT_GT(told.text.count(QLatin1Char('\n')), 0);
    EXPECT_TRUE(QFileInfo(MeasurementRecordPath(saved)).isDir());
}
