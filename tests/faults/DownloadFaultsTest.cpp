// Read-outs of monitors whose download misbehaves (late or long records, stray line ends, a
// count no monitor can hold, bytes without end of line), stopped by the user, or whose save
// fails: every record that arrived complete is kept, and anything short of the announced count
// is said.

#include "FaultFixture.h"

#include "ReadOut.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {

class DownloadFaults : public FaultTest {
protected:
    void lire(const QString &name = QStringLiteral("m.csv"))
    {
        prompt.saveFiles.prepend(path(name));
        ButtonLireClick(prompt, *link, state, charts);
    }
    QStringList dataLines(const QString &file) const
    {
        QStringList lines = ReadMeasurementFile(file);
        if (!lines.isEmpty())
            lines.removeFirst();
        return lines;
    }
    QString field(const QString &line, int column) const { return line.split(QLatin1Char(';')).value(column); }
    QString keptFile(const QString &name) const { return QDir(KeptDownloadsFolder()).filePath(name); }
    // A fresh link, prompt and chart windows for the next case (the folder is kept).
    void startOver()
    {
        TearDown();
        SetUp();
        prompt = ScriptedPrompt();
        charts = RecordingCharts();
    }
};

// The records of the monitor arrive complete and in order, whatever their timing or line ends.
TEST_F(DownloadFaults, EveryRecordArrivesWhateverTheTimingOrLineEnds)
{
    const struct {
        const char *name;
        int generation;
        SimFault fault;
        int value;
        bool longRecords; // second generation: records longer than one 64-byte read
    } cases[] = {
        {"second generation, each record 150 ms late", 2, SimFault::Slow, 150, false},
        {"second generation, records of 80 bytes", 2, SimFault::Slow, 0, true},
        {"second generation, records of 80 bytes in pieces", 2, SimFault::Pieces, 24, true},
        {"first generation, an extra CR before the records", 1, SimFault::ExtraCr, 0, false},
        {"first generation, LF-only line ends", 1, SimFault::LfOnly, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        QFile::remove(path(QStringLiteral("m_100.csv")));
        SimulatedMonitor &monitor = attach(c.generation, 10);
        if (c.longRecords)
            for (QString &record : monitor.model().records)
                record.replace(QStringLiteral("\t3.60\t"), QStringLiteral("\t3.6000000000000000000000\t"));
        const QStringList records = monitor.model().records;
        if (c.longRecords) {
            ASSERT_GT(records.last().size(), 64);
        }
        monitor.setFault(c.fault, "RM", c.value);
        lire();

        expectIdle();
        EXPECT_FALSE(anyMessageOfKind({MsgKind::Warning, MsgKind::Error})) << qPrintable(shownMessages());
        const QStringList lines = dataLines(path(QStringLiteral("m_100.csv")));
        ASSERT_EQ(lines.size(), records.size());
        for (int i = 0; i < lines.size(); ++i) {
            // The radon value: column 1 of both record and line (first generation); the
            // measurement number in column 1 and the battery in column 8 (second).
            const QStringList recordFields = records.at(i).split(QLatin1Char('\t'));
            if (c.generation == 1) {
                EXPECT_EQ(field(lines.at(i), 1), recordFields.at(1)) << i;
            } else {
                EXPECT_EQ(field(lines.at(i), 1), QString::number(i + 1));
                EXPECT_EQ(field(lines.at(i), 8), recordFields.at(recordFields.size() - 2)) << "record cut";
            }
        }
        EXPECT_EQ(charts.shown, QStringList{path(QStringLiteral("m_100.csv"))});
    }
}

// A record cut short by silence is reported and not stored; the complete ones are kept.
TEST_F(DownloadFaults, RecordCutShortIsReportedNotStored)
{
    SimulatedMonitor &monitor = attach(2, 4);
    int rm = 0;
    monitor.onCommand = [&](const QByteArray &line) {
        if (line == "RM" && ++rm == 3)
            monitor.setFault(SimFault::NoCr, "RM");
    };
    lire();
    expectIdle();
    ASSERT_FALSE(prompt.messages.isEmpty());
    const QString text = prompt.messages.last().text;
    EXPECT_EQ(prompt.messages.last().kind, MsgKind::Warning);
    EXPECT_TRUE(text.contains(QStringLiteral("2 mesures sur 4"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("incomplète"))) << qPrintable(text);
    EXPECT_EQ(dataLines(path(QStringLiteral("m_100.csv"))).size(), 2);
}

// A count no monitor can hold is refused before any record is asked for, even when the
// monitor would stream without end.
TEST_F(DownloadFaults, AbsurdCountIsRefusedBeforeTheDownload)
{
    for (int generation : {1, 2}) {
        for (const QByteArray &count : {QByteArray("2147483647"), QByteArray("-3")}) {
            SCOPED_TRACE(generation);
            SCOPED_TRACE(count.constData());
            startOver();
            SimulatedMonitor &monitor = attach(generation, 3);
            monitor.setAnswer("RN", count + "\r\n>");
            monitor.setFault(SimFault::Endless, "RM");
            QElapsedTimer clock;
            clock.start();
            lire();
            EXPECT_LT(clock.elapsed(), 10000);
            expectIdle();
            EXPECT_FALSE(monitor.commandLines().contains("RM"));
            ASSERT_FALSE(prompt.messages.isEmpty());
            EXPECT_EQ(prompt.messages.last().kind, MsgKind::Error);
            EXPECT_TRUE(prompt.messages.last().text.contains(QString::fromLatin1(count)))
                << qPrintable(shownMessages());
            EXPECT_TRUE(prompt.messages.last().text.contains(QString::number(MaxStoredMeasurements)));
            EXPECT_FALSE(QFile::exists(path(QStringLiteral("m_100.csv"))));
        }
    }
}

// Bytes that never end a line: the message says no complete answer came, the records already
// complete are kept.
TEST_F(DownloadFaults, EndlessAnswerWithoutCrIsNamed)
{
    const struct {
        int generation;
        QByteArray command;
    } cases[] = {{2, "RM"}, {1, "RM"}, {1, "RN"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command.constData());
        SCOPED_TRACE(c.generation);
        startOver();
        attach(c.generation, 3).setFault(SimFault::Endless, c.command);
        QElapsedTimer clock;
        clock.start();
        lire();
        EXPECT_LT(clock.elapsed(), 15000);
        expectIdle();
        ASSERT_FALSE(prompt.messages.isEmpty());
        EXPECT_NE(prompt.messages.last().kind, MsgKind::Information);
        EXPECT_TRUE(prompt.messages.last().text.contains(QStringLiteral("pas de réponse complète")))
            << qPrintable(shownMessages());
    }
}

// Cancel during the download keeps what arrived, through the "N of M" warning.
TEST_F(DownloadFaults, CancelKeepsTheRecordsReceived)
{
    for (int generation : {1, 2}) {
        SCOPED_TRACE(generation);
        startOver();
        QFile::remove(path(QStringLiteral("m_100.csv")));
        SimulatedMonitor &monitor = attach(generation, 40);
        // First generation: the stream in pieces of 100 bytes, 30 ms apart.
        if (generation == 1)
            monitor.setFault(SimFault::Pieces, "RM", 100);
        prompt.cancelWhen = [&] { return state.RecordsReceived >= 8; };
        lire();

        expectIdle();
        ASSERT_FALSE(prompt.messages.isEmpty());
        const ScriptedPrompt::Message &warning = prompt.messages.last();
        EXPECT_EQ(warning.kind, MsgKind::Warning);
        EXPECT_TRUE(warning.text.startsWith(QStringLiteral("Lecture arrêtée à votre demande"))) << qPrintable(warning.text);
        EXPECT_TRUE(warning.text.contains(QStringLiteral(" sur 40."))) << qPrintable(warning.text);
        const int kept = dataLines(path(QStringLiteral("m_100.csv"))).size();
        EXPECT_GE(kept, 8);
        EXPECT_LT(kept, 40);
        EXPECT_TRUE(warning.text.contains(QString::number(kept) + QStringLiteral(" mesures reçues sur 40.")));
        // The file kept and what it holds; the bar and the status show the same share of records.
        EXPECT_TRUE(warning.text.contains(QStringLiteral("Le fichier %1 contient les %2 mesures reçues.")
                                              .arg(path(QStringLiteral("m_100.csv")))
                                              .arg(kept)))
            << qPrintable(warning.text);
        const int percent = int(RoundHalfEven(kept * 100.0 / 40)); // halves to even, as the bar
        EXPECT_EQ(prompt.progressValues.last(), percent);
        ASSERT_GE(prompt.statuses.size(), 2);
        EXPECT_EQ(prompt.statuses.at(prompt.statuses.size() - 2),
                  QStringLiteral("Lecture des mesures... %1%").arg(percent));
        EXPECT_EQ(prompt.cancellableCalls.first(), true);
        EXPECT_EQ(prompt.cancellableCalls.last(), false);
    }
}

// A save that fails after the download offers the dialog again and, without another name,
// keeps the table and the records as received in the data folder.
TEST_F(DownloadFaults, FailedSaveNeverDiscardsTheDownload)
{
    writeAll(path(QStringLiteral("fichier")), "not a folder");
    const QString unwritable = QStringLiteral("fichier/m.csv");

    // The dialog again: the second name is used.
    attach(2, 3);
    prompt.saveFiles << path(QStringLiteral("autre.csv"));
    lire(unwritable);
    expectIdle();
    ASSERT_EQ(prompt.saveRequests.size(), 2);
    EXPECT_EQ(prompt.messages.at(1).kind, MsgKind::Warning);
    EXPECT_TRUE(prompt.messages.at(1).text.contains(QStringLiteral("fichier/m_100.csv"))) << qPrintable(shownMessages());
    EXPECT_EQ(dataLines(path(QStringLiteral("autre.csv"))).size(), 3);
    EXPECT_EQ(charts.shown, QStringList{path(QStringLiteral("autre.csv"))});

    // No other name: kept in the data folder, named in the message.
    startOver();
    attach(2, 3);
    lire(unwritable);
    expectIdle();
    const QString kept = keptFile(QStringLiteral("m_100.csv"));
    ASSERT_TRUE(kept.startsWith(dir.path()));
    EXPECT_EQ(dataLines(kept).size(), 3);
    EXPECT_EQ(ReadMeasurementFile(keptFile(QStringLiteral("m_100_brut.txt"))).size(), 3);
    ASSERT_FALSE(prompt.messages.isEmpty());
    EXPECT_EQ(prompt.messages.last().kind, MsgKind::Warning);
    EXPECT_TRUE(prompt.messages.last().text.contains(kept)) << qPrintable(shownMessages());
    EXPECT_EQ(charts.shown, QStringList{kept});

    // A second download kept there does not replace the first.
    startOver();
    attach(2, 2);
    lire(unwritable);
    EXPECT_EQ(dataLines(kept).size(), 3);
    EXPECT_EQ(dataLines(keptFile(QStringLiteral("m_100_2.csv"))).size(), 2);
}

// A monitor that answers "SN" with "OK" and the second CR of each command with "?": every record
// kept in order, the other text in the raw download only, the same bytes sent as to any monitor,
// and each answer read before the next "RM".
TEST_F(DownloadFaults, ChattyMonitorKeepsEveryRecordInOrder)
{
    SimOptions options;
    options.generation = 2;
    options.records = 10;
    options.chatty = true;
    sim = SimulatedMonitor::attach(*link, options);
    const QStringList records = sim->model().records;
    QList<LinkEvent> events;
    link->setTrace([&](const LinkEvent &event) { events << event; });
    lire();

    expectIdle();
    EXPECT_FALSE(anyMessageOfKind({MsgKind::Warning, MsgKind::Error})) << qPrintable(shownMessages());
    const QStringList lines = dataLines(path(QStringLiteral("m_100.csv")));
    ASSERT_EQ(lines.size(), 10);
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(field(lines.at(i), 1), QString::number(i + 1)) << "record order";
    const QStringList raw = ReadMeasurementFile(path(QStringLiteral("m_100_brut.txt")));
    EXPECT_EQ(raw.first(), QStringLiteral("OK"));
    EXPECT_EQ(raw.filter(QStringLiteral("\t")), records);
    EXPECT_GE(raw.count(QStringLiteral("?")), 9);
    ASSERT_FALSE(prompt.messages.isEmpty());
    EXPECT_EQ(prompt.messages.last().kind, MsgKind::Information);
    EXPECT_TRUE(prompt.messages.last().text.contains(path(QStringLiteral("m_100_brut.txt")))) << qPrintable(shownMessages());

    QByteArray download = "SN\r\r";
    for (int i = 0; i < 10; ++i)
        download += "RM\r\r";
    EXPECT_TRUE(sim->received().endsWith("RN\r\r" + download));
    // One read at least between two "RM".
    int readsSinceRm = 1;
    for (const LinkEvent &event : std::as_const(events)) {
        if (event.kind == LinkEvent::BridgeWrite && event.bytes == "RM\r\r") {
            EXPECT_GE(readsSinceRm, 1) << "an RM sent before the previous answer was read";
            readsSinceRm = 0;
        } else if (event.kind == LinkEvent::BridgeRead) {
            ++readsSinceRm;
        }
    }

    // The same monitor with 4 records sent of 10: the "N of M" warning.
    startOver();
    sim = SimulatedMonitor::attach(*link, options);
    sim->setFault(SimFault::FewerRecords, "RM", 4);
    lire(QStringLiteral("court.csv"));
    expectIdle();
    EXPECT_EQ(dataLines(path(QStringLiteral("court_100.csv"))).size(), 4);
    ASSERT_FALSE(prompt.messages.isEmpty());
    EXPECT_EQ(prompt.messages.last().kind, MsgKind::Warning);
    EXPECT_TRUE(prompt.messages.last().text.contains(QStringLiteral("4 mesures sur 10"))) << qPrintable(shownMessages());
}

// A first-generation stream with a line that is not a record among the records: the line is
// kept in the raw download, never in the table, and the count falls short of the announced one.
TEST_F(DownloadFaults, TextAmongFirstGenerationRecordsStaysOutOfTheTable)
{
    SimulatedMonitor &monitor = attach(1, 4);
    monitor.model().records.insert(2, QStringLiteral("ERREUR 12"));
    const QStringList sent = monitor.model().records;
    lire();
    expectIdle();
    const QStringList lines = dataLines(path(QStringLiteral("m_100.csv")));
    ASSERT_EQ(lines.size(), 4);
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("ERREUR")));
    EXPECT_EQ(ReadMeasurementFile(path(QStringLiteral("m_100_brut.txt"))), sent);
    ASSERT_FALSE(prompt.messages.isEmpty());
    EXPECT_EQ(prompt.messages.last().kind, MsgKind::Warning);
    EXPECT_TRUE(prompt.messages.last().text.startsWith(QStringLiteral("Le VRO n'a envoyé que 4 mesures sur 5.")))
        << qPrintable(shownMessages());
    EXPECT_TRUE(prompt.messages.last().text.contains(path(QStringLiteral("m_100_brut.txt"))));
}

