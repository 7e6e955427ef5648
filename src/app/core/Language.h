#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QTranslator;
class Settings;
struct AppState;

// Interface language. French is built in: every text of the program is written in French in the
// source and marked translatable. Another language comes from a Qt translation file (.qm data)
// named after the program's executable:
//
//   <executable path with its extension replaced by the language's abbreviation>
//
// with the three-letter abbreviation ("ENG" for 2057, "FRA" for 1036) tried first and its first
// two letters ("EN", "FR") next. An executable without extension (the usual case on Linux) gets
// the abbreviation appended: /usr/bin/vro -> /usr/bin/vro.ENG, then /usr/bin/vro.EN. When neither
// lies beside the executable, the same two names are looked for in the installed data folder,
// <executable folder>/../share/vro (/usr/bin/vro -> /usr/share/vro/vro.ENG).
//
// The file is read as data only; a file that is not a valid translation is ignored.
// The language is applied once at start; a change takes effect by restarting the program.

inline constexpr int LanguageFrench = 1036;  // French (France)
inline constexpr int LanguageEnglish = 2057; // English (United Kingdom)

// Three-letter abbreviated name of a language code; empty for a code the program does not know.
QString AbbreviatedLanguageName(int langID);

// The installed data folder of the program whose executable is `exePath`.
QString InstalledDataDir(const QString &exePath);

// The files tried for `langID`, in order: beside the executable (three letters, two letters),
// then in the installed data folder. Empty for an unknown code.
QStringList LanguageFileCandidates(const QString &exePath, int langID);

// Loads the first candidate that is a valid translation and makes it the program's language
// module, releasing the module loaded before (the built-in texts are never released).
// Returns the installed translator, or nullptr when no file was loaded (nothing changes then).
// `exePath` empty: the running program's own executable.
QTranslator *LoadLanguageModule(int langID, const QString &exePath = QString());

// The language module in force; nullptr while the built-in French texts are used.
QTranslator *CurrentLanguageModule();

// Returns to the built-in French texts.
void UnloadLanguageModule();

// Makes every existing window re-read its texts now. Windows follow one convention: their
// changeEvent() calls their ReloadWindowTexts() method on QEvent::LanguageChange, and that method
// sets every caption and text through tr(). This sends QEvent::LanguageChange to the application
// and delivers the resulting events to every top-level window, visible or hidden, before
// returning.
void ReloadWindowTexts();

// Loads the language module for `langID` and, when one was loaded, re-reads the texts of every
// open window. True when a language file was loaded.
bool SwitchLanguage(int langID, const QString &exePath = QString());

// Qt's own texts (file dialogs, standard buttons, the overwrite question) in French: the toolkit's
// French translation "qtbase_fr" from Qt's translations folder (Debian: qt6-translations-l10n).
// `french` true loads it, false removes it (Qt's texts are English). True when it is in force.
bool LoadToolkitTranslation(bool french);
bool ToolkitTranslationLoaded();

// Start of the program: LanguageID := the setting "Language" (2057 when absent), then
// SwitchLanguage with it. Windows created afterwards take their texts from that language. While
// the program speaks French (no language module loaded), Qt's own texts are French too.
void ApplyStartLanguage(AppState &state, const Settings &settings,
                        const QString &exePath = QString());

// How the program restarts itself after a change of language.
struct LanguageRestart {
    // Starts `program` with `arguments` in `workingDirectory`, detached; the result is not used
    // (a failed restart leaves the new language for the next start).
    std::function<bool(const QString &program, const QStringList &arguments,
                       const QString &workingDirectory)>
        startProgram;
    // Ends this program.
    std::function<void()> quit;
};

// Starts a detached process and quits the application's event loop.
LanguageRestart DefaultLanguageRestart();

// A click on a flag button carrying the language code `tag` (1036 or 2057). The language in use:
// nothing happens, false. Another one: LanguageID and the setting "Language" take it, the program
// is started again from its own executable (QCoreApplication::applicationFilePath(), never a file
// looked up in the working directory) with the same arguments (less "--language") and the current directory it had
// at start, and this one ends; true.
bool ButtonLangueClick(AppState &state, int tag, Settings &settings,
                       const LanguageRestart &restart = DefaultLanguageRestart());
