#include "Ft260Emulator.h"
#include "LinkFixture.h"
#include "Regional.h"

#include <QDate>
#include <QTimer>
#include <QRegularExpression>
#include <functional>

namespace {

// One row holds a call and the bytes it should send without terminators, so that the same row
// serves both generations and the tests append one CR or two.
struct WireCase {
    const char *name;
    std::function<void(MonitorLink &)> call;
    QByteArray command; // bytes before the CR(s)
};

// Builds the table for one generation. The lambdas run after this function has returned, so they
// capture v1 by value.
QList<WireCase> commonCases(int generation)
{
    const bool v1 = generation == 1;
    // The casts to void give both branches of the conditional the same type and drop the answers,
    // since these rows check what is sent and not what comes back.
    QList<WireCase> cases = {
        {"RH07", [v1](MonitorLink &l) { v1 ? (void)l.VROLireParametreV1(7) : (void)l.VROLireParametreV2(7); }, "RH07"},
        {"RH17", [v1](MonitorLink &l) { v1 ? (void)l.VROLireParametreV1(17) : (void)l.VROLireParametreV2(17); }, "RH17"},
        {"SH11200", [v1](MonitorLink &l) { v1 ? l.VROEcrireParametreV1(11, "200") : l.VROEcrireParametreV2(11, "200"); }, "SH11200"},
        {"V", [v1](MonitorLink &l) { v1 ? (void)l.VROLireVersionV1() : (void)l.VROLireVersionV2(); }, "V"},
        {"RN", [v1](MonitorLink &l) { v1 ? (void)l.VROLireNmesuresV1() : (void)l.VROLireNmesuresV2(); }, "RN"},
        {"SF", [v1](MonitorLink &l) { v1 ? l.VROTestSigfoxV1() : l.VROTestSigfoxV2(); }, "SF"},
        {"SM", [v1](MonitorLink &l) { v1 ? l.VROEffacerMemoireV1() : l.VROEffacerMemoireV2(); }, "SM"},
        {"SR", [v1](MonitorLink &l) { v1 ? l.VRORedemarrerV1() : l.VRORedemarrerV2(); }, "SR"},
        {"empty", [v1](MonitorLink &l) { v1 ? l.EcrireCommandeV1("") : l.EcrireCommandeV2(""); l.Delay(50); }, ""},
    };
    // These calls are tried on generation 2 alone. The argument ends the command: key 2 gives RJ2
    // and mode S gives SJS.
    if (!v1) {
        cases << WireCase{"SOJ", [](MonitorLink &l) { l.VROJoinLora(); }, "SOJ"}
              << WireCase{"SOS", [](MonitorLink &l) { l.VROTestLora(); }, "SOS"}
              << WireCase{"RJ2", [](MonitorLink &l) { l.VROLireModemKey(2); }, "RJ2"}
              << WireCase{"SJS", [](MonitorLink &l) { l.VROEcrireModemMode("S"); }, "SJS"}
              << WireCase{"SN", [](MonitorLink &l) { l.EcrireCommandeV2("SN"); }, "SN"};
    }
    return cases;
}

} // namespace

TEST_F(LinkTest, FirstGenerationCommandsEndWithOneCr)
{
    auto sim = attach(1);
    openOn(*sim);
    for (const WireCase &c : commonCases(1)) {
        SCOPED_TRACE(c.name);
        // Without this the log would still hold the bytes of the previous row and the exact
        // comparison below would fail.
        sim->clearLog();
        c.call(*link);
        EXPECT_EQ(sim->received(), c.command + "\r");
    }
    EXPECT_FALSE(link->linkFailed());
}

TEST_F(LinkTest, SecondGenerationCommandsEndWithTwoCrs)
{
    auto sim = attach(2);
    ASSERT_EQ(link->HID_connect(), 0);
    for (const WireCase &c : commonCases(2)) {
        SCOPED_TRACE(c.name);
        sim->clearLog();
        c.call(*link);
        EXPECT_EQ(sim->received(), c.command + "\r\r");
    }
    EXPECT_FALSE(link->linkFailed());
    // The right byte sequence could still have been packed into badly formed HID reports, so the
    // framing is checked as well.
    EXPECT_EQ(sim->emulator()->malformedReports(), 0);
}

