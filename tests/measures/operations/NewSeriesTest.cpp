/*
 * Runs ButtonInitClick, which sets the monitor's clock and erases its memory, against a simulated
 * monitor and a scripted prompt. The fixture gives a test a MonitorLink with an unplugged emulated
 * bridge; a test that needs a monitor attaches a simulator of the first or second generation to
 * it. After the click, the tests compare what the simulator received and now stores with the
 * messages, statuses and busy calls collected by the prompt. The link's traced events add the
 * timing of the bridge transfers.
 */
#include "AppState.h"
#include "Ft260Emulator.h"
#include "MonitorLink.h"
#include "NewSeries.h"
#include "Regional.h"
#include "ScriptedPrompt.h"
#include "SimulatedMonitor.h"

#include <QDate>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class NewSeriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These variables belong to the whole process, so they are put in a known state before the
        // link is created, whatever the shell that started the tests had exported.
        qunsetenv("VRO_FT260_TTY");
        qputenv("VRO_SERIAL_PORTS", "");
        link = std::make_unique<MonitorLink>(state);
        // The link receives the address of noBridge, so the emulator has to outlive it: it is
        // declared before link, and TearDown destroys the link first.
        link->setHidApi(&noBridge);
        noBridge.unplug();
        link->setTrace([this](const LinkEvent &e) { events << e; });
    }
    void TearDown() override
    {
        // The trace callback writes to events, which is declared after link and would be destroyed
        // before it. Resetting the link here ends that use in time.
        link.reset();
        qunsetenv("VRO_SERIAL_PORTS");
    }

    // The caller must hold the result in a variable for the whole test, since dropping the pointer
    // destroys the simulator. A local in the test body is gone before TearDown resets the link.
    std::unique_ptr<SimulatedMonitor> attach(int generation)
    {
        SimOptions options;
        options.generation = generation;
        // Stored records give the erase something to remove; with none, the later check for an
        // empty memory would prove nothing.
        options.records = 20;
        return SimulatedMonitor::attach(*link, options);
    }

    QStringList statusesWhenFinished() const { return prompt.statuses; }

    // Compared as a whole, so a missing, repeated or reordered status fails the test.
    const QStringList fullStatuses = {"Recherche VRO...", "Connexion en cours...", "Réglage de l'horloge...",
                                      "Effacement des mesures...", "Redémarrage...", ""};

    Ft260Emulator noBridge;
    AppState state;
    std::unique_ptr<MonitorLink> link;
    ScriptedPrompt prompt;
    QList<LinkEvent> events;
};

// The commands after the identification: ST + time, SD + date, SM, SR.
void expectSeriesCommands(const QList<QByteArray> &lines)
{
    // A failed ASSERT leaves this helper but not the test that called it. The callers therefore
    // check the size again before they index the list.
    ASSERT_EQ(lines.size(), 6) << lines.join(' ').constData();
    EXPECT_EQ(lines[0], "RT"); // discovery
    EXPECT_EQ(lines[1], "RT"); // repeated handshake
    // The second at which the command is sent is unknown, so only the shape of the time is
    // matched.
    EXPECT_TRUE(QRegularExpression("^ST\\d\\d:\\d\\d:\\d\\d$").match(QString::fromLatin1(lines[2])).hasMatch());
    EXPECT_EQ(lines[3], "SD" + QDate::currentDate().toString("dd/MM/yy").toLatin1());
    EXPECT_EQ(lines[4], "SM");
    EXPECT_EQ(lines[5], "SR");
}

} // namespace

TEST_F(NewSeriesTest, CancelAtTheQuestionDoesNothing)
{
    auto sim = attach(1);
    prompt.answers = {mrCancel};
    ButtonInitClick(prompt, *link, state);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Effacer la mémoire et régler l'heure ?");
    EXPECT_EQ(prompt.messages[0].kind, MsgKind::Warning);
    EXPECT_EQ(prompt.messages[0].buttons, MsgButton::Yes | MsgButton::Cancel);
    EXPECT_TRUE(prompt.statuses.isEmpty());
    EXPECT_TRUE(prompt.busyCalls.isEmpty());
    // Even the search for a monitor sends RT, so an empty record shows that the question comes
    // before any traffic.
    EXPECT_EQ(sim->received(), "");
}

