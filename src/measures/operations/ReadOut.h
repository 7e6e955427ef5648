#pragma once

#include <QString>

class Prompt;
class MonitorLink;
class ChartDisplay;
struct AppState;

// "Lire": downloads every measurement stored in the attached monitor (either generation),
// converts the records into the measurement table, saves it as the measurement file named after
// the user's choice and the monitor's serial number, and shows it in the chart window of its
// layout. Talks to the user through `prompt` only; waits run the event loop.
//
// Beyond the plain read-out:
// - a download that ends early (a first-generation monitor silent for 2000 ms before the
//   announced count, a second-generation monitor answering "RM" with its prompt alone, or a
//   monitor unplugged) keeps the records received: the user is told how
//   many of how many arrived, and those are converted, saved and shown;
// - a final name (with the serial number) that already exists is replaced only after a Yes;
//   Cancel offers the save dialog again;
// - a record that does not convert: the raw download is saved as RawDownloadFileName(final
//   name) and the error names the record and that file;
// - every ending restores the window: serial port closed, busy off, status empty, progress 0
//   after an error.
void ButtonLireClick(Prompt &prompt, MonitorLink &link, AppState &state, ChartDisplay &charts);

// Where the raw records go when they do not convert: the final name without its extension,
// then "_brut.txt" (mesures_100.csv -> mesures_100_brut.txt).
QString RawDownloadFileName(const QString &finalName);

// The save dialog's filter, as "Caption (*.csv)|*.csv|Caption (*.txt)|*.txt".
QString MeasurementFileFilter();
