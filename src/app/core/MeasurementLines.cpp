#include "MeasurementLines.h"

#include "LargeBuffers.h"
#include "LineBreaks.h"
#include "RunBeside.h"
#include "ShownText.h"
#include "VroError.h"
#include "Windows1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <optional>
#include <thread>

namespace {

// A table left on disk notes where every kIndexStep-th line starts; reading a line from the file
// again skips fewer than kIndexStep lines.
constexpr qsizetype kIndexStep = 64;
// The lines made of one byte repeated noted by the first reading (a measurement file has none or a
// few).
constexpr size_t kRepeatedLinesNoted = 1024;

// Starts of the lines of `n` characters at `data`, split at CR LF, CR or LF; at most `maxLines`.
template <typename Char>
LargeVector<qsizetype> lineStarts(const Char *data, qsizetype n, size_t maxLines)
{
    LargeVector<qsizetype> starts;
    starts.reserve(std::min(size_t(n / 48 + 1), maxLines));
    if (n == 0)
        return starts;
    starts.push_back(0);
    for (qsizetype i = 0; i < n && starts.size() < maxLines; ++i) {
        const Char c = data[i];
        if (c > Char('\r') || (c != Char('\r') && c != Char('\n')))
            continue;
        if (c == Char('\r') && i + 1 < n && data[i + 1] == Char('\n'))
            ++i;
        if (i + 1 < n)
            starts.push_back(i + 1);
    }
    return starts;
}

template <typename Char>
qsizetype lineEnd(const Char *data, qsizetype n, const LargeVector<qsizetype> &starts, qsizetype i)
{
    if (size_t(i + 1) == starts.size()) {
        // The last line: up to the end, less a final line break.
        qsizetype end = n;
        if (end > starts[i] && (data[end - 1] == Char('\n') || data[end - 1] == Char('\r'))) {
            --end;
            if (data[end] == Char('\n') && end > starts[i] && data[end - 1] == Char('\r'))
                --end;
        }
        return end;
    }
    qsizetype end = starts[i + 1] - 1;
    if (data[end] == Char('\n') && end > starts[i] && data[end - 1] == Char('\r'))
        --end;
    return end;
}

// The break of the line that starts at `pos` in data[0, end), split as lineStarts and lineEnd split
// characters: `stop` at its CR or LF, `after` where the next line starts (past both bytes of a
// CR LF). False when [pos, end) has none. A CR at end - 1 may be the first half of a CR LF that
// the end cuts.
bool findBreak(const char *data, qsizetype pos, qsizetype end, qsizetype &stop, qsizetype &after)
{
    stop = FindLineBreak(data + pos, data + end) - data;
    if (stop == end)
        return false;
    after = stop + 1;
    if (data[stop] == '\r' && after < end && data[after] == '\n')
        ++after;
    return true;
}

// The same for bytes.
LargeVector<qsizetype> lineStarts(const char *data, qsizetype n, size_t maxLines)
{
    LargeVector<qsizetype> starts;
    starts.reserve(std::min(size_t(n / 48 + 1), maxLines));
    if (n == 0)
        return starts;
    starts.push_back(0);
    qsizetype pos = 0, stop = 0;
    // A final line break adds no line.
    while (starts.size() < maxLines && findBreak(data, pos, n, stop, pos) && pos < n)
        starts.push_back(pos);
    return starts;
}

// Bytes read this many at a time from a table left on disk.
constexpr qsizetype kBlockBytes = 256 * 1024;

// A file's lines read a block at a time, split as lineStarts and lineEnd split them.
class LineReader {
public:
    LineReader(QFile &file, qint64 offset, qint64 maxBytes = std::numeric_limits<qint64>::max())
        : m_file(file), m_offset(offset), m_left(maxBytes)
    {
        m_block.resize(kBlockBytes);
    }

