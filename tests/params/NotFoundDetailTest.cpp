// When the search finds no monitor because a port or the bridge refused access, every parameter
// operation's "VRO introuvable" box names the refused device and the usual fix.

#include "Ft260Emulator.h"
#include "OpenConfiguration.h"
#include "ParamOperations.h"
#include "ParamsFixture.h"

#include <functional>

namespace {

// The window callbacks do nothing because these tests check the prompt alone.
struct NoWindows : ConfigurationWindows {
    void showParamWindowV1() override {}
    void showParamWindowV2() override {}
    void readParamWindowV2() override {}
    void disableMainWindow() override {}
};

struct Operation {
    const char *name;
    std::function<void(Prompt &, MonitorLink &, AppState &)> run;
};

const Operation kOperations[] = {
    {"ReadV1", [](Prompt &p, MonitorLink &l, AppState &s) { FakeViewV1 v; ReadParametersV1(p, l, s, v); }},
    {"WriteV1", [](Prompt &p, MonitorLink &l, AppState &s) {
         FakeViewV1 v;
         v.fields = ParamFieldsV1::designDefaults();
         WriteParametersV1(p, l, s, v);
     }},
    {"SigfoxV1", [](Prompt &p, MonitorLink &l, AppState &s) { FakeViewV1 v; TestSigfoxV1(p, l, s, v); }},
    {"ReadV2", [](Prompt &p, MonitorLink &l, AppState &s) { FakeViewV2 v; ReadParametersV2(p, l, s, v); }},
    {"WriteV2", [](Prompt &p, MonitorLink &l, AppState &s) {
         FakeViewV2 v;
         v.fields = ParamFieldsV2::designDefaults();
         WriteParametersV2(p, l, s, v);
     }},
    {"LoraJoinV2", [](Prompt &p, MonitorLink &l, AppState &s) {
         FakeViewV2 v;
         SendModemMessageV2(p, l, s, v, ModemMessage::LoraJoin);
     }},
    {"Configurer", [](Prompt &p, MonitorLink &l, AppState &s) {
         NoWindows w;
         OpenConfiguration(p, l, s, w);
     }},
};

class NotFoundDetail : public ParamsTest {};

TEST_F(NotFoundDetail, EveryNotFoundBoxNamesTheRefusedBridge)
{
    Ft260Emulator locked;
    locked.setPermissionDenied(true);
    link->setHidApi(&locked);
    for (const Operation &op : kOperations) {
        SCOPED_TRACE(op.name);
        // A new prompt for each operation keeps last() and busyNow from reporting on the previous
        // one.
        prompt = ScriptedPrompt();
        op.run(prompt, *link, state);
        const QString detail = link->openFailureDetail();
        ASSERT_FALSE(detail.isEmpty());
        ASSERT_FALSE(prompt.messages.isEmpty());
        // The write operations ask for confirmation first, so the not-found box is the last
        // message and not always the only one. The expected text reuses the link's own detail:
        // what is checked is that it is passed on, not its wording.
        EXPECT_EQ(prompt.messages.last().text, QStringLiteral("VRO introuvable\n") + detail);
        EXPECT_EQ(prompt.messages.last().kind, MsgKind::Error);
        EXPECT_FALSE(prompt.busyNow);
    }
    // The emulator is local to the test while the link belongs to the fixture, so it is detached
    // before it goes out of scope.
    link->setHidApi(nullptr);
}

// A bridge wired for I2C only has no UART: every operation reports the monitor as not found,
// with no access detail.
TEST_F(NotFoundDetail, BridgeWithoutUartIsNoMonitor)
{
    Ft260Emulator i2cOnly;
    i2cOnly.setChipMode(Ft260Emulator::I2cOnly);
    link->setHidApi(&i2cOnly);
    for (const Operation &op : kOperations) {
        SCOPED_TRACE(op.name);
        prompt = ScriptedPrompt();
        op.run(prompt, *link, state);
        ASSERT_FALSE(prompt.messages.isEmpty());
        EXPECT_EQ(prompt.messages.last().text, QStringLiteral("VRO introuvable"));
        EXPECT_EQ(prompt.messages.last().kind, MsgKind::Error);
    }
    // No report went out to the bridge during any of the operations.
    EXPECT_EQ(i2cOnly.outputReports(), QList<QByteArray>());
    link->setHidApi(nullptr);
}

} // namespace
