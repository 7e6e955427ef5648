#include "ArchiveBlock.h"

#include <QHash>
#include <QString>
#include <QtEndian>
#include <bit>
#include <charconv>
#include <cstring>

namespace {

constexpr quint8 kFormat = 1;
constexpr quint64 kMaxBlockRecords = quint64(1) << 22;
// Decimal scales tried for a value column: 10^0 .. 10^kMaxScale, each exact as a double.
constexpr int kMaxScale = 12;
constexpr double kPow10[kMaxScale + 1] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
// Integers of a scaled value stay below 10^15: fifteen significant digits, which name one
// double and come back from it (DBL_DIG).
constexpr double kMaxScaled = 1e15;
const quint64 kMissingBits = std::bit_cast<quint64>(ArchivedRecord::Missing);

enum IntegerMode : quint8 { SameDifference = 0, Differences = 1 };
enum ValueMode : quint8 { AllMissing = 0, Scaled = 1, Raw = 2 };

quint64 zigzag(qint64 v) { return (quint64(v) << 1) ^ quint64(v >> 63); }
qint64 unzigzag(quint64 v) { return qint64(v >> 1) ^ -qint64(v & 1); }

class Writer {
public:
    void byte(quint8 b) { m_bytes.push_back(char(b)); }
    void varint(quint64 v)
    {
        while (v >= 0x80) {
            m_bytes.push_back(char(quint8(v) | 0x80));
            v >>= 7;
        }
        m_bytes.push_back(char(v));
    }
    void raw(const void *data, size_t size)
    {
        const char *p = static_cast<const char *>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
    }
    void reserve(size_t size) { m_bytes.reserve(size); }
    QByteArray bytes() const { return QByteArray(m_bytes.data(), qsizetype(m_bytes.size())); }

private:
    std::vector<char> m_bytes;
};

class Reader {
public:
    explicit Reader(QByteArrayView data)
        : m_at(reinterpret_cast<const quint8 *>(data.data())), m_end(m_at + data.size())
    {
    }
    bool failed() const { return m_failed; }
    bool atEnd() const { return m_at == m_end; }
    size_t left() const { return size_t(m_end - m_at); }
    quint8 byte()
    {
        if (m_at == m_end) {
            m_failed = true;
            return 0;
        }
        return *m_at++;
    }
    quint64 varint()
    {
        quint64 v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_at == m_end) {
                m_failed = true;
                return 0;
            }
            const quint8 b = *m_at++;
            v |= quint64(b & 0x7f) << shift;
            if (!(b & 0x80))
                return v;
        }
        m_failed = true;
        return 0;
    }
    const quint8 *take(size_t size)
    {
        if (left() < size) {
            m_failed = true;
            return nullptr;
        }
        const quint8 *at = m_at;
        m_at += size;
        return at;
    }

private:
    const quint8 *m_at, *m_end;
    bool m_failed = false;
};

// Differences wrap around (unsigned arithmetic): any two 64-bit integers have one.
void writeIntegers(Writer &w, const std::vector<qint64> &values)
{
    if (values.empty())
        return;
    w.varint(zigzag(values[0]));
    if (values.size() == 1)
        return;
    const quint64 first = quint64(values[1]) - quint64(values[0]);
    bool same = true;
    for (size_t i = 2; i < values.size() && same; ++i)
        same = quint64(values[i]) - quint64(values[i - 1]) == first;
    if (same) {
        w.byte(SameDifference);
        w.varint(zigzag(qint64(first)));
        return;
    }
    w.byte(Differences);
    for (size_t i = 1; i < values.size(); ++i)
        w.varint(zigzag(qint64(quint64(values[i]) - quint64(values[i - 1]))));
}

bool readIntegers(Reader &r, size_t count, std::vector<qint64> &out)
{
    out.resize(count);
    if (count == 0)
        return true;
    quint64 value = quint64(unzigzag(r.varint()));
    out[0] = qint64(value);
    if (count > 1) {
        const quint8 mode = r.byte();
        if (mode == SameDifference) {
            const quint64 difference = quint64(unzigzag(r.varint()));
            for (size_t i = 1; i < count; ++i)
                out[i] = qint64(value += difference);
        } else if (mode == Differences) {
            for (size_t i = 1; i < count && !r.failed(); ++i)
                out[i] = qint64(value += quint64(unzigzag(r.varint())));
        } else {
            return false;
        }
    }
    return !r.failed();
}

// The value `scaled` / 10^scale stands for, computed as the decoder computes it.
double unscaled(qint64 scaled, int scale)
{
    return double(scaled) / kPow10[scale];
}

// The integer n with n / 10^scale == value bit for bit, if there is one below 10^15.
bool scaledAt(double value, int scale, qint64 *scaled)
{
    const double n = std::nearbyint(value * kPow10[scale]);
    if (!(std::fabs(n) < kMaxScaled))
        return false;
    *scaled = qint64(n);
    return std::bit_cast<quint64>(unscaled(*scaled, scale)) == std::bit_cast<quint64>(value);
}

