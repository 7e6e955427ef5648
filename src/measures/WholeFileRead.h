#pragma once

#include <QByteArray>
#include <QString>

// A whole file read at once into one buffer. The path must name a regular file: it is opened
// without waiting, so that a pipe or a device is refused before a byte is read instead of
// blocking the open or never ending. The file's identity (device, inode, size, times of
// modification and of status change) is taken before the first byte and again after the last:
// a file written meanwhile, even to the same size and with its modification time put back
// (the status change time cannot be put back), is Changed and its bytes are not given.
struct WholeFileRead {
    enum Outcome { Read, NotOpened, NotRegular, TooLarge, NotRead, Changed };
    Outcome outcome = Read;
    QByteArray bytes; // when read
    QString error;    // the system's reason when not opened or not read

    bool ok() const { return outcome == Read; }
};

// At most `maxBytes`: a larger file is TooLarge, and none of its bytes is read.
WholeFileRead ReadWholeFile(const QString &path, qint64 maxBytes);

