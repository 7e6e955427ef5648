/*
 * Checks which windows OpenConfiguration opens, and in what order, for each search result and
 * access level. FakeWindows logs every callback by name, so one list comparison covers both the
 * choice and the sequence. The scripted prompt supplies the answers and records boxes, statuses
 * and busy changes, while attach() puts a simulated monitor of the given generation on the link.
 * With no monitor attached, the search fails.
 */
#include "OpenConfiguration.h"
#include "ParamsFixture.h"

namespace {

struct FakeWindows : ConfigurationWindows {
    QStringList calls;
    void showParamWindowV1() override { calls << "showV1"; }
    void showParamWindowV2() override { calls << "showV2"; }
    void readParamWindowV2() override { calls << "readV2"; }
    void disableMainWindow() override { calls << "disableMain"; }
};

} // namespace

class Configurer : public ParamsTest {
protected:
    FakeWindows windows;
};

TEST_F(Configurer, NoMonitorAtLevel2AsksForTheGeneration)
{
    state.AccessLevel = 2;
    struct Case {
        int answer;
        const char *shown;
    };
    // Only mrYes opens the first generation's window. Cancel, which the box has no button for,
    // gives the same result as No.
    for (const Case &c : {Case{mrYes, "showV1"}, Case{mrNo, "showV2"}, Case{mrCancel, "showV2"}}) {
        prompt = ScriptedPrompt();
        prompt.answers = {c.answer};
        windows.calls.clear();
        OpenConfiguration(prompt, *link, state, windows);
        ASSERT_EQ(prompt.messages.size(), 1);
        const auto &m = prompt.messages[0];
        EXPECT_EQ(m.text, "VRO introuvable. Quel type d'appareil ?");
        EXPECT_EQ(m.kind, MsgKind::Error);
        EXPECT_EQ(m.buttons, MsgButton::Yes | MsgButton::No);
        EXPECT_TRUE(m.title.isEmpty());
        EXPECT_EQ(m.captions, (QStringList{"V1", "V2"}));
        // Without a monitor the main window is disabled for both generations, unlike the case of a
        // second generation monitor that was found.
        EXPECT_EQ(windows.calls, (QStringList{c.shown, "disableMain"}));
        EXPECT_EQ(prompt.busyCalls, (QList<bool>{true, false}));
        EXPECT_EQ(prompt.statuses, (QStringList{"Recherche VRO...", ""}));
    }
}

// Below level 2 the failed search ends with a plain message: no question is asked and no window
// callback runs.
TEST_F(Configurer, NoMonitorBelowLevel2OpensNothing)
{
    for (int level : {0, 1}) {
        state.AccessLevel = level;
        prompt = ScriptedPrompt();
        OpenConfiguration(prompt, *link, state, windows);
        EXPECT_EQ(prompt.messageTexts(), QStringList{"VRO introuvable"});
        EXPECT_TRUE(windows.calls.isEmpty());
    }
}

TEST_F(Configurer, SecondGenerationIsReadFirstBelowLevel2)
{
    auto sim = attach(2);
    for (int level : {0, 1, 2}) {
        state.AccessLevel = level;
        windows.calls.clear();
        prompt = ScriptedPrompt();
        OpenConfiguration(prompt, *link, state, windows);
        // The read has to come before the window is shown at levels 0 and 1; level 2 opens the
        // window without reading. The exact list also shows that the main window is not disabled
        // here.
        const QStringList expected =
            level == 2 ? QStringList{"showV2"} : QStringList{"readV2", "showV2"};
        EXPECT_EQ(windows.calls, expected) << level;
        EXPECT_TRUE(prompt.messages.isEmpty());
    }
}

TEST_F(Configurer, FirstGenerationOpensWithoutReadAndDisablesMainWindow)
{
    auto sim = attach(1);
    OpenConfiguration(prompt, *link, state, windows);
    EXPECT_EQ(windows.calls, (QStringList{"showV1", "disableMain"}));
    EXPECT_TRUE(work(*sim).isEmpty()) << "only identification";
    EXPECT_FALSE(link->isPortOpen());
    EXPECT_EQ(prompt.statuses, (QStringList{"Recherche VRO...", "Connexion en cours...", ""}));

    // The handshake after the search fails: nothing opens, no message.
    int writes = 0;
    // The search closes the port once it has identified the monitor. Silencing RT at that first
    // close leaves the search intact and makes the connection that follows it fail. The counter
    // keeps later closes from setting the fault again.
    link->setTrace([&](const LinkEvent &event) {
        if (event.kind == LinkEvent::PortClose && ++writes == 1)
            sim->setFault(SimFault::Silence, "RT");
    });
    windows.calls.clear();
    prompt = ScriptedPrompt();
    OpenConfiguration(prompt, *link, state, windows);
    EXPECT_TRUE(windows.calls.isEmpty());
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_FALSE(link->isPortOpen());
    // The trace captures local variables by reference, so it must be removed before they go out of
    // scope.
    link->setTrace({});
}