TEST_F(NewSeriesTest, FirstGenerationSetsClockErasesAndRestartsInOrder)
{
    ScopedRegional french(QLocale(QLocale::French, QLocale::France));
    auto sim = attach(1);
    // Forty days of error make both commands necessary: with the time set but not the date, the
    // clock check at the end would still fail.
    sim->model().setClock(QDateTime::currentDateTime().addDays(-40));
    ButtonInitClick(prompt, *link, state);

    expectSeriesCommands(sim->commandLines());
    const QList<QByteArray> lines = sim->commandLines();
    ASSERT_EQ(lines.size(), 6);
    // RT has a carriage return on both sides, the later commands just one after them. The time and
    // date lines are taken from the record because their values change from run to run.
    EXPECT_EQ(sim->received(), "\rRT\r\rRT\r" + lines[2] + "\r" + lines[3] + "\rSM\rSR\r");
    EXPECT_EQ(prompt.messageTexts(), QStringList({"Effacer la mémoire et régler l'heure ?", "OK"}));
    EXPECT_EQ(prompt.messages.last().kind, MsgKind::Information);
    EXPECT_EQ(prompt.statuses, fullStatuses);
    EXPECT_EQ(prompt.busyCalls, QList<bool>({true, false}));
    EXPECT_TRUE(sim->model().records.isEmpty());
    EXPECT_EQ(sim->model().restarts, 1);
    // The tolerance covers the time that passes between setting the clock and this comparison.
    EXPECT_LT(qAbs(sim->model().clock().secsTo(QDateTime::currentDateTime())), 3);
    EXPECT_FALSE(link->isPortOpen());
}

TEST_F(NewSeriesTest, SecondGenerationSendsTwoCrsAndReadsAfterEachCommand)
{
    ScopedRegional french(QLocale(QLocale::French, QLocale::France));
    auto sim = attach(2);
    ButtonInitClick(prompt, *link, state);

    expectSeriesCommands(sim->commandLines());
    const QList<QByteArray> lines = sim->commandLines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(sim->received(),
              "\r\rRT\r\r\r\rRT\r\r" + lines[2] + "\r\r" + lines[3] + "\r\rSM\r\rSR\r\r");
    EXPECT_EQ(prompt.messageTexts().last(), "OK");
    EXPECT_EQ(prompt.statuses, fullStatuses);
    EXPECT_EQ(sim->model().erases, 1);
    EXPECT_EQ(sim->model().restarts, 1);

    // ST, SD, SM, SR: each written, then 50 ms later a 64-byte read.
    QList<LinkEvent> tail;
    for (const LinkEvent &e : events)
        if (e.kind == LinkEvent::BridgeWrite || e.kind == LinkEvent::BridgeRead)
            tail << e;
    // Four commands with one write and one read give the last 8 transfers; those of the discovery
    // and handshake come earlier and are cut off. Other event kinds were filtered out above
    // because they would break the pairing by index.
    tail = tail.mid(tail.size() - 8);
    for (int i = 0; i < 8; i += 2) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tail[i].kind, LinkEvent::BridgeWrite);
        EXPECT_EQ(tail[i + 1].kind, LinkEvent::BridgeRead);
        EXPECT_EQ(tail[i + 1].requested, 64);
        EXPECT_GE(tail[i + 1].atMs - tail[i].atMs, 50);
    }
}

TEST_F(NewSeriesTest, NoMonitorShowsVroIntrouvable)
{
    ButtonInitClick(prompt, *link, state);
    EXPECT_EQ(prompt.messageTexts(), QStringList({"Effacer la mémoire et régler l'heure ?", "VRO introuvable"}));
    EXPECT_EQ(prompt.messages.last().kind, MsgKind::Error);
    // The sequence stops after the search, yet the status is still reset and the busy state
    // released.
    EXPECT_EQ(prompt.statuses, QStringList({"Recherche VRO...", ""}));
    EXPECT_EQ(prompt.busyCalls, QList<bool>({true, false}));
}

TEST_F(NewSeriesTest, UnansweredCommandStillEndsWithOk)
{
    auto sim = attach(2);
    // The monitor stays connected but does not answer the erase command. The run still goes on to
    // SR and reports OK, so OK does not prove that the monitor confirmed the erase.
    sim->setFault(SimFault::Silence, "SM");
    ButtonInitClick(prompt, *link, state);
    EXPECT_EQ(sim->commandLines().last(), "SR");
    EXPECT_EQ(prompt.messageTexts().last(), "OK");
}

TEST_F(NewSeriesTest, MonitorUnpluggedMidwayEndsWithACommunicationError)
{
    for (int generation : {1, 2}) {
        SCOPED_TRACE(generation);
        // Both generations run in one test, with SetUp called once, so the prompt is replaced to
        // keep the first pass out of the second one's checks.
        prompt = ScriptedPrompt();
        auto sim = attach(generation);
        sim->setFault(SimFault::Unplug, "SM");
        QElapsedTimer timer;
        timer.start();
        ButtonInitClick(prompt, *link, state);
        EXPECT_LT(timer.elapsed(), 3000);
        EXPECT_EQ(prompt.messageTexts().last(), "Erreur de communication avec VRO");
        EXPECT_EQ(prompt.messages.last().kind, MsgKind::Error);
        // Unlike a missing answer, a lost connection stops the sequence: the restart is not sent
        // after the failed erase.
        EXPECT_FALSE(sim->commandLines().contains("SR"));
        EXPECT_EQ(prompt.statuses.last(), "");
        EXPECT_EQ(prompt.busyCalls, QList<bool>({true, false}));
        EXPECT_FALSE(link->isPortOpen());
    }
}
