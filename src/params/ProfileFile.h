#pragma once

#include "Windows1252.h"

#include <QByteArray>
#include <QString>
#include <QStringList>


// An INI text file handled the way the system profile functions handle it:
// - sections and keys are compared without regard to case; the first match counts;
// - a value is read as the text after "=", surrounding blanks dropped, enclosing quotes removed;
// - writing a key present replaces its line in place, a new key is appended after the last
//   entry of its section, a missing section is appended at the end of the file, and every other
//   line is left as it was (line ends included).
// The whole text is held in memory; load() and save() move it from and to the disk.
// The text is Windows-1252; a file that begins with a UTF-8 byte-order mark is read as UTF-8
// without the mark and saved again the same way.
class ProfileFile {
public:
    // No parameter file comes near this size; a larger file is refused unread.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    ProfileFile() = default;

    // Reads a file; a missing file gives an empty profile. Returns false (with errorString set)
    // when the file exists but cannot be read, is not a regular file (a folder, a pipe, a
    // device) or is larger than MaxFileBytes.
    bool load(const QString &path);
    // Writes the profile through a temporary file in the same folder renamed over the target;
    // where no temporary file can be made (folder not writable), the save fails and an existing
    // file stays as it was. A new file is created readable and writable by its owner only; an
    // existing file keeps its permissions. Returns false (with errorString set) on failure.
    bool save(const QString &path);
    QString errorString() const { return m_error; }

    void setText(const QString &text);
    QString text() const;

    bool hasSection(const QString &section) const { return findSection(section) >= 0; }
    bool hasKey(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Decimal integer value; defaultValue when missing or not a decimal integer.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // Line breaks in the value are dropped: a value always stays on its key's line.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);

private:
    struct Line {
        QString content;    // without its line end
        QString terminator; // "\r\n", "\n", "\r" or empty for a last line without end
    };
    int findSection(const QString &section) const;
    int sectionEnd(int headerLine) const;
    int findKey(int headerLine, const QString &key) const;

    QList<Line> m_lines;
    QString m_error;
    bool m_utf8 = false;
};
