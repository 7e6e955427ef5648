// Values the monitor cannot take: a character outside printable Windows-1252 (a comment typed as
// "xčSM" would reach the monitor as a separate "SM" that erases its memory), or a second-generation
// value longer than the bridge carries. The write names the key and sends nothing; a file holding
// such a character is not loaded.

#include "ParamFile.h"
#include "ParamOperations.h"
#include "ParamsFixture.h"

#include <QFile>

namespace {

// Cut to one byte, U+010D becomes 0x0D, a carriage return, which ends a command line; the letters
// after it would then start the next one.
const QString kCaron = QStringLiteral("x\u010DSM");

// The parameter is the monitor generation, 1 or 2. Both views exist in each run, and the one that
// does not match is left out of the operation.
class UnsendableValues : public ParamsTest, public ::testing::WithParamInterface<int> {
protected:
    bool write()
    {
        // Accepts a confirmation if one is asked. Set here, since the test replaces the prompt
        // just before calling.
        prompt.answers = {mrOk};
        return GetParam() == 1 ? WriteParametersV1(prompt, *link, state, viewV1)
                               : WriteParametersV2(prompt, *link, state, viewV2);
    }
    FakeViewV1 viewV1;
    FakeViewV2 viewV2;
};

TEST_P(UnsendableValues, WriteNamesTheKeyAndSendsNothing)
{
    struct Case {
        const char *name;
        // Fills the fields of both generations; the run then uses those of its own.
        std::function<void(ParamFieldsV1 &, ParamFieldsV2 &)> set;
        QString expected; // message line naming the key, per generation: "1|2"
    };
    // The message shows the character itself when it can be printed, as for "č", and only its code
    // for a control character such as the line feed.
    const Case cases[] = {
        {"caron in the comment or smiley field",
         [&](ParamFieldsV1 &f1, ParamFieldsV2 &f2) { f1.seuilSmiley2 = kCaron; f2.comments = kCaron; },
         QStringLiteral("PARAM_SEUILSMILEY2 : caractère « č » (U+010D) que le VRO ne peut pas recevoir|"
                        "PARAM_COMMENTS : caractère « č » (U+010D) que le VRO ne peut pas recevoir")},
        {"line feed in the device number",
         [](ParamFieldsV1 &f1, ParamFieldsV2 &f2) { f1.numero = f2.numero = QStringLiteral("1\nSM"); },
         QStringLiteral("PARAM_NUMERO : caractère U+000A que le VRO ne peut pas recevoir|"
                        "PARAM_NUMERO : caractère U+000A que le VRO ne peut pas recevoir")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new simulator for each case, so its command log starts empty.
        auto sim = attach(GetParam());
        viewV1.fields = ParamFieldsV1::designDefaults();
        viewV2.fields = ParamFieldsV2::designDefaults();
        c.set(viewV1.fields, viewV2.fields);
        prompt = ScriptedPrompt();
        EXPECT_FALSE(write());
        EXPECT_TRUE(sim->commandLines().isEmpty()) << "sent: " << work(*sim).join(' ').toStdString();
        // Stops the test here if it fails, because the next lines index the list. A count of one
        // also shows that no confirmation was asked before the refusal.
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_EQ(prompt.messages[0].kind, MsgKind::Warning);
        // section() counts from 0, so generation 1 takes part 0 and generation 2 takes part 1.
        EXPECT_EQ(prompt.messages[0].text,
                  "Paramètres non écrits :\r\n" + c.expected.section(QLatin1Char('|'), GetParam() - 1, GetParam() - 1));
        // The refusal comes before the busy state is entered.
        EXPECT_TRUE(prompt.busyCalls.isEmpty());
    }
}

// The bridge carries "SH28" + value + two CRs in 32 bytes.
TEST(UnsendableValue, SecondGenerationValueLongerThanTheBridgeCarriesIsNamed)
{
    // 32 bytes less 4 for the command and 2 for the CRs leaves 26 for the value: 26 characters
    // pass and 27 do not. An empty result means there is nothing to report.
    const QString hundred(100, QLatin1Char('a'));
    EXPECT_EQ(UnsendableParamValue(2, 28, hundred), "PARAM_COMMENTS : 100 caractères, au plus 26");
    EXPECT_EQ(UnsendableParamValue(2, 28, QString(26, QLatin1Char('a'))), QString());
    EXPECT_EQ(UnsendableParamValue(2, 27, QString(27, QLatin1Char('a'))), "PARAM_IDSTRING : 27 caractères, au plus 26");
    EXPECT_EQ(UnsendableParamValue(1, 28, hundred), QString()) << "the serial line has no such buffer";
    // Accented letters exist in Windows-1252 and take one byte each, so this value passes both
    // checks.
    EXPECT_EQ(UnsendableParamValue(2, 4, QStringLiteral("01/01/22 été")), QString());
}

// Built on the plain fixture, since the length limit concerns the second generation alone.
TEST_F(ParamsTest, SecondGenerationWriteOfATooLongCommentSendsNothing)
{
    auto sim = attach(2);
    FakeViewV2 view;
    view.fields = ParamFieldsV2::designDefaults();
    view.fields.comments = QString(100, QLatin1Char('c'));
    prompt.answers = {mrOk};
    EXPECT_FALSE(WriteParametersV2(prompt, *link, state, view));
    EXPECT_TRUE(sim->commandLines().isEmpty());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text,
              "Paramètres non écrits :\r\nPARAM_COMMENTS : 100 caractères, au plus 26");
}

TEST_P(UnsendableValues, FileHoldingSuchACharacterIsNotLoaded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.vro"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // "č" does not exist in Windows-1252: the file is UTF-8 with its mark.
    file.write("\xEF\xBB\xBF[VRO Parameters]\r\nPARAM_NUMERO=42\r\nPARAM_SEUILPILE=x\xC4\x8DSM\r\n");
    // Flushes the content to disk before the load opens the same path.
    file.close();
    viewV1.fields = ParamFieldsV1::designDefaults();
    viewV2.fields = ParamFieldsV2::designDefaults();
    // Kept for comparison: the file also holds a valid number, and not even that may reach the
    // view once another value is refused.
    const ParamFieldsV1 before1 = viewV1.fields;
    const ParamFieldsV2 before2 = viewV2.fields;
    // The path that the prompt hands back when the load asks for a file.
    prompt.openFiles << path;
    EXPECT_FALSE(GetParam() == 1 ? LoadParamFileV1(prompt, viewV1) : LoadParamFileV2(prompt, viewV2));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].kind, MsgKind::Error);
    EXPECT_TRUE(prompt.messages[0].text.contains(path));
    EXPECT_TRUE(prompt.messages[0].text.contains("PARAM_SEUILPILE : caractère « č » (U+010D)"))
        << prompt.messages[0].text.toStdString();
    EXPECT_TRUE(viewV1.fields == before1);
    EXPECT_TRUE(viewV2.fields == before2);
    // Unlike the refused write, the load does enter the busy state, and it must leave it on
    // failure too.
    EXPECT_EQ(prompt.busyCalls, (QList<bool>{true, false}));
}

// Runs each TEST_P above once per generation; without it they would not run at all.
INSTANTIATE_TEST_SUITE_P(Generations, UnsendableValues, ::testing::Values(1, 2));

} // namespace
