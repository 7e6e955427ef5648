#include "MeasurementRecord.h"

#include "OutputGuard.h"
#include "Regional.h"
#include "WholeFileRead.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

const QString FormatName = QStringLiteral("vro-measurement-record");
// A record is a few kilobytes; a file far larger is not one.
constexpr qint64 MaxRecordBytes = 16 * 1024 * 1024;

// Moments of changes carry their UTC offset; moments of the measurement are on the file's clock.
QString StampTime(const QDateTime &at) { return at.toOffsetFromUtc(at.offsetFromUtc()).toString(Qt::ISODate); }
QString ClockTime(const QDateTime &when) { return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }
QDateTime ReadStampTime(const QJsonValue &v) { return QDateTime::fromString(v.toString(), Qt::ISODate); }
QDateTime ReadClockTime(const QJsonValue &v)
{
    QDateTime t = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (t.isValid())
        t.setTimeSpec(Qt::LocalTime);
    return t;
}

void PutStamp(QJsonObject &o, const RecordStamp &s)
{
    o.insert(QStringLiteral("by"), s.by);
    o.insert(QStringLiteral("at"), StampTime(s.at));
}
RecordStamp ReadStamp(const QJsonObject &o)
{
    return {o.value(QStringLiteral("by")).toString(), ReadStampTime(o.value(QStringLiteral("at")))};
}

} // namespace

std::optional<double> MonitorIdentity::coefficient() const { return DecimalOfEitherSeparator(coefficientText); }
std::optional<double> MonitorIdentity::background() const { return DecimalOfEitherSeparator(backgroundText); }

QString MeasurementRecord::field(const QString &key) const
{
    for (auto it = fieldHistory.crbegin(); it != fieldHistory.crend(); ++it)
        if (it->key == key)
            return it->value;
    return {};
}

QMap<QString, QString> MeasurementRecord::fields() const
{
    QMap<QString, QString> latest;
    for (const RecordFieldValue &v : fieldHistory)
        latest.insert(v.key, v.value);
    return latest;
}

bool MeasurementRecord::setField(const QString &key, const QString &value, const RecordStamp &stamp)
{
    const bool wasSet = std::any_of(fieldHistory.cbegin(), fieldHistory.cend(),
                                    [&](const RecordFieldValue &v) { return v.key == key; });
    if (field(key) == value && (wasSet || value.isEmpty()))
        return false;
    fieldHistory.append({key, value, stamp});
    return true;
}

QList<RecordExclusion> MeasurementRecord::activeExclusions() const
{
    QList<RecordExclusion> active;
    for (const RecordExclusion &e : exclusions)
        if (!e.withdrawn)
            active.append(e);
    return active;
}

bool MeasurementRecord::isEmpty() const
{
    return fieldHistory.isEmpty() && notes.isEmpty() && exclusions.isEmpty() &&
           monitor.generation == 0 && monitor.serialNumber.isEmpty() && monitor.firmware.isEmpty() &&
           monitor.coefficientText.isEmpty() && monitor.backgroundText.isEmpty();
}

const QStringList &RecordFieldKeys()
{
    static const QStringList keys{
        QStringLiteral("client"),   QStringLiteral("site"),       QStringLiteral("location"),
        QStringLiteral("operator"), QStringLiteral("certification"), QStringLiteral("company"),
        QStringLiteral("purpose"),  QStringLiteral("conditions"), QStringLiteral("heating"),
        QStringLiteral("mitigation"), QStringLiteral("mitigation_running"), QStringLiteral("comments")};
    return keys;
}

bool IsRecordFieldKey(const QString &key) { return RecordFieldKeys().contains(key); }

