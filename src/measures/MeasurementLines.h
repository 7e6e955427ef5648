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

// The lines of the measurement table. A table read from a file keeps the file's text whole (one
// byte per character for Windows-1252, UTF-16 otherwise) with the start of each line, and builds
// a line's QString only when it is asked for: a million-line file then costs its own size rather
// than one string allocation per line. A table that is built or changed line by line is a plain
// QStringList; the first change to a table read from a file turns it into one.
//
// Copies share the text (implicitly shared, like QStringList).
class MeasurementLines {
public:
    MeasurementLines() = default;
    MeasurementLines(const QStringList &lines) : m_list(lines) {}
    MeasurementLines(QStringList &&lines) : m_list(std::move(lines)) {}
    MeasurementLines(std::initializer_list<QString> lines) : m_list(lines) {}

    // Lines split at CR LF, CR or LF; empty lines kept; a final line break adds no empty line.
    // Bytes are Windows-1252.
    // With `maxLines`, the lines after the first maxLines are not split: the last line kept then
    // runs to the end of the text (its length says nothing), the others are whole.
    static MeasurementLines fromWindows1252(QByteArray bytes, qsizetype maxLines = std::numeric_limits<qsizetype>::max());
    static MeasurementLines fromText(QString text, qsizetype maxLines = std::numeric_limits<qsizetype>::max());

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
    // none does.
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

    private:
        const MeasurementLines &m_lines;
        qsizetype m_line;
        QString m_buffer;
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
        QByteArray bytes; // Windows-1252, when !wide
        QString text;     // when wide
        bool wide = false;
        LargeVector<qsizetype> starts; // first character of each line
        qsizetype end(qsizetype i) const;
    };

    std::shared_ptr<const Text> m_text;
    mutable QStringList m_list;
    mutable bool m_listBuilt = false;
};
