#pragma once

#include "AccessLevel.h"
#include "OpenedMeasurements.h"
#include "ChartDisplay.h"
#include "CliPrompt.h"
#include "Settings.h"

#include <QString>
#include <QTextStream>
#include <memory>

class MonitorLink;
class SimulatedMonitor;

// Exit status of vro-cli.
enum CliExit : int {
    ExitSuccess = 0,
    ExitFailure = 1,  // any other failure; the reason is on standard error
    ExitNoMonitor = 2, // no monitor answered
    ExitNothingToRead = 3, // read: the monitor holds no measurement
    ExitUsage = 64,    // the command line is wrong (EX_USAGE of sysexits.h)
};

// What a command of vro-cli works with, set up as the program sets itself up at start: the
// program-wide state, the user's settings and interface language, the access level from the
// marker file in the current directory, the monitor link (with a simulated monitor when asked)
// and the Prompt over standard error.
class CliSession {
public:
    CliSession(QTextStream &out, QTextStream &err, bool assumeYes, int simulate);
    ~CliSession();
    CliSession(const CliSession &) = delete;
    CliSession &operator=(const CliSession &) = delete;

    MeasurementsState state;
    Settings settings;
    AccessDecision access;
    CliPrompt prompt;
    QTextStream &out;
    QTextStream &err;

    // The monitor link, created on first use (with the simulated monitor, when asked).
    MonitorLink &link();

    // The search every monitor command starts with: 1 or 2 for the generation found; 0 after
    // telling the user that no monitor answered. The operation run next does not search again.
    int findMonitor();

private:
    int m_simulate;
    std::unique_ptr<MonitorLink> m_link;
};

// The chart display of a command: remembers the file shown and its generation, and passes the
// calls on to the windows when there are any.
class RecordingChartDisplay : public ChartDisplay {
public:
    explicit RecordingChartDisplay(ChartDisplay *windows = nullptr) : m_windows(windows) {}

    void showV1(MeasurementsState &state, const QString &fichier) override;
    void showV2(MeasurementsState &state, const QString &fichier) override;
    void clearV1Series() override;
    void setGammaUnitLabel(const QString &unitLabel) override;

    // 0 while nothing was shown, else the generation of the window shown last.
    int shownGeneration() const { return m_generation; }
    QString shownFile() const { return m_file; }

private:
    ChartDisplay *m_windows;
    int m_generation = 0;
    QString m_file;
};
