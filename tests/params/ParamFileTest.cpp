#include "ParamFile.h"
#include "ParamOperations.h"
#include "ParamsFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the key names in file order. Lines without "=" such as the section header are left out,
// and only the part before the first "=" is kept. It splits on CR LF, so text with bare LF line
// ends would come back as a single entry at most.
QStringList keysOf(const QString &text)
{
    QStringList keys;
    for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (line.contains(QLatin1Char('=')))
            keys << line.section(QLatin1Char('='), 0, 0);
    return keys;
}

QString fileText(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // Bytes are decoded as Windows-1252, so this helper does not suit a file that starts with a
    // UTF-8 mark; the byte-order mark test reads raw bytes instead.
    return DecodeWindows1252(f.readAll());
}

void writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The 15 keys both generations write first, in this order. The first generation adds 4 to reach
// 19, the second adds 24 to reach 39.
const QStringList kCommonKeys{
    "PARAM_NUMERO",       "PARAM_RADONCOEF",    "PARAM_RADONBDF",       "PARAM_RADONPERIODE",
    "PARAM_DATELANCEMENT", "PARAM_DATEMAINT",   "PARAM_SEUILSMILEY1",   "PARAM_SEUILSMILEY2",
    "PARAM_SEUILSORTIE1", "PARAM_SEUILSORTIE2", "PARAM_SEUILSORTIE3",   "PARAM_SEUILSORTIE4",
    "PARAM_SEUILCHAUFFAGE", "PARAM_SEUILHUMIDITE", "PARAM_SEUILPILE"};

} // namespace

TEST(ParamFile, FirstGenerationWritesItsNineteenKeysInOrder)
{
    ParamFieldsV1 f = ParamFieldsV1::designDefaults();
    // The file stores the list index, not the minutes: choosing "60" is saved as "2".
    f.period = 2; // "60"
    f.modem = true;
    f.dateMaint.clear();
    ProfileFile p;
    StoreParamsV1(p, f);
    const QStringList expected =
        kCommonKeys + QStringList{"PARAM_MODEM", "PARAM_BLIND", "PARAM_HIDELOWRN", "PARAM_TRAME"};
    EXPECT_EQ(keysOf(p.text()), expected);
    EXPECT_TRUE(p.text().startsWith("[VRO Parameters]\r\nPARAM_NUMERO=100\r\n"));
    EXPECT_EQ(p.readString(ParamFileSection, "PARAM_RADONPERIODE", ""), "2");
    EXPECT_EQ(p.readString(ParamFileSection, "PARAM_MODEM", ""), "1");
    EXPECT_EQ(p.readString(ParamFileSection, "PARAM_BLIND", ""), "0");
    // An empty field still gets its key, with nothing after the equals sign, so the key count does
    // not depend on the values.
    EXPECT_TRUE(p.text().contains("\r\nPARAM_DATEMAINT=\r\n"));
    EXPECT_EQ(LoadParamsV1(p), f);
}

TEST(ParamFile, SecondGenerationWritesItsThirtyNineKeysInOrder)
{
    ParamFieldsV2 f = ParamFieldsV2::designDefaults();
    f.enableLora = true;
    f.modemAucun = false;
    f.allowLora = true;
    f.relais = true;
    f.memoire = 1;
    ProfileFile p;
    StoreParamsV2(p, f);
    const QStringList expected =
        kCommonKeys
        + QStringList{"PARAM_LANGUE", "PARAM_GAMMAUNITE", "PARAM_GAMMACOEF", "PARAM_GAMMAOFFSET",
                      "PARAM_SIGFOXID", "PARAM_SIGFOXPAC", "PARAM_LORAAPPEUI", "PARAM_LORADEVEUI",
                      "PARAM_LORAAPPKEY", "PARAM_MEMCONF", "PARAM_IDSTRING", "PARAM_COMMENTS",
                      "PARAM_MODEMSIGFOX", "PARAM_MODEMLORA", "PARAM_BLIND", "PARAM_HIDELOWRN",
                      "PARAM_TRAME", "PARAM_GAMMA", "PARAM_BLUETOOTH", "PARAM_010V",
                      "PARAM_RELAIS", "PARAM_CHAUFFAGE", "PARAM_ALLOWSIGFOX", "PARAM_ALLOWLORA"};
    EXPECT_EQ(keysOf(p.text()), expected);
    EXPECT_EQ(expected.size(), 39);
    // PARAM_SEUILSMILEY2 holds a different field in each generation: seuilSmiley2 in the first,
    // seuil10V in the second.
    EXPECT_EQ(p.readString(ParamFileSection, "PARAM_SEUILSMILEY2", ""), "300") << "0-10 V value";
    EXPECT_EQ(p.readString(ParamFileSection, "PARAM_LORAAPPEUI", ""), "01 01 01 01 01 01 01 01");
    EXPECT_EQ(LoadParamsV2(p), f);
}

