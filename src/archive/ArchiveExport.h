#pragma once

#include "ArchivedRecord.h"

#include <QByteArray>
#include <QString>
#include <span>

// The texts of `vro-cli archive export`, independent of the regional settings: numbers with a
// "." and as few digits as give the value back, times in ISO 8601 with their UTC offset.

enum class ExportFormat { Csv, Json, Influx };

// "csv", "json", "influx"; false for another text.
bool ParseExportFormat(const QString &text, ExportFormat *format);

// "2024-03-01T10:00:00+01:00": the monitor's local time and its offset.
QString IsoTimeOf(const ArchivedRecord &record);

// Each says which records came from a simulated monitor (made-up values).
// CSV (RFC 4180, commas): a header line, then one line per record.
QByteArray ExportCsv(const QString &serial, std::span<const ArchivedRecord> records);
// {"serial": ..., "records": [{"time": ..., "radon": ..., ...}, ...]}; missing values are null.
QByteArray ExportJson(const QString &serial, std::span<const ArchivedRecord> records);
// InfluxDB line protocol, one line per record: measurement "vro", tags serial and site (left
// out when empty), the values present as fields (and simulated=true for a simulated monitor's),
// the time in nanoseconds since 1970 UTC.
QByteArray ExportInflux(const QString &serial, std::span<const ArchivedRecord> records);

QByteArray ExportRecords(ExportFormat format, const QString &serial, std::span<const ArchivedRecord> records);

struct ArchiveStoredBlocks;
// The same text of the records of stored blocks in [from, to] (in time order), written from
// each block's decoded columns without a record object each; `count` the records written.
// Throws VroError for a block that does not decode.
QByteArray ExportStoredBlocks(ExportFormat format, const QString &serial, const ArchiveStoredBlocks &blocks,
                              qint64 from, qint64 to, size_t *count);

// A time of --from / --to: "2024-03-01" (the day's start, or with `endOfRange` its last
// millisecond), "2024-03-01T10:00[:00]" on the monitor's clock, or with an offset or "Z" (then
// taken to this computer's local time). Returns false for another text.
bool ParseArchiveTime(const QString &text, bool endOfRange, qint64 *localMs);