QString CurrentUserName()
{
    for (const char *variable : {"USER", "USERNAME", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

RecordStamp StampNow(const QString &by)
{
    const QDateTime now = QDateTime::currentDateTime();
    return {by, now.toOffsetFromUtc(now.offsetFromUtc())};
}

QString MeasurementRecordPath(const QString &measurementFile)
{
    return measurementFile + QStringLiteral(".record.json");
}

QByteArray MeasurementRecordJson(const MeasurementRecord &record)
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), FormatName);
    root.insert(QStringLiteral("version"), record.version);

    // The latest values, for people and other programs; the history below is what is read back.
    QJsonObject fields;
    const QMap<QString, QString> latest = record.fields();
    for (auto it = latest.cbegin(); it != latest.cend(); ++it)
        fields.insert(it.key(), it.value());
    root.insert(QStringLiteral("fields"), fields);

    QJsonArray history;
    for (const RecordFieldValue &v : record.fieldHistory) {
        QJsonObject o;
        o.insert(QStringLiteral("key"), v.key);
        o.insert(QStringLiteral("value"), v.value);
        PutStamp(o, v.stamp);
        history.append(o);
    }
    root.insert(QStringLiteral("history"), history);

    const MonitorIdentity &m = record.monitor;
    QJsonObject monitor;
    monitor.insert(QStringLiteral("generation"), m.generation);
    monitor.insert(QStringLiteral("serial"), m.serialNumber);
    monitor.insert(QStringLiteral("firmware"), m.firmware);
    monitor.insert(QStringLiteral("coefficient"), m.coefficientText);
    monitor.insert(QStringLiteral("background"), m.backgroundText);
    monitor.insert(QStringLiteral("read_at"), m.readAt.isValid() ? StampTime(m.readAt) : QString());
    monitor.insert(QStringLiteral("read_by"), m.readBy);
    root.insert(QStringLiteral("monitor"), monitor);

    QJsonArray notes;
    for (const RecordNote &n : record.notes) {
        QJsonObject o;
        o.insert(QStringLiteral("when"), ClockTime(n.when));
        o.insert(QStringLiteral("text"), n.text);
        PutStamp(o, n.stamp);
        notes.append(o);
    }
    root.insert(QStringLiteral("notes"), notes);

    QJsonArray exclusions;
    for (const RecordExclusion &e : record.exclusions) {
        QJsonObject o;
        o.insert(QStringLiteral("from"), ClockTime(e.from));
        o.insert(QStringLiteral("to"), ClockTime(e.to));
        o.insert(QStringLiteral("reason"), e.reason);
        PutStamp(o, e.stamp);
        if (e.withdrawn) {
            QJsonObject w;
            PutStamp(w, e.withdrawnStamp);
            w.insert(QStringLiteral("reason"), e.withdrawnReason);
            o.insert(QStringLiteral("withdrawn"), w);
        }
        exclusions.append(o);
    }
    root.insert(QStringLiteral("exclusions"), exclusions);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<MeasurementRecord> ParseMeasurementRecord(const QByteArray &json, QString *error)
{
    auto fail = [&](const QString &why) -> std::optional<MeasurementRecord> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (doc.isNull())
        return fail(parseError.errorString());
    const QJsonObject root = doc.object();
    if (!doc.isObject() || root.value(QStringLiteral("format")).toString() != FormatName)
        return fail(QStringLiteral("not a measurement record"));
    const int version = root.value(QStringLiteral("version")).toInt(0);
    if (version < 1)
        return fail(QStringLiteral("no version"));
    if (version > MeasurementRecord::CurrentVersion)
        return fail(QStringLiteral("version %1 is newer than this program's %2")
                        .arg(version)
                        .arg(MeasurementRecord::CurrentVersion));

    MeasurementRecord record;
    const QJsonArray history = root.value(QStringLiteral("history")).toArray();
    for (const QJsonValue &v : history) {
        const QJsonObject o = v.toObject();
        record.fieldHistory.append({o.value(QStringLiteral("key")).toString(),
                                    o.value(QStringLiteral("value")).toString(), ReadStamp(o)});
    }
    // A record edited by hand may hold values in "fields" that the history lacks: they are
    // kept, unstamped, after the history.
    const QJsonObject fields = root.value(QStringLiteral("fields")).toObject();
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        const QString value = it.value().toString();
        if (record.field(it.key()) != value)
            record.fieldHistory.append({it.key(), value, {}});
    }

    const QJsonObject m = root.value(QStringLiteral("monitor")).toObject();
    record.monitor.generation = m.value(QStringLiteral("generation")).toInt(0);
    record.monitor.serialNumber = m.value(QStringLiteral("serial")).toString();
    record.monitor.firmware = m.value(QStringLiteral("firmware")).toString();
    record.monitor.coefficientText = m.value(QStringLiteral("coefficient")).toString();
    record.monitor.backgroundText = m.value(QStringLiteral("background")).toString();
    record.monitor.readAt = ReadStampTime(m.value(QStringLiteral("read_at")));
    record.monitor.readBy = m.value(QStringLiteral("read_by")).toString();

    for (const QJsonValue &v : root.value(QStringLiteral("notes")).toArray()) {
        const QJsonObject o = v.toObject();
        record.notes.append({ReadClockTime(o.value(QStringLiteral("when"))),
                             o.value(QStringLiteral("text")).toString(), ReadStamp(o)});
    }
    for (const QJsonValue &v : root.value(QStringLiteral("exclusions")).toArray()) {
        const QJsonObject o = v.toObject();
        RecordExclusion e;
        e.from = ReadClockTime(o.value(QStringLiteral("from")));
        e.to = ReadClockTime(o.value(QStringLiteral("to")));
        e.reason = o.value(QStringLiteral("reason")).toString();
        e.stamp = ReadStamp(o);
        if (o.contains(QStringLiteral("withdrawn"))) {
            const QJsonObject w = o.value(QStringLiteral("withdrawn")).toObject();
            e.withdrawn = true;
            e.withdrawnStamp = ReadStamp(w);
            e.withdrawnReason = w.value(QStringLiteral("reason")).toString();
        }
        record.exclusions.append(e);
    }
    return record;
}

