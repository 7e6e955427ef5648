#include "MeasurementLines.h"

#include "LargeBuffers.h"
#include "LineBreaks.h"
#include "MeasurementFile.h"
#include "ShownText.h"
#include "WholeFileRead.h"
#include "Windows1252.h"

#include <QCryptographicHash>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// Starts of the lines of `n` characters at `data`, split at CR LF, CR or LF; at most `maxLines`.
// A final line break adds no line.
template <typename Char>
LargeVector<MeasurementLines::LineStart> lineStarts(const Char *data, qsizetype n, size_t maxLines)
{
    if (n > qsizetype(std::numeric_limits<MeasurementLines::LineStart>::max()))
        throw std::length_error("a table of 4 GiB or more");
    LargeVector<MeasurementLines::LineStart> starts;
    starts.reserve(std::min(size_t(n / 48 + 1), maxLines));
    if (n == 0)
        return starts;
    starts.push_back(0);
    const Char *p = data;
    const Char *const end = data + n;
    while (starts.size() < maxLines) {
        p = FindLineBreak(p, end);
        if (p == end)
            break;
        if (*p == Char('\r') && p + 1 < end && p[1] == Char('\n'))
            ++p;
        if (++p == end)
            break;
        starts.push_back(MeasurementLines::LineStart(p - data));
    }
    return starts;
}

// The end of line i of a text of n characters, its line break left out; `at(k)` is character k.
template <typename At, typename Starts>
qsizetype lineEndAt(const At &at, qsizetype n, const Starts &starts, qsizetype i)
{
    if (size_t(i + 1) == starts.size()) {
        // The last line: up to the end, less a final line break.
        qsizetype end = n;
        if (end > starts[i] && (at(end - 1) == '\n' || at(end - 1) == '\r')) {
            --end;
            if (at(end) == '\n' && end > starts[i] && at(end - 1) == '\r')
                --end;
        }
        return end;
    }
    qsizetype end = starts[i + 1] - 1;
    if (at(end) == '\n' && end > starts[i] && at(end - 1) == '\r')
        --end;
    return end;
}

template <typename Char>
qsizetype lineEnd(const Char *data, qsizetype n, const LargeVector<MeasurementLines::LineStart> &starts, qsizetype i)
{
    return lineEndAt([data](qsizetype k) { return data[k]; }, n, starts, i);
}

// Bytes of a file's lines read again at a time by a scanner: a few hundred lines, within the
// processor's second-level cache.
constexpr qsizetype kScanBlockBytes = 64 * 1024;

// `bytes` decoded into `buffer` (grown when needed, kept for the next line).
QStringView decodeInto(QByteArrayView bytes, QString &buffer)
{
    if (buffer.size() < bytes.size())
        buffer.resize(std::max<qsizetype>(bytes.size(), 256));
    DecodeWindows1252(bytes, buffer.data());
    return QStringView(buffer.constData(), bytes.size());
}

} // namespace

qsizetype MeasurementLines::Text::end(qsizetype i) const
{
    return wide ? lineEnd(text.constData(), text.size(), starts, i)
                : lineEnd(bytes.constData(), bytes.size(), starts, i);
}

qsizetype MeasurementLines::Text::readLines(qsizetype i, qsizetype bytes, QByteArray &block,
                                            LargeVector<LineStart> &blockStarts) const
{
    const qsizetype groups = qsizetype(starts.size());
    const qsizetype group = i / kFileGroupLines;
    const qsizetype start = starts[size_t(group)];
    // The groups that begin within `bytes`, less the last of them, which may end beyond.
    const auto beyond = std::upper_bound(starts.begin() + group + 1, starts.end(), start + bytes);
    const qsizetype end = std::max(group + 1, qsizetype(beyond - starts.begin()) - 1);
    const qsizetype stop = end < groups ? starts[size_t(end)] : fileBytes;
    block.resize(stop - start);
    if (!file->readAgain(start, block.data(), stop - start))
        RefuseChangedFile(file->path());
    const qsizetype first = group * kFileGroupLines;
    blockStarts = lineStarts(block.constData(), block.size(), size_t(std::min(end * kFileGroupLines, fileLines) - first));
    return first;
}

QByteArrayView MeasurementLines::lineIn(qsizetype i, qsizetype first, const QByteArray &block,
                                        const LargeVector<LineStart> &blockStarts)
{
    const char *const data = block.constData();
    const qsizetype k = i - first;
    const qsizetype end = lineEnd(data, block.size(), blockStarts, k);
    return QByteArrayView(data + blockStarts[size_t(k)], end - blockStarts[size_t(k)]);
}

