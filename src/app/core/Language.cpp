/*
 * Selects the language of the program's texts by installing at most one translation file, with the
 * built-in French showing when none is installed. At start, ApplyStartLanguage goes through
 * SwitchLanguage to LoadLanguageModule, which tries the candidate files in order, and then has the
 * windows re-read their texts. Two function-local statics own the program's translation and Qt's
 * own French one, so each can be replaced without the other. ButtonLangueClick loads nothing
 * itself: it stores the choice and starts a new process, which picks it up through
 * ApplyStartLanguage.
 */
#include "Language.h"

#include "AppState.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QTranslator>

#include <memory>

namespace {

// The loaded language file: the translator reads its messages from `data`, which must live as
// long as it.
struct LanguageModule {
    // Declared before `translator` so that it is destroyed after it: members go in reverse order.
    QByteArray data;
    QTranslator translator;
};

std::unique_ptr<LanguageModule> &InstalledModule()
{
    static std::unique_ptr<LanguageModule> module;
    return module;
}

// `path` with the extension of its file name replaced by `abbreviation`, or with
// "." + `abbreviation` appended when the file name has none. Dots in folder names do not count.
QString ReplaceExtension(const QString &path, const QString &abbreviation)
{
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    // For "/opt/v1.2/vro" the last dot is at 7 and the name starts at 10, so the abbreviation is
    // appended. The strict comparison also treats the dot of a name like ".vro" as part of the
    // name, not as an extension.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > nameStart ? path.left(dot) : path;
    return base + QLatin1Char('.') + abbreviation;
}

std::unique_ptr<LanguageModule> ReadModule(const QString &file)
{
    QFileInfo info(file);
    if (!info.isFile())
        return nullptr;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return nullptr;
    auto module = std::make_unique<LanguageModule>();
    module->data = in.readAll();
    // The translator keeps pointing into `data`, so the bytes must not change after this call. On
    // failure the whole module is freed on return, before anything was installed.
    if (!module->translator.load(reinterpret_cast<const uchar *>(module->data.constData()),
                                 int(module->data.size()), info.absolutePath()))
        return nullptr;
    return module;
}

std::unique_ptr<QTranslator> &ToolkitTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool LoadToolkitTranslation(bool french)
{
    std::unique_ptr<QTranslator> &installed = ToolkitTranslator();
    if (!french) {
        // The translator is taken out of the application before it is destroyed.
        if (installed)
            QCoreApplication::removeTranslator(installed.get());
        installed.reset();
        return false;
    }
    if (installed)
        return true;
    auto translator = std::make_unique<QTranslator>();
    // A failed load leaves `installed` empty, so a later call tries again.
    if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

bool ToolkitTranslationLoaded() { return ToolkitTranslator() != nullptr; }

QString AbbreviatedLanguageName(int langID)
{
    switch (langID) {
    case LanguageFrench:
        return QStringLiteral("FRA");
    case LanguageEnglish:
        return QStringLiteral("ENG");
    default:
        return QString();
    }
}

QString InstalledDataDir(const QString &exePath)
{
    const QDir exeDir = QFileInfo(exePath).absoluteDir();
    // cleanPath works on the text alone: "/usr/bin/../share/vro" becomes "/usr/share/vro" whether
    // or not the folder exists.
    return QDir::cleanPath(exeDir.absoluteFilePath(QStringLiteral("../share/vro")));
}

QStringList LanguageFileCandidates(const QString &exePath, int langID)
{
    const QString abbreviation = AbbreviatedLanguageName(langID);
    if (abbreviation.isEmpty() || exePath.isEmpty())
        return {};
    // ReplaceExtension and the joining below look only for "/" separators.
    const QString exe = QDir::fromNativeSeparators(exePath);
    const QString inDataDir =
        InstalledDataDir(exe) + QLatin1Char('/') + QFileInfo(exe).fileName();
    return {
        ReplaceExtension(exe, abbreviation),
        ReplaceExtension(exe, abbreviation.left(2)),
        ReplaceExtension(inDataDir, abbreviation),
        ReplaceExtension(inDataDir, abbreviation.left(2)),
    };
}

QTranslator *LoadLanguageModule(int langID, const QString &exePath)
{
    const QString exe = exePath.isEmpty() ? QCoreApplication::applicationFilePath() : exePath;
    for (const QString &candidate : LanguageFileCandidates(exe, langID)) {
        std::unique_ptr<LanguageModule> module = ReadModule(candidate);
        if (!module)
            continue;
        // The new translator goes in before the old one comes out; Qt asks the latest installed
        // first, so no text falls back to French in between. Moving the unique_ptr leaves the
        // module where it is, so the installed address stays valid.
        QCoreApplication::installTranslator(&module->translator);
        std::unique_ptr<LanguageModule> previous = std::move(InstalledModule());
        InstalledModule() = std::move(module);
        if (previous)
            QCoreApplication::removeTranslator(&previous->translator);
        return &InstalledModule()->translator;
    }
    return nullptr;
}

QTranslator *CurrentLanguageModule()
{
    return InstalledModule() ? &InstalledModule()->translator : nullptr;
}

void UnloadLanguageModule()
{
    if (InstalledModule()) {
        QCoreApplication::removeTranslator(&InstalledModule()->translator);
        InstalledModule().reset();
    }
}

void ReloadWindowTexts()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // The application passes the event on to every top-level window as posted events; they are
    // delivered here so that the texts are new when this returns.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(app, &change);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

bool SwitchLanguage(int langID, const QString &exePath)
{
    if (!LoadLanguageModule(langID, exePath))
        return false;
    ReloadWindowTexts();
    return true;
}

void ApplyStartLanguage(AppState &state, const Settings &settings, const QString &exePath)
{
    state.LanguageID = settings.Language();
    SwitchLanguage(state.LanguageID, exePath);
    // Must follow SwitchLanguage, because the test is whether a module was really loaded, not
    // which code was set: with 2057 stored but no usable file, Qt's texts turn French like the
    // program's.
    LoadToolkitTranslation(CurrentLanguageModule() == nullptr);
}

LanguageRestart DefaultLanguageRestart()
{
    LanguageRestart restart;
    restart.startProgram = [](const QString &program, const QStringList &arguments,
                              const QString &workingDirectory) {
        return QProcess::startDetached(program, arguments, workingDirectory);
    };
    restart.quit = [] { QCoreApplication::quit(); };
    return restart;
}

bool ButtonLangueClick(AppState &state, int tag, Settings &settings,
                       const LanguageRestart &restart)
{
    if (tag == state.LanguageID)
        return false;
    state.LanguageID = tag;
    settings.SetLanguage(tag);
    // Done before the restart, as the new process reads the setting when it starts.
    settings.Sync();

    // The program's own file, never one looked up in the current directory, where a file named
    // like the program could have been placed.
    const QString program = QCoreApplication::applicationFilePath();
    // A "--language" of the command line would undo the choice just stored.
    QStringList arguments;
    // mid(1) drops the program name. From "--language 1036 a.txt" only "a.txt" is kept, the extra
    // ++i skipping the value; "--language=1036" is a single argument and falls to the prefix test.
    // A trailing "--language" without a value simply ends the loop.
    const QStringList given = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < given.size(); ++i) {
        if (given.at(i) == QLatin1String("--language"))
            ++i;
        else if (!given.at(i).startsWith(QLatin1String("--language=")))
            arguments.append(given.at(i));
    }
    // Either function may be left empty and is then skipped. The new process is started before
    // this one is told to quit.
    if (restart.startProgram)
        restart.startProgram(program, arguments, state.WorkingDir);
    if (restart.quit)
        restart.quit();
    return true;
}