RecordRead ReadMeasurementRecord(const QString &measurementFile)
{
    RecordRead result;
    const QString path = MeasurementRecordPath(measurementFile);
    if (!QFileInfo::exists(path))
        return result;
    const WholeFileRead read = ReadWholeFile(path, MaxRecordBytes);
    if (!read.ok()) {
        result.outcome = RecordRead::Unreadable;
        result.error = read.outcome == WholeFileRead::NotRegular ? OutputGuard::NotRegularFileReason()
                       : read.error.isEmpty()                    ? QStringLiteral("not read")
                                                                 : read.error;
        return result;
    }
    QString error;
    std::optional<MeasurementRecord> record = ParseMeasurementRecord(read.bytes, &error);
    if (!record) {
        result.outcome = RecordRead::Unreadable;
        result.error = error;
        return result;
    }
    result.outcome = RecordRead::Read;
    result.record = std::move(*record);
    return result;
}

WholeFileWrite WriteMeasurementRecord(const QString &measurementFile, const MeasurementRecord &record)
{
    return WriteWholeFile(MeasurementRecordPath(measurementFile), MeasurementRecordJson(record));
}

namespace {
bool SameEntry(const RecordExclusion &a, const RecordExclusion &b)
{
    return a.from == b.from && a.to == b.to && a.reason == b.reason && a.stamp.by == b.stamp.by &&
           a.stamp.at == b.stamp.at;
}
} // namespace

MeasurementRecord MergeRecordChanges(const MeasurementRecord &base, const MeasurementRecord &edited,
                                     const MeasurementRecord &current)
{
    MeasurementRecord merged = current;
    for (qsizetype i = base.fieldHistory.size(); i < edited.fieldHistory.size(); ++i) {
        const RecordFieldValue &v = edited.fieldHistory[i];
        merged.setField(v.key, v.value, v.stamp);
    }
    for (qsizetype i = base.notes.size(); i < edited.notes.size(); ++i)
        merged.notes.append(edited.notes[i]);
    for (qsizetype i = 0; i < std::min(base.exclusions.size(), edited.exclusions.size()); ++i) {
        const RecordExclusion &now = edited.exclusions[i];
        if (!now.withdrawn || base.exclusions[i].withdrawn)
            continue;
        for (RecordExclusion &e : merged.exclusions)
            if (!e.withdrawn && SameEntry(e, base.exclusions[i])) {
                e.withdrawn = true;
                e.withdrawnStamp = now.withdrawnStamp;
                e.withdrawnReason = now.withdrawnReason;
                break;
            }
    }
    for (qsizetype i = base.exclusions.size(); i < edited.exclusions.size(); ++i)
        merged.exclusions.append(edited.exclusions[i]);
    return merged;
}

QString SaveMeasurementRecord(const QString &measurementFile, const MeasurementRecord &record)
{
    if (QString refusal = OutputGuard(MeasurementRecordPath(measurementFile)).refusalFor({measurementFile}, true);
        !refusal.isEmpty())
        return refusal;
    const WholeFileWrite written = WriteMeasurementRecord(measurementFile, record);
    return written.ok() ? QString() : written.error;
}
