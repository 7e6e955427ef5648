#pragma once

#include "LargeBuffers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

class ReadOnceFile;

// The lines of the measurement table. A table read from a file keeps the start of each line and
// the file's text whole (one byte per character for Windows-1252, UTF-16 otherwise), or, for a
// large Windows-1252 file, the file itself, from which lines are read again when asked for (see
// FileSplitter); it builds a line's QString only when it is asked for: a million-line file then
// costs its own size at most rather than one string allocation per line. A table that is built or
// changed line by line is a plain QStringList; the first change to a table read from a file turns
// it into one.
//
// Copies share the text (implicitly shared, like QStringList).
class MeasurementLines {
public:
    // The start of a line in its text: tables stay far below 4 GiB (MaxMeasurementFileBytes).
    using LineStart = quint32;

    MeasurementLines() = default;
    MeasurementLines(const QStringList &lines) : m_list(lines) {}
    MeasurementLines(QStringList &&lines) : m_list(std::move(lines)) {}
    MeasurementLines(std::initializer_list<QString> lines) : m_list(lines) {}

    // Lines split at CR LF, CR or LF; empty lines kept; a final line break adds no empty line.
    // Bytes are Windows-1252. A text of 4 GiB or more throws std::length_error.
    // With `maxLines`, the lines after the first maxLines are not split: the last line kept then
    // runs to the end of the text (its length says nothing), the others are whole.
    static MeasurementLines fromWindows1252(QByteArray bytes, qsizetype maxLines = std::numeric_limits<qsizetype>::max());
    static MeasurementLines fromText(QString text, qsizetype maxLines = std::numeric_limits<qsizetype>::max());
    // A text decoded from a file (UTF-8 or UTF-16), with the SHA-256 digest of the file's bytes.
    static MeasurementLines fromDecodedFile(QString text, qsizetype maxLines, QByteArray sourceSha256);

    // The SHA-256 digest of the bytes the table was read from, what ties a report to its data:
    // the bytes held, or the file read again through the descriptor it was read from. Computed on
    // each call (about 7 ms per megabyte). Empty for a table built line by line, and when the
    // file is no longer the version read.
    QByteArray sourceSha256() const;

    // The lines of a Windows-1252 file given block by block in order, split as fromWindows1252
    // and kept as the start of each line in the file: their bytes are read again from the file
    // when they are asked for (ReadOnceFile::readAgain), so the file is never held whole. A line
    // that cannot be read again, or a file that is no longer the version read, raises a
    // VroError saying that the file changed.
    class FileSplitter {
    public:
        // At most `maxLines` (the last kept then runs to the end); lines longer than
        // `maxLineChars` are noted.
        FileSplitter(qsizetype fileBytes, qsizetype maxLines, qsizetype maxLineChars);
        // The next `n` bytes of the file.
        void add(const char *data, qsizetype n);
        // The first line, among those split whole, longer than maxLineChars; -1 when none.
        qsizetype firstLongLine() const { return m_firstLong; }
        qsizetype lines() const { return m_lines; }
        // The lines, once every byte was given; `file` is the one they were read from.
        MeasurementLines finish(std::shared_ptr<const ReadOnceFile> file);

    private:
        void lineEnds(qsizetype at);
        void lineStarts(qsizetype at);
        // Bytes [p, end) of the current line.
        void observe(const char *p, const char *end);
        qsizetype m_fileBytes;
        size_t m_maxLines;
        qsizetype m_maxLineChars;
        qsizetype m_offset = 0; // of the next byte given
        qsizetype m_lineStart = 0;
        bool m_lineEnded = false; // the current line's break was found
        bool m_pendingCr = false; // the last byte given was a CR
        qsizetype m_firstLong = -1;
        qsizetype m_lines = 0;
        // What the current line holds so far: nothing, only ';', only tabs, or anything else.
        enum class Held : unsigned char { Nothing, Semicolons, Tabs, Other };
        Held m_held = Held::Nothing;
        // The first line from line 1 on that holds ';' alone, repeated, and the same for tabs.
        qsizetype m_firstOnly[2] = {-1, -1};
        LargeVector<LineStart> m_starts; // of every kFileGroupLines-th line
    };