// Empty lines or prompts without end, or bytes that are no record, in place of the records: the
// read-out ends within its deadline with the "N of M" warning; nothing is stored as a record.
TEST_F(DownloadFaults, EndlessEmptyLinesAndGarbageAreNeverRecords)
{
    const struct {
        const char *name;
        int generation;
        QByteArray chunk; // streamed every 10 ms after "RM"; empty: 40 random bytes per "RM"
    } cases[] = {
        {"first generation, CR LF without end", 1, "\r\n"},
        {"first generation, prompts without end", 1, ">\r"},
        {"second generation, prompts without end", 2, ">\r"},
        {"second generation, CR LF without end", 2, "\r\n"},
        {"second generation, 40 random bytes per RM", 2, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        SimulatedMonitor &monitor = attach(c.generation, 5);
        if (c.chunk.isEmpty()) {
            monitor.setFault(SimFault::RandomBytes, "RM", 40);
        } else {
            monitor.setEndlessChunk(c.chunk);
            monitor.setFault(SimFault::Endless, "RM");
        }
        QElapsedTimer clock;
        clock.start();
        lire();
        const int deadlineMs = MonitorLink::TimeOutMs + (c.generation == 1 ? 5 : 1) * MonitorLink::MaxRecordMs;
        EXPECT_LT(clock.elapsed(), deadlineMs + 3000);
        expectIdle();
        ASSERT_FALSE(prompt.messages.isEmpty());
        EXPECT_EQ(prompt.messages.last().kind, MsgKind::Warning) << qPrintable(shownMessages());
        EXPECT_TRUE(prompt.messages.last().text.contains(QStringLiteral("0 mesures")))
            << qPrintable(shownMessages());
        EXPECT_TRUE(prompt.messages.last().text.contains(QStringLiteral("sur 5"))) << qPrintable(shownMessages());
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("m_100.csv"))));
        EXPECT_TRUE(charts.shown.isEmpty());
        if (c.chunk.isEmpty()) {
            EXPECT_EQ(readAll(path(QStringLiteral("m_100_brut.txt"))).size() >= 30, true) << "the bytes kept as they came";
            EXPECT_TRUE(prompt.messages.last().text.contains(path(QStringLiteral("m_100_brut.txt"))));
        }
    }
}

