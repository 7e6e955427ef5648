#include "ArchiveExport.h"

#include "ArchiveBlock.h"
#include "ArchiveBulk.h"
#include "ArchiveParallel.h"

#include <QDate>
#include <charconv>
#include <QDateTime>
#include <atomic>
#include <cstring>
#include <vector>

namespace {

// Records a thread formats at the least.
constexpr size_t kRecordsPerThread = 16384;
// Room for one number (std::to_chars fixed writes up to about 330 characters for a double).
constexpr qsizetype kNumberRoom = 400;
// Room for the parts of a record line other than its texts and numbers.
constexpr qsizetype kLineRoom = 160;

// A growing text written in place: room() gives space for n more bytes, done() marks its end.
class Out {
public:
    void reserve(qsizetype size)
    {
        m_bytes.resize(size);
        AdviseLargeBuffer(m_bytes.data(), size_t(size));
    }
    char *room(qsizetype size)
    {
        if (m_bytes.size() - m_size < size)
            m_bytes.resize(std::max(m_bytes.size() * 2, m_size + size));
        return m_bytes.data() + m_size;
    }
    void done(const char *end) { m_size = end - m_bytes.constData(); }
    char *put(char *at, const QByteArray &bytes)
    {
        std::memcpy(at, bytes.constData(), size_t(bytes.size()));
        return at + bytes.size();
    }
    qsizetype size() const { return m_size; }
    const char *data() const { return m_bytes.constData(); }

private:
    QByteArray m_bytes;
    qsizetype m_size = 0;
};

template <size_t N>
char *put(char *at, const char (&text)[N])
{
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

// A text of the records (a unit, a status, a site) in its exported form, made once while it
// repeats from record to record.
class KeptText {
public:
    explicit KeptText(QByteArray (*form)(const QString &)) : m_form(form) {}
    const QByteArray &of(const QString &text)
    {
        if (!m_made || text != m_text) {
            m_text = text;
            m_bytes = m_form(text);
            m_made = true;
        }
        return m_bytes;
    }

private:
    QByteArray (*m_form)(const QString &);
    QString m_text;
    QByteArray m_bytes;
    bool m_made = false;
};

// Writes `value` (not negative) with at least `width` digits at `at`; returns the end.
char *writeDigits(char *at, qint64 value, int width)
{
    char buffer[20];
    int n = 0;
    do {
        buffer[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 || n < width);
    while (n > 0)
        *at++ = buffer[--n];
    return at;
}

char *writeTwoDigits(char *at, int value)
{
    *at++ = char('0' + value / 10);
    *at++ = char('0' + value % 10);
    return at;
}

// "yyyy-MM-ddTHH:mm:ss+hh:mm" of a record's local time and UTC offset (seconds).
char *writeIsoTime(char *at, qint64 localMs, int utcOffset)
{
    constexpr qint64 kDayMs = 86400000;
    const qint64 day = localMs >= 0 ? localMs / kDayMs : (localMs - kDayMs + 1) / kDayMs;
    const qint64 ms = localMs - day * kDayMs;
    // Day 0 is 1 January 1970, Julian day 2440588 (QDate: proleptic Gregorian, no year 0).
    const QDate date = QDate::fromJulianDay(2440588 + day);
    at = writeDigits(at, date.year(), 4);
    *at++ = '-';
    at = writeTwoDigits(at, date.month());
    *at++ = '-';
    at = writeTwoDigits(at, date.day());
    *at++ = 'T';
    at = writeTwoDigits(at, int(ms / 3600000));
    *at++ = ':';
    at = writeTwoDigits(at, int(ms / 60000 % 60));
    *at++ = ':';
    at = writeTwoDigits(at, int(ms / 1000 % 60));
    *at++ = utcOffset < 0 ? '-' : '+';
    const int minutes = std::abs(utcOffset) / 60;
    at = writeDigits(at, minutes / 60, 2);
    *at++ = ':';
    return writeTwoDigits(at, minutes % 60);
}

QByteArray csvField(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r'))
        return '"' + bytes.replace("\"", "\"\"") + '"';
    return bytes;
}

QByteArray jsonString(const QString &text)
{
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (uchar(c) < 0x20) {
            out += "\\u00";
            out += QByteArray::number(uchar(c), 16).rightJustified(2, '0');
        } else {
            out += c;
        }
    }
    return out + '"';
}

// Tag values escape commas, equals signs and blanks; string field values quotes and backslashes.
QByteArray influxTag(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace("\\", "\\\\").replace(",", "\\,").replace("=", "\\=").replace(" ", "\\ ");
    return bytes;
}

QByteArray influxString(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace("\\", "\\\\").replace("\"", "\\\"");
    return '"' + bytes + '"';
}

QByteArray influxSiteTag(const QString &site)
{
    return site.isEmpty() ? QByteArray() : ",site=" + influxTag(site);
}

// A record of a list as the lines read it.
struct ListedRecord {
    const ArchivedRecord &r;
    qint64 localMs() const { return r.localMs; }
    int utcOffset() const { return r.utcOffset; }
    int generation() const { return r.generation; }
    const QString &gammaUnit() const { return r.gammaUnit; }
    const QString &status() const { return r.status; }
    const QString &site() const { return r.site; }
    bool simulated() const { return r.simulated; }
    bool missing(int v) const { return std::isnan(r.values[size_t(v)]); }
    char *writeValue(char *at, int v) const { return WriteShortestFixed(at, r.values[size_t(v)]); }
};

// Record i of a decoded block as the lines read it: the values of a scaled column written from
// their integers (the same text: n / 10^s has no shorter decimal of fifteen digits or fewer).
struct BlockRecord {
    const ArchiveBlockColumns &c;
    const ArchiveStoredBlock &block;
    size_t i;
    qint64 localMs() const { return c.localMs[i]; }
    int utcOffset() const { return c.utcOffset[i]; }
    int generation() const { return c.generation[i]; }
    const QString &gammaUnit() const { return c.gammaUnits[qsizetype(c.gammaUnitOf[i])]; }
    const QString &status() const { return c.statuses[qsizetype(c.statusOf[i])]; }
    const QString &site() const { return block.site; }
    bool simulated() const { return block.simulated; }
    bool missing(int v) const { return std::isnan(c.values[size_t(v)].values[i]); }
    char *writeValue(char *at, int v) const
    {
        const ArchiveBlockColumns::Values &column = c.values[size_t(v)];
        return column.scale >= 0 ? WriteScaledFixed(at, column.scaled[i], column.scale)
                                 : WriteShortestFixed(at, column.values[i]);
    }
};

// What surrounds the lines of a format: `dropFirst` bytes of the first line are left out (the
// separator of JSON's list), `emptyTail` ends a text without records.
struct Frame {
    QByteArray head, tail, emptyTail;
    qsizetype dropFirst = 0;
    qsizetype bytesPerRecord = 0;
};

// The texts written on threads, one after the other between the head and the tail.
QByteArray join(const Frame &frame, const std::vector<Out> &outs)
{
    std::vector<qsizetype> starts(outs.size(), 0);
    bool any = false;
    for (size_t slice = 0; slice < outs.size() && !any; ++slice)
        if (outs[slice].size() > 0) {
            starts[slice] = frame.dropFirst;
            any = true;
        }
    const QByteArray &tail = any ? frame.tail : frame.emptyTail;
    std::vector<qsizetype> offsets(outs.size() + 1, frame.head.size());
    for (size_t slice = 0; slice < outs.size(); ++slice)
        offsets[slice + 1] = offsets[slice] + outs[slice].size() - starts[slice];
    QByteArray result(offsets.back() + tail.size(), Qt::Uninitialized);
    AdviseLargeBuffer(result.data(), size_t(result.size()));
    std::memcpy(result.data(), frame.head.constData(), size_t(frame.head.size()));
    ForEachSlice(outs.size(), 1, [&](size_t begin, size_t end) {
        for (size_t slice = begin; slice < end; ++slice)
            std::memcpy(result.data() + offsets[slice], outs[slice].data() + starts[slice],
                        size_t(outs[slice].size() - starts[slice]));
    });
    std::memcpy(result.data() + offsets.back(), tail.constData(), size_t(tail.size()));
    return result;
}

struct CsvLine {
    QByteArray serial;
    KeptText unit{csvField}, status{csvField}, site{csvField};
    template <typename Record>
    void operator()(Out &out, const Record &r)
    {
        const QByteArray &u = unit.of(r.gammaUnit()), &st = status.of(r.status()), &si = site.of(r.site());
        char *at = out.room(serial.size() + u.size() + st.size() + si.size() + kLineRoom
                            + ArchivedRecord::ValueCount * kNumberRoom);
        at = out.put(at, serial);
        *at++ = ',';
        at = writeIsoTime(at, r.localMs(), r.utcOffset());
        *at++ = ',';
        at = writeDigits(at, r.generation(), 1);
        for (int i = 0; i < ArchivedRecord::ValueCount; ++i) {
            *at++ = ',';
            if (!r.missing(i))
                at = r.writeValue(at, i);
        }
        *at++ = ',';
        at = out.put(at, u);
        *at++ = ',';
        at = out.put(at, st);
        *at++ = ',';
        at = out.put(at, si);
        at = r.simulated() ? put(at, ",1\r\n") : put(at, ",0\r\n");
        out.done(at);
    }
};

// Each record's line starts with the list's separator; the first's is dropped (Frame).
struct JsonLine {
    KeptText unit{jsonString}, status{jsonString}, site{jsonString};
    template <typename Record>
    void operator()(Out &out, const Record &r)
    {
        const QByteArray &u = unit.of(r.gammaUnit()), &st = status.of(r.status()), &si = site.of(r.site());
        char *at = out.room(u.size() + st.size() + si.size() + 2 * kLineRoom
                            + ArchivedRecord::ValueCount * (kNumberRoom + 20));
        at = put(at, ",\n    {\"time\": \"");
        at = writeIsoTime(at, r.localMs(), r.utcOffset());
        at = put(at, "\", \"generation\": ");
        at = writeDigits(at, r.generation(), 1);
        for (int i = 0; i < ArchivedRecord::ValueCount; ++i) {
            at = put(at, ", \"");
            const size_t name = std::strlen(kArchiveValueNames[i]);
            std::memcpy(at, kArchiveValueNames[i], name);
            at += name;
            at = put(at, "\": ");
            at = r.missing(i) ? put(at, "null") : r.writeValue(at, i);
        }
        at = put(at, ", \"gamma_unit\": ");
        at = out.put(at, u);
        at = put(at, ", \"status\": ");
        at = out.put(at, st);
        at = put(at, ", \"site\": ");
        at = out.put(at, si);
        at = r.simulated() ? put(at, ", \"simulated\": true}") : put(at, ", \"simulated\": false}");
        out.done(at);
    }
};

struct InfluxLine {
    QByteArray prefix;
    KeptText site{influxSiteTag}, unit{influxString}, status{influxString};
    template <typename Record>
    void operator()(Out &out, const Record &r)
    {
        const QByteArray &si = site.of(r.site());
        const QByteArray *u = r.gammaUnit().isEmpty() ? nullptr : &unit.of(r.gammaUnit());
        const QByteArray *st = r.status().isEmpty() ? nullptr : &status.of(r.status());
        char *at = out.room(prefix.size() + si.size() + (u ? u->size() : 0) + (st ? st->size() : 0) + 2 * kLineRoom
                            + ArchivedRecord::ValueCount * (kNumberRoom + 20));
        at = out.put(at, prefix);
        at = out.put(at, si);
        at = put(at, " generation=");
        at = writeDigits(at, r.generation(), 1);
        *at++ = 'i';
        for (int i = 0; i < ArchivedRecord::ValueCount; ++i) {
            if (r.missing(i))
                continue;
            *at++ = ',';
            const size_t name = std::strlen(kArchiveValueNames[i]);
            std::memcpy(at, kArchiveValueNames[i], name);
            at += name;
            *at++ = '=';
            at = r.writeValue(at, i);
        }
        if (u) {
            at = put(at, ",gamma_unit=");
            at = out.put(at, *u);
        }
        if (st) {
            at = put(at, ",status=");
            at = out.put(at, *st);
        }
        if (r.simulated())
            at = put(at, ",simulated=true");
        *at++ = ' ';
        at = std::to_chars(at, at + 24, r.localMs() - qint64(r.utcOffset()) * 1000).ptr;
        at = put(at, "000000\n");
        out.done(at);
    }
};

// Calls use(frame, line) with the frame and the line writer of `format`.
template <typename Use>
QByteArray withFormat(ExportFormat format, const QString &serial, const Use &use)
{
    switch (format) {
    case ExportFormat::Csv: {
        Frame frame;
        frame.head = "serial,time,generation";
        for (const char *name : kArchiveValueNames)
            frame.head += QByteArray(",") + name;
        frame.head += ",gamma_unit,status,site,simulated\r\n";
        frame.bytesPerRecord = 96;
        return use(frame, CsvLine{csvField(serial)});
    }
    case ExportFormat::Json: {
        Frame frame;
        frame.head = "{\n  \"serial\": " + jsonString(serial) + ",\n  \"records\": [";
        frame.tail = "\n  ]\n}\n";
        frame.emptyTail = "]\n}\n";
        frame.dropFirst = 1;
        frame.bytesPerRecord = 300;
        return use(frame, JsonLine{});
    }
    case ExportFormat::Influx:
        break;
    }
    Frame frame;
    frame.bytesPerRecord = 200;
    return use(frame, InfluxLine{"vro,serial=" + influxTag(serial)});
}

// The lines of a list of records, slices of it written on threads of their own (`Line` copied
// for each: its kept texts its own).
QByteArray formatList(ExportFormat format, const QString &serial, std::span<const ArchivedRecord> records)
{
    return withFormat(format, serial, [records](const Frame &frame, const auto &line) {
        const size_t slices = std::max<size_t>(1, std::min<size_t>(8, records.size() / kRecordsPerThread));
        std::vector<Out> outs(slices);
        ForEachSlice(slices, 1, [&](size_t begin, size_t end) {
            for (size_t slice = begin; slice < end; ++slice) {
                const size_t first = records.size() * slice / slices, last = records.size() * (slice + 1) / slices;
                auto own = line;
                Out &out = outs[slice];
                out.reserve(qsizetype(last - first) * frame.bytesPerRecord + 4096);
                for (size_t k = first; k < last; ++k)
                    own(out, ListedRecord{records[k]});
            }
        });
        return join(frame, outs);
    });
}

} // namespace

bool ParseExportFormat(const QString &text, ExportFormat *format)
{
    if (text == QLatin1String("csv"))
        *format = ExportFormat::Csv;
    else if (text == QLatin1String("json"))
        *format = ExportFormat::Json;
    else if (text == QLatin1String("influx"))
        *format = ExportFormat::Influx;
    else
        return false;
    return true;
}

QString IsoTimeOf(const ArchivedRecord &record)
{
    char text[40];
    return QString::fromLatin1(text, writeIsoTime(text, record.localMs, record.utcOffset) - text);
}

QByteArray ExportCsv(const QString &serial, std::span<const ArchivedRecord> records)
{
    return formatList(ExportFormat::Csv, serial, records);
}

QByteArray ExportJson(const QString &serial, std::span<const ArchivedRecord> records)
{
    return formatList(ExportFormat::Json, serial, records);
}

QByteArray ExportInflux(const QString &serial, std::span<const ArchivedRecord> records)
{
    return formatList(ExportFormat::Influx, serial, records);
}

QByteArray ExportRecords(ExportFormat format, const QString &serial, std::span<const ArchivedRecord> records)
{
    return formatList(format, serial, records);
}

QByteArray ExportStoredBlocks(ExportFormat format, const QString &serial, const ArchiveStoredBlocks &stored,
                              qint64 from, qint64 to, size_t *count)
{
    if (!stored.apart()) {
        const std::vector<ArchivedRecord> records = DecodeStoredBlocks(stored, from, to);
        *count = records.size();
        return formatList(format, serial, records);
    }
    // Blocks apart, each in time order: the records of [from, to] are those of each block's
    // range, block after block. Slices of blocks are decoded and written on threads.
    const std::vector<ArchiveStoredBlock> &blocks = stored.blocks;
    size_t total = 0;
    for (const ArchiveStoredBlock &block : blocks)
        total += block.count;
    const size_t slices = std::max<size_t>(1, std::min({size_t(8), blocks.size(), total / kRecordsPerThread}));
    std::vector<size_t> counts(slices, 0);
    std::atomic<bool> damaged = false;
    QByteArray text = withFormat(format, serial, [&](const Frame &frame, const auto &line) {
        std::vector<Out> outs(slices);
        ForEachSlice(slices, 1, [&](size_t begin, size_t end) {
            ArchiveBlockColumns columns;
            for (size_t slice = begin; slice < end; ++slice) {
                const size_t first = blocks.size() * slice / slices, last = blocks.size() * (slice + 1) / slices;
                size_t records = 0;
                for (size_t b = first; b < last; ++b)
                    records += blocks[b].count;
                auto own = line;
                Out &out = outs[slice];
                out.reserve(qsizetype(records) * frame.bytesPerRecord + 4096);
                for (size_t b = first; b < last; ++b) {
                    if (!DecodeArchiveBlock(blocks[b].data, columns) || columns.size() != blocks[b].count) {
                        damaged = true;
                        return;
                    }
                    const auto times = columns.localMs.begin();
                    const size_t low = size_t(std::lower_bound(times, columns.localMs.end(), from) - times);
                    const size_t high = size_t(std::upper_bound(times, columns.localMs.end(), to) - times);
                    for (size_t k = low; k < high; ++k)
                        own(out, BlockRecord{columns, blocks[b], k});
                    counts[slice] += high > low ? high - low : 0;
                }
            }
        });
        return join(frame, outs);
    });
    if (damaged)
        FailDamagedBlock();
    *count = 0;
    for (size_t n : counts)
        *count += n;
    return text;
}

bool ParseArchiveTime(const QString &text, bool endOfRange, qint64 *localMs)
{
    const QString trimmed = text.trimmed();
    const QDate day = QDate::fromString(trimmed, Qt::ISODate);
    if (day.isValid() && trimmed.size() == 10) {
        const QDateTime start(day, QTime(0, 0), Qt::UTC);
        *localMs = endOfRange ? start.addDays(1).toMSecsSinceEpoch() - 1 : start.toMSecsSinceEpoch();
        return true;
    }
    QDateTime time = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!time.isValid())
        return false;
    if (time.timeSpec() != Qt::LocalTime)
        time = time.toLocalTime();
    *localMs = QDateTime(time.date(), time.time(), Qt::UTC).toMSecsSinceEpoch();
    if (endOfRange && time.time().msec() == 0)
        *localMs += time.time().second() == 0 && trimmed.size() <= 16 ? 59999 : 999;
    return true;
}
