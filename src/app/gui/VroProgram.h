#pragma once

#include "OpenedMeasurements.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Settings;
class MonitorLink;
class TFormMain;
class TFormParamV2;
class TFormAbout;
class TFormParam;
class TFormGraphesV2;
class TFormGraphes;
class ChartWindows;
class ParamWindows;
class WidgetPrompt;

// Options of the command line.
struct ProgramOptions {
    // 0: the monitors attached to the computer; 1 or 2: a simulated monitor of that generation
    // for demonstrations; SimulateAuto: a simulated second-generation monitor only when no
    // monitor can be attached (no serial port listed, no USB bridge enumerated).
    int simulate = 0;
    // --language fr|en: the language code to store before the start (1036, 2057); 0: none.
    int language = 0;
    // A measurement file to show in its chart window once the main window is up.
    QString file;
    // --help, --version: the text is printed and the program ends.
    bool help = false;
    bool version = false;
    // Empty when the command line is valid, otherwise why it is not.
    QString error;
};

// "[--simulate 1|2|auto] [--language fr|en] [FILE]" ("--name=value" also), or "--help" or
// "--version" alone (-h, -v too); anything else is an error.
ProgramOptions ParseProgramArguments(const QStringList &arguments);

// The text of "vro --help" in the interface language.
QString ProgramUsage();

// Everything the program holds for its whole run: the program-wide state, the monitor link,
// the windows created once at start in their fixed order (main window, second-generation
// parameters, About, first-generation parameters, second-generation charts, first-generation
// charts) and the Prompt of the main window. The windows reach each other through these
// program-wide references; only the main window is shown by the caller.
class VroProgram {
public:
    explicit VroProgram(Settings &settings, const ProgramOptions &options = {});
    ~VroProgram();
    VroProgram(const VroProgram &) = delete;
    VroProgram &operator=(const VroProgram &) = delete;

    MeasurementsState State;
    std::unique_ptr<MonitorLink> Link;
    std::unique_ptr<TFormMain> FormMain;
    std::unique_ptr<TFormParamV2> FormParamV2;
    std::unique_ptr<TFormAbout> FormAbout;
    std::unique_ptr<TFormParam> FormParam;
    std::unique_ptr<TFormGraphesV2> FormGraphesV2;
    std::unique_ptr<TFormGraphes> FormGraphes;
    std::unique_ptr<ChartWindows> Charts;
    std::unique_ptr<ParamWindows> ParamWins;
    std::unique_ptr<WidgetPrompt> Prompt;

    // Class names of the windows in the order they were created.
    QStringList creationOrder() const { return m_creationOrder; }
    // The generation of the simulated monitor attached at start, 0 when none is.
    int simulatedGeneration() const { return m_simulated; }

private:
    template <typename Window> void Created(const std::unique_ptr<Window> &window);

    Settings &m_settings;
    QStringList m_creationOrder;
    int m_simulated = 0;
};