// The least scale that gives `value` back, from `from` up; -1 when none does.
int scaleOf(double value, int from, qint64 *scaled)
{
    for (int scale = from; scale <= kMaxScale; ++scale)
        if (scaledAt(value, scale, scaled))
            return scale;
    return -1;
}

template <typename Source>
void writeValues(Writer &w, const Source &source, int column, std::vector<qint64> &integers)
{
    const size_t count = source.size();
    size_t missing = 0;
    bool raw = false;
    int scale = 0;
    integers.clear();
    for (size_t i = 0; i < count; ++i) {
        const double v = source.value(column, i);
        if (std::isnan(v)) {
            // Only the missing value itself: another NaN keeps its bits in the raw form.
            raw = raw || std::bit_cast<quint64>(v) != kMissingBits;
            ++missing;
            continue;
        }
        if (raw)
            continue;
        qint64 n;
        if (!scaledAt(v, scale, &n)) {
            scale = scaleOf(v, scale + 1, &n);
            raw = scale < 0;
        }
    }
    if (!raw && missing == count) {
        w.byte(AllMissing);
        return;
    }
    // Every value again at the scale found (one found at a smaller scale is exact at this one
    // unless the integer grows too large).
    for (size_t i = 0; i < count && !raw; ++i) {
        const double v = source.value(column, i);
        qint64 n;
        if (std::isnan(v))
            continue;
        if (scaledAt(v, scale, &n))
            integers.push_back(n);
        else
            raw = true;
    }
    if (raw) {
        w.byte(Raw);
        for (size_t i = 0; i < count; ++i) {
            const quint64 bits = qToLittleEndian(std::bit_cast<quint64>(source.value(column, i)));
            w.raw(&bits, sizeof bits);
        }
        return;
    }
    w.byte(Scaled);
    w.byte(quint8(scale));
    w.byte(missing > 0 ? 1 : 0);
    if (missing > 0) {
        std::vector<quint8> present((count + 7) / 8, 0);
        for (size_t i = 0; i < count; ++i)
            if (!std::isnan(source.value(column, i)))
                present[i / 8] |= quint8(1u << (i % 8));
        w.raw(present.data(), present.size());
    }
    writeIntegers(w, integers);
}

bool readValues(Reader &r, size_t count, ArchiveBlockColumns::Values &out, std::vector<qint64> &integers)
{
    out.values.resize(count);
    out.scale = -1;
    out.scaled.clear();
    const quint8 mode = r.byte();
    if (mode == AllMissing) {
        std::fill(out.values.begin(), out.values.end(), ArchivedRecord::Missing);
        return !r.failed();
    }
    if (mode == Raw) {
        const quint8 *bytes = r.take(count * 8);
        if (!bytes)
            return false;
        for (size_t i = 0; i < count; ++i) {
            quint64 bits;
            std::memcpy(&bits, bytes + 8 * i, sizeof bits);
            out.values[i] = std::bit_cast<double>(qFromLittleEndian(bits));
        }
        return true;
    }
    if (mode != Scaled)
        return false;
    const int scale = r.byte();
    const quint8 hasMissing = r.byte();
    if (r.failed() || scale > kMaxScale || hasMissing > 1)
        return false;
    const quint8 *present = nullptr;
    size_t presentCount = count;
    if (hasMissing) {
        present = r.take((count + 7) / 8);
        if (!present)
            return false;
        presentCount = 0;
        for (size_t i = 0; i < count; ++i)
            presentCount += (present[i / 8] >> (i % 8)) & 1;
    }
    if (!readIntegers(r, presentCount, hasMissing ? integers : out.scaled))
        return false;
    if (hasMissing) {
        out.scaled.resize(count);
        size_t next = 0;
        for (size_t i = 0; i < count; ++i) {
            if ((present[i / 8] >> (i % 8)) & 1) {
                out.scaled[i] = integers[next++];
                out.values[i] = unscaled(out.scaled[i], scale);
            } else {
                out.scaled[i] = 0;
                out.values[i] = ArchivedRecord::Missing;
            }
        }
    } else {
        for (size_t i = 0; i < count; ++i)
            out.values[i] = unscaled(out.scaled[i], scale);
    }
    out.scale = scale;
    return true;
}

