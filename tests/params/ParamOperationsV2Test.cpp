#include "ParamOperations.h"
#include "ParamsFixture.h"

namespace {

// The 23 parameter reads are not in numeric order: 10 comes between 5 and 6, 9 after 14, and 8 is
// last. Parameter 8 holds the option bits, and the modem commands of a read are expected straight
// after it.
const QStringList kReadOrder = ParamsTest::reads(
    {0, 1, 2, 3, 4, 5, 10, 6, 7, 11, 12, 13, 14, 9, 15, 16, 17, 18, 19, 20, 27, 28, 8});
const QString kNotFound = QStringLiteral("VRO introuvable");
const QString kCommError = QStringLiteral("Erreur de communication avec VRO");

} // namespace

// gtest builds a new fixture object for each test, so the view starts from the defaults of
// FakeViewV2 with nothing carried over.
class ParamsV2 : public ParamsTest {
protected:
    FakeViewV2 view;
};

TEST_F(ParamsV2, ReadWithoutModemsSendsParametersOnlyAndFillsTheFields)
{
    auto sim = attach(2);
    MonitorModel &m = sim->model();
    m.parameters[3] = "45";                      // not an item
    // The sum is 5119, which is bits 0 to 9 plus bit 12. Bits 10 and 11 are clear, so no modem is
    // fitted and the expected commands stop after the parameters. The fields give back 1023.
    m.parameters[8] = QString::number(4095 - 2048 - 1024 + 4096); // bit 12 ignored
    // Probes the length limit of a text answer: these 24 characters are kept whole, while the 25
    // of parameter 15 end up as "0" in the field.
    m.parameters[9] = QString(24, QChar('1'));
    m.parameters[15] = QString(25, QChar('2'));
    m.parameters[16] = "1";
    // An integer outside the list becomes index -1 and the read still succeeds.
    m.parameters[17] = "5";
    m.parameters[20] = "0";
    // Starts false so that the check after the read can see it being switched on.
    view.writeEnabled = false;

    ASSERT_TRUE(ReadParametersV2(prompt, *link, state, view));
    EXPECT_EQ(work(*sim), kReadOrder);
    const ParamFieldsV2 &f = view.fields;
    EXPECT_EQ(f.period, -1);
    EXPECT_EQ(f.seuilChauffage, QString(24, QChar('1')));
    EXPECT_EQ(f.seuilHumidite, "0");
    EXPECT_EQ(f.langue, 1);
    EXPECT_EQ(f.gammaUnite, -1);
    EXPECT_EQ(f.memoire, 0);
    EXPECT_EQ(f.seuil10V, "1000");
    EXPECT_EQ(f.type, "VRO2");
    EXPECT_EQ(f.comments, "Simulation");
    EXPECT_EQ(OptionsWordV2(f), 4095u - 2048u - 1024u);
    // Bit 0, which enables Sigfox, is set in 1023, and the no-modem choice stays off even though
    // no modem is fitted.
    EXPECT_FALSE(f.modemAucun);
    EXPECT_TRUE(f.sigfoxId.isEmpty() && f.loraAppKey.isEmpty());
    EXPECT_TRUE(view.writeEnabled);
    EXPECT_EQ(prompt.messageTexts(), QStringList{"Lecture des paramètres terminée"});
    EXPECT_EQ(prompt.statuses.last(), "");
    EXPECT_EQ(prompt.busyCalls, (QList<bool>{true, false}));
}

TEST_F(ParamsV2, ModemKeySequenceFollowsFittedModemsAndPreviousChoice)
{
    struct Case {
        unsigned options;
        bool sigfoxBefore;
        bool loraBefore;
        QStringList modem;
    };
    // Word bit 2048 means Sigfox is fitted and adds SJS with two key reads; 1024 means LoRa and
    // adds SJL with three. In the second and third cases one modem is fitted while the view held
    // the other one before the read, and the command of that earlier choice closes the sequence:
    // SJL after the Sigfox keys, SJS after the LoRa keys.
    const Case cases[] = {
        {2048u + 1024u, false, false, {"SJS", "RJ0", "RJ1", "SJL", "RJ2", "RJ3", "RJ4"}},
        {2048u + 1u, false, true, {"SJS", "RJ0", "RJ1", "SJL"}},
        {1024u + 512u, true, false, {"SJL", "RJ2", "RJ3", "RJ4", "SJS"}},
        {0u, false, false, {}},
    };
    auto sim = attach(2);
    for (const Case &c : cases) {
        sim->model().parameters[8] = QString::number(c.options);
        // Without this, the second case would also see the lines of the first.
        sim->clearLog();
        // The previous choice is taken from the view, and a read overwrites it there, so it is set
        // anew for each case.
        view.fields.enableSigfox = c.sigfoxBefore;
        view.fields.enableLora = c.loraBefore;
        ASSERT_TRUE(ReadParametersV2(prompt, *link, state, view)) << c.options;
        EXPECT_EQ(work(*sim), kReadOrder + c.modem) << c.options;
    }
    // The last read (no modem fitted) leaves the key fields empty.
    EXPECT_TRUE(view.fields.sigfoxId.isEmpty() && view.fields.loraAppEui.isEmpty());
    EXPECT_TRUE(view.fields.modemAucun);
}

