#include "ArchiveExport.h"

#include "ArchiveBlock.h"
#include "ArchiveParallel.h"

#include <QDate>
#include <charconv>
#include <QDateTime>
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

// "yyyy-MM-ddTHH:mm:ss+hh:mm" of a record.
char *writeIsoTime(char *at, const ArchivedRecord &record)
{
    constexpr qint64 kDayMs = 86400000;
    const qint64 day = record.localMs >= 0 ? record.localMs / kDayMs : (record.localMs - kDayMs + 1) / kDayMs;
    const qint64 ms = record.localMs - day * kDayMs;
    // The civil date of a day counted from 1 January 1970 (proleptic Gregorian calendar, eras of
    // 400 years of 146097 days from 1 March 0000).
    const qint64 z = day + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int dayOfMonth = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    if (year >= 1) {
        at = writeDigits(at, year, 4);
        *at++ = '-';
        at = writeTwoDigits(at, month);
        *at++ = '-';
        at = writeTwoDigits(at, dayOfMonth);
    } else {
        // Before year 1, the calendar of QDate (no year 0).
        const QDate date = QDate::fromJulianDay(2440588 + day);
        at = writeDigits(at, date.year(), 4);
        *at++ = '-';
        at = writeTwoDigits(at, date.month());
        *at++ = '-';
        at = writeTwoDigits(at, date.day());
    }
    *at++ = 'T';
    at = writeTwoDigits(at, int(ms / 3600000));
    *at++ = ':';
    at = writeTwoDigits(at, int(ms / 60000 % 60));
    *at++ = ':';
    at = writeTwoDigits(at, int(ms / 1000 % 60));
    *at++ = record.utcOffset < 0 ? '-' : '+';
    const int minutes = std::abs(record.utcOffset) / 60;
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

// The lines of the records between `head` and `tail`, slices of records written on threads of
// their own: `Line` is copied for each slice (its kept texts its own) and called as
// line(out, record, index of the record).
template <typename Line>
QByteArray formatRecords(const QByteArray &head, std::span<const ArchivedRecord> records, const QByteArray &tail,
                         qsizetype bytesPerRecord, const Line &line)
{
    const size_t slices = std::max<size_t>(1, std::min<size_t>(8, records.size() / kRecordsPerThread));
    std::vector<Out> outs(slices);
    ForEachSlice(slices, 1, [&](size_t begin, size_t end) {
        for (size_t slice = begin; slice < end; ++slice) {
            const size_t first = records.size() * slice / slices, last = records.size() * (slice + 1) / slices;
            Line own = line;
            Out &out = outs[slice];
            out.reserve(qsizetype(last - first) * bytesPerRecord + 4096);
            for (size_t k = first; k < last; ++k)
                own(out, records[k], k);
        }
    });
    std::vector<qsizetype> offsets(slices + 1, head.size());
    for (size_t slice = 0; slice < slices; ++slice)
        offsets[slice + 1] = offsets[slice] + outs[slice].size();
    QByteArray result(offsets[slices] + tail.size(), Qt::Uninitialized);
    AdviseLargeBuffer(result.data(), size_t(result.size()));
    std::memcpy(result.data(), head.constData(), size_t(head.size()));
    ForEachSlice(slices, 1, [&](size_t begin, size_t end) {
        for (size_t slice = begin; slice < end; ++slice)
            std::memcpy(result.data() + offsets[slice], outs[slice].data(), size_t(outs[slice].size()));
    });
    std::memcpy(result.data() + offsets[slices], tail.constData(), size_t(tail.size()));
    return result;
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
    return QString::fromLatin1(text, writeIsoTime(text, record) - text);
}

QByteArray ExportCsv(const QString &serial, std::span<const ArchivedRecord> records)
{
    QByteArray head = "serial,time,generation";
    for (const char *name : kArchiveValueNames)
        head += QByteArray(",") + name;
    head += ",gamma_unit,status,site,simulated\r\n";
    struct Line {
        QByteArray serial;
        KeptText unit{csvField}, status{csvField}, site{csvField};
        void operator()(Out &out, const ArchivedRecord &r, size_t)
        {
            const QByteArray &u = unit.of(r.gammaUnit), &st = status.of(r.status), &si = site.of(r.site);
            char *at = out.room(serial.size() + u.size() + st.size() + si.size() + kLineRoom
                                + ArchivedRecord::ValueCount * kNumberRoom);
            at = out.put(at, serial);
            *at++ = ',';
            at = writeIsoTime(at, r);
            *at++ = ',';
            at = writeDigits(at, r.generation, 1);
            for (double v : r.values) {
                *at++ = ',';
                if (!std::isnan(v))
                    at = WriteShortestFixed(at, v);
            }
            *at++ = ',';
            at = out.put(at, u);
            *at++ = ',';
            at = out.put(at, st);
            *at++ = ',';
            at = out.put(at, si);
            at = r.simulated ? put(at, ",1\r\n") : put(at, ",0\r\n");
            out.done(at);
        }
    };
    return formatRecords(head, records, QByteArray(), 96, Line{csvField(serial)});
}

QByteArray ExportJson(const QString &serial, std::span<const ArchivedRecord> records)
{
    const QByteArray head = "{\n  \"serial\": " + jsonString(serial) + ",\n  \"records\": [";
    struct Line {
        KeptText unit{jsonString}, status{jsonString}, site{jsonString};
        void operator()(Out &out, const ArchivedRecord &r, size_t index)
        {
            const QByteArray &u = unit.of(r.gammaUnit), &st = status.of(r.status), &si = site.of(r.site);
            char *at = out.room(u.size() + st.size() + si.size() + 2 * kLineRoom
                                + ArchivedRecord::ValueCount * (kNumberRoom + 20));
            at = index == 0 ? put(at, "\n    {") : put(at, ",\n    {");
            at = put(at, "\"time\": \"");
            at = writeIsoTime(at, r);
            at = put(at, "\", \"generation\": ");
            at = writeDigits(at, r.generation, 1);
            for (int i = 0; i < ArchivedRecord::ValueCount; ++i) {
                const double v = r.values[size_t(i)];
                at = put(at, ", \"");
                const size_t name = std::strlen(kArchiveValueNames[i]);
                std::memcpy(at, kArchiveValueNames[i], name);
                at += name;
                at = put(at, "\": ");
                at = std::isnan(v) ? put(at, "null") : WriteShortestFixed(at, v);
            }
            at = put(at, ", \"gamma_unit\": ");
            at = out.put(at, u);
            at = put(at, ", \"status\": ");
            at = out.put(at, st);
            at = put(at, ", \"site\": ");
            at = out.put(at, si);
            at = r.simulated ? put(at, ", \"simulated\": true}") : put(at, ", \"simulated\": false}");
            out.done(at);
        }
    };
    return formatRecords(head, records, records.empty() ? QByteArray("]\n}\n") : QByteArray("\n  ]\n}\n"), 300, Line{});
}

QByteArray ExportInflux(const QString &serial, std::span<const ArchivedRecord> records)
{
    struct Line {
        QByteArray prefix;
        KeptText site{influxSiteTag}, unit{influxString}, status{influxString};
        void operator()(Out &out, const ArchivedRecord &r, size_t)
        {
            const QByteArray &si = site.of(r.site);
            const QByteArray *u = r.gammaUnit.isEmpty() ? nullptr : &unit.of(r.gammaUnit);
            const QByteArray *st = r.status.isEmpty() ? nullptr : &status.of(r.status);
            char *at = out.room(prefix.size() + si.size() + (u ? u->size() : 0) + (st ? st->size() : 0) + 2 * kLineRoom
                                + ArchivedRecord::ValueCount * (kNumberRoom + 20));
            at = out.put(at, prefix);
            at = out.put(at, si);
            at = put(at, " generation=");
            at = writeDigits(at, r.generation, 1);
            *at++ = 'i';
            for (int i = 0; i < ArchivedRecord::ValueCount; ++i) {
                const double v = r.values[size_t(i)];
                if (std::isnan(v))
                    continue;
                *at++ = ',';
                const size_t name = std::strlen(kArchiveValueNames[i]);
                std::memcpy(at, kArchiveValueNames[i], name);
                at += name;
                *at++ = '=';
                at = WriteShortestFixed(at, v);
            }
            if (u) {
                at = put(at, ",gamma_unit=");
                at = out.put(at, *u);
            }
            if (st) {
                at = put(at, ",status=");
                at = out.put(at, *st);
            }
            if (r.simulated)
                at = put(at, ",simulated=true");
            *at++ = ' ';
            at = std::to_chars(at, at + 24, r.utcMs()).ptr;
            at = put(at, "000000\n");
            out.done(at);
        }
    };
    return formatRecords(QByteArray(), records, QByteArray(), 200, Line{"vro,serial=" + influxTag(serial)});
}

QByteArray ExportRecords(ExportFormat format, const QString &serial, std::span<const ArchivedRecord> records)
{
    switch (format) {
    case ExportFormat::Csv:
        return ExportCsv(serial, records);
    case ExportFormat::Json:
        return ExportJson(serial, records);
    case ExportFormat::Influx:
        break;
    }
    return ExportInflux(serial, records);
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
