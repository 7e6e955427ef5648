#pragma once

#include "ArchiveBlock.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The records of one measurement file as the archive stores them, read through its dataset.
struct ArchiveFileRecords {
    QString path; // absolute
    QString serial;
    int generation = 0;
    bool simulated = false;
    // The records in table order (their site is the addition's).
    ArchiveColumns columns;
    // Their local times rise from line to line; the earliest and the latest.
    bool ascending = true;
    qint64 firstMs = 0, lastMs = 0;
    int unreadValues = 0;
    // The measurement record beside the file, as it stands; null when there is none.
    QByteArray recordText;
    QString site;
};

// Reads `path`: the serial number is the file's read-out mark, or `serial` for a file without
// one (a file whose mark differs from `serial` is refused). Each record's time is the monitor's
// local time with the offset of this computer's zone at that time. Throws VroError naming the
// file when it is not a measurement file, names no serial number, or a record's time does not
// read.
ArchiveFileRecords ReadArchiveFile(const QString &path, const QString &serial);
