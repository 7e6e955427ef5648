#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <sys/stat.h>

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


// A file read once in order, block by block, from one descriptor that stays open: the checks of
// ReadWholeFile (a regular file, opened without waiting; its identity before the first byte and
// after the last), without holding the whole file at once. Its bytes can be read again later
// through the same descriptor, as long as the file is still the version read.
class ReadOnceFile {
public:
    ~ReadOnceFile();
    ReadOnceFile(const ReadOnceFile &) = delete;
    ReadOnceFile &operator=(const ReadOnceFile &) = delete;

    // The file opened and checked, or null with the outcome (and the system's reason) in
    // `refusal`: NotOpened, NotRegular, NotRead, Changed (it kept changing), or TooLarge beyond
    // `maxBytes`.
    static std::unique_ptr<ReadOnceFile> open(const QString &path, qint64 maxBytes, WholeFileRead &refusal);

    const QString &path() const { return m_path; }
    // Its size when it was opened.
    qint64 size() const { return m_size; }

    // The next bytes in order, up to `n`: the count read (0 at the end), -1 with errno set.
    qint64 readNext(char *data, qint64 n);
    // After the last readNext: Read when the file ended at its size and kept its identity
    // meanwhile, Changed otherwise (NotRead with `refusal` set when the check itself fails).
    WholeFileRead::Outcome finish(WholeFileRead &refusal);

    // Bytes [offset, offset + n) of the version read, through the same descriptor; false when
    // they cannot be read or the file is no longer that version.
    bool readAgain(qint64 offset, char *data, qint64 n) const;

private:
    ReadOnceFile(QString path, int fd, const struct stat &identity);
    QString m_path;
    int m_fd;
    struct stat m_identity;
    qint64 m_size;
};