QByteArrayView MeasurementLines::readLine(qsizetype i, QByteArray &block) const
{
    LargeVector<LineStart> blockStarts;
    const qsizetype first = m_text->readLines(i, 0, block, blockStarts);
    return lineIn(i, first, block, blockStarts);
}

MeasurementLines::FileSplitter::FileSplitter(qsizetype fileBytes, qsizetype maxLines, qsizetype maxLineChars)
    : m_fileBytes(fileBytes), m_maxLines(size_t(maxLines)), m_maxLineChars(maxLineChars)
{
    m_starts.reserve(std::min(size_t(fileBytes / 48 + 1), m_maxLines) / size_t(kFileGroupLines) + 1);
    if (fileBytes > 0) {
        m_starts.push_back(0);
        m_lines = 1;
    }
}

void MeasurementLines::FileSplitter::observe(const char *p, const char *end)
{
    if (p == end || m_held == Held::Other)
        return;
    if (m_held == Held::Nothing)
        m_held = *p == ';' ? Held::Semicolons : *p == '\t' ? Held::Tabs : Held::Other;
    const char only = m_held == Held::Semicolons ? ';' : '\t';
    if (m_held != Held::Other && !std::all_of(p, end, [only](char c) { return c == only; }))
        m_held = Held::Other;
}

void MeasurementLines::FileSplitter::lineEnds(qsizetype at)
{
    if (m_held == Held::Semicolons || m_held == Held::Tabs) {
        qsizetype &first = m_firstOnly[m_held == Held::Semicolons ? 0 : 1];
        if (first < 0 && m_lines > 1)
            first = m_lines - 1;
    }
    // The last line kept when the limit is reached runs to the end: its length says nothing.
    if (m_firstLong < 0 && at - m_lineStart > m_maxLineChars && size_t(m_lines) < m_maxLines)
        m_firstLong = m_lines - 1;
    m_lineEnded = true;
}

void MeasurementLines::FileSplitter::lineStarts(qsizetype at)
{
    // A final line break adds no line.
    if (at == m_fileBytes)
        return;
    if (m_lines % kFileGroupLines == 0)
        m_starts.push_back(LineStart(at));
    ++m_lines;
    m_lineStart = at;
    m_lineEnded = false;
    m_held = Held::Nothing;
}

void MeasurementLines::FileSplitter::add(const char *data, qsizetype n)
{
    const qsizetype base = m_offset;
    m_offset += n;
    if (m_lines == 0 || size_t(m_lines) >= m_maxLines || n == 0)
        return;
    const char *p = data;
    const char *const end = data + n;
    if (m_pendingCr) {
        // CR LF across two blocks.
        m_pendingCr = false;
        if (*p == '\n')
            ++p;
        lineStarts(base + (p - data));
    }
    while (p < end && size_t(m_lines) < m_maxLines) {
        const char *const from = p;
        p = FindLineBreak(p, end);
        observe(from, p);
        if (p == end)
            break;
        lineEnds(base + (p - data));
        if (*p == '\r') {
            if (p + 1 == end) {
                m_pendingCr = true;
                return;
            }
            if (p[1] == '\n')
                ++p;
        }
        ++p;
        lineStarts(base + (p - data));
    }
}

