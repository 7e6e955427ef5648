#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The program-wide state shared by the main window, the operations and the other windows.
// One instance lives for the whole run; everything runs on the UI thread. The measurement table
// open is held beside it (OpenedMeasurements, src/measures).

struct AppState {
    // 0, 1 or 2, fixed at start from the access marker file.
    int AccessLevel = 0;
    // 1036 French, 2057 English.
    int LanguageID = 2057;
    // Current directory at start, always ending with a separator.
    QString WorkingDir;

    // First-generation receive path: bytes as received (each byte is the character of the same
    // code, Latin-1), whether a CR has arrived, and the time-out and delay flags.
    QByteArray ResponseBuffer;
    bool ResponseComplete = false;
    bool TimeoutExpired = false;
    bool DelayElapsed = false;
    int RecordsReceived = 0;

    int MeasurementCount = 0;
    QString FirmwareVersion;
    // The monitor's parameter values as texts, by parameter index (missing = empty).
    QMap<int, QString> ParameterTexts;
    // " (c/mn)" or " (µSv/h)".
    QString GammaUnitLabel;

    // A simulated (demonstration) monitor stands in for a real one: its read-outs are marked.
    bool SimulatedMonitor = false;
    // The file the last read-out saved and the serial number the monitor gave for it: the
    // views of that file take the number from here rather than from the file's name.
    QString ReadOutFile;
    QString ReadOutSerialNumber;
};
