#pragma once

#include <QString>

class Prompt;
class MonitorLink;
class ChartDisplay;
class ReadOutSink;
struct MeasurementsState;

// "Lire": downloads every measurement stored in the attached monitor (either generation),
// converts the records into the measurement table, saves it as the measurement file named after
// the user's choice and the monitor's serial number, and shows it in the chart window of its
// layout. Talks to the user through `prompt` only; waits run the event loop.
//
// Beyond the plain read-out:
// - an announced count below 0 or above MaxStoredMeasurements is refused with a message;
// - records are the non-empty lines received (CR or LF ends a line); a second-generation
//   answer that is late or longer than one read is read on until its CR (2000 ms of silence
//   at most);
// - a download that ends early (a monitor silent for 2000 ms before the announced count, a
//   monitor unplugged, bytes without a line end, the user's Cancel) keeps the complete records
//   received: the user is told how many of how many arrived (and of a record cut short, which
//   is dropped), and those are converted, saved and shown;
// - the status shows the percentage and the remaining time; the prompt offers a Cancel;
// - the serial number is made safe for a file name (SafeFileNamePart);
// - a final name (with the serial number) that already exists is replaced only after a Yes;
//   Cancel offers the save dialog again; where file names are given beforehand
//   (Prompt::choosesFilesInDialogs() false) this is settled before the download, and without a
//   name nothing is downloaded;
// - a save that fails offers the save dialog again; without another name (or when the user
//   keeps an existing file), the table and the records as received are kept in
//   KeptDownloadsFolder() and the message names both files;
// - a record that does not convert: the raw download is saved as RawDownloadFileName(final
//   name) (in KeptDownloadsFolder() when that cannot be written) and the error names the
//   record and that file;
// - every ending restores the window: serial port closed, busy off, status empty, progress 0
//   after an error.
void ButtonLireClick(Prompt &prompt, MonitorLink &link, MeasurementsState &state, ChartDisplay &charts,
                     ReadOutSink *sink = nullptr);

// Told of the measurement file a read-out has saved, once it is written (the archive adds its
// records); `serialNumber` as the monitor gave it.
class ReadOutSink {
public:
    virtual ~ReadOutSink() = default;
    virtual void saved(Prompt &prompt, const QString &file, const QString &serialNumber) = 0;
};

// The largest memory a monitor takes is 4 Mb (4 x 1024 x 1024 bits) and a stored record takes
// more than one byte of it: no monitor holds more records than that memory has bytes.
constexpr int MaxStoredMeasurements = 4 * 1024 * 1024 / 8;

// Where a download that could not be saved where the user chose is kept: the user's data
// folder of the program.
QString KeptDownloadsFolder();

// Where the raw records go when they do not convert: the final name without its extension,
// then "_brut.txt" (mesures_100.csv -> mesures_100_brut.txt).
QString RawDownloadFileName(const QString &finalName);

// The save dialog's filter, as "Caption (*.csv)|*.csv|Caption (*.txt)|*.txt".
QString MeasurementFileFilter();