// A value typed as "xčSM": sent as the low byte of each code, "č" (U+010D) would be a CR and
// the monitor would take "SM" (erase the memory) as a command of its own. The link sends nothing
// of a command holding a character outside printable Windows-1252; the others go out in
// Windows-1252, one byte each.
TEST_F(LinkTest, CommandsWithCharactersTheMonitorCannotTakeAreNotSent)
{
    // Taking the low byte would turn U+010A into 0x0A, a line feed. U+0081 has no character in
    // Windows-1252, while the euro sign U+20AC has the byte 0x80 there and é keeps 0xE9.
    struct Case {
        const char *name;
        QString value;
        QByteArray wire; // empty: refused
    } cases[] = {
        {"c caron", QStringLiteral("x\u010DSM"), {}},
        {"CR", QStringLiteral("x\rSM"), {}},
        {"LF", QStringLiteral("x\nSM"), {}},
        {"NUL", QString(QStringLiteral("x_SM")).replace(QChar('_'), QChar(0)), {}},
        {"low byte LF", QStringLiteral("x\u010ASM"), {}},
        {"unassigned byte", QStringLiteral("x\u0081"), {}},
        {"DEL", QStringLiteral("x\u007F"), {}},
        {"emoji", QStringLiteral("x\U0001F600"), {}},
        {"accents", QStringLiteral("Salle é"), "Salle \xE9"},
        {"euro sign", QStringLiteral("5 \u20AC"), "5 \x80"},
    };
    for (int generation : {1, 2}) {
        auto sim = attach(generation);
        if (generation == 1)
            openOn(*sim);
        else
            ASSERT_EQ(link->HID_connect(), 0);
        // The record count before the rows is the reference for the check after them: an SM that
        // slipped through would change it.
        const int stored = sim->model().records.size();
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "generation " << generation << ", " << c.name);
            sim->clearLog();
            // A row starts without a fault, so a refusal seen below belongs to this row, and the
            // accepted rows, which come after the refused ones, can expect an unbroken link.
            link->clearFault();
            if (generation == 1)
                link->VROEcrireParametreV1(28, c.value);
            else
                link->VROEcrireParametreV2(28, c.value);
            if (c.wire.isEmpty()) {
                EXPECT_EQ(sim->received(), QByteArray());
                EXPECT_EQ(link->fault(), LinkFault::CommandRefused);
                EXPECT_TRUE(link->refusedCommandDetail().contains(QStringLiteral("SH28")));
            } else {
                EXPECT_EQ(sim->received(), "SH28" + c.wire + (generation == 1 ? "\r" : "\r\r"));
                EXPECT_FALSE(link->linkFailed());
            }
        }
        EXPECT_EQ(sim->model().records.size(), stored) << "memory erased";
        link->closePort();
    }

    // The commands that put the protocol's first CR into their text themselves.
    auto sim = attach(2);
    ASSERT_EQ(link->HID_connect(), 0);
    // Pasted in unchecked, this mode would give SJS, CR, SM: a mode change followed by the erase
    // command.
    link->VROEcrireModemMode(QStringLiteral("S\rSM"));
    EXPECT_EQ(sim->received(), QByteArray());
    EXPECT_EQ(link->fault(), LinkFault::CommandRefused);
}

TEST_F(LinkTest, AnswersAreCutAtTheFirstCr)
{
    auto v1 = attach(1, SimTransport::Serial, "1.0.9");
    openOn(*v1);
    EXPECT_EQ(link->VROLireVersionV1(), "1.0.9"); // answered 1.0.9 CR LF >
    v1->model().parameters[7] = "450";
    EXPECT_EQ(link->VROLireParametreV1(7), "450");
    // Five is the number of records attach() gives a simulator by default.
    EXPECT_EQ(link->VROLireNmesuresV1(), 5);
    link->closePort();

    auto v2 = attach(2);
    ASSERT_EQ(link->HID_connect(), 0);
    v2->model().parameters[28] = "Salle 12";
    EXPECT_EQ(link->VROLireParametreV2(28), "Salle 12");
    EXPECT_EQ(link->VROLireVersionV2(), "2.0.0");
    EXPECT_EQ(link->VROLireNmesuresV2(), 5);
    // The write is checked twice, in the simulator's model and by reading the parameter back over
    // the link.
    link->VROEcrireParametreV2(11, "200");
    EXPECT_EQ(v2->model().parameters.value(11), "200");
    EXPECT_EQ(link->VROLireParametreV2(11), "200");
}