TEST_F(ParamsV2, KeysAreCleanedAndLoraKeysShownInPairs)
{
    auto sim = attach(2);
    // 2048 + 1: Sigfox fitted and enabled. The same word must come back out of the fields at the
    // end.
    sim->model().parameters[8] = "2049";
    sim->model().modemKeys[0] = "00:4D:3F:1A";
    ASSERT_TRUE(ReadParametersV2(prompt, *link, state, view));
    EXPECT_EQ(view.fields.sigfoxId, "004D3F1A");
    EXPECT_EQ(view.fields.sigfoxPac, "A1B2C3D4E5F60718");
    EXPECT_TRUE(view.fields.enableSigfox && view.fields.allowSigfox);
    EXPECT_FALSE(view.fields.modemAucun);
    EXPECT_EQ(OptionsWordV2(view.fields), 2049u);

    // The line ends, the OK and the closing ">" disappear, and a space follows each pair including
    // the last. KeyCopyText turns this form back into plain digits and drops "-" and ":" as well.
    EXPECT_EQ(LoraKeyText("70B3D57ED0000001\r\nOK\r\n>"), "70 B3 D5 7E D0 00 00 01 ");
    EXPECT_EQ(KeyCopyText("70 B3 D5 7E D0 00 00 01 "), "70B3D57ED0000001");
    EXPECT_EQ(KeyCopyText("2B-7E:15 16"), "2B7E1516");
}

TEST_F(ParamsV2, ReadFailures)
{
    // No monitor.
    EXPECT_FALSE(ReadParametersV2(prompt, *link, state, view));
    EXPECT_EQ(prompt.messageTexts(), QStringList{kNotFound});
    EXPECT_FALSE(view.writeEnabled);

    // An index that is not an integer.
    auto sim = attach(2);
    // An empty answer is no number and aborts the read, unlike a number outside the list.
    // Parameter 20 comes late in the sequence, so most answers have arrived by then; the view must
    // still not be filled with part of a set.
    sim->model().parameters[20] = "";
    prompt = ScriptedPrompt();
    view.writeEnabled = true;
    EXPECT_FALSE(ReadParametersV2(prompt, *link, state, view));
    EXPECT_EQ(prompt.messageTexts(), QStringList{kCommError});
    EXPECT_FALSE(view.writeEnabled);
    EXPECT_EQ(view.shown, 0);
    EXPECT_EQ(prompt.busyCalls, (QList<bool>{true, false}));

    // The link is usable again afterwards.
    sim->model().parameters[20] = "2";
    // Word 0 keeps the modem commands out of this read.
    sim->model().parameters[8] = "0";
    EXPECT_TRUE(ReadParametersV2(prompt, *link, state, view));
}

TEST_F(ParamsV2, WriteSendsTheDocumentedOrder)
{
    auto sim = attach(2);
    ParamFieldsV2 f = ParamFieldsV2::designDefaults();
    // These twelve flags cover bits 0 to 11 of the option word, hence "SH084095" below.
    for (bool *b : {&f.enableSigfox, &f.blind, &f.hideLowRn, &f.reportUart, &f.gamma,
                    &f.bluetooth, &f.out010V, &f.relais, &f.chauffage, &f.enableLora,
                    &f.allowLora, &f.allowSigfox})
        *b = true;
    // The period goes out as its item's text, so index 4 gives "SH03240"; the language goes out as
    // the index itself, "SH161".
    f.period = 4;
    f.langue = 1;
    f.gammaUnite = 1;
    f.memoire = 0;
    // An empty comment is not skipped: it is sent as "SH28" with no value.
    f.comments.clear();
    view.fields = f;
    state.AccessLevel = 1;
    // No answer is scripted, and the confirmation question then counts as accepted.
    ASSERT_TRUE(WriteParametersV2(prompt, *link, state, view));
    // Not the read order: 8 follows 7 directly here, and 10 comes after 15.
    EXPECT_EQ(work(*sim),
              (QStringList{"SH00100", "SH011.0", "SH021.0", "SH03240", "SH0401/01/22",
                           "SH0501/22", "SH06300", "SH07300", "SH084095", "SH11200", "SH12400",
                           "SH13600", "SH14800", "SH090", "SH1580", "SH101.5", "SH161", "SH171",
                           "SH181.000", "SH190.000", "SH200", "SH27Basique", "SH28"}));
    EXPECT_EQ(prompt.messageTexts(), (QStringList{"Ecrire les paramètres dans l'instrument?",
                                                  "Eriture des paramètres terminée"}));
    EXPECT_FALSE(view.writeEnabled) << "level 1 needs a new read";
    EXPECT_FALSE(view.hintShown);
    EXPECT_TRUE(sim->model().modemKeys.value(4).startsWith("2B7E")) << "keys are not written";
}