    // The next line (its bytes and its place in the file); false at the end of the file.
    bool next(const char *&line, qsizetype &length, qint64 &offset)
    {
        for (;;) {
            qsizetype stop = 0, after = 0;
            const bool found = findBreak(m_block.constData(), m_pos, m_end, stop, after);
            // Whether an LF follows a CR at the end is known only once the next byte is read.
            if (found && !(after == m_end && m_block.constData()[stop] == '\r' && !m_eof))
                return take(stop, after, line, length, offset);
            if (!m_eof) {
                refill();
                continue;
            }
            return m_pos < m_end && take(m_end, m_end, line, length, offset);
        }
    }

    qint64 bytesRead() const { return m_read; }
    // Where the next line starts in the file.
    qint64 position() const { return m_offset + m_pos; }

private:
    bool take(qsizetype stop, qsizetype after, const char *&line, qsizetype &length, qint64 &offset)
    {
        line = m_block.constData() + m_pos;
        length = stop - m_pos;
        offset = m_offset + m_pos;
        m_pos = after;
        return true;
    }

    // Keeps the bytes not yet split at the front of the block and reads more after them; a line
    // longer than the block makes it grow.
    void refill()
    {
        const qsizetype kept = m_end - m_pos;
        char *data = m_block.data();
        std::memmove(data, data + m_pos, size_t(kept));
        m_offset += m_pos;
        m_pos = 0;
        m_end = kept;
        if (kept == m_block.size()) {
            m_block.resize(m_block.size() * 2);
            data = m_block.data();
        }
        const qint64 want = std::min<qint64>(m_block.size() - kept, m_left);
        const qint64 got = want > 0 ? m_file.read(data + kept, want) : 0;
        if (got <= 0) {
            m_eof = true;
            return;
        }
        m_end += got;
        m_left -= got;
        m_read += got;
    }

    QFile &m_file;
    QByteArray m_block;
    qsizetype m_pos = 0, m_end = 0;
    qint64 m_offset; // of m_block[0] in the file
    qint64 m_left;
    qint64 m_read = 0;
    bool m_eof = false;
};

// `bytes` decoded into `buffer` (grown when needed, kept for the next line).
QStringView decodeInto(QByteArrayView bytes, QString &buffer)
{
    if (buffer.size() < bytes.size())
        buffer.resize(std::max<qsizetype>(bytes.size(), 256));
    DecodeWindows1252(bytes, buffer.data());
    return QStringView(buffer.constData(), bytes.size());
}

// What the reading of one part of a file found: its lines are counted, indexed and checked up to
// the end of its bytes, or up to the first line that the limits refuse.
struct PartScan {
    qsizetype lines = 0;
    LargeVector<qint64> starts; // every kIndexStep-th line of the part, from its first
    QString header;             // its first line, when the part starts the file
    // The lines made of one byte repeated, numbered in the part.
    std::vector<std::pair<qsizetype, char>> repeatedLines;
    bool allRepeatedLinesNoted = true;
    // The part's first line longer than the limit, -1 when none; or the part counted more lines
    // than the limit allows.
    qsizetype firstLongLine = -1;
    bool tooManyLines = false;
};

void scanPart(LineReader &reader, bool startsFile, const MeasurementLines::LineLimits &limits, PartScan &part)
{
    const char *line = nullptr;
    qsizetype length = 0;
    qint64 offset = 0;
    while (reader.next(line, length, offset)) {
        if (part.lines % kIndexStep == 0)
            part.starts.push_back(offset);
        if (startsFile && part.lines == 0)
            part.header = DecodeWindows1252(QByteArrayView(line, length));
        if (length > 0 && std::all_of(line + 1, line + length, [c = line[0]](char k) { return k == c; })) {
            if (part.repeatedLines.size() < kRepeatedLinesNoted)
                part.repeatedLines.emplace_back(part.lines, line[0]);
            else
                part.allRepeatedLinesNoted = false;
        }
        if (length > limits.maxLength) {
            part.firstLongLine = part.lines;
            return;
        }
        // Line maxLines of the part is at least line maxLines of the file.
        if (part.lines == limits.maxLines) {
            part.tooManyLines = true;
            return;
        }
        ++part.lines;
    }
}

[[noreturn]] void refuseUnreadable(const QString &path, const QFileDevice &file)
{
    throw VroError(QCoreApplication::translate("MeasurementFile", "Impossible de lire le fichier \"%1\". %2")
                       .arg(ShownPath(path), file.errorString()));
}

[[noreturn]] void refuseChangedFile(const QString &path)
{
    throw VroError(QCoreApplication::translate("MeasurementLines",
                                               "Le fichier \"%1\" a été modifié depuis sa lecture. "
                                               "L'ouvrir à nouveau.")
                       .arg(ShownPath(path)));
}

} // namespace

