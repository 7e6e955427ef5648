/*
 * Tests how the interface language is found, loaded, applied at start and changed by a click; code
 * 1036 is French, the built-in language, and 2057 English. A translation file is looked up from
 * the path of the executable, loaded as the current language module, and then seen through tr(),
 * which the probe window reads. That module belongs to the whole process, so the fixture unloads
 * it before and after each test. A click does not swap the module in place: it stores the new code
 * and restarts the program, which the tests record through replaced functions.
 */
#include "Language.h"

#include "AppState.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Stands for any window: its texts are read through tr() when it is created and again on
// QEvent::LanguageChange.
class LanguageProbeWindow : public QObject {
    Q_OBJECT
public:
    // The strings are copies taken at this moment, so a probe built after a switch shows the new
    // language, while an older one keeps its texts until ReloadWindowTexts runs again.
    LanguageProbeWindow() { ReloadWindowTexts(); }
    void ReloadWindowTexts()
    {
        // tr() searches under the class name, so renaming this class would cut it off from its
        // entries in the compiled fixture and the French source text would come back.
        caption = tr("Graphiques");
        button = tr("Lire");
        ++reloads;
    }
    QString caption;
    QString button;
    int reloads = 0;
};

namespace {

// The macro has to expand to a quoted string, because it is joined to the path at compile time.
const QString ProbeQm = QStringLiteral(VRO_TEST_DATA_DIR "/language/probe_en.qm");

// Counts the language changes the application receives.
class LanguageChangeCounter : public QObject {
public:
    int changes = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter on the application object sees the events of other objects too; the comparison
        // keeps to those addressed to the application itself, so one change is not counted again
        // for each window.
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
            ++changes;
        // False lets the event go on to its receiver; the counter just watches.
        return false;
    }
};

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("bin")));
        // A sibling of "bin", since the search goes up one folder from the executable and then
        // down into "share/vro".
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("share/vro")));
        // No file is created at this path; the tests need just the name, from which the
        // translation file names are derived.
        m_exe = m_dir.filePath(QStringLiteral("bin/vro"));
        m_settingsFile = m_dir.filePath(QStringLiteral("settings.ini"));
        UnloadLanguageModule();
    }
    void TearDown() override
    {
        UnloadLanguageModule();
        // Qt's own texts have a loaded state of their own, so a test that turned them French has
        // to be undone here as well as by unloading the module.
        LoadToolkitTranslation(false);
    }

    // Places the English fixture at `relativePath` under the temporary folder.
    void PlaceEnglishFile(const QString &relativePath)
    {
        // QFile::copy does not overwrite and fails when the target exists, which is why the loops
        // below remove the file at the end of each pass. A failed assertion leaves this helper,
        // not the calling test.
        ASSERT_TRUE(QFile::copy(ProbeQm, m_dir.filePath(relativePath)));
    }

    QTemporaryDir m_dir;
    QString m_exe;
    QString m_settingsFile;
};