TEST_F(ParamsV2, WriteAndReadFailuresAfterSearchAndEmptyLists)
{
    view.fields = ParamFieldsV2::designDefaults();
    EXPECT_FALSE(WriteParametersV2(prompt, *link, state, view));
    EXPECT_EQ(prompt.messageTexts().last(), kNotFound);
    EXPECT_TRUE(view.writeEnabled);

    // Found, but the identification that follows the search fails: the write says "not
    // found", the read reports a communication error.
    auto sim = attach(2);
    int bridgeReads = 0;
    link->setTrace([&](const LinkEvent &event) {
        if (event.kind == LinkEvent::BridgeRead && ++bridgeReads == 1)
            sim->setFault(SimFault::Silence, "RT");
    });
    prompt = ScriptedPrompt();
    EXPECT_FALSE(WriteParametersV2(prompt, *link, state, view));
    EXPECT_EQ(prompt.messageTexts().last(), kNotFound);
    EXPECT_EQ(prompt.statuses, (QStringList{"Recherche VRO...", "Connexion en cours...", ""}));
    sim->clearFaults();
    bridgeReads = 0;
    prompt = ScriptedPrompt();
    EXPECT_FALSE(ReadParametersV2(prompt, *link, state, view));
    EXPECT_EQ(prompt.messageTexts().last(), kCommError);
    EXPECT_FALSE(view.writeEnabled);
    link->setTrace({});
    sim->clearFaults();

    // Every list needs one of its items: "-1" is no value for the monitor.
    sim->clearLog();
    view.fields.period = -1;
    view.fields.langue = -1;
    view.fields.gammaUnite = -1;
    view.fields.memoire = -1;
    prompt = ScriptedPrompt();
    EXPECT_FALSE(WriteParametersV2(prompt, *link, state, view));
    EXPECT_TRUE(sim->commandLines().isEmpty());
    EXPECT_EQ(prompt.messageTexts(),
              QStringList{"Paramètres non écrits :\r\n"
                          "Période de mesure (mn) : aucune valeur de la liste (15, 30, 60, 120, 240)\r\n"
                          "Langue d'affichage : aucune valeur de la liste (Francais, Anglais)\r\n"
                          "Unité de la mesure gamma : aucune valeur de la liste (c/mn, usv/h)\r\n"
                          "Mémoire : aucune valeur de la liste (Aucune, 2 Mb, 4 Mb)"});
}

TEST_F(ParamsV2, ModemMessagesSendTheirCommandAndDisableWrite)
{
    struct Case {
        ModemMessage message;
        const char *command;
        const char *info;
    };
    const Case cases[] = {
        {ModemMessage::SigfoxTest, "SF", "Envoi d'un message de test Sigfox terminé"},
        {ModemMessage::LoraJoin, "SOJ", "Envoi d'un message de connexion LoRa"},
        {ModemMessage::LoraTest, "SOS", "Envoi d'un message de test LoRa terminé"},
    };
    auto sim = attach(2);
    for (const Case &c : cases) {
        sim->clearLog();
        prompt = ScriptedPrompt();
        // Set again on each pass, because the previous message left it false and the check would
        // then prove nothing.
        view.writeEnabled = true;
        EXPECT_TRUE(SendModemMessageV2(prompt, *link, state, view, c.message));
        EXPECT_EQ(work(*sim), QStringList{c.command});
        EXPECT_EQ(prompt.messageTexts(), QStringList{c.info});
        EXPECT_FALSE(view.writeEnabled);
    }
    // Destroying the simulator leaves the link with no monitor for the last call.
    sim.reset();
    prompt = ScriptedPrompt();
    EXPECT_FALSE(SendModemMessageV2(prompt, *link, state, view, ModemMessage::LoraJoin));
    EXPECT_EQ(prompt.messageTexts(), QStringList{kNotFound});
}
