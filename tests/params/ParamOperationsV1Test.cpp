#include "ParamOperations.h"
#include "ParamsFixture.h"

namespace {

// Parameter numbers in the order they are read: 10 comes between 5 and 6, and the options word, 8,
// comes last. The write order is different, see writeOrder().
const QStringList kReadOrder = ParamsTest::reads({0, 1, 2, 3, 4, 5, 10, 6, 7, 11, 12, 13, 14, 9, 15, 8});
const QString kRead = QStringLiteral("Lecture des paramètres terminée");
const QString kWritten = QStringLiteral("Eriture des paramètres terminée");
const QString kNotFound = QStringLiteral("VRO introuvable");
const QString kCommError = QStringLiteral("Erreur de communication avec VRO");

} // namespace

class ParamsV1 : public ParamsTest {
protected:
    FakeViewV1 view;
};

TEST_F(ParamsV1, ReadSendsTheDocumentedOrderAndFillsTheFields)
{
    auto sim = attach(1);
    MonitorModel &m = sim->model();
    m.parameters[0] = "103456";
    m.parameters[3] = "120";
    // Three characters of code 255, the content for which the read falls back to the first smiley
    // threshold.
    m.parameters[7] = QString(QChar(0xFF)) + QStringLiteral("\xFF\xFF");
    // 9 is 1 + 8, the modem and serial report bits; blind mode, 2, stays off.
    m.parameters[8] = "9";
    // 25 characters here and 24 in parameter 15 sit on either side of the length limit: the longer
    // text is replaced by "0", the shorter one is kept whole.
    m.parameters[9] = QString(25, QChar('9'));
    m.parameters[15] = QString(24, QChar('7'));
    state.AccessLevel = 0;
    // Starts disabled so that the check below proves the read itself enables writing.
    view.writeEnabled = false;

    ASSERT_TRUE(ReadParametersV1(prompt, *link, state, view));
    EXPECT_EQ(work(*sim), kReadOrder);
    EXPECT_EQ(view.fields.numero, "103456");
    EXPECT_EQ(view.fields.period, 3);
    EXPECT_EQ(view.fields.seuilSmiley1, "300");
    EXPECT_EQ(view.fields.seuilSmiley2, "300") << "code 255 takes smiley threshold 1";
    EXPECT_EQ(view.fields.seuilChauffage, "0") << "more than 24 characters";
    EXPECT_EQ(view.fields.seuilHumidite, QString(24, QChar('7')));
    EXPECT_EQ(view.fields.seuilSortie[3], "600");
    EXPECT_TRUE(view.fields.modem && view.fields.reportUart);
    EXPECT_FALSE(view.fields.blind || view.fields.hideLowRn);
    EXPECT_FALSE(view.factoryEnabled);
    EXPECT_FALSE(view.climateEnabled) << "level 0";
    EXPECT_TRUE(view.writeEnabled);
    EXPECT_EQ(prompt.messageTexts(), QStringList{kRead});
    EXPECT_EQ(prompt.statuses, (QStringList{"Recherche VRO...", "Connexion en cours...",
                                            "Lecture des paramètres...", ""}));
    EXPECT_EQ(prompt.busyCalls, (QList<bool>{true, false}));
    EXPECT_FALSE(link->isPortOpen());
    // The state also keeps the raw answer, indexed by parameter number.
    EXPECT_EQ(state.ParameterTexts.value(0), "103456");
}