TEST(LanguageFileName, CandidatesFollowTheExecutableName)
{
    struct Case {
        QString exe;
        int langID;
        QStringList expected;
    };
    // The executable's folder comes before the shared one, and in each the three-letter ending
    // comes before the two-letter one. For "/opt/vro/bin/VRO.exe" the ".exe" is dropped and "VRO"
    // keeps its case, giving "VRO.FRA" and then "VRO.FR"; the shared folder, "/opt/vro/share/vro",
    // stays in lower case.
    const Case cases[] = {
        {QStringLiteral("/opt/vro/bin/vro"), 2057,
         {QStringLiteral("/opt/vro/bin/vro.ENG"), QStringLiteral("/opt/vro/bin/vro.EN"),
          QStringLiteral("/opt/vro/share/vro/vro.ENG"), QStringLiteral("/opt/vro/share/vro/vro.EN")}},
        {QStringLiteral("/opt/vro/bin/VRO.exe"), 1036,
         {QStringLiteral("/opt/vro/bin/VRO.FRA"), QStringLiteral("/opt/vro/bin/VRO.FR"),
          QStringLiteral("/opt/vro/share/vro/VRO.FRA"), QStringLiteral("/opt/vro/share/vro/VRO.FR")}},
        // A dot in a folder name is not the extension.
        {QStringLiteral("/home/a.b/vro"), 2057,
         {QStringLiteral("/home/a.b/vro.ENG"), QStringLiteral("/home/a.b/vro.EN"),
          QStringLiteral("/home/share/vro/vro.ENG"), QStringLiteral("/home/share/vro/vro.EN")}},
        // A code the program does not know has no file.
        {QStringLiteral("/opt/vro/bin/vro"), 1031, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LanguageFileCandidates(c.exe, c.langID), c.expected) << c.exe.toStdString();
}

TEST_F(LanguageTest, FirstStartWithoutSettingUsesEnglishWhenItsFileIsPresent)
{
    PlaceEnglishFile(QStringLiteral("bin/vro.ENG"));
    Settings settings(m_settingsFile);
    AppState state;
    // No language is set in the state, and the settings file does not exist yet, so the choice
    // falls to the default of a first start.
    state.LanguageID = 0;
    ApplyStartLanguage(state, settings, m_exe);

    EXPECT_EQ(state.LanguageID, 2057);
    ASSERT_NE(CurrentLanguageModule(), nullptr);
    LanguageProbeWindow window; // created after the switch
    EXPECT_EQ(window.caption, QStringLiteral("Charts"));
    EXPECT_EQ(window.button, QStringLiteral("Read"));
}

TEST_F(LanguageTest, FirstStartWithoutEnglishFileKeepsTheBuiltInFrench)
{
    Settings settings(m_settingsFile);
    AppState state;
    ApplyStartLanguage(state, settings, m_exe);

    // The identifier records the language chosen, not the one shown: it is 2057 although the texts
    // stay French. Whether a translation is really loaded is told by CurrentLanguageModule.
    EXPECT_EQ(state.LanguageID, 2057);
    EXPECT_EQ(CurrentLanguageModule(), nullptr);
    LanguageProbeWindow window;
    EXPECT_EQ(window.caption, QStringLiteral("Graphiques"));
}

TEST_F(LanguageTest, StoredFrenchIsAppliedWithoutLookingForEnglish)
{
    // With the English file in place, French texts can only result from the stored setting and not
    // from a failed search.
    PlaceEnglishFile(QStringLiteral("bin/vro.ENG"));
    {
        // The inner block ends this object before another reads the same file, so the language has
        // to arrive through the stored setting.
        Settings writer(m_settingsFile);
        writer.SetLanguage(1036);
    }
    Settings settings(m_settingsFile);
    AppState state;
    ApplyStartLanguage(state, settings, m_exe);

    EXPECT_EQ(state.LanguageID, 1036);
    EXPECT_EQ(LanguageProbeWindow().button, QStringLiteral("Lire"));
}

// The file dialogs' and standard buttons' texts are Qt's: French with the French interface,
// English with the English one.
TEST_F(LanguageTest, QtOwnTextsFollowTheInterfaceLanguage)
{
    // With no matching translator installed, translate returns its source text, so "Save As" is
    // also what Qt shows with nothing loaded.
    const auto qtText = [] { return QCoreApplication::translate("QFileDialog", "Save As"); };
    // French runs first on purpose of the check: the second pass then also proves that switching
    // to English drops Qt's French texts loaded by the first.
    for (const int code : {1036, 2057}) {
        UnloadLanguageModule();
        PlaceEnglishFile(QStringLiteral("bin/vro.ENG"));
        {
            Settings writer(m_settingsFile);
            writer.SetLanguage(code);
        }
        Settings settings(m_settingsFile);
        AppState state;
        ApplyStartLanguage(state, settings, m_exe);
        if (code == 1036) {
            ASSERT_TRUE(ToolkitTranslationLoaded()) << "qtbase_fr.qm missing (qt6-translations-l10n)";
            EXPECT_EQ(qtText(), QStringLiteral("Enregistrer sous"));
        } else {
            EXPECT_FALSE(ToolkitTranslationLoaded());
            EXPECT_EQ(qtText(), QStringLiteral("Save As"));
        }
        ASSERT_TRUE(QFile::remove(m_dir.filePath(QStringLiteral("bin/vro.ENG"))));
    }
}

TEST_F(LanguageTest, FileIsFoundByEveryNameFormAndPlace)
{
    // One file exists at a time, so each pass proves that its own place is searched; with several
    // present, the first match would hide the others.
    for (const QString &place :
         {QStringLiteral("bin/vro.ENG"), QStringLiteral("bin/vro.EN"),
          QStringLiteral("share/vro/vro.ENG"), QStringLiteral("share/vro/vro.EN")}) {
        UnloadLanguageModule();
        PlaceEnglishFile(place);
        EXPECT_TRUE(SwitchLanguage(2057, m_exe)) << place.toStdString();
        EXPECT_EQ(LanguageProbeWindow().button, QStringLiteral("Read")) << place.toStdString();
        ASSERT_TRUE(QFile::remove(m_dir.filePath(place)));
    }
}

TEST_F(LanguageTest, FileThatIsNotATranslationIsIgnored)
{
    QFile bad(m_dir.filePath(QStringLiteral("bin/vro.ENG")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("MZ not a translation");
    // Closing writes out the buffered bytes before SwitchLanguage opens the file.
    bad.close();

    EXPECT_FALSE(SwitchLanguage(2057, m_exe));
    EXPECT_EQ(CurrentLanguageModule(), nullptr);
    EXPECT_EQ(LanguageProbeWindow().button, QStringLiteral("Lire"));

    // The two-letter form is still tried after an unusable three-letter file.
    PlaceEnglishFile(QStringLiteral("bin/vro.EN"));
    // The unusable "vro.ENG" is still there, so success means that the search went past a file
    // that exists but does not load.
    EXPECT_TRUE(SwitchLanguage(2057, m_exe));
}

TEST_F(LanguageTest, SwitchRereadsOpenWindowsAndReplacesThePreviousModule)
{
    PlaceEnglishFile(QStringLiteral("bin/vro.ENG"));
    LanguageChangeCounter counter;
    // The counter is a local object and the application outlives it. It is removed at the end of
    // the test; if an assertion returns early, QObject's destructor detaches it.
    QCoreApplication::instance()->installEventFilter(&counter);
    LanguageProbeWindow window; // open before the switch
    EXPECT_EQ(window.button, QStringLiteral("Lire"));

    ASSERT_TRUE(SwitchLanguage(2057, m_exe));
    // At least one, not exactly one: Qt announces a change whenever a translator is installed or
    // removed, and a switch may do several of these.
    EXPECT_GE(counter.changes, 1);
    // Called by hand because the probe is a plain QObject, and Qt passes the language change on to
    // widgets.
    window.ReloadWindowTexts(); // what its changeEvent does on the language change
    EXPECT_EQ(window.button, QStringLiteral("Read"));

    // Loading again replaces the module; the texts stay English.
    ASSERT_TRUE(SwitchLanguage(2057, m_exe));
    EXPECT_NE(CurrentLanguageModule(), nullptr);
    EXPECT_EQ(LanguageProbeWindow().button, QStringLiteral("Read"));

    UnloadLanguageModule();
    EXPECT_EQ(LanguageProbeWindow().button, QStringLiteral("Lire"));
    QCoreApplication::instance()->removeEventFilter(&counter);
}

struct RestartCall {
    QString program;
    QStringList arguments;
    QString workingDirectory;
};

// Both functions hold references to the caller's variables, so the list and the counter must
// outlive the returned object. Returning true reports a successful start, which is the case these
// tests follow; no process is launched and the test run does not quit.
LanguageRestart RecordingRestart(QList<RestartCall> &starts, int &quits)
{
    LanguageRestart restart;
    restart.startProgram = [&starts](const QString &program, const QStringList &arguments,
                                     const QString &workingDirectory) {
        starts.append({program, arguments, workingDirectory});
        return true;
    };
    restart.quit = [&quits] { ++quits; };
    return restart;
}

TEST_F(LanguageTest, ClickOnTheLanguageInUseDoesNothing)
{
    Settings settings(m_settingsFile);
    AppState state;
    state.LanguageID = 1036;
    QList<RestartCall> starts;
    int quits = 0;

    EXPECT_FALSE(ButtonLangueClick(state, 1036, settings, RecordingRestart(starts, quits)));

    EXPECT_EQ(state.LanguageID, 1036);
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_EQ(quits, 0);
    // Creating the Settings object must not create its file either, or this check would fail.
    EXPECT_FALSE(QFile::exists(m_settingsFile)) << "nothing written";
}

TEST_F(LanguageTest, ClickOnTheOtherLanguageStoresItAndRestartsTheProgramItself)
{
    struct Case {
        int running;
        int clicked;
    };
    for (const Case c : {Case{1036, 2057}, Case{2057, 1036}}) {
        // Clears what the previous pass stored, so the code read back below comes from this pass's
        // click.
        QFile::remove(m_settingsFile);
        Settings settings(m_settingsFile);
        AppState state;
        state.LanguageID = c.running;
        state.WorkingDir = m_dir.path() + QLatin1Char('/');
        QList<RestartCall> starts;
        int quits = 0;

        EXPECT_TRUE(ButtonLangueClick(state, c.clicked, settings, RecordingRestart(starts, quits)));

        EXPECT_EQ(state.LanguageID, c.clicked);
        EXPECT_EQ(Settings(m_settingsFile).Language(), c.clicked);
        // An assertion rather than an expectation, because the lines below index the first entry
        // and would go out of range on an empty list.
        ASSERT_EQ(starts.size(), 1);
        EXPECT_EQ(starts[0].program, QCoreApplication::applicationFilePath());
        EXPECT_TRUE(QDir::isAbsolutePath(starts[0].program));
        // The first argument is the program's own name, which is passed separately: a run as "vro
        // -a b" restarts with "-a", "b".
        EXPECT_EQ(starts[0].arguments, QCoreApplication::arguments().mid(1));
        EXPECT_EQ(starts[0].workingDirectory, state.WorkingDir);
        EXPECT_EQ(quits, 1);
    }
}

} // namespace

#include "LanguageTest.moc"