// `text(i)` the text of record i.
template <typename Text>
void writeTexts(Writer &w, size_t count, const Text &text, std::vector<qint64> &indexes)
{
    QHash<QString, qint64> known;
    QList<QByteArray> texts;
    indexes.clear();
    const QString *last = nullptr;
    qint64 lastIndex = 0;
    for (size_t i = 0; i < count; ++i) {
        const QString &now = text(i);
        if (!last || now != *last) {
            const auto found = known.constFind(now);
            if (found != known.constEnd()) {
                lastIndex = *found;
            } else {
                lastIndex = texts.size();
                known.insert(now, lastIndex);
                texts.append(now.toUtf8());
            }
            last = &now;
        }
        indexes.push_back(lastIndex);
    }
    w.varint(quint64(texts.size()));
    for (const QByteArray &bytes : texts) {
        w.varint(quint64(bytes.size()));
        w.raw(bytes.constData(), size_t(bytes.size()));
    }
    writeIntegers(w, indexes);
}

bool readTexts(Reader &r, size_t count, QList<QString> &texts, std::vector<quint32> &textOf,
               std::vector<qint64> &indexes)
{
    const quint64 distinct = r.varint();
    if (r.failed() || distinct > r.left() || (count > 0 && distinct == 0))
        return false;
    texts.clear();
    texts.reserve(qsizetype(distinct));
    for (quint64 i = 0; i < distinct; ++i) {
        const quint64 size = r.varint();
        const quint8 *bytes = r.failed() ? nullptr : r.take(size_t(size));
        if (!bytes)
            return false;
        texts.append(QString::fromUtf8(reinterpret_cast<const char *>(bytes), qsizetype(size)));
    }
    if (!readIntegers(r, count, indexes))
        return false;
    textOf.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (quint64(indexes[i]) >= distinct)
            return false;
        textOf[i] = quint32(indexes[i]);
    }
    return true;
}

} // namespace

namespace {

template <typename Source>
QByteArray encode(const Source &source)
{
    const size_t count = source.size();
    Writer w;
    w.reserve(64 + count * 16);
    w.byte(kFormat);
    w.varint(count);
    std::vector<qint64> integers(count);
    for (size_t i = 0; i < count; ++i)
        integers[i] = source.localMs(i);
    writeIntegers(w, integers);
    for (size_t i = 0; i < count; ++i)
        integers[i] = source.utcOffset(i);
    writeIntegers(w, integers);
    for (size_t i = 0; i < count; ++i)
        integers[i] = source.generation(i);
    writeIntegers(w, integers);
    writeTexts(w, count, [&](size_t i) -> const QString & { return source.gammaUnit(i); }, integers);
    writeTexts(w, count, [&](size_t i) -> const QString & { return source.status(i); }, integers);
    for (int column = 0; column < ArchivedRecord::ValueCount; ++column)
        writeValues(w, source, column, integers);
    return w.bytes();
}

struct RecordSource {
    std::span<const ArchivedRecord> records;
    size_t size() const { return records.size(); }
    qint64 localMs(size_t i) const { return records[i].localMs; }
    int utcOffset(size_t i) const { return records[i].utcOffset; }
    int generation(size_t i) const { return records[i].generation; }
    const QString &gammaUnit(size_t i) const { return records[i].gammaUnit; }
    const QString &status(size_t i) const { return records[i].status; }
    double value(int column, size_t i) const { return records[i].values[size_t(column)]; }
};

// Records [first, first + count) of columns; the values of a column read from its source are
// read once, into a list of the source's own.
struct ColumnSource {
    const ArchiveColumns &columns;
    size_t first, count;
    std::array<const double *, ArchivedRecord::ValueCount> at{};
    std::array<std::vector<double>, ArchivedRecord::ValueCount> read;

    ColumnSource(const ArchiveColumns &columns, size_t first, size_t count)
        : columns(columns), first(first), count(count)
    {
        for (size_t column = 0; column < at.size(); ++column) {
            if (!columns.values[column].empty()) {
                at[column] = columns.values[column].data() + first;
            } else if (columns.read[column]) {
                read[column].resize(count);
                columns.read[column](first, count, read[column].data());
                at[column] = read[column].data();
            }
        }
    }
    size_t size() const { return count; }
    qint64 localMs(size_t i) const { return columns.localMs[first + i]; }
    int utcOffset(size_t i) const { return columns.utcOffset[first + i]; }
    int generation(size_t) const { return columns.generation; }
    const QString &gammaUnit(size_t) const { return columns.gammaUnit; }
    const QString &status(size_t i) const
    {
        static const QString none;
        return columns.statusOf.empty() ? none : columns.statuses[qsizetype(columns.statusOf[first + i])];
    }
    double value(int column, size_t i) const
    {
        const double *values = at[size_t(column)];
        return values ? values[i] : ArchivedRecord::Missing;
    }
};

} // namespace

QByteArray EncodeArchiveBlock(std::span<const ArchivedRecord> records)
{
    return encode(RecordSource{records});
}

QByteArray EncodeArchiveBlock(const ArchiveColumns &columns, size_t first, size_t count)
{
    return encode(ColumnSource{columns, first, count});
}