qsizetype MeasurementLines::Text::end(qsizetype i) const
{
    return wide ? lineEnd(text.constData(), text.size(), starts, i)
                : lineEnd(bytes.constData(), bytes.size(), starts, i);
}

MeasurementLines MeasurementLines::fromWindows1252(QByteArray bytes, qsizetype maxLines)
{
    auto text = std::make_shared<Text>();
    text->starts = lineStarts(bytes.constData(), bytes.size(), size_t(maxLines));
    text->bytes = std::move(bytes);
    MeasurementLines lines;
    lines.m_text = std::move(text);
    return lines;
}

MeasurementLines MeasurementLines::onDisk(QFile &file, const QString &path, qint64 maxBytes,
                                          const LineLimits &limits, qint64 halvesFrom)
{
    const qint64 start = file.pos();
    const qint64 size = file.size() - start;
    const qint64 allowed = maxBytes + 1; // one byte more tells a file past the limit
    PartScan first, second;
    qint64 firstBytes = allowed, secondStart = -1, secondBytes = 0;
    // The second half starts with the first line that starts at or after its middle byte: the
    // line that holds the byte before is read by the first half (an empty line when that byte
    // ends one).
    const qint64 before = start + size / 2 - 1;
    QFile secondFile;
    std::optional<LineReader> secondReader;
    if (size >= halvesFrom && size >= 2 && size <= allowed && std::thread::hardware_concurrency() > 1) {
        secondFile.setFileName(path);
        if (secondFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered) && secondFile.size() == file.size()
            && secondFile.seek(before)) {
            secondReader.emplace(secondFile, before, allowed - (before - start));
            const char *line = nullptr;
            qsizetype length = 0;
            qint64 offset = 0;
            if (secondReader->next(line, length, offset) && secondReader->position() < start + size) {
                secondStart = secondReader->position();
                firstBytes = secondStart - start;
            }
        }
    }

    LineReader firstReader(file, start, firstBytes);
    if (secondStart < 0) {
        scanPart(firstReader, true, limits, first);
    } else {
        RunBeside([&] { scanPart(*secondReader, false, limits, second); },
                  [&] { scanPart(firstReader, true, limits, first); });
        if (secondFile.error() != QFileDevice::NoError)
            refuseUnreadable(path, secondFile);
        // The first half read fewer bytes than it holds: the file shrank meanwhile. Read at once.
        if (firstReader.bytesRead() != firstBytes && file.error() == QFileDevice::NoError) {
            if (!file.seek(start))
                refuseUnreadable(path, file);
            return onDisk(file, path, maxBytes, limits, std::numeric_limits<qint64>::max());
        }
        secondBytes = secondReader->bytesRead() - (secondStart - before);
    }

    // The refusal of the first line in order, over the parts one after the other.
    const PartScan *const scans[] = {&first, &second};
    qsizetype base = 0;
    for (const PartScan *part : scans) {
        if (part->firstLongLine >= 0) {
            const qsizetype line = base + part->firstLongLine;
            if (line <= limits.maxLines)
                limits.refuse(line, true);
            else
                limits.refuse(limits.maxLines, false);
            break;
        }
        base += part->lines;
        if (part->tooManyLines || base > limits.maxLines) {
            limits.refuse(limits.maxLines, false);
            break;
        }
    }

    auto text = std::make_shared<Text>();
    text->onDisk = true;
    text->path = path;
    text->header = std::move(first.header);
    text->lines = first.lines + second.lines;
    text->parts.push_back({0, std::move(first.starts)});
    if (second.lines > 0)
        text->parts.push_back({first.lines, std::move(second.starts)});
    text->repeatedLines = std::move(first.repeatedLines);
    for (const auto &[line, byte] : second.repeatedLines) {
        if (text->repeatedLines.size() == kRepeatedLinesNoted) {
            text->allRepeatedLinesNoted = false;
            break;
        }
        text->repeatedLines.emplace_back(first.lines + line, byte);
    }
    text->allRepeatedLinesNoted = text->allRepeatedLinesNoted && first.allRepeatedLinesNoted
                                  && second.allRepeatedLinesNoted;
    text->fileBytes = firstReader.bytesRead() + secondBytes;
    text->modified = QFileInfo(path).lastModified();
    MeasurementLines lines;
    lines.m_text = std::move(text);
    return lines;
}