MeasurementLines MeasurementLines::FileSplitter::finish(std::shared_ptr<const ReadOnceFile> file)
{
    if (m_pendingCr) {
        m_pendingCr = false;
        lineStarts(m_offset);
    }
    if (!m_lineEnded && m_lines > 0)
        lineEnds(m_fileBytes);
    auto text = std::make_shared<Text>();
    text->starts = std::move(m_starts);
    text->file = std::move(file);
    text->fileBytes = m_fileBytes;
    text->fileLines = m_lines;
    text->firstOnly[0] = m_firstOnly[0];
    text->firstOnly[1] = m_firstOnly[1];
    if (m_lines > 0) {
        QByteArray block;
        LargeVector<LineStart> blockStarts;
        const qsizetype first = text->readLines(0, 0, block, blockStarts);
        text->header = DecodeWindows1252(lineIn(0, first, block, blockStarts));
    }
    MeasurementLines lines;
    lines.m_text = std::move(text);
    return lines;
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

MeasurementLines MeasurementLines::fromDecodedFile(QString source, qsizetype maxLines, QByteArray sourceSha256)
{
    MeasurementLines lines = fromText(std::move(source), maxLines);
    std::const_pointer_cast<Text>(lines.m_text)->wideSourceSha256 = std::move(sourceSha256);
    return lines;
}

QByteArray MeasurementLines::sourceSha256() const
{
    if (!m_text)
        return {};
    if (m_text->wide)
        return m_text->wideSourceSha256;
    if (!m_text->file)
        return QCryptographicHash::hash(m_text->bytes, QCryptographicHash::Sha256);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    constexpr qint64 block = 1 << 20;
    QByteArray bytes(block, Qt::Uninitialized);
    for (qint64 offset = 0; offset < m_text->fileBytes; offset += block) {
        const qint64 n = std::min(block, m_text->fileBytes - offset);
        if (!m_text->file->readAgain(offset, bytes.data(), n))
            return {};
        hash.addData(QByteArrayView(bytes.constData(), n));
    }
    return hash.result();
}

qsizetype MeasurementLines::size() const
{
    if (!m_text)
        return m_list.size();
    return m_text->file ? m_text->fileLines : qsizetype(m_text->starts.size());
}

QString MeasurementLines::at(qsizetype i) const
{
    if (!m_text || m_listBuilt)
        return m_list.at(i);
    Q_ASSERT(i >= 0 && i < size());
    if (m_text->wide)
        return m_text->text.mid(m_text->starts[i], m_text->end(i) - m_text->starts[i]);
    if (m_text->file) {
        if (i == 0)
            return m_text->header;
        QByteArray block;
        return DecodeWindows1252(readLine(i, block));
    }
    return DecodeWindows1252(Scanner(*this, i).nextBytes());
}

qsizetype MeasurementLines::length(qsizetype i) const
{
    if (!m_text || m_listBuilt)
        return m_list.at(i).size();
    if (m_text->file) {
        QByteArray block;
        return readLine(i, block).size();
    }
    return m_text->end(i) - m_text->starts[i];
}

QStringView MeasurementLines::view(qsizetype i, QString &buffer) const
{
    if (!m_text || m_listBuilt)
        return m_list.at(i);
    if (m_text->wide)
        return QStringView(m_text->text).sliced(m_text->starts[i], m_text->end(i) - m_text->starts[i]);
    if (m_text->file) {
        QByteArray block;
        return decodeInto(readLine(i, block), buffer);
    }
    return decodeInto(Scanner(*this, i).nextBytes(), buffer);
}

qsizetype MeasurementLines::firstLineConsistingOf(QChar c, qsizetype from) const
{
    const auto consists = [c](auto begin, auto end, auto decode) {
        return begin != end && std::all_of(begin, end, [&](auto k) { return decode(k) == c; });
    };
    if (m_text && m_text->file && !m_listBuilt && from >= 1 && (c == u';' || c == u'\t')) {
        const qsizetype first = m_text->firstOnly[c == u';' ? 0 : 1];
        if (first < 0 || first >= from)
            return first;
    }
    const auto asByte = [](char k) { return QChar(DecodeWindows1252Byte(static_cast<unsigned char>(k))); };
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

MeasurementLines::Scanner::Scanner(const MeasurementLines &lines, qsizetype from)
    : m_lines(lines), m_line(from)
{
}

bool MeasurementLines::Scanner::givesBytes() const
{
    const Text *text = m_lines.m_text.get();
    return text && !m_lines.m_listBuilt && !text->wide;
}

QByteArrayView MeasurementLines::Scanner::nextBytes()
{
    Q_ASSERT(givesBytes() && m_line < m_lines.size());
    const qsizetype i = m_line++;
    const Text &text = *m_lines.m_text;
    if (text.file) {
        if (i < m_blockFirst || i >= m_blockFirst + qsizetype(m_blockStarts.size()))
            m_blockFirst = text.readLines(i, kScanBlockBytes, m_block, m_blockStarts);
        return lineIn(i, m_blockFirst, m_block, m_blockStarts);
    }
    const qsizetype start = text.starts[size_t(i)];
    return QByteArrayView(text.bytes.constData() + start, text.end(i) - start);
}

QStringView MeasurementLines::Scanner::next()
{
    Q_ASSERT(m_line < m_lines.size());
    if (givesBytes() && m_lines.m_text->file)
        return decodeInto(nextBytes(), m_buffer);
    return m_lines.view(m_line++, m_buffer);
}