TEST(ParamFile, NoPeriodIsWrittenAsMinusOneAndLoadsAsNoSelection)
{
    // Default-constructed fields have no period selected, unlike designDefaults().
    ParamFieldsV1 f;
    ProfileFile p;
    StoreParamsV1(p, f);
    EXPECT_EQ(p.readString(ParamFileSection, "PARAM_RADONPERIODE", ""), "-1");
    EXPECT_EQ(LoadParamsV1(p).period, -1);
}

TEST(ParamFile, FirstGenerationFileLoadsIntoSecondGenerationWithDefaults)
{
    ParamFieldsV1 v1 = ParamFieldsV1::designDefaults();
    v1.blind = true;
    v1.reportUart = true;
    v1.modem = true;
    v1.seuilSmiley2 = "450";
    ProfileFile p;
    StoreParamsV1(p, v1);
    const ParamFieldsV2 f = LoadParamsV2(p);
    EXPECT_EQ(f.gammaCoef, "1.000");
    EXPECT_EQ(f.gammaOffset, "0.000");
    EXPECT_EQ(f.memoire, 2);
    EXPECT_EQ(f.langue, 0);
    EXPECT_EQ(f.gammaUnite, 0);
    // The shared key PARAM_SEUILSMILEY2 carries the first generation's second smiley threshold,
    // 450, into the 0-10 V field.
    EXPECT_EQ(f.seuil10V, "450");
    EXPECT_EQ(f.seuilSmiley, v1.seuilSmiley1);
    EXPECT_TRUE(f.type.isEmpty() && f.comments.isEmpty() && f.sigfoxId.isEmpty()
                && f.sigfoxPac.isEmpty() && f.loraAppEui.isEmpty() && f.loraDevEui.isEmpty()
                && f.loraAppKey.isEmpty());
    EXPECT_EQ(OptionsWordV2(f), 2u + 8u) << "only blind mode and serial report from the file";
    // PARAM_MODEM is not among the keys of the second generation, so the modem set in the first
    // generation's file is dropped and "no modem" stays selected.
    EXPECT_TRUE(f.modemAucun);
}

TEST(ParamFile, BooleansLoadCheckedOnlyFromExactlyOne)
{
    ProfileFile p;
    // Surrounding blanks and a pair of quotes are removed before the comparison, so " 1 " and "1"
    // in quotes count as checked. "true" and "01" remain different texts and load as unchecked.
    // The bare LF line ends show that loading does not need CR LF.
    p.setText("[VRO Parameters]\nPARAM_MODEM=true\nPARAM_BLIND=01\nPARAM_HIDELOWRN= 1 \n"
              "PARAM_TRAME=\"1\"\nPARAM_RADONPERIODE=7\n");
    const ParamFieldsV1 f = LoadParamsV1(p);
    EXPECT_FALSE(f.modem);
    EXPECT_FALSE(f.blind);
    EXPECT_TRUE(f.hideLowRn);
    EXPECT_TRUE(f.reportUart);
    EXPECT_EQ(f.period, -1) << "an index outside the list selects nothing";

    ProfileFile bad;
    bad.setText("[VRO Parameters]\nPARAM_RADONPERIODE=x\nPARAM_MEMCONF=\n");
    // Text that is not a number falls back to index 0, whereas 7 above is a number outside 0 to 4
    // and gives -1. An empty PARAM_MEMCONF loads as 2, as a missing one does.
    EXPECT_EQ(LoadParamsV1(bad).period, 0);
    EXPECT_EQ(LoadParamsV2(bad).memoire, 2);
}

TEST(ParamFile, NameWithoutExtensionGetsVro)
{
    EXPECT_EQ(WithParamFileExtension("/tmp/set"), "/tmp/set.vro");
    EXPECT_EQ(WithParamFileExtension("/tmp/set.vro"), "/tmp/set.vro");
    EXPECT_EQ(WithParamFileExtension("/tmp/set.txt"), "/tmp/set.txt");
    // Only a dot in the file name counts as an extension; the one in the folder name "v.1" does
    // not.
    EXPECT_EQ(WithParamFileExtension("/tmp/v.1/set"), "/tmp/v.1/set.vro");
    // A trailing dot is an empty extension and is not doubled: "set." becomes "set.vro".
    EXPECT_EQ(WithParamFileExtension("/tmp/set."), "/tmp/set.vro");
}

