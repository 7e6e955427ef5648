// What each field may hold to be written: the one check the windows, the file load and
// `vro-cli params write` share. A character outside printable Windows-1252 (a comment typed as
// "xčSM" would reach the monitor as a separate "SM" that erases its memory), a second-generation
// value longer than the bridge carries, or a value that is not of its field's form ("SH00" with
// no number blanks the serial number): the write names each box and sends nothing.

#include "ParamChecks.h"
#include "ParamFile.h"
#include "ParamOperations.h"
#include "ParamsFixture.h"

#include <QFile>

namespace {

const QString kCaron = QStringLiteral("x\u010DSM");

TEST(ParamValueProblem, EachFieldTakesItsFormOnly)
{
    struct Case {
        int generation;
        const char *key;
        QString value;
        QString problem; // empty: can be written
    };
    const QString hundred(100, QLatin1Char('a'));
    const Case cases[] = {
        // device number
        {1, "PARAM_NUMERO", "103999", ""},
        {2, "PARAM_NUMERO", "", "vide"},
        {2, "PARAM_NUMERO", " 100", "«  100 » : des chiffres seulement"},
        {1, "PARAM_NUMERO", "1\nSM", "caractère U+000A que le VRO ne peut pas recevoir"},
        // decimal numbers with a point
        {2, "PARAM_RADONCOEF", "1.0", ""},
        {2, "PARAM_RADONCOEF", "1.", ""},
        {2, "PARAM_RADONCOEF", ".5", ""},
        {1, "PARAM_SEUILPILE", "140", ""},
        {2, "PARAM_RADONCOEF", "1e999", "« 1e999 » : un nombre, avec un point décimal (1.5)"},
        {2, "PARAM_GAMMACOEF", "1,5", "« 1,5 » : un nombre, avec un point décimal (1.5)"},
        {2, "PARAM_RADONBDF", "-1", "« -1 » : un nombre, avec un point décimal (1.5)"},
        {2, "PARAM_GAMMAOFFSET", "-0.25", ""},
        {1, "PARAM_SEUILCHAUFFAGE", "-5", ""},
        {1, "PARAM_SEUILCHAUFFAGE", "--5", "« --5 » : un nombre, avec un point décimal (-1.5)"},
        // whole numbers
        {2, "PARAM_SEUILSORTIE4", "800", ""},
        {1, "PARAM_SEUILSMILEY2", "3.5", "« 3.5 » : un nombre entier (300)"},
        {2, "PARAM_SEUILHUMIDITE", "100", ""},
        {2, "PARAM_SEUILHUMIDITE", "101", "« 101 » : un nombre entier de 0 à 100"},
        // dates of the calendar
        {1, "PARAM_DATELANCEMENT", "01/07/16", ""},
        {2, "PARAM_DATEMAINT", "01/22", ""},
        {2, "PARAM_DATELANCEMENT", "01/01/2024", ""},
        {2, "PARAM_DATELANCEMENT", "29/02/24", ""},
        {2, "PARAM_DATELANCEMENT", "29/02/23",
         "« 29/02/23 » : une date jj/mm/aa ou mm/aa (année à 2 ou 4 chiffres)"},
        {2, "PARAM_DATELANCEMENT", "99/99/9999",
         "« 99/99/9999 » : une date jj/mm/aa ou mm/aa (année à 2 ou 4 chiffres)"},
        {1, "PARAM_DATEMAINT", "13/16", "« 13/16 » : une date jj/mm/aa ou mm/aa (année à 2 ou 4 chiffres)"},
        // free texts: any printable text, within what the bridge carries ("SH28" + value + 2 CR
        // in 32 bytes)
        {2, "PARAM_COMMENTS", "", ""},
        {2, "PARAM_COMMENTS", QString(26, QLatin1Char('a')), ""},
        {2, "PARAM_COMMENTS", hundred, "100 caractères, au plus 26"},
        {2, "PARAM_IDSTRING", QString(27, QLatin1Char('a')), "27 caractères, au plus 26"},
        {1, "PARAM_COMMENTS", hundred, ""}, // not a first-generation field
        {2, "PARAM_COMMENTS", kCaron, "caractère « č » (U+010D) que le VRO ne peut pas recevoir"},
        {2, "PARAM_SIGFOXID", "02A4\t5BB3", "caractère U+0009 que le VRO ne peut pas recevoir"},
        {2, "PARAM_LORAAPPKEY", "00 11 22", ""},
        // check boxes and lists
        {2, "PARAM_BLIND", "1", ""},
        {1, "PARAM_MODEM", "oui", "« oui » au lieu de 0 ou 1"},
        {2, "PARAM_RADONPERIODE", "4", ""},
        {2, "PARAM_RADONPERIODE", "-1", "aucune valeur de la liste (15, 30, 60, 120, 240)"},
        {2, "PARAM_LANGUE", "2", "« 2 » au lieu d'un numéro de 0 à 1"},
        {2, "PARAM_MEMCONF", "x", "« x » au lieu d'un numéro de 0 à 2"},
        {2, "param_memconf", "2", ""}, // keys compare without regard to case
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParamValueProblem(c.generation, QLatin1String(c.key), c.value), c.problem)
            << c.generation << " " << c.key << "=" << c.value.toStdString();
}

TEST(ParamValueProblem, WhatTheWindowsShowAtFirstCanBeWritten)
{
    EXPECT_EQ(FieldProblems(1, FileValuesV1(ParamFieldsV1::designDefaults())), QStringList());
    EXPECT_EQ(FieldProblems(2, FileValuesV2(ParamFieldsV2::designDefaults())), QStringList());
}

TEST(ListItemIndex, TheTextNamesAnItemWithoutRegardToCaseOrBlanks)
{
    EXPECT_EQ(ListItemIndex(PeriodItems(), QStringLiteral("240")), 4);
    EXPECT_EQ(ListItemIndex(PeriodItems(), QStringLiteral(" 60 ")), 2);
    EXPECT_EQ(ListItemIndex(PeriodItems(), QStringLiteral("45")), -1);
    EXPECT_EQ(ListItemIndex(PeriodItems(), QString()), -1);
    EXPECT_EQ(ListItemIndex(LanguageItems(), QStringLiteral("anglais")), 1);
    EXPECT_EQ(ListItemIndex(LanguageItems(), QStringLiteral("Allemand")), -1);
}

class UnwritableValues : public ParamsTest, public ::testing::WithParamInterface<int> {
protected:
    bool write()
    {
        prompt.answers = {mrOk};
        return GetParam() == 1 ? WriteParametersV1(prompt, *link, state, viewV1)
                               : WriteParametersV2(prompt, *link, state, viewV2);
    }
    FakeViewV1 viewV1;
    FakeViewV2 viewV2;
};

TEST_P(UnwritableValues, WriteNamesEachBoxAndSendsNothing)
{
    struct Case {
        const char *name;
        std::function<void(ParamFieldsV1 &, ParamFieldsV2 &)> set;
        QString expected; // message lines after the first, per generation: "1|2"
    };
    const Case cases[] = {
        {"caron in the comment or smiley field",
         [&](ParamFieldsV1 &f1, ParamFieldsV2 &f2) { f1.seuilSmiley2 = kCaron; f2.comments = kCaron; },
         QStringLiteral("Seuil Smiley 2 (Bq/m3) : caractère « č » (U+010D) que le VRO ne peut pas recevoir|"
                        "Commentaires divers : caractère « č » (U+010D) que le VRO ne peut pas recevoir")},
        {"empty number, exponent, impossible date",
         [](ParamFieldsV1 &f1, ParamFieldsV2 &f2) {
             f1.numero = f2.numero = QString();
             f1.radonCoef = f2.radonCoef = QStringLiteral("1e999");
             f1.dateMaint = f2.dateMaint = QStringLiteral("99/99/9999");
         },
         QStringLiteral("N° appareil : vide\r\n"
                        "Coefficient radon : « 1e999 » : un nombre, avec un point décimal (1.5)\r\n"
                        "Dernière maintenance : « 99/99/9999 » : une date jj/mm/aa ou mm/aa (année à 2 ou 4 chiffres)|"
                        "N° appareil : vide\r\n"
                        "Coefficient Radon : « 1e999 » : un nombre, avec un point décimal (1.5)\r\n"
                        "Dernière maintenance : « 99/99/9999 » : une date jj/mm/aa ou mm/aa (année à 2 ou 4 chiffres)")},
        {"no period chosen",
         [](ParamFieldsV1 &f1, ParamFieldsV2 &f2) { f1.period = f2.period = -1; },
         QStringLiteral("Période de mesure (mn) : aucune valeur de la liste (15, 30, 60, 120, 240)|"
                        "Période de mesure (mn) : aucune valeur de la liste (15, 30, 60, 120, 240)")},
        {"too long for the bridge (second generation only)",
         [](ParamFieldsV1 &f1, ParamFieldsV2 &f2) {
             f1.seuilSortie[0] = QStringLiteral("1x");
             f2.comments = QString(100, QLatin1Char('c'));
         },
         QStringLiteral("Seuil Sortie 1 (Bq/m3) : « 1x » : un nombre entier (300)|"
                        "Commentaires divers : 100 caractères, au plus 26")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto sim = attach(GetParam());
        viewV1.fields = ParamFieldsV1::designDefaults();
        viewV2.fields = ParamFieldsV2::designDefaults();
        c.set(viewV1.fields, viewV2.fields);
        prompt = ScriptedPrompt();
        EXPECT_FALSE(write());
        EXPECT_TRUE(sim->commandLines().isEmpty()) << "sent: " << work(*sim).join(' ').toStdString();
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_EQ(prompt.messages[0].kind, MsgKind::Warning);
        EXPECT_EQ(prompt.messages[0].text,
                  "Paramètres non écrits :\r\n" + c.expected.section(QLatin1Char('|'), GetParam() - 1, GetParam() - 1));
        EXPECT_TRUE(prompt.busyCalls.isEmpty());
    }
}

// Loading sets each field from its key as it stands; what the monitor cannot take is refused
// when writing, naming the box.
TEST_P(UnwritableValues, FileLoadsKeyByKeyAndTheWriteRefusesWhatItHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.vro"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // "č" does not exist in Windows-1252: the file is UTF-8 with its mark.
    file.write("\xEF\xBB\xBF[VRO Parameters]\r\nPARAM_NUMERO=42\r\nPARAM_SEUILPILE=x\xC4\x8DSM\r\n"
               "PARAM_SIGFOXID=02A4\t5BB3\r\nPARAM_RADONPERIODE=2\r\nPARAM_DATELANCEMENT=01/07/16\r\n"
               "PARAM_DATEMAINT=07/16\r\nPARAM_RADONCOEF=1.0\r\nPARAM_RADONBDF=1.0\r\n"
               "PARAM_SEUILSMILEY1=300\r\nPARAM_SEUILSMILEY2=300\r\nPARAM_SEUILSORTIE1=1\r\n"
               "PARAM_SEUILSORTIE2=2\r\nPARAM_SEUILSORTIE3=3\r\nPARAM_SEUILSORTIE4=4\r\n"
               "PARAM_SEUILCHAUFFAGE=0\r\nPARAM_SEUILHUMIDITE=80\r\n");
    file.close();
    prompt.openFiles << path;
    ASSERT_TRUE(GetParam() == 1 ? LoadParamFileV1(prompt, viewV1) : LoadParamFileV2(prompt, viewV2));
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_EQ(GetParam() == 1 ? viewV1.fields.numero : viewV2.fields.numero, "42");
    EXPECT_EQ(GetParam() == 1 ? viewV1.fields.seuilPile : viewV2.fields.seuilPile, kCaron);
    if (GetParam() == 2) {
        EXPECT_EQ(viewV2.fields.sigfoxId, "02A4\t5BB3");
    }

    auto sim = attach(GetParam());
    prompt = ScriptedPrompt();
    EXPECT_FALSE(write());
    EXPECT_TRUE(sim->commandLines().isEmpty());
    const QString battery = GetParam() == 1 ? QStringLiteral("Seuil pile basse (num)") : QStringLiteral("Seuil pile basse (V)");
    QString expected = "Paramètres non écrits :\r\n" + battery
                       + " : caractère « č » (U+010D) que le VRO ne peut pas recevoir";
    if (GetParam() == 2)
        expected += "\r\nSigfox ID : caractère U+0009 que le VRO ne peut pas recevoir";
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, expected);
}

INSTANTIATE_TEST_SUITE_P(Generations, UnwritableValues, ::testing::Values(1, 2));

// What the simulated monitors answer is written back as it stands.
TEST_F(ParamsTest, ParametersReadFromAMonitorCanBeWrittenBackUnchanged)
{
    for (int generation : {1, 2}) {
        SCOPED_TRACE(generation);
        auto sim = attach(generation);
        FakeViewV1 v1;
        FakeViewV2 v2;
        state.AccessLevel = 2;
        ASSERT_TRUE(generation == 1 ? ReadParametersV1(prompt, *link, state, v1)
                                    : ReadParametersV2(prompt, *link, state, v2));
        EXPECT_EQ(generation == 1 ? FieldProblems(1, FileValuesV1(v1.fields))
                                  : FieldProblems(2, FileValuesV2(v2.fields)),
                  QStringList());
    }
}

} // namespace