// A monitor that falls silent or is unplugged before it says how many measurements it holds:
// the link is said to be lost (not a count that does not convert), and nothing is read.
TEST_F(DownloadFaults, SilenceOrUnplugBeforeTheCountSaysTheLinkWasLost)
{
    for (int generation : {1, 2}) {
        for (SimFault fault : {SimFault::Silence, SimFault::Unplug}) {
            SCOPED_TRACE(generation);
            SCOPED_TRACE(fault == SimFault::Silence ? "silent" : "unplugged");
            startOver();
            attach(generation, 3).setFault(fault, "RN");
            lire();
            expectIdle();
            ASSERT_FALSE(prompt.messages.isEmpty());
            EXPECT_EQ(prompt.messages.last().kind, MsgKind::Error);
            EXPECT_TRUE(prompt.messages.last().text.startsWith(QStringLiteral("La liaison avec le VRO a été perdue")))
                << qPrintable(shownMessages());
            EXPECT_FALSE(QFile::exists(path(QStringLiteral("m_100.csv"))));
        }
    }
}

// A serial number that holds characters a file name cannot take is made safe.
TEST_F(DownloadFaults, SerialNumberIsMadeSafeForTheFileName)
{
    SimOptions options;
    options.generation = 1;
    options.records = 3;
    options.serialNumber = QStringLiteral("12/34:5*");
    sim = SimulatedMonitor::attach(*link, options);
    lire();
    expectIdle();
    EXPECT_FALSE(anyMessageOfKind({MsgKind::Warning, MsgKind::Error})) << qPrintable(shownMessages());
    EXPECT_EQ(dataLines(path(QStringLiteral("m_12_34_5_.csv"))).size(), 3);
}

} // namespace
