#include "ArchiveExport.h"

#include <QDate>
#include <charconv>
#include <QDateTime>

namespace {

// The shortest text that gives the value back, without exponent ("1200000", "0.05").
void appendNumber(QByteArray &out, double value)
{
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    out.append(buffer, end - buffer);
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

// Writes `value` with at least `width` digits at `at`; returns the end.
char *writeDigits(char *at, int value, int width)
{
    char buffer[12];
    int n = 0;
    do {
        buffer[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 || n < width);
    while (n > 0)
        *at++ = buffer[--n];
    return at;
}

void appendDigits(QByteArray &out, int value, int width)
{
    char buffer[12];
    out.append(buffer, writeDigits(buffer, value, width) - buffer);
}

// "yyyy-MM-ddTHH:mm:ss+hh:mm" of a record.
void appendIsoTime(QByteArray &out, const ArchivedRecord &record)
{
    constexpr qint64 kDayMs = 86400000;
    const qint64 day = record.localMs >= 0 ? record.localMs / kDayMs : (record.localMs - kDayMs + 1) / kDayMs;
    const qint64 ms = record.localMs - day * kDayMs;
    // 1 January 1970 is Julian day 2440588.
    const QDate date = QDate::fromJulianDay(2440588 + day);
    char text[40];
    char *at = writeDigits(text, date.year(), 4);
    *at++ = '-';
    at = writeDigits(at, date.month(), 2);
    *at++ = '-';
    at = writeDigits(at, date.day(), 2);
    *at++ = 'T';
    at = writeDigits(at, int(ms / 3600000), 2);
    *at++ = ':';
    at = writeDigits(at, int(ms / 60000 % 60), 2);
    *at++ = ':';
    at = writeDigits(at, int(ms / 1000 % 60), 2);
    *at++ = record.utcOffset < 0 ? '-' : '+';
    const int minutes = std::abs(record.utcOffset) / 60;
    at = writeDigits(at, minutes / 60, 2);
    *at++ = ':';
    at = writeDigits(at, minutes % 60, 2);
    out.append(text, at - text);
}

// The unit, status and site of each record, each text after its own lead-in.
class RecordTexts {
public:
    explicit RecordTexts(QByteArray (*form)(const QString &)) : m_unit(form), m_status(form), m_site(form) {}
    void append(QByteArray &out, const ArchivedRecord &r, const char *beforeUnit, const char *beforeStatus,
                const char *beforeSite)
    {
        out += beforeUnit;
        out += m_unit.of(r.gammaUnit);
        out += beforeStatus;
        out += m_status.of(r.status);
        out += beforeSite;
        out += m_site.of(r.site);
    }

private:
    KeptText m_unit, m_status, m_site;
};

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
    QByteArray text;
    appendIsoTime(text, record);
    return QString::fromLatin1(text);
}

QByteArray ExportCsv(const QString &serial, std::span<const ArchivedRecord> records)
{
    QByteArray out = "serial,time,generation";
    for (const char *name : kArchiveValueNames)
        out += QByteArray(",") + name;
    out += ",gamma_unit,status,site,simulated\r\n";
    const QByteArray serialField = csvField(serial);
    RecordTexts texts(csvField);
    out.reserve(qsizetype(records.size()) * 96);
    for (const ArchivedRecord &r : records) {
        out += serialField;
        out += ',';
        appendIsoTime(out, r);
        out += ',';
        appendDigits(out, r.generation, 1);
        for (double v : r.values) {
            out += ',';
            if (!std::isnan(v))
                appendNumber(out, v);
        }
        texts.append(out, r, ",", ",", ",");
        out += r.simulated ? ",1\r\n" : ",0\r\n";
    }
    return out;
}

QByteArray ExportJson(const QString &serial, std::span<const ArchivedRecord> records)
{
    QByteArray out = "{\n  \"serial\": " + jsonString(serial) + ",\n  \"records\": [";
    bool first = true;
    RecordTexts texts(jsonString);
    out.reserve(qsizetype(records.size()) * 300);
    for (const ArchivedRecord &r : records) {
        out += first ? "\n    {" : ",\n    {";
        first = false;
        out += "\"time\": \"";
        appendIsoTime(out, r);
        out += "\", \"generation\": ";
        appendDigits(out, r.generation, 1);
        for (int i = 0; i < ArchivedRecord::ValueCount; ++i) {
            const double v = r.values[size_t(i)];
            out += ", \"";
            out += kArchiveValueNames[i];
            out += "\": ";
            if (std::isnan(v))
                out += "null";
            else
                appendNumber(out, v);
        }
        texts.append(out, r, ", \"gamma_unit\": ", ", \"status\": ", ", \"site\": ");
        out += r.simulated ? ", \"simulated\": true}" : ", \"simulated\": false}";
    }
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

QByteArray ExportInflux(const QString &serial, std::span<const ArchivedRecord> records)
{
    QByteArray out;
    out.reserve(qsizetype(records.size()) * 200);
    const QByteArray prefix = "vro,serial=" + influxTag(serial);
    const auto siteTag = [](const QString &site) { return site.isEmpty() ? QByteArray() : ",site=" + influxTag(site); };
    const auto stringField = [](const QString &text) { return influxString(text); };
    KeptText site(+siteTag), unit(+stringField), status(+stringField);
    for (const ArchivedRecord &r : records) {
        out += prefix;
        out += site.of(r.site);
        out += " generation=";
        appendDigits(out, r.generation, 1);
        out += 'i';
        for (int i = 0; i < ArchivedRecord::ValueCount; ++i) {
            const double v = r.values[size_t(i)];
            if (!std::isnan(v)) {
                out += ',';
                out += kArchiveValueNames[i];
                out += '=';
                appendNumber(out, v);
            }
        }
        if (!r.gammaUnit.isEmpty()) {
            out += ",gamma_unit=";
            out += unit.of(r.gammaUnit);
        }
        if (!r.status.isEmpty()) {
            out += ",status=";
            out += status.of(r.status);
        }
        if (r.simulated)
            out += ",simulated=true";
        out += ' ';
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, r.utcMs()).ptr;
        out.append(buffer, end - buffer);
        out += "000000\n";
    }
    return out;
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
