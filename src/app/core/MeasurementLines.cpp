#include "MeasurementLines.h"

#include "LargeBuffers.h"
#include "Windows1252.h"

#include <algorithm>
#include <cstring>

namespace {

// Starts of the lines of `n` characters at `data`, split at CR LF, CR or LF; at most `maxLines`.
template <typename Char>
std::vector<qsizetype> lineStarts(const Char *data, qsizetype n, size_t maxLines)
{
    std::vector<qsizetype> starts;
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
qsizetype lineEnd(const Char *data, qsizetype n, const std::vector<qsizetype> &starts, qsizetype i)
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

// The same for bytes, a line at a time: memchr finds each LF, and the CRs before it (rare: a
// CR alone ends a line too) are looked for in that line only.
std::vector<qsizetype> lineStarts(const char *data, qsizetype n, size_t maxLines)
{
    std::vector<qsizetype> starts;
    ReserveLarge(starts, std::min(size_t(n / 48 + 1), maxLines));
    if (n == 0)
        return starts;
    starts.push_back(0);
    qsizetype pos = 0;
    while (pos < n && starts.size() < maxLines) {
        const void *found = std::memchr(data + pos, '\n', size_t(n - pos));
        const qsizetype lf = found ? static_cast<const char *>(found) - data : n;
        const char *cr = static_cast<const char *>(std::memchr(data + pos, '\r', size_t(lf - pos)));
        while (cr) {
            const qsizetype at = cr - data;
            if (at + 1 == lf || at + 1 >= n)
                break; // CR LF, or a final CR
            starts.push_back(at + 1);
            if (starts.size() == maxLines)
                return starts;
            cr = static_cast<const char *>(std::memchr(cr + 1, '\r', size_t(lf - at - 1)));
        }
        if (lf + 1 >= n)
            break;
        starts.push_back(lf + 1);
        pos = lf + 1;
    }
    return starts;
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
    return m_text ? qsizetype(m_text->starts.size()) : m_list.size();
}

QString MeasurementLines::at(qsizetype i) const
{
    if (!m_text || m_listBuilt)
        return m_list.at(i);
    Q_ASSERT(i >= 0 && i < size());
    if (m_text->wide)
        return m_text->text.mid(m_text->starts[i], m_text->end(i) - m_text->starts[i]);
    QString line;
    return view(i, line).toString();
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
    const qsizetype start = m_text->starts[i];
    const qsizetype length = m_text->end(i) - start;
    if (m_text->wide)
        return QStringView(m_text->text).sliced(start, length);
    if (buffer.size() < length)
        buffer.resize(std::max<qsizetype>(length, 256));
    QChar *d = buffer.data();
    const char *s = m_text->bytes.constData() + start;
    for (qsizetype k = 0; k < length; ++k)
        d[k] = QChar(DecodeWindows1252Byte(static_cast<unsigned char>(s[k])));
    return QStringView(d, length);
}

bool MeasurementLines::consistsOf(qsizetype i, QChar c) const
{
    if (!m_text || m_listBuilt || m_text->wide) {
        QString unused;
        const QStringView line = m_text && !m_listBuilt ? view(i, unused) : QStringView(m_list.at(i));
        return !line.isEmpty() && std::all_of(line.begin(), line.end(), [c](QChar k) { return k == c; });
    }
    const qsizetype start = m_text->starts[i];
    const qsizetype end = m_text->end(i);
    if (end == start)
        return false;
    const char *s = m_text->bytes.constData();
    for (qsizetype k = start; k < end; ++k)
        if (QChar(DecodeWindows1252Byte(static_cast<unsigned char>(s[k]))) != c)
            return false;
    return true;
}

const QStringList &MeasurementLines::list() const
{
    if (m_text && !m_listBuilt) {
        QStringList built;
        const qsizetype n = size();
        built.reserve(n);
        QString buffer;
        for (qsizetype i = 0; i < n; ++i)
            built.append(view(i, buffer).toString());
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
    QString ba, bb;
    for (qsizetype i = 0; i < n; ++i)
        if (a.view(i, ba) != b.view(i, bb))
            return false;
    return true;
}
