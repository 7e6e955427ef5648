#include "MeasurementLines.h"

#include "LargeBuffers.h"
#include "LineBreaks.h"
#include "ShownText.h"
#include "Windows1252.h"

#include <algorithm>

namespace {

// Starts of the lines of `n` characters at `data`, split at CR LF, CR or LF; at most `maxLines`.
// A final line break adds no line.
template <typename Char>
LargeVector<qsizetype> lineStarts(const Char *data, qsizetype n, size_t maxLines)
{
    LargeVector<qsizetype> starts;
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
        starts.push_back(p - data);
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

qsizetype MeasurementLines::size() const
{
    if (!m_text)
        return m_list.size();
    return qsizetype(m_text->starts.size());
}

QString MeasurementLines::at(qsizetype i) const
{
    if (!m_text || m_listBuilt)
        return m_list.at(i);
    Q_ASSERT(i >= 0 && i < size());
    if (m_text->wide)
        return m_text->text.mid(m_text->starts[i], m_text->end(i) - m_text->starts[i]);
    return DecodeWindows1252(Scanner(*this, i).nextBytes());
}

qsizetype MeasurementLines::length(qsizetype i) const
{
    if (!m_text || m_listBuilt)
        return m_list.at(i).size();
    return m_text->end(i) - m_text->starts[i];
}

QStringView MeasurementLines::view(qsizetype i, QString &buffer) const
{
    if (!m_text || m_listBuilt)
        return m_list.at(i);
    if (m_text->wide)
        return QStringView(m_text->text).sliced(m_text->starts[i], m_text->end(i) - m_text->starts[i]);
    return decodeInto(Scanner(*this, i).nextBytes(), buffer);
}

qsizetype MeasurementLines::firstLineConsistingOf(QChar c, qsizetype from) const
{
    const auto consists = [c](auto begin, auto end, auto decode) {
        return begin != end && std::all_of(begin, end, [&](auto k) { return decode(k) == c; });
    };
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
    const qsizetype start = text.starts[size_t(i)];
    return QByteArrayView(text.bytes.constData() + start, text.end(i) - start);
}

QStringView MeasurementLines::Scanner::next()
{
    Q_ASSERT(m_line < m_lines.size());
    return m_lines.view(m_line++, m_buffer);
}
