#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;
class QSaveFile;

// The one way the program writes a file the user named (measurement files, parameter files,
// pictures, PDF documents). Before the work that produces the file, check() tells whether the
// target may be written at all; the file is then written through a temporary file in the
// target's folder that commit() renames over the target once it is complete, so that a failed
// write (full disk, file-size limit, a writer that gave up) leaves an earlier file as it was and
// no part of the new one.
class OutputGuard {
public:
    enum class Refusal {
        None,
        IsInput,        // the target is a file the command reads (also through "..", a symbolic link)
        NotRegularFile, // an existing folder, device, pipe or socket: only files are replaced
        Exists,         // an existing file, and replacing it was not confirmed
    };

    // `target` is taken from the current folder when it is relative.
    explicit OutputGuard(const QString &target);
    ~OutputGuard();
    OutputGuard(const OutputGuard &) = delete;
    OutputGuard &operator=(const OutputGuard &) = delete;

    // The target, absolute and clean.
    const QString &path() const { return m_path; }

    // Whether the target may be written by a command that reads `inputs`; `replaceConfirmed`:
    // the user agreed to replace an existing file (--yes, or the save dialog's question).
    Refusal check(const QStringList &inputs, bool replaceConfirmed) const;
    // The message of a refusal, naming the target; empty for Refusal::None.
    QString refusalText(Refusal refusal) const;
    // check() and its message in one: empty when the target may be written.
    QString refusalFor(const QStringList &inputs, bool replaceConfirmed) const;

    // The device the file is written to, or nullptr (errorString() says why). A target that is
    // not a regular file is refused here too. Unbuffered: every write reports the bytes that
    // reached the disk (for a few large writes; a writer of many small pieces wants the buffer).
    QIODevice *open(bool unbuffered = false);
    // Renames the complete file over the target. false when a write failed or the rename did:
    // the temporary file is removed and the target left as it was.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();
    // open(), one write of `bytes` and commit().
    bool write(const QByteArray &bytes);

    // Why the last open(), write() or commit() failed.
    QString errorString() const { return m_error; }
    // open() failed: the file could not even be started (as opposed to a write cut short).
    bool notCreated() const { return m_notCreated; }

    // Why a target is refused by open(): it is not a regular file.
    static QString NotRegularFileReason();

private:
    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    QString m_error;
    bool m_notCreated = false;
};