// What vro-cli checks before writing a file to a monitor: the section and every key of the
// generation, each with a value the window could have saved and the monitor can take.
TEST(ParamFile, CompleteFileOfEachGeneration)
{
    ProfileFile v1;
    StoreParamsV1(v1, ParamFieldsV1::designDefaults());
    ProfileFile v2;
    StoreParamsV2(v2, ParamFieldsV2::designDefaults());
    EXPECT_EQ(ParamFileProblemsV1(v1), QStringList());
    EXPECT_EQ(ParamFileProblemsV2(v2), QStringList());
    EXPECT_EQ(ParamFileProblemsV1(ProfileFile()), QStringList{"section [VRO Parameters] absente"});

    const QStringList v1AsV2 = ParamFileProblemsV2(v1);
    EXPECT_EQ(v1AsV2.size(), 21) << v1AsV2.join('\n').toStdString();
    EXPECT_EQ(v1AsV2.value(0), "PARAM_LANGUE absent");
    EXPECT_EQ(ParamFileProblemsV1(v2), QStringList{"PARAM_MODEM absent"});

    struct Case {
        const char *key;
        const char *value;
        QString problem;
    } cases[] = {
        {"PARAM_GAMMA", "true", "PARAM_GAMMA : « true » au lieu de 0 ou 1"},
        {"PARAM_BLIND", "", "PARAM_BLIND : «  » au lieu de 0 ou 1"},
        {"PARAM_MEMCONF", "3", "PARAM_MEMCONF : « 3 » au lieu d'un numéro de 0 à 2"},
        {"PARAM_RADONPERIODE", "-1", "PARAM_RADONPERIODE : aucune valeur de la liste (15, 30, 60, 120, 240)"},
        {"PARAM_RADONPERIODE", "5", "PARAM_RADONPERIODE : « 5 » au lieu d'un numéro de 0 à 4"},
        {"PARAM_NUMERO", "", "PARAM_NUMERO : vide"},
        {"PARAM_RADONCOEF", "1e999", "PARAM_RADONCOEF : « 1e999 » : un nombre, avec un point décimal (1.5)"},
        {"PARAM_DATELANCEMENT", "99/99/9999",
         "PARAM_DATELANCEMENT : « 99/99/9999 » : une date jj/mm/aa ou mm/aa (année à 2 ou 4 chiffres)"},
        {"PARAM_COMMENTS", "123456789012345678901234567", "PARAM_COMMENTS : 27 caractères, au plus 26"},
        {"PARAM_LORAAPPKEY", "00\x7F", "PARAM_LORAAPPKEY : caractère U+007F que le VRO ne peut pas recevoir"},
    };
    for (const Case &c : cases) {
        ProfileFile file = v2;
        file.writeString(ParamFileSection, QLatin1String(c.key), QString::fromLatin1(c.value));
        EXPECT_EQ(ParamFileProblemsV2(file), QStringList{c.problem}) << c.key;
    }
    // An empty comment is a value the window writes for an empty field.
    ProfileFile emptyText = v2;
    emptyText.writeString(ParamFileSection, QStringLiteral("PARAM_COMMENTS"), QString());
    EXPECT_EQ(ParamFileProblemsV2(emptyText), QStringList());
}

// The temporary folder is deleted with the fixture, so each test starts with an empty one.
class ParamFileOperation : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedPrompt prompt;
};