qint64 MeasurementLines::totalBytes() const
{
    return m_text && m_text->onDisk ? m_text->fileBytes : 0;
}

MeasurementLines MeasurementLines::fromText(QString source, qsizetype maxLines)
{
    auto text = std::make_shared<Text>();
    text->wide = true;
    text->starts = lineStarts(source.constData(), source.size(), size_t(maxLines));
    text->text = std::move(source);
    MeasurementLines lines;
    lines.m_text = std::move(text);
    return lines;
}

qsizetype MeasurementLines::size() const
{
    if (!m_text)
        return m_list.size();
    return m_text->onDisk ? m_text->lines : qsizetype(m_text->starts.size());
}

QString MeasurementLines::at(qsizetype i) const
{
    if (!m_text || m_listBuilt)
        return m_list.at(i);
    Q_ASSERT(i >= 0 && i < size());
    if (m_text->onDisk && i == 0)
        return m_text->header;
    if (m_text->wide)
        return m_text->text.mid(m_text->starts[i], m_text->end(i) - m_text->starts[i]);
    return DecodeWindows1252(Scanner(*this, i).nextBytes());
}

qsizetype MeasurementLines::length(qsizetype i) const
{
    if (!m_text || m_listBuilt)
        return m_list.at(i).size();
    if (m_text->onDisk)
        return Scanner(*this, i).nextBytes().size();
    return m_text->end(i) - m_text->starts[i];
}

QStringView MeasurementLines::view(qsizetype i, QString &buffer) const
{
    if (!m_text || m_listBuilt)
        return m_list.at(i);
    if (m_text->wide)
        return QStringView(m_text->text).sliced(m_text->starts[i], m_text->end(i) - m_text->starts[i]);
    // Windows-1252 bytes, in memory or on disk.
    Scanner scanner(*this, i);
    const QByteArrayView bytes = scanner.nextBytes();
    return decodeInto(bytes, buffer);
}

qsizetype MeasurementLines::firstLineConsistingOf(QChar c, qsizetype from) const
{
    const auto consists = [c](auto begin, auto end, auto decode) {
        return begin != end && std::all_of(begin, end, [&](auto k) { return decode(k) == c; });
    };
    const auto asByte = [](char k) { return QChar(DecodeWindows1252Byte(static_cast<unsigned char>(k))); };
    if (m_text && !m_listBuilt && m_text->onDisk && m_text->allRepeatedLinesNoted) {
        for (const auto &[line, byte] : m_text->repeatedLines)
            if (line >= from && asByte(byte) == c)
                return line;
        return -1;
    }
    Scanner scanner(*this, from);
    const bool bytes = scanner.givesBytes();
    for (qsizetype i = from; i < size(); ++i) {
        if (bytes) {
            const QByteArrayView line = scanner.nextBytes();
            if (consists(line.begin(), line.end(), asByte))
                return i;
        } else {
            const QStringView line = scanner.next();
            if (consists(line.begin(), line.end(), [](QChar k) { return k; }))
                return i;
        }
    }
    return -1;
}