TEST_F(LinkTest, CountAnswerThatIsNotAnIntegerRaisesTheConversionError)
{
    auto v1 = attach(1);
    openOn(*v1);
    // A real zero must pass as a count, so that 0 and a failed conversion stay distinct.
    v1->setAnswer("RN", "0\r");
    EXPECT_EQ(link->VROLireNmesuresV1(), 0);
    v1->setAnswer("RN", "abc\r");
    // Caught by hand because the wording matters too: the message quotes the answer without its
    // CR.
    try {
        link->VROLireNmesuresV1();
        FAIL() << "no conversion error";
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), "'abc' n'est pas une valeur entière correcte");
    }
    link->closePort();

    auto v2 = attach(2);
    ASSERT_EQ(link->HID_connect(), 0);
    // Leading digits are not enough: 12x must fail as a whole instead of counting as 12.
    v2->setAnswer("RN", "12x\r");
    EXPECT_THROW(link->VROLireNmesuresV2(), ConversionError);
}

TEST_F(LinkTest, SecondGenerationAnswerWithoutCrGivesTheEmptyText)
{
    auto sim = attach(2);
    ASSERT_EQ(link->HID_connect(), 0);
    // The CR marks the end of the value, so an answer without one yields an empty text and not a
    // partial value.
    sim->setFault(SimFault::NoCr, "RH");
    EXPECT_EQ(link->VROLireParametreV2(3), "");
}

TEST_F(LinkTest, ModemKeyIsReturnedWholeAndModeChangeEmptiesTheQueue)
{
    auto sim = attach(2);
    ASSERT_EQ(link->HID_connect(), 0);
    link->EcrireCommandeV2("SN"); // its answer stays queued
    // Gives the answer to SN time to reach the queue before the mode change empties it.
    link->Pause(20);
    link->VROEcrireModemMode("L");
    EXPECT_EQ(sim->model().modemMode, "L");
    const QString key = link->VROLireModemKey(2);
    // Unlike the other answers, the key is not cut at the first CR: the OK line and the prompt
    // come back with it.
    EXPECT_EQ(key, "70B3D57ED0000001\r\nOK\r\n>");
    const QList<LinkEvent> flushes = eventsOf(LinkEvent::BridgeFlush);
    // One flush for the two modem calls: the mode change empties the queue, reading the key does
    // not. The flushed bytes begin with the answer left over from SN.
    ASSERT_EQ(flushes.size(), 1);
    EXPECT_TRUE(flushes.first().bytes.startsWith(">\r"));
}

TEST_F(LinkTest, SecondGenerationPausesAndReadSizes)
{
    auto sim = attach(2);
    ASSERT_EQ(link->HID_connect(), 0);
    // reads lists the sizes asked of the bridge in order, and minMs is the least time the whole
    // call may take.
    struct Case {
        const char *name;
        std::function<void()> call;
        QList<int> reads;
        int minMs;
    };
    const QList<Case> cases = {
        {"RH", [&] { link->VROLireParametreV2(1); }, {48}, 50},
        {"SH", [&] { link->VROEcrireParametreV2(1, "2"); }, {}, 50},
        {"V", [&] { link->VROLireVersionV2(); }, {32}, 100},
        {"RN", [&] { link->VROLireNmesuresV2(); }, {64}, 100},
        {"SM", [&] { link->VROEffacerMemoireV2(); }, {64}, 50},
        {"RJ", [&] { link->VROLireModemKey(0); }, {64}, 500},
        {"SJ", [&] { link->VROEcrireModemMode("S"); }, {}, 1000}, // then the queue is emptied
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the events of the connection or the previous row, which would otherwise be counted
        // below.
        events.clear();
        const qint64 start = link->elapsedMs();
        c.call();
        const qint64 took = link->elapsedMs() - start;
        QList<int> reads;
        for (const LinkEvent &e : eventsOf(LinkEvent::BridgeRead))
            reads << e.requested;
        // SH and SJ expect an empty list. The emptying of the queue after SJ is traced as a flush,
        // not as a read.
        EXPECT_EQ(reads, c.reads);
        EXPECT_GE(took, c.minMs);
        EXPECT_LT(took, c.minMs + 150);
        const QList<LinkEvent> writes = eventsOf(LinkEvent::BridgeWrite);
        // Must stop the test on failure, because writes.first() is used below.
        ASSERT_EQ(writes.size(), 1);
        if (!c.reads.isEmpty()) {
            // The order matters as well as the total: the first read may start no sooner than 50
            // ms after the write.
            EXPECT_GE(eventsOf(LinkEvent::BridgeRead).first().atMs - writes.first().atMs, 50);
        }
    }
}

