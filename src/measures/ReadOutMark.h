#pragma once

#include <QString>

// What a measurement file's name and the small note a read-out leaves beside it say of where its
// records came from. The file itself stays a plain table that other programs read: a read-out
// from a simulated (demonstration) monitor writes the note "<file>.simulated" next to it, so
// that every later view of the file says that its data are made up.
struct ReadOutMark {
    bool simulated = false;
    QString serialNumber; // empty when neither the note nor the file name gives one
};

// The serial number that the read-out put into a file name ("VRO_20230328_101500_1234.csv",
// "mesures_1234.csv" -> "1234"): the part after the last "_" of the name without extension. A
// name as proposed before the serial number is added (VRO_yyyymmdd_hhnnss) or without "_" has
// none.
QString SerialNumberFromFileName(const QString &path);

// "<measurement file>.simulated".
QString SimulatedNotePath(const QString &measurementFile);

// Writes the note of a simulated monitor's read-out beside `measurementFile`, with the serial
// number the monitor answered. Returns false when the note cannot be written.
bool WriteSimulatedNote(const QString &measurementFile, const QString &serialNumber);
// Removes a note left beside a file that a real monitor's read-out has just replaced.
void RemoveSimulatedNote(const QString &measurementFile);

// The note beside the file when there is one (simulated, its serial number), else the serial
// number of the file name.
ReadOutMark ReadOutMarkOf(const QString &measurementFile);

// "DONNÉES SIMULÉES (démonstration)": the words every view of such data adds (window title,
// printed page, report).
QString SimulatedDataText();