const QStringList &MeasurementLines::list() const
{
    if (m_text && !m_listBuilt) {
        QStringList built;
        const qsizetype n = size();
        built.reserve(n);
        Scanner scanner(*this, 0);
        for (qsizetype i = 0; i < n; ++i)
            built.append(scanner.next().toString());
        m_list = std::move(built);
        m_listBuilt = true;
    }
    return m_list;
}

QStringList &MeasurementLines::lines()
{
    list();
    m_text.reset();
    m_listBuilt = false;
    return m_list;
}

void MeasurementLines::clear()
{
    m_text.reset();
    m_listBuilt = false;
    m_list.clear();
}

bool operator==(const MeasurementLines &a, const MeasurementLines &b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    if (a.m_text && a.m_text == b.m_text)
        return true;
    MeasurementLines::Scanner sa(a, 0), sb(b, 0);
    for (qsizetype i = 0; i < n; ++i)
        if (sa.next() != sb.next())
            return false;
    return true;
}

struct MeasurementLines::Scanner::Block {
    QFile file;
    std::optional<LineReader> reader;
};

MeasurementLines::Scanner::Scanner(const MeasurementLines &lines, qsizetype from)
    : m_lines(lines), m_line(from)
{
    const Text *text = lines.m_text.get();
    if (!text || !text->onDisk || lines.m_listBuilt || from >= text->lines)
        return;
    // The file is read again: it must be the one whose lines were counted.
    const QFileInfo info(text->path);
    if (info.size() != text->fileBytes || info.lastModified() != text->modified)
        refuseChangedFile(text->path);
    m_block = std::make_unique<Block>();
    m_block->file.setFileName(text->path);
    if (!m_block->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw VroError(QCoreApplication::translate("MeasurementFile", "Impossible d'ouvrir le fichier \"%1\". %2")
                           .arg(ShownPath(text->path), m_block->file.errorString()));
    const auto part = std::prev(std::upper_bound(text->parts.begin(), text->parts.end(), from,
                                                 [](qsizetype line, const Text::DiskPart &p) { return line < p.firstLine; }));
    const qsizetype within = from - part->firstLine;
    const qint64 start = part->starts[size_t(within / kIndexStep)];
    if (!m_block->file.seek(start))
        refuseChangedFile(text->path);
    m_block->reader.emplace(m_block->file, start);
    for (qsizetype skip = within % kIndexStep; skip > 0; --skip)
        nextFromFile();
}

MeasurementLines::Scanner::~Scanner() = default;

std::pair<const char *, qsizetype> MeasurementLines::Scanner::nextFromFile()
{
    const char *line = nullptr;
    qsizetype length = 0;
    qint64 offset = 0;
    if (!m_block->reader->next(line, length, offset)) {
        if (m_block->file.error() != QFileDevice::NoError)
            refuseUnreadable(m_lines.m_text->path, m_block->file);
        refuseChangedFile(m_lines.m_text->path);
    }
    return {line, length};
}

bool MeasurementLines::Scanner::givesBytes() const
{
    const Text *text = m_lines.m_text.get();
    return m_block || (text && !m_lines.m_listBuilt && !text->wide && !text->onDisk);
}

QByteArrayView MeasurementLines::Scanner::nextBytes()
{
    Q_ASSERT(givesBytes() && m_line < m_lines.size());
    const qsizetype i = m_line++;
    if (m_block) {
        const auto [bytes, length] = nextFromFile();
        return QByteArrayView(bytes, length);
    }
    const Text &text = *m_lines.m_text;
    const qsizetype start = text.starts[size_t(i)];
    return QByteArrayView(text.bytes.constData() + start, text.end(i) - start);
}

QStringView MeasurementLines::Scanner::next()
{
    Q_ASSERT(m_line < m_lines.size());
    const qsizetype i = m_line++;
    if (!m_block)
        return m_lines.view(i, m_buffer);
    const auto [bytes, length] = nextFromFile();
    return decodeInto(QByteArrayView(bytes, length), m_buffer);
}