TEST_F(LinkTest, ClockIsSetTimeFirstWithRegionalSeparators)
{
    // Fixes the separators, so the result does not depend on the settings of the machine running
    // the test.
    ScopedRegional french(QLocale(QLocale::French, QLocale::France));
    auto sim = attach(1);
    openOn(*sim);
    link->VROEcrireHorlogeV1();
    const QList<QByteArray> lines = sim->commandLines();
    // The time goes out first, then the date. With French settings, half past two on 5 March 2024
    // would be ST14:30:00 and SD05/03/24.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(QRegularExpression("^ST\\d\\d:\\d\\d:\\d\\d$").match(QString::fromLatin1(lines[0])).hasMatch())
        << lines[0].constData();
    EXPECT_EQ(lines[1], "SD" + QDate::currentDate().toString("dd/MM/yy").toLatin1());
    EXPECT_EQ(sim->received().count('\r'), 2);
    // A few seconds of tolerance cover the time between sending the clock and comparing it.
    EXPECT_LT(qAbs(sim->model().clock().secsTo(QDateTime::currentDateTime())), 3);

    RegionalSettings dotted;
    dotted.timeSeparator = QChar('.');
    dotted.dateSeparator = QChar('-');
    ScopedRegional other(dotted);
    sim->clearLog();
    link->VROEcrireHorlogeV1();
    // value(0) gives an empty text when no line arrived, so the match fails instead of indexing
    // past the end.
    EXPECT_TRUE(QRegularExpression("^ST\\d\\d\\.\\d\\d\\.\\d\\d$")
                    .match(QString::fromLatin1(sim->commandLines().value(0)))
                    .hasMatch());
    EXPECT_EQ(sim->commandLines().value(1), "SD" + QDate::currentDate().toString("dd-MM-yy").toLatin1());
}

TEST(RecordLines, ARecordHasTheLayoutsNonEmptyTabSeparatedFields)
{
    const struct {
        const char *line;
        int fields;
        bool record;
    } cases[] = {
        {"14:30 25/03/23\t10\t2150\t45\t0", 5, true},
        {"14:30 25/03/23\t10\t2150\t45\t0", 6, false},
        {"a\t\tb\tc\td\te", 6, false}, // an empty field does not count
        {"\ta\tb\tc\td\te\t", 5, true},
        {"OK", 5, false},
        {"?", 1, true},
        {"", 1, false},
        {"\t\t", 1, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsRecordLine(QByteArrayView(c.line), c.fields), c.record) << c.line << " / " << c.fields;
}

TEST_F(LinkTest, FirstGenerationSilenceEndsTheWaitAfterTwoSeconds)
{
    auto sim = attach(1);
    openOn(*sim);
    sim->setFault(SimFault::Silence, "RH");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(link->VROLireParametreV1(3), "");
    EXPECT_GE(timer.elapsed(), 2000);
    // The upper bound leaves room for one two-second wait, not for a second attempt.
    EXPECT_LT(timer.elapsed(), 2400);
    EXPECT_TRUE(state.TimeoutExpired);
    EXPECT_FALSE(link->linkFailed()); // silence is a missing answer, not a broken link
}

TEST_F(LinkTest, FixedPausesKeepTheEventLoopRunning)
{
    auto sim = attach(2);
    ASSERT_EQ(link->HID_connect(), 0);
    int ticks = 0;
    QTimer window;
    QObject::connect(&window, &QTimer::timeout, [&ticks] { ++ticks; });
    // A 100 ms timer can fire about five times in the 500 ms pause, and four are asked for to
    // allow for a late tick. A pause that blocked the thread would give none.
    window.start(100);
    link->VROLireModemKey(1); // a 500 ms pause
    EXPECT_GE(ticks, 4);
}