TEST(ParamsV1Rules, FactoryThresholdsFollowLevelAndDeviceNumber)
{
    struct Case {
        int level;
        const char *numero;
        bool factory;
    };
    // Level 1 depends on the device number starting with "103": "103" alone is enough, "10" and an
    // empty number are not. Level 2 is enabled whatever the number, and level 0 is not enabled
    // even for a 103 device.
    const Case cases[] = {
        {1, "103456", true}, {1, "10", false},    {1, "204999", false}, {1, "103", true},
        {1, "", false},      {2, "204999", true}, {2, "", true},        {0, "103456", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FactoryThresholdsEnabledV1(c.level, c.numero), c.factory)
            << c.level << " " << c.numero;
}

TEST_F(ParamsV1, ReadAtLevel1EnablesFactoryThresholdsFor103)
{
    auto sim = attach(1);
    sim->model().parameters[0] = "103001";
    state.AccessLevel = 1;
    ASSERT_TRUE(ReadParametersV1(prompt, *link, state, view));
    EXPECT_TRUE(view.factoryEnabled);
    EXPECT_TRUE(view.climateEnabled);
}

// Both failures must leave the view's fields alone and writing disabled, so that values not read
// from the monitor cannot be written back.
TEST_F(ParamsV1, ReadFailuresDisableWrite)
{
    // No monitor at all.
    EXPECT_FALSE(ReadParametersV1(prompt, *link, state, view));
    EXPECT_EQ(prompt.messageTexts(), QStringList{kNotFound});
    EXPECT_FALSE(view.writeEnabled);
    EXPECT_EQ(view.shown, 0);

    // An options word that is not an integer.
    auto sim = attach(1);
    // The options word is read last, so the other fifteen parameters have already arrived when it
    // fails. The view still gets none of them.
    sim->model().parameters[8] = "abc";
    view.writeEnabled = true;
    prompt.messages.clear();
    EXPECT_FALSE(ReadParametersV1(prompt, *link, state, view));
    EXPECT_EQ(prompt.messageTexts(), QStringList{kCommError});
    EXPECT_FALSE(view.writeEnabled);
    EXPECT_EQ(view.shown, 0);
    EXPECT_FALSE(link->isPortOpen());
    EXPECT_FALSE(prompt.busyNow);
}

TEST_F(ParamsV1, OptionsWordHigherBitsAreIgnored)
{
    ParamFieldsV1 f;
    // The word is 0xFFF2. Only its low four bits count, and of those only 2 is set, so just blind
    // mode is turned on. The higher bits are not kept: the fields give back 2.
    ApplyOptionsWordV1(f, 0xFFF0u | 2u);
    EXPECT_TRUE(f.blind);
    EXPECT_FALSE(f.modem || f.hideLowRn || f.reportUart);
    EXPECT_EQ(OptionsWordV1(f), 2u);
    f.modem = f.reportUart = true;
    f.blind = false;
    EXPECT_EQ(OptionsWordV1(f), 9u);
}

namespace {

ParamFieldsV1 sampleFields(int period)
{
    ParamFieldsV1 f = ParamFieldsV1::designDefaults();
    f.period = period;
    f.modem = true;
    f.reportUart = true;
    f.seuilChauffage = QStringLiteral("-5");
    return f;
}

QStringList writeOrder(const ParamFieldsV1 &f)
{
    return {"SH00" + f.numero,        "SH01" + f.radonCoef,     "SH02" + f.radonBdf,
            "SH03" + PeriodText(f.period), "SH04" + f.dateLancement, "SH05" + f.dateMaint,
            "SH06" + f.seuilSmiley1,  "SH07" + f.seuilSmiley2,  "SH089",
            "SH11" + f.seuilSortie[0], "SH12" + f.seuilSortie[1], "SH13" + f.seuilSortie[2],
            "SH14" + f.seuilSortie[3], "SH09" + f.seuilChauffage, "SH15" + f.seuilHumidite,
            "SH10" + f.seuilPile};
}

} // namespace

// The period check by firmware version: which commands precede the writes.
TEST_F(ParamsV1, WritePeriodCheckPaths)
{
    struct Case {
        const char *firmware;
        const char *monitorPeriod;
        int records;
        QStringList before;
        bool warned;
    };
    // The check stops at the first answer that makes an erase unnecessary. Firmware 1.1.0 goes
    // straight to the writes although 60 differs from 15 and 5 records are stored. Older firmware
    // is asked for its period with RH03, and only if that differs for its record count with RN; a
    // count of 0 lets the writes go ahead.
    const Case cases[] = {
        {"1.1.0", "60", 5, {"V"}, false},
        {"1.0.9", "15", 5, {"V", "RH03"}, false},          // same period
        {"1.0.9", "60", 0, {"V", "RH03", "RN"}, false},    // no measurement stored
        {"", "60", 0, {"V", "RH03", "RN"}, false},         // empty version counts as 1.0.0
        {"1.0.10", "60", 0, {"V", "RH03", "RN"}, false},   // "10" < "9" as texts
    };
    for (const Case &c : cases) {
        auto sim = attach(1, QStringLiteral("1.0.9"), c.records);
        sim->model().firmware = c.firmware;
        sim->model().parameters[3] = c.monitorPeriod;
        // Index 0 stands for "15", the same period the monitor has in the second case.
        view.fields = sampleFields(0); // "15"
        prompt = ScriptedPrompt();
        ASSERT_TRUE(WriteParametersV1(prompt, *link, state, view)) << c.firmware;
        EXPECT_EQ(work(*sim), c.before + writeOrder(view.fields)) << c.firmware;
        EXPECT_EQ(prompt.messageTexts(),
                  (QStringList{"Ecrire les paramètres dans l'instrument?", kWritten}))
            << c.firmware;
        EXPECT_EQ(sim->model().erases, 0);
        EXPECT_EQ(sim->model().parameters[8], "9");
    }
}

TEST_F(ParamsV1, ChangedPeriodWithMeasurementsErasesAndRestartsAfterYes)
{
    auto sim = attach(1, QStringLiteral("1.0.9"), 5);
    sim->model().parameters[3] = "15";
    view.fields = sampleFields(1); // "30"
    // The first answer is for the write question, the second for the erase warning.
    prompt.answers = {mrOk, mrYes};
    ASSERT_TRUE(WriteParametersV1(prompt, *link, state, view));
    // 15 against 30 is a change and RN reports 5 records, so the warning appears. After Yes come
    // the sixteen writes, and only then SM and SR, as the last two statuses show.
    EXPECT_EQ(work(*sim), QStringList({"V", "RH03", "RN"}) + writeOrder(view.fields)
                              + QStringList({"SM", "SR"}));
    ASSERT_EQ(prompt.messages.size(), 3);
    EXPECT_EQ(prompt.messages[1].text,
              "Attention, pour modifier la période de mesure\r\ntoutes les mesures en mémoire "
              "seront effacées.\r\nEtes-vous sûr de vouloir continuer ?");
    EXPECT_EQ(prompt.messages[1].buttons, MsgButton::Yes | MsgButton::Cancel);
    EXPECT_EQ(prompt.statuses, (QStringList{"Recherche VRO...", "Connexion en cours...",
                                            "Ecriture des paramètres...",
                                            "Effacement des mesures...", "Redémarrage...", ""}));
    // The state keeps the count that RN returned; the erase that follows does not reset it.
    EXPECT_EQ(state.MeasurementCount, 5);
}

TEST_F(ParamsV1, CancelledWarningWritesNothingAndKeepsWriteEnabled)
{
    auto sim = attach(1, QStringLiteral("1.0.9"), 5);
    sim->model().parameters[3] = "15";
    view.fields = sampleFields(1);
    prompt.answers = {mrOk, mrCancel};
    EXPECT_FALSE(WriteParametersV1(prompt, *link, state, view));
    EXPECT_EQ(work(*sim), (QStringList{"V", "RH03", "RN"}));
    // Just the write question and the warning: a cancelled write adds no error box.
    EXPECT_EQ(prompt.messages.size(), 2);
    EXPECT_TRUE(view.writeEnabled);
    EXPECT_FALSE(link->isPortOpen());
    EXPECT_EQ(prompt.busyCalls, (QList<bool>{true, false}));
}

// vro-cli without --erase: the erase a new period needs is refused without a question, after
// the checks and before any parameter is written.
TEST_F(ParamsV1, RefusedEraseWritesNothingAndAsksNothing)
{
    auto sim = attach(1, QStringLiteral("1.0.9"), 5);
    sim->model().parameters[3] = "15";
    view.fields = sampleFields(1);
    prompt.answers = {mrOk};
    // With consent false, the same warning is shown with only an Ok button and the hint added as
    // its last line. One scripted answer, for the write question, is therefore enough.
    EXPECT_FALSE(WriteParametersV1(prompt, *link, state, view, EraseConsent{false, QStringLiteral("Indice.")}));
    EXPECT_EQ(work(*sim), (QStringList{"V", "RH03", "RN"}));
    EXPECT_EQ(sim->model().records.size(), 5);
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_EQ(prompt.messages[1].kind, MsgKind::Warning);
    EXPECT_EQ(prompt.messages[1].buttons, MsgButtons(MsgButton::Ok));
    EXPECT_TRUE(prompt.messages[1].text.startsWith("Attention, pour modifier la période de mesure"));
    EXPECT_TRUE(prompt.messages[1].text.endsWith("\r\nIndice."));
    EXPECT_FALSE(link->isPortOpen());
    EXPECT_EQ(prompt.busyCalls, (QList<bool>{true, false}));
}

TEST_F(ParamsV1, WriteEndStateByLevelAndRefusals)
{
    auto sim = attach(1);
    for (int level : {1, 2}) {
        state.AccessLevel = level;
        view.fields = sampleFields(2);
        view.writeEnabled = view.hintShown = true;
        ASSERT_TRUE(WriteParametersV1(prompt, *link, state, view));
        // A completed write leaves writing enabled at level 2 only. At level 1 it ends disabled,
        // so the loop sets it to true again before each pass.
        EXPECT_EQ(view.writeEnabled, level == 2);
        EXPECT_FALSE(view.hintShown);
    }

    // Not confirmed: nothing at all.
    sim->clearLog();
    prompt = ScriptedPrompt();
    prompt.answers = {mrCancel};
    EXPECT_FALSE(WriteParametersV1(prompt, *link, state, view));
    // Not even identification was sent, and the busy state never started: the question comes
    // before the search.
    EXPECT_TRUE(sim->commandLines().isEmpty());
    EXPECT_TRUE(prompt.busyCalls.isEmpty());

    // No period selected: refused before anything is sent.
    prompt = ScriptedPrompt();
    view.fields.period = -1;
    EXPECT_FALSE(WriteParametersV1(prompt, *link, state, view));
    EXPECT_TRUE(sim->commandLines().isEmpty());
    // A single box means the missing period is refused before the write question is asked.
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].kind, MsgKind::Warning);
}