TEST_F(ParamFileOperation, SavingSecondGenerationOverFirstKeepsModemLine)
{
    const QString path = dir.filePath("set.vro");
    writeText(path, "; prepared by hand\r\n[VRO Parameters]\r\nPARAM_NUMERO=1\r\nPARAM_MODEM=1\r\n");
    FakeViewV2 view;
    view.fields = ParamFieldsV2::designDefaults();
    // The extension is added before the file is opened, so "set" reaches the existing set.vro and
    // merges with it.
    prompt.saveFiles << dir.filePath("set"); // typed without extension
    EXPECT_TRUE(SaveParamFileV2(prompt, view));

    const QString text = fileText(path);
    // Saving changes keys in place and keeps what it does not know. PARAM_NUMERO goes from 1 to
    // 100 on its own line, the comment and PARAM_MODEM stay, and new keys follow after them.
    EXPECT_TRUE(text.startsWith("; prepared by hand\r\n[VRO Parameters]\r\nPARAM_NUMERO=100\r\n"
                                "PARAM_MODEM=1\r\nPARAM_RADONCOEF=1.0\r\n"));
    // The 39 keys of the second generation plus the PARAM_MODEM line that was kept.
    EXPECT_EQ(keysOf(text).size(), 40);
    EXPECT_EQ(prompt.busyCalls, (QList<bool>{true, false}));
    EXPECT_TRUE(prompt.messages.isEmpty());
    ASSERT_EQ(prompt.saveRequests.size(), 1);
    EXPECT_EQ(prompt.saveRequests[0].filter, "Fichier Paramètres VRO (*.vro)|*.vro");
    EXPECT_TRUE(prompt.saveRequests[0].confirmOverwrite);
}

TEST_F(ParamFileOperation, LoadReplacesFieldsAndCancelDoesNothing)
{
    const QString path = dir.filePath("v1.vro");
    writeText(path, "[VRO Parameters]\r\nPARAM_NUMERO=103001\r\nPARAM_RADONPERIODE=4\r\n");
    FakeViewV1 view;
    view.fields = ParamFieldsV1::designDefaults();
    prompt.openFiles << path;
    EXPECT_TRUE(LoadParamFileV1(prompt, view));
    EXPECT_EQ(view.fields.numero, "103001");
    EXPECT_EQ(view.fields.period, 4);
    // The file has no PARAM_RADONCOEF, and the field ends up empty rather than keeping the design
    // default: loading replaces the whole set of fields.
    EXPECT_TRUE(view.fields.radonCoef.isEmpty());

    // Cancelled dialogs: no busy state, nothing changed.
    FakeViewV1 untouched;
    // A prompt with no file queued answers the dialogs as if the user had cancelled.
    ScriptedPrompt cancelled;
    EXPECT_FALSE(LoadParamFileV1(cancelled, untouched));
    EXPECT_FALSE(SaveParamFileV1(cancelled, untouched));
    EXPECT_EQ(untouched.shown, 0);
    EXPECT_TRUE(cancelled.busyCalls.isEmpty());
}

// A file saved by an editor with a UTF-8 byte-order mark: the mark does not hide the section,
// the text is read as UTF-8 and saved again the same way.
TEST_F(ParamFileOperation, ByteOrderMarkIsSkippedAndKeptOnSave)
{
    const QString path = dir.filePath("bom.vro");
    // The first three bytes are the UTF-8 mark, and C3 A9 is "é" in UTF-8. Decoded as Windows-1252
    // those two bytes would give two characters, so the name shows which decoding was used.
    writeText(path, "\xEF\xBB\xBF[VRO Parameters]\r\nPARAM_NUMERO=Salle \xC3\xA9t\xC3\xA9\r\n"
                    "PARAM_RADONPERIODE=2\r\n");
    FakeViewV1 view;
    prompt.openFiles << path;
    ASSERT_TRUE(LoadParamFileV1(prompt, view));
    EXPECT_EQ(view.fields.numero, QStringLiteral("Salle été"));
    EXPECT_EQ(view.fields.period, 2);

    prompt.saveFiles << path;
    ASSERT_TRUE(SaveParamFileV1(prompt, view));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[VRO Parameters]\r\nPARAM_NUMERO=Salle \xC3\xA9t\xC3\xA9\r\n"));
    // If the mark hid the header, the save would not find its section and would add a second one.
    EXPECT_EQ(bytes.count("[VRO Parameters]"), 1);
}

TEST_F(ParamFileOperation, WriteFailureNamesTheFileAndEndsIdle)
{
    FakeViewV1 view;
    // The folder "missing/dir" was never created, so the file cannot be opened for writing.
    const QString path = dir.filePath("missing/dir/set.vro");
    prompt.saveFiles << path;
    EXPECT_FALSE(SaveParamFileV1(prompt, view));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].kind, MsgKind::Error);
    EXPECT_TRUE(prompt.messages[0].text.contains(path)) << prompt.messages[0].text.toStdString();
    // The busy state must end on the failure path too, or the window would stay blocked.
    EXPECT_EQ(prompt.busyCalls, (QList<bool>{true, false}));
}
