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

// The commands after the identification: RN, ST + time, SD + date, SM, SR.
void expectSeriesCommands(const QList<QByteArray> &lines)
{
    ASSERT_EQ(lines.size(), 7) << lines.join(' ').constData();
    EXPECT_EQ(lines[0], "RT"); // discovery
    EXPECT_EQ(lines[1], "RT"); // repeated handshake
    EXPECT_EQ(lines[2], "RN"); // the count the question names
    EXPECT_TRUE(QRegularExpression("^ST\\d\\d:\\d\\d:\\d\\d$").match(QString::fromLatin1(lines[3])).hasMatch());
    EXPECT_EQ(lines[4], "SD" + QDate::currentDate().toString("dd/MM/yy").toLatin1());
    EXPECT_EQ(lines[5], "SM");
    EXPECT_EQ(lines[6], "SR");
}

const char Question[] = "Effacer la mémoire et régler l'heure ?";

} // namespace

// The question comes once the monitor has said how many measurements it holds; No is its default
// button, and No sends nothing that changes the monitor.
TEST_F(NewSeriesTest, QuestionNamesTheMeasurementsToEraseAndDefaultsToNo)
{
    struct Case {
        int records;
        QByteArray countAnswer; // empty: the monitor's own
        const char *held;
    } cases[] = {
        {20, {}, "La mémoire du VRO contient 20 mesures : elles seront effacées."},
        {1, {}, "La mémoire du VRO contient 1 mesure : elle sera effacée."},
        {0, {}, "La mémoire du VRO ne contient aucune mesure."},
        {5, "??\r\n>", "Le VRO n'a pas indiqué combien de mesures il contient."},
    };
    for (const Case &c : cases) {
        for (int generation : {1, 2}) {
            SCOPED_TRACE(std::string(c.held) + " generation " + std::to_string(generation));
            prompt = ScriptedPrompt();
            prompt.answers = {mrNo};
            auto sim = attach(generation);
            sim->model().generateRecords(c.records);
            if (!c.countAnswer.isEmpty())
                sim->setAnswer("RN", c.countAnswer);
            ButtonInitClick(prompt, *link, state);
            ASSERT_EQ(prompt.messages.size(), 1);
            EXPECT_EQ(prompt.messages[0].text, QString::fromUtf8(c.held) + "\n" + QString::fromUtf8(Question));
            EXPECT_EQ(prompt.messages[0].kind, MsgKind::Warning);
            EXPECT_EQ(prompt.messages[0].buttons, MsgButton::Yes | MsgButton::No);
            EXPECT_EQ(prompt.messages[0].defaultButton, MsgButtons(MsgButton::No));
            EXPECT_EQ(sim->commandLines(), QList<QByteArray>({"RT", "RT", "RN"}));
            EXPECT_EQ(sim->model().records.size(), c.records);
            EXPECT_EQ(prompt.statuses, QStringList({"Recherche VRO...", "Connexion en cours...", ""}));
            EXPECT_EQ(prompt.busyCalls, QList<bool>({true, false}));
            EXPECT_FALSE(link->isPortOpen());
        }
    }
}

TEST_F(NewSeriesTest, FirstGenerationSetsClockErasesAndRestartsInOrder)
{
    ScopedRegional french(QLocale(QLocale::French, QLocale::France));
    auto sim = attach(1);
    sim->model().setClock(QDateTime::currentDateTime().addDays(-40));
    ButtonInitClick(prompt, *link, state);

    expectSeriesCommands(sim->commandLines());
    const QList<QByteArray> lines = sim->commandLines();
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(sim->received(), "\rRT\r\rRT\rRN\r" + lines[3] + "\r" + lines[4] + "\rSM\rSR\r");
    EXPECT_EQ(prompt.messageTexts().last(), "OK");
    EXPECT_EQ(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages.last().kind, MsgKind::Information);
    EXPECT_EQ(prompt.statuses, fullStatuses);
    EXPECT_EQ(prompt.busyCalls, QList<bool>({true, false}));
    EXPECT_TRUE(sim->model().records.isEmpty());
    EXPECT_EQ(sim->model().restarts, 1);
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
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(sim->received(),
              "\r\rRT\r\r\r\rRT\r\rRN\r\r" + lines[3] + "\r\r" + lines[4] + "\r\rSM\r\rSR\r\r");
    EXPECT_EQ(prompt.messageTexts().last(), "OK");
    EXPECT_EQ(prompt.statuses, fullStatuses);
    EXPECT_EQ(sim->model().erases, 1);
    EXPECT_EQ(sim->model().restarts, 1);

    // ST, SD, SM, SR: each written, then 50 ms later a 64-byte read.
    QList<LinkEvent> tail;
    for (const LinkEvent &e : events)
        if (e.kind == LinkEvent::BridgeWrite || e.kind == LinkEvent::BridgeRead)
            tail << e;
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
    EXPECT_EQ(prompt.messageTexts(), QStringList({"VRO introuvable"}));
    EXPECT_EQ(prompt.messages.last().kind, MsgKind::Error);
    EXPECT_EQ(prompt.statuses, QStringList({"Recherche VRO...", ""}));
    EXPECT_EQ(prompt.busyCalls, QList<bool>({true, false}));
}

