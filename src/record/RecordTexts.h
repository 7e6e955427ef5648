#pragma once

#include "MeasurementRecord.h"
#include "Regional.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The measurement record in words: the names of its fields and of their choices, its moments as
// people write them, and the whole record as text.

// The name of a field in the interface language ("client" -> "Client").
QString RecordFieldLabel(const QString &key);
// The values a field takes when it is a choice ("purpose": initial, follow-up, post-mitigation;
// "mitigation_running": yes, no); empty for a free text.
QStringList RecordFieldChoices(const QString &key);
// A choice's words in the interface language ("post-mitigation" -> "Après remédiation"); any
// other value as it stands.
QString RecordValueText(const QString &key, const QString &value);
// Whether `value` suits the field: any text for a free text, one of the choices (or empty) for a
// choice.
bool IsRecordFieldValue(const QString &key, const QString &value);

// A moment of the measurement from what a person types: ISO 8601 "2026-11-02T14:00" (seconds
// optional, "T" or a blank between date and time), or the regional display form the program
// writes (DisplayDateTime), with or without seconds. Nothing for any other text. The moment is
// on the measurement file's clock (Qt::LocalTime).
std::optional<QDateTime> ParseRecordMoment(const QString &text, const RegionalSettings &rs = CurrentRegional());
// The regional display form of a moment as a Qt date-time format (for date-time editors).
QString RecordMomentFormat(bool withSeconds, const RegionalSettings &rs = CurrentRegional());
// A moment or a stamp's time in the regional display form (DisplayDateTime).
QString RecordMomentText(const QDateTime &moment, const RegionalSettings &rs = CurrentRegional());

// The record for people: fields set, monitor, notes and exclusions (numbered from 1, withdrawn
// ones marked), each entry with who and when. Lines end with "\n".
QString MeasurementRecordText(const MeasurementRecord &record, const RegionalSettings &rs = CurrentRegional());