    qsizetype size() const;
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    QString at(qsizetype i) const;
    // Characters of line i, without its line break.
    qsizetype length(qsizetype i) const;
    QString operator[](qsizetype i) const { return at(i); }
    QString first() const { return at(0); }
    QString last() const { return at(size() - 1); }

    // Line i as a view: into the table's own text, or decoded into `buffer` (which is reused, so
    // the view lasts until the next call with the same buffer). Safe from several threads at
    // once, each with its own buffer.
    QStringView view(qsizetype i, QString &buffer) const;

    // The first line from `from` on that is not empty and holds `c` alone, repeated; -1 when
    // none does. For the separators of a file not held, found as it was read.
    qsizetype firstLineConsistingOf(QChar c, qsizetype from) const;

    // Lines from..size()-1 in order, each as a view that lasts until the next call: the way to go
    // through many lines. One scanner per thread.
    class Scanner {
    public:
        Scanner(const MeasurementLines &lines, qsizetype from);
        Scanner(const Scanner &) = delete;
        Scanner &operator=(const Scanner &) = delete;
        // The next line; only while lines remain.
        QStringView next();
        // Whether the lines are Windows-1252 bytes that nextBytes gives as they stand (a table
        // read from a file without byte-order mark and not changed since).
        bool givesBytes() const;
        // The next line's bytes, without decoding them; only when givesBytes().
        QByteArrayView nextBytes();
        // The next line is line `line` (lines read again from a file come a block at a time: in
        // ascending order, each block is read once).
        void moveTo(qsizetype line) { m_line = line; }

    private:
        const MeasurementLines &m_lines;
        qsizetype m_line;
        QString m_buffer;
        // Lines [m_blockFirst, m_blockFirst + m_blockStarts.size()) read from the file, and
        // where each begins in m_block.
        QByteArray m_block;
        LargeVector<LineStart> m_blockStarts;
        qsizetype m_blockFirst = 0;
    };

    // Every line as a QStringList (built once for a table read from a file).
    const QStringList &list() const;
    operator const QStringList &() const { return list(); }

    // The lines for changing them in place.
    QStringList &lines();
    void clear();
    void append(const QString &line) { lines().append(line); }
    MeasurementLines &operator<<(const QString &line)
    {
        lines().append(line);
        return *this;
    }
    void detach() { lines().detach(); }

    friend bool operator==(const MeasurementLines &a, const MeasurementLines &b);
    friend bool operator==(const MeasurementLines &a, const QStringList &b)
    {
        return a == MeasurementLines(b);
    }
    friend bool operator==(const QStringList &a, const MeasurementLines &b)
    {
        return MeasurementLines(a) == b;
    }

private:
    struct Text {
        QByteArray bytes; // Windows-1252, when !wide and held
        QString text;     // when wide
        QByteArray wideSourceSha256; // of the file a wide text was decoded from
        bool wide = false;
        // First character of each line; of every kFileGroupLines-th line (0, 64, ...) for a file.
        LargeVector<LineStart> starts;
        // The file the bytes are read again from when they are not held, its size, its lines and
        // its first line.
        std::shared_ptr<const ReadOnceFile> file;
        qsizetype fileBytes = 0;
        qsizetype fileLines = 0;
        QString header;
        // The first line from line 1 on that holds ';' alone, repeated (tabs for [1]); -1: none.
        qsizetype firstOnly[2] = {-1, -1};
        // End of line i, its line break left out; only when held.
        qsizetype end(qsizetype i) const;
        // Reads whole groups of lines from the file into `block`, the group of line i and those
        // after it that fit in `bytes`, and splits them: `blockStarts` receives where each begins
        // in the block. Gives the first line read.
        qsizetype readLines(qsizetype i, qsizetype bytes, QByteArray &block,
                            LargeVector<LineStart> &blockStarts) const;
    };
    // Lines of a file whose start is kept: one in 64 (the others are found again in its bytes).
    static constexpr qsizetype kFileGroupLines = 64;
    // Line i of those readLines read, from line `first` on.
    static QByteArrayView lineIn(qsizetype i, qsizetype first, const QByteArray &block,
                                 const LargeVector<LineStart> &blockStarts);
    // Line i read again from the file into `block`.
    QByteArrayView readLine(qsizetype i, QByteArray &block) const;

    std::shared_ptr<const Text> m_text;
    mutable QStringList m_list;
    mutable bool m_listBuilt = false;
};
