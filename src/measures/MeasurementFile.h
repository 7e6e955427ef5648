#pragma once

#include "MeasurementLines.h"
#include "Windows1252.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

struct OpenedMeasurements;

// The measurement file: the MeasurementTable line for line, each line followed by CR LF.
// Columns are separated by ";" (".csv") or a tab (".txt"), never quoted.
// Text encoding: Windows-1252 without byte-order mark, unless the table was last loaded from a
// file that began with a UTF-8 or UTF-16 byte-order mark: then that encoding, with its mark.

enum class FileEncoding { Ansi = 0, Utf8, Utf16LE, Utf16BE };


// Lines split at CR LF, CR or LF; empty lines kept; a final line break adds no empty line.
QStringList SplitLines(QStringView text);

// Limits of a file read as a measurement file, far above what the largest monitor memory gives
// (about half a million records of some 60 characters), so that a file of another kind ends with
// a message instead of gigabytes of memory.
inline constexpr qint64 MaxMeasurementFileBytes = 64 * 1024 * 1024;
inline constexpr qsizetype MaxMeasurementFileLines = 1024 * 1024;
inline constexpr qsizetype MaxMeasurementLineChars = 4096;

// Whole-file read into one buffer (ReadWholeFile): the encoding is taken from the byte-order mark
// (Windows-1252 without one). Throws VroError naming the file when it cannot be read, is not a
// regular file (a folder, a pipe, a device), goes beyond one of the limits above or was written
// while it was read.
// A Windows-1252 file of more than HeldMeasurementFileBytes is read block by block and not held:
// its lines are read again from the file, through the descriptor kept open, when they are asked for
// (MeasurementLines::FileSplitter), which raises RefuseChangedFile's error once the file changed.
MeasurementLines ReadMeasurementLines(const QString &path, FileEncoding *encoding = nullptr);
inline constexpr qint64 HeldMeasurementFileBytes = 8 * 1024 * 1024;
// "The file was written while it was read": a VroError naming the file.
[[noreturn]] void RefuseChangedFile(const QString &path);
QStringList ReadMeasurementFile(const QString &path, FileEncoding *encoding = nullptr);

// Whole-file write through a temporary file in the same folder renamed over the target, so a
// failed save never leaves the target half-written. Throws VroError naming the file.
void WriteMeasurementFile(const QString &path, const QStringList &lines,
                          FileEncoding encoding = FileEncoding::Ansi);

// The table's encoding: that of the last file loaded into it (Ansi until then).
FileEncoding MeasurementTableEncoding(const OpenedMeasurements &state);
void SetMeasurementTableEncoding(OpenedMeasurements &state, FileEncoding encoding);

// state.MeasurementTable from/to a file, keeping the table's encoding as above.
void LoadMeasurementTable(OpenedMeasurements &state, const QString &path);
void SaveMeasurementTable(const OpenedMeasurements &state, const QString &path);

// Recognition of a loaded table, on line 0 only (case-sensitive substrings).
enum class MeasurementFileKind {
    NotMeasurement,   // empty table or neither title
    FirstGeneration,  // "Date VRO": layouts 1 and 2
    SecondGeneration, // "Date (VRO2)": layout 3
};
MeasurementFileKind RecognizeMeasurementTable(const MeasurementLines &table);

// "Fichier incorrect !" and why: an empty file, or line 1 (the header, quoted, cut after 80
// characters) that holds neither "Date VRO" nor "Date (VRO2)".
QString NotMeasurementFileText(bool emptyFile, const QString &header);
QString NotMeasurementFileText(const MeasurementLines &table);

// " (c/mn)" when the header contains "c/mn", otherwise " (µSv/h)".
QString GammaUnitLabelForHeader(const QString &header);

// ";" when line 0 contains ";", otherwise a tab (also for an empty table).
QChar TableSeparator(const MeasurementLines &table);

// "VRO_" + yyyymmdd_hhnnss + ".csv".
QString ProposedFileName(const QDateTime &now);

// "_" + serial inserted before the extension (the part from the last "." after the last
// "/", "\" or ":"), or appended when there is no extension.
QString InsertSerialNumber(const QString &fileName, const QString &serial);

// A text from the monitor made safe as a part of a file name: "/", "\", ":", the characters
// file systems refuse (* ? " < > |) and control characters become "_"; at most
// MaxFileNamePartLength characters are kept.
constexpr int MaxFileNamePartLength = 64;
QString SafeFileNamePart(const QString &text);

// ";" when the path contains ".csv" (case-sensitive), otherwise a tab.
QString SeparatorForFileName(const QString &path);
