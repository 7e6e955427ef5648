#pragma once

#include "WholeFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The measurement record: what the professional who measured notes about one measurement file
// (client, site, location in the building, operator, purpose, building conditions), the monitor
// that measured it, and the notes and excluded periods added afterwards. It is kept in a small
// JSON file beside the measurement file, "<file>.record.json"; the measurement file itself is
// never changed, so other programs still read it as a plain table.
//
// The record is an audit trail: every change is an entry stamped with who made it and when.
// Setting a field adds a value (the earlier ones stay in the history), notes and exclusions are
// added, and an exclusion is withdrawn by stamping it withdrawn, never by erasing it.

// Who made a change, and when (with the UTC offset of the computer's zone at that moment).
struct RecordStamp {
    QString by;
    QDateTime at;
};

struct RecordFieldValue {
    QString key;
    QString value;
    RecordStamp stamp;
};

// A note at a moment of the measurement. `when` is read on the measurement file's clock: the
// monitor's local time, without zone (Qt::LocalTime), like the file's own dates.
struct RecordNote {
    QDateTime when;
    QString text;
    RecordStamp stamp;
};

// A period whose records a protocol result leaves out, with the reason; [from, to] on the
// measurement file's clock, as RecordNote::when.
struct RecordExclusion {
    QDateTime from;
    QDateTime to;
    QString reason;
    RecordStamp stamp;
    bool withdrawn = false;
    RecordStamp withdrawnStamp; // when withdrawn
    QString withdrawnReason;
};

// The monitor as the read-out that wrote the file found it. The calibration coefficient
// (parameter 01, Bq/m³ per count per hour) and background (parameter 02, counts per hour) are
// kept as the texts the monitor answered.
struct MonitorIdentity {
    int generation = 0; // 1 or 2; 0 when unknown
    QString serialNumber;
    QString firmware;
    QString coefficientText;
    QString backgroundText;
    QDateTime readAt; // when the read-out asked the monitor
    QString readBy;   // who ran the read-out (the user's login name)

    // The texts as numbers ("." or "," as decimal separator); nothing when absent or unreadable.
    std::optional<double> coefficient() const;
    std::optional<double> background() const;
};

struct MeasurementRecord {
    static constexpr int CurrentVersion = 1;
    int version = CurrentVersion;

    QList<RecordFieldValue> fieldHistory; // in the order the values were set
    MonitorIdentity monitor;
    QList<RecordNote> notes;
    QList<RecordExclusion> exclusions;

    // The latest value of a field; empty when it was never set.
    QString field(const QString &key) const;
    // The latest value of every field that was set.
    QMap<QString, QString> fields() const;
    // Adds a value to the history; false (nothing added) when it equals the field's latest.
    bool setField(const QString &key, const QString &value, const RecordStamp &stamp);
    // The exclusions not withdrawn.
    QList<RecordExclusion> activeExclusions() const;
    bool isEmpty() const;
};

// The field keys the record knows, in the order forms and reports list them: "client", "site"
// (address), "location" (floor, room), "operator", "certification", "company", "purpose"
// (initial, follow-up, post-mitigation), "conditions" (closed building), "heating"
// (heating and ventilation), "mitigation" (system), "mitigation_running", "comments".
const QStringList &RecordFieldKeys();
bool IsRecordFieldKey(const QString &key);

// The name changes are stamped with: the user's login name (USER, else USERNAME, else LOGNAME);
// empty when the environment names none.
QString CurrentUserName();
// A stamp of `by` at this moment (local time with its UTC offset).
RecordStamp StampNow(const QString &by);

// "<measurement file>.record.json".
QString MeasurementRecordPath(const QString &measurementFile);

// The record's file as JSON bytes (UTF-8, indented, members in a fixed order).
QByteArray MeasurementRecordJson(const MeasurementRecord &record);
// Reads JSON bytes written by MeasurementRecordJson (of this or an earlier version). Nothing,
// with the reason in `error`, for bytes that are not a record or a record of a later version.
std::optional<MeasurementRecord> ParseMeasurementRecord(const QByteArray &json, QString *error);

struct RecordRead {
    enum Outcome { Read, Missing, Unreadable };
    Outcome outcome = Missing;
    MeasurementRecord record; // empty unless Read
    QString error;            // why Unreadable
    bool ok() const { return outcome == Read; }
};
// The record beside `measurementFile`: Missing when there is none.
RecordRead ReadMeasurementRecord(const QString &measurementFile);
// Writes the record beside `measurementFile` at once (WriteWholeFile).
WholeFileWrite WriteMeasurementRecord(const QString &measurementFile, const MeasurementRecord &record);
// What `edited` added to `base` (values set, notes and exclusions added, exclusions withdrawn),
// added to `current`, the record as it stands now: a writer that started from `base` keeps what
// another writer added meanwhile, since a record only ever grows.
MeasurementRecord MergeRecordChanges(const MeasurementRecord &base, const MeasurementRecord &edited,
                                     const MeasurementRecord &current);
// The same through the output guard's rules, as every writer of a record does: the measurement
// file is the input, and replacing the record is confirmed (the new record holds what the old
// one held, or describes a measurement file whose replacement was confirmed). Empty when written,
// else why not (naming the record's file when the guard refuses it).
QString SaveMeasurementRecord(const QString &measurementFile, const MeasurementRecord &record);