// "OK" only when the monitor confirmed ST, SD, SM and SR. A clock command not confirmed ends the
// operation before the erase; SR follows SM whatever SM got back.
TEST_F(NewSeriesTest, CommandNotConfirmedIsNamedAndNeverReportedAsOk)
{
    struct Case {
        int generation;
        SimFault fault;
        QByteArray command;
        QList<QByteArray> sentAfterHandshake;
        const char *message;
    } cases[] = {
        {1, SimFault::Silence, "ST", {"ST"},
         "Le VRO n'a pas confirmé la commande ST (réglage de l'horloge).\n"
         "L'opération est arrêtée avant l'effacement : les mesures sont toujours dans le VRO."},
        {2, SimFault::Garbage, "SD", {"ST", "SD"},
         "Le VRO n'a pas confirmé la commande SD (réglage de l'horloge).\n"
         "L'opération est arrêtée avant l'effacement : les mesures sont toujours dans le VRO."},
        {2, SimFault::Silence, "SM", {"ST", "SD", "SM", "SR"},
         "Le VRO n'a pas confirmé l'effacement des mesures (commande SM) : elles sont peut-être encore dans "
         "sa mémoire.\nVérifier le branchement, puis relancer."},
        {1, SimFault::Garbage, "SR", {"ST", "SD", "SM", "SR"},
         "Le VRO n'a pas confirmé le redémarrage (commande SR) : il ne mesure peut-être pas.\n"
         "Vérifier le branchement, puis relancer."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command.toStdString() + " generation " + std::to_string(c.generation));
        prompt = ScriptedPrompt();
        auto sim = attach(c.generation);
        sim->setFault(c.fault, c.command);
        QElapsedTimer timer;
        timer.start();
        ButtonInitClick(prompt, *link, state);
        EXPECT_LT(timer.elapsed(), 4500);
        QList<QByteArray> sent = sim->commandLines().mid(3);
        for (QByteArray &line : sent)
            line = line.left(2);
        EXPECT_EQ(sent, c.sentAfterHandshake);
        ASSERT_EQ(prompt.messages.size(), 2);
        EXPECT_EQ(prompt.messages.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompt.messages.last().kind, MsgKind::Error);
        if (!c.sentAfterHandshake.contains("SM")) {
            EXPECT_EQ(sim->model().records.size(), 20);
        }
        EXPECT_EQ(prompt.statuses.last(), "");
        EXPECT_EQ(prompt.busyCalls, QList<bool>({true, false}));
        EXPECT_FALSE(link->isPortOpen());
    }
}

// A confirmation that comes late, in pieces or after an empty line still counts.
TEST_F(NewSeriesTest, ConfirmationLateOrAfterAnEmptyLineCounts)
{
    struct Case {
        int generation;
        SimFault fault;
        int value;
    } cases[] = {
        {2, SimFault::Slow, 300},  // after the 50 ms pause and its read
        {1, SimFault::Slow, 1500}, // within the 2-second time-out
        {1, SimFault::ExtraCr, 0},
        {2, SimFault::Pieces, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.generation) + " " + std::to_string(int(c.fault)));
        prompt = ScriptedPrompt();
        auto sim = attach(c.generation);
        sim->setFault(c.fault, "SM", c.value);
        ButtonInitClick(prompt, *link, state);
        EXPECT_EQ(prompt.messageTexts().last(), "OK");
        EXPECT_EQ(sim->model().erases, 1);
        EXPECT_EQ(sim->commandLines().last(), "SR");
    }
}

// The clock commands take the regional separators when the monitor can carry them and ":" and
// "/" otherwise (U+200F is the date separator derived under ar_EG, U+0E34 the time separator
// under th_TH); the usual settings keep their bytes.
TEST_F(NewSeriesTest, ClockCommandsCarryOnlySeparatorsTheMonitorTakes)
{
    struct Case {
        const char *locale;
        char time;
        char date;
    } cases[] = {
        {"fr_FR", ':', '/'}, {"en_US", ':', '/'}, {"de_DE", ':', '.'}, {"ja_JP", ':', '/'}, {"C", ':', '/'},
        {"fi_FI", '.', '.'}, {"ar_EG", ':', '/'}, {"th_TH", ':', '/'}, {"fa_IR", ':', '/'},
    };
    int generation = 1;
    for (const Case &c : cases) {
        // The clock texts are the same for both generations; each carries them in turn.
        generation = 3 - generation;
        SCOPED_TRACE(std::string(c.locale) + " generation " + std::to_string(generation));
        ScopedRegional regional(QLocale(QString::fromLatin1(c.locale)));
        prompt = ScriptedPrompt();
        auto sim = attach(generation);
        sim->model().setClock(QDateTime::currentDateTime().addDays(-400));
        ButtonInitClick(prompt, *link, state);
        const QList<QByteArray> lines = sim->commandLines();
        ASSERT_EQ(lines.size(), 7) << lines.join(' ').constData();
        const QString t = QRegularExpression::escape(QString(QChar(c.time)));
        EXPECT_TRUE(QRegularExpression("^ST\\d\\d" + t + "\\d\\d" + t + "\\d\\d$")
                        .match(QString::fromLatin1(lines[3]))
                        .hasMatch())
            << lines[3].constData();
        const QString dateFormat = QStringLiteral("dd%1MM%1yy").arg(QChar(c.date));
        EXPECT_EQ(lines[4], "SD" + QDate::currentDate().toString(dateFormat).toLatin1());
        EXPECT_EQ(prompt.messageTexts().last(), "OK");
        EXPECT_LT(qAbs(sim->model().clock().secsTo(QDateTime::currentDateTime())), 3);
    }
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