TEST_F(ParamsV1, MeasurementCountThatIsNotANumberIsACommunicationError)
{
    auto sim = attach(1, QStringLiteral("1.0.9"), 5);
    // Firmware 1.0.9 and a period that differs from the monitor's take the check as far as RN,
    // whose answer is then unreadable.
    sim->setFault(SimFault::Garbage, "RN");
    view.fields = sampleFields(1);
    EXPECT_FALSE(WriteParametersV1(prompt, *link, state, view));
    EXPECT_EQ(prompt.messageTexts().last(), kCommError);
    EXPECT_FALSE(work(*sim).contains("SH0015"));
    EXPECT_FALSE(link->isPortOpen());
    // A failed write leaves writing enabled so it can be tried again, unlike a failed read, which
    // disables it.
    EXPECT_TRUE(view.writeEnabled);
}

TEST_F(ParamsV1, SigfoxTestAlwaysDisablesWrite)
{
    auto sim = attach(1);
    // At level 2 a completed parameter write keeps writing enabled, so the change seen below comes
    // from the Sigfox test itself.
    state.AccessLevel = 2;
    EXPECT_TRUE(TestSigfoxV1(prompt, *link, state, view));
    EXPECT_EQ(work(*sim), QStringList{"SF"});
    EXPECT_EQ(sim->model().sigfoxTests, 1);
    EXPECT_EQ(prompt.messageTexts(), QStringList{"Envoi d'un message de test Sigfox terminé"});
    EXPECT_FALSE(view.writeEnabled);

    // Destroying the simulator removes the monitor, so the next call fails in the search. Writing
    // is disabled on that path as well.
    sim.reset();
    view.writeEnabled = true;
    EXPECT_FALSE(TestSigfoxV1(prompt, *link, state, view));
    EXPECT_EQ(prompt.messageTexts().last(), kNotFound);
    EXPECT_FALSE(view.writeEnabled);
}

TEST_F(ParamsV1, MonitorLostDuringWriteIsNotReportedAsWritten)
{
    auto sim = attach(1);
    // SH05 is the sixth of the sixteen writes, so the connection is lost with the sequence under
    // way. The operation must end in a communication error and never reach the "written" message.
    sim->setFault(SimFault::Unplug, "SH05");
    view.fields = sampleFields(0);
    EXPECT_FALSE(WriteParametersV1(prompt, *link, state, view));
    EXPECT_EQ(prompt.messageTexts().last(), kCommError);
    EXPECT_FALSE(prompt.messageTexts().contains(kWritten));
    EXPECT_FALSE(link->isPortOpen());
    EXPECT_FALSE(prompt.busyNow);
}
