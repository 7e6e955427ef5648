#include "OpenMeasurementFile.h"

#include "OpenedMeasurements.h"
#include "ChartDisplay.h"
#include "MeasurementFile.h"
#include "ScriptedPrompt.h"
#include "VroError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Records what the operation asks of the chart windows.
class RecordingCharts : public ChartDisplay {
public:
    QStringList calls;
    // A copy taken at the moment of the call, so it shows what the window was given even if a
    // later load replaces the table in the state.
    QStringList shownTable;
    QString gammaLabel;
    // When set, it runs before the call is recorded. A window that throws therefore leaves calls
    // empty.
    std::function<void()> failure;

    void showV1(MeasurementsState &state, const QString &fichier) override
    {
        if (failure)
            failure();
        calls.append("V1 " + fichier);
        shownTable = state.MeasurementTable;
    }
    void showV2(MeasurementsState &state, const QString &fichier) override
    {
        if (failure)
            failure();
        calls.append("V2 " + fichier);
        shownTable = state.MeasurementTable;
    }
    void clearV1Series() override { calls.append("clear"); }
    void setGammaUnitLabel(const QString &unitLabel) override { gammaLabel = unitLabel; }
};

// The two generations differ in the first column title: "Heure/Date VRO" here, "Heure/Date (VRO2)"
// in the next one.
const QString kHeaderV1 = QString::fromUtf8("Heure/Date VRO;Radon (Bq/m³);Température (°C);Humidité (%);Statut");
const QString kHeaderV2 = QString::fromUtf8(
    "Heure/Date (VRO2)\tNuméro de mesure\tRadon (Bq/m³)\tTempérature (°C)\tPression (mbar)\t"
    "Humidité (%)\tIAQ (0-500)\tGamma (c/mn)\tBatterie (V)\tPériode(mn)");

class OpenMeasurementFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    MeasurementsState state;
    ScriptedPrompt prompt;
    RecordingCharts charts;

    QString write(const QString &name, const QStringList &lines)
    {
        const QString path = dir.filePath(name);
        WriteMeasurementFile(path, lines);
        return path;
    }
    void open(const QString &path)
    {
        // Assigned rather than appended, so a path left over from an earlier call cannot be served
        // to this one.
        prompt.openFiles = {path};
        ButtonOuvrirClick(prompt, state, charts);
    }
};