ArchivedRecord ArchiveColumns::record(size_t k) const
{
    ArchivedRecord r;
    const ColumnSource source{*this, k, 1};
    r.localMs = source.localMs(0);
    r.utcOffset = source.utcOffset(0);
    r.generation = generation;
    r.gammaUnit = gammaUnit;
    r.status = source.status(0);
    for (int column = 0; column < ArchivedRecord::ValueCount; ++column)
        r.values[size_t(column)] = source.value(column, 0);
    return r;
}

bool ArchiveColumns::sameValues(size_t k, const ArchivedRecord &other) const
{
    return record(k).sameValues(other);
}

namespace {

// The columns of a block after its format byte and count.
bool decodeColumns(Reader &r, size_t count, ArchiveBlockColumns &out)
{
    std::vector<qint64> integers;
    bool ok = readIntegers(r, count, out.localMs);
    for (std::vector<int> *column : {&out.utcOffset, &out.generation}) {
        ok = ok && readIntegers(r, count, integers);
        column->resize(count);
        for (size_t i = 0; ok && i < count; ++i) {
            if (integers[i] != qint64(int(integers[i])))
                ok = false;
            else
                (*column)[i] = int(integers[i]);
        }
    }
    ok = ok && readTexts(r, count, out.gammaUnits, out.gammaUnitOf, integers);
    ok = ok && readTexts(r, count, out.statuses, out.statusOf, integers);
    for (int column = 0; ok && column < ArchivedRecord::ValueCount; ++column)
        ok = readValues(r, count, out.values[size_t(column)], integers);
    return ok && !r.failed() && r.atEnd();
}

// The records of a block after its format byte and count.
bool decodeRecords(Reader &r, ArchivedRecord *records, size_t count)
{
    thread_local ArchiveBlockColumns columns;
    if (!decodeColumns(r, count, columns))
        return false;
    for (size_t i = 0; i < count; ++i) {
        ArchivedRecord &record = records[i];
        record.localMs = columns.localMs[i];
        record.utcOffset = columns.utcOffset[i];
        record.generation = columns.generation[i];
        record.gammaUnit = columns.gammaUnits[qsizetype(columns.gammaUnitOf[i])];
        record.status = columns.statuses[qsizetype(columns.statusOf[i])];
        for (int column = 0; column < ArchivedRecord::ValueCount; ++column)
            record.values[size_t(column)] = columns.values[size_t(column)].values[i];
    }
    return true;
}

// The record count of a block; false when its start is not one.
bool readCount(Reader &r, quint64 *count)
{
    if (r.byte() != kFormat)
        return false;
    *count = r.varint();
    // Blocks hold a few thousand records: a larger count is damage, not a block.
    return !r.failed() && *count <= kMaxBlockRecords;
}

} // namespace

bool DecodeArchiveBlock(QByteArrayView data, std::vector<ArchivedRecord> &out)
{
    Reader r(data);
    quint64 count;
    if (!readCount(r, &count))
        return false;
    const size_t start = out.size();
    out.resize(start + size_t(count));
    if (!decodeRecords(r, out.data() + start, size_t(count))) {
        out.resize(start);
        return false;
    }
    return true;
}

bool DecodeArchiveBlock(QByteArrayView data, ArchiveBlockColumns &out)
{
    Reader r(data);
    quint64 count;
    return readCount(r, &count) && decodeColumns(r, size_t(count), out);
}

bool DecodeArchiveBlock(QByteArrayView data, std::span<ArchivedRecord> out)
{
    Reader r(data);
    quint64 count;
    return readCount(r, &count) && count == out.size() && decodeRecords(r, out.data(), out.size());
}

char *WriteShortestFixed(char *at, double value)
{
    // A value of at most fifteen significant digits and a few decimals is the integer n of
    // n / 10^s: its shortest text is n's digits with the point s digits from the right.
    qint64 n;
    const int scale = std::isfinite(value) ? scaleOf(value, 0, &n) : -1;
    if (scale < 0 || (n == 0 && std::signbit(value)))
        return std::to_chars(at, at + 400, value, std::chars_format::fixed).ptr;
    return WriteScaledFixed(at, n, scale);
}

char *WriteScaledFixed(char *at, qint64 n, int scale)
{
    int decimals = scale;
    while (decimals > 0 && n % 10 == 0) {
        n /= 10;
        --decimals;
    }
    if (n < 0) {
        *at++ = '-';
        n = -n;
    }
    char digits[20];
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    if (count <= decimals) {
        *at++ = '0';
        *at++ = '.';
        for (int i = count; i < decimals; ++i)
            *at++ = '0';
        while (count > 0)
            *at++ = digits[--count];
        return at;
    }
    while (count > decimals)
        *at++ = digits[--count];
    if (decimals > 0) {
        *at++ = '.';
        while (count > 0)
            *at++ = digits[--count];
    }
    return at;
}
