#include "ArchiveExport.h"

#include <QDateTime>
#include <QLocale>

namespace {

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', QLocale::FloatingPointShortest);
}

QString offsetText(int seconds)
{
    const QChar sign = seconds < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("%1%2:%3").arg(sign).arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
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
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20) {
            out += "\\u00";
            out += QByteArray::number(u, 16).rightJustified(2, '0');
        } else {
            out += QString(c).toUtf8();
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
    return QDateTime::fromMSecsSinceEpoch(record.localMs, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
           + offsetText(record.utcOffset);
}

QByteArray ExportCsv(const QString &serial, std::span<const ArchivedRecord> records)
{
    QByteArray out = "serial,time,generation";
    for (const char *name : kArchiveValueNames)
        out += QByteArray(",") + name;
    out += ",gamma_unit,status,site\r\n";
    const QByteArray serialField = csvField(serial);
    for (const ArchivedRecord &r : records) {
        out += serialField;
        out += ',';
        out += IsoTimeOf(r).toLatin1();
        out += ',';
        out += QByteArray::number(r.generation);
        for (double v : r.values) {
            out += ',';
            if (!std::isnan(v))
                out += number(v);
        }
        out += ',';
        out += csvField(r.gammaUnit);
        out += ',';
        out += csvField(r.status);
        out += ',';
        out += csvField(r.site);
        out += "\r\n";
    }
    return out;
}

QByteArray ExportJson(const QString &serial, std::span<const ArchivedRecord> records)
{
    QByteArray out = "{\n  \"serial\": " + jsonString(serial) + ",\n  \"records\": [";
    bool first = true;
    for (const ArchivedRecord &r : records) {
        out += first ? "\n    {" : ",\n    {";
        first = false;
        out += "\"time\": \"" + IsoTimeOf(r).toLatin1() + "\", \"generation\": " + QByteArray::number(r.generation);
        for (int i = 0; i < ArchivedRecord::ValueCount; ++i) {
            const double v = r.values[size_t(i)];
            out += QByteArray(", \"") + kArchiveValueNames[i] + "\": ";
            out += std::isnan(v) ? QByteArray("null") : number(v);
        }
        out += ", \"gamma_unit\": " + jsonString(r.gammaUnit) + ", \"status\": " + jsonString(r.status)
               + ", \"site\": " + jsonString(r.site) + "}";
    }
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

QByteArray ExportInflux(const QString &serial, std::span<const ArchivedRecord> records)
{
    QByteArray out;
    const QByteArray prefix = "vro,serial=" + influxTag(serial);
    for (const ArchivedRecord &r : records) {
        out += prefix;
        if (!r.site.isEmpty())
            out += ",site=" + influxTag(r.site);
        out += " generation=" + QByteArray::number(r.generation) + 'i';
        for (int i = 0; i < ArchivedRecord::ValueCount; ++i) {
            const double v = r.values[size_t(i)];
            if (!std::isnan(v))
                out += QByteArray(",") + kArchiveValueNames[i] + '=' + number(v);
        }
        if (!r.gammaUnit.isEmpty())
            out += ",gamma_unit=" + influxString(r.gammaUnit);
        if (!r.status.isEmpty())
            out += ",status=" + influxString(r.status);
        out += ' ' + QByteArray::number(r.utcMs()) + "000000\n";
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