TEST_F(OpenMeasurementFile, OffersCsvThenTxtAndDoesNothingWhenCancelled)
{
    // No file has been scripted, which the prompt answers as a cancelled dialog.
    ButtonOuvrirClick(prompt, state, charts);
    ASSERT_EQ(prompt.openRequests.size(), 1);
    EXPECT_EQ(prompt.openRequests[0].filter,
              QString::fromUtf8("Fichier csv (séparateur = point-virgule) (*.csv)|*.csv|"
                                "Fichier texte (séparateur = tabulation) (*.txt)|*.txt"));
    EXPECT_EQ(prompt.openRequests[0].filterIndex, 1);
    EXPECT_EQ(prompt.openRequests[0].defaultSuffix, "txt");
    EXPECT_TRUE(charts.calls.isEmpty());
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(OpenMeasurementFile, ChoosesTheWindowByTheHeaderWhateverTheExtension)
{
    // The extensions are misleading on purpose: semicolons in a .txt, for instance. The second
    // case adds a sixth column and still belongs to V1; the third holds both titles, and the first
    // generation wins.
    struct Case {
        const char *name;
        QStringList lines;
        const char *window;
    } cases[] = {
        {"semicolons.txt", {kHeaderV1, "25/03/2023 14:30:00;39;21,5;45;0"}, "V1"},
        {"layout2.csv", {kHeaderV1 + QString::fromUtf8(";Période(mn)"), "25/03/2023 14:30:00;39;21,5;45;0;60"}, "V1"},
        {"both.csv", {"Heure/Date VRO;Heure/Date (VRO2)", "x"}, "V1"},
        {"second.txt", {kHeaderV2, "25/03/2023 14:30\t1\t40\t21.5\t1013\t45\t50\t12\t3.6\t60"}, "V2"},
    };
    for (const Case &c : cases) {
        charts.calls.clear();
        const QString path = write(c.name, c.lines);
        open(path);
        EXPECT_EQ(charts.calls, QStringList{QString(c.window) + " " + path}) << c.name;
        EXPECT_EQ(charts.shownTable, c.lines) << c.name;
        // Messages are not cleared between cases, so one from an earlier case also fails the later
        // ones.
        EXPECT_TRUE(prompt.messages.isEmpty()) << c.name;
    }
}

// A large file is read through the prompt's runBeside (the windows keep their user interface alive
// meanwhile), with the same table, encoding and errors as a small one read at once.
TEST_F(OpenMeasurementFile, LargeFilesAreReadBesideWithTheSameOutcome)
{
    const QString line = QString::fromUtf8("25/03/2023 14:30\t1\t40\t21.5\t1013\t45\t50\t12\t3.6\t60");
    QStringList large{kHeaderV2};
    while (large.size() * (line.size() + 2) < kReadBesideBytes)
        large.append(line);
    const QStringList small{kHeaderV2, line};
    for (const QStringList *lines : {&small, static_cast<const QStringList *>(&large)}) {
        const bool beside = lines == &large;
        SCOPED_TRACE(beside ? "large" : "small");
        prompt.besideTexts.clear();
        charts.calls.clear();
        const QString path = write("mesures.txt", *lines);
        open(path);
        EXPECT_EQ(prompt.besideTexts.size(), beside ? 1 : 0);
        EXPECT_EQ(charts.calls, QStringList{"V2 " + path});
        EXPECT_EQ(charts.shownTable.size(), lines->size());
        EXPECT_TRUE(prompt.messages.isEmpty());

        // A line of separators only is refused the same way.
        QStringList broken = *lines;
        broken.insert(1, "\t\t\t");
        charts.calls.clear();
        open(write("mesures.txt", broken));
        EXPECT_TRUE(charts.calls.isEmpty());
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_TRUE(prompt.messages[0].text.contains("Ligne 2")) << prompt.messages[0].text.toStdString();
        prompt.messages.clear();
    }
}

TEST_F(OpenMeasurementFile, GammaUnitComesFromTheSecondGenerationHeader)
{
    // A header without records is enough to be accepted and to set the unit.
    open(write("cpm.txt", {kHeaderV2}));
    // The label keeps the space in front of the bracket, in the state as well as in the call to
    // the charts.
    EXPECT_EQ(state.GammaUnitLabel, " (c/mn)");
    EXPECT_EQ(charts.gammaLabel, " (c/mn)");
    QString dose = kHeaderV2;
    dose.replace("(c/mn)", QString::fromUtf8("(µSv/h)"));
    open(write("dose.txt", {dose}));
    EXPECT_EQ(state.GammaUnitLabel, QString::fromUtf8(" (µSv/h)"));
    EXPECT_EQ(charts.gammaLabel, QString::fromUtf8(" (µSv/h)"));
}

TEST_F(OpenMeasurementFile, EmptyOrForeignFilesAreIncorrect)
{
    const QString empty = dir.filePath("empty.csv");
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    open(empty);
    open(write("other.csv", {"Nom;Valeur", "a;1"}));
    // Before: the bare "Fichier incorrect !" gave no line and no reason.
    EXPECT_EQ(prompt.messageTexts(),
              (QStringList{"Fichier incorrect !\nLe fichier est vide : il n'a pas de ligne 1 de titres de colonnes.",
                           "Fichier incorrect !\nLigne 1 : les titres de colonnes « Nom;Valeur » ne contiennent ni "
                           "« Date VRO » ni « Date (VRO2) » ; ce n'est pas un fichier de mesures d'un VRO."}));
    EXPECT_EQ(prompt.messages[0].kind, MsgKind::Warning);
    EXPECT_EQ(prompt.messages[0].buttons, MsgButtons(MsgButton::Ok));
    EXPECT_TRUE(charts.calls.isEmpty());
    EXPECT_EQ(state.MeasurementTable, (QStringList{"Nom;Valeur", "a;1"}));
}

TEST_F(OpenMeasurementFile, ErrorsWhileShowingOrReadingReachTheUser)
{
    charts.failure = [] { throw ConversionError("Ligne 3 du fichier : 'x' n'est pas une valeur entière correcte"); };
    open(write("bad.csv", {kHeaderV1, "25/03/2023 14:30:00;39;21,5;45;0", "25/03/2023 15:30:00;x;21,5;45;0"}));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(prompt.messages[0].text, "Ligne 3 du fichier : 'x' n'est pas une valeur entière correcte");

    // With the failure removed, the second error can come only from reading the missing file.
    charts.failure = nullptr;
    open(dir.filePath("missing.csv"));
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_TRUE(prompt.messages[1].text.contains("missing.csv")) << prompt.messages[1].text.toStdString();
    // Covers both attempts: the first threw before it was recorded, the second did not reach a
    // window.
    EXPECT_TRUE(charts.calls.isEmpty());
}

TEST_F(OpenMeasurementFile, LoadersAnswerOnlyForTheirGeneration)
{
    const QString v1 = write("v1.csv", {kHeaderV1, "25/03/2023 14:30:00;39;21,5;45;0"});
    const QString v2 = write("v2.txt", {kHeaderV2});
    EXPECT_FALSE(ChargerFichierV2(state, v1, charts));
    // A loader that answers false has still replaced the table with the lines of the file it was
    // given.
    EXPECT_EQ(state.MeasurementTable.first(), kHeaderV1);
    EXPECT_FALSE(ChargerFichier(state, v2, charts));
    EXPECT_EQ(state.MeasurementTable.first(), kHeaderV2);
    EXPECT_TRUE(charts.calls.isEmpty());
    EXPECT_TRUE(ChargerFichier(state, v1, charts));
    EXPECT_TRUE(ChargerFichierV2(state, v2, charts));
    EXPECT_EQ(charts.calls, (QStringList{"V1 " + v1, "V2 " + v2}));
}

} // namespace
