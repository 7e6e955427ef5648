#pragma once

#include "ArchivedRecord.h"
#include "VroError.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <span>
#include <vector>

// The many-record steps of the archive, on the database clients themselves (the connection Qt SQL
// opened, taken from its driver): Qt SQL's bound values cost more than the database's own work
// for half a million records. Values are always bound (SQLite) or sent as COPY data (PostgreSQL),
// never written into the SQL. Each throws VroError with the database's message; `stop` is asked
// between batches and throws when the user stopped.

// A failure of the database; `sqlState` the PostgreSQL error code when there is one.
class BulkFailure : public VroError {
public:
    BulkFailure(const QString &text, const QString &state) : VroError(text), sqlState(state) {}
    QString sqlState;
};

// The columns of a record row, in the tables' order.
QString ArchiveRecordColumns(const QString &prefix = QString());

// Inserts the records of one file in the open transaction; keys stored already are left as
// they are. Returns how many records were new.
qint64 BulkInsertRecords(QSqlDatabase &db, const QString &serial, qint64 importId,
                         std::span<const ArchivedRecord> records, const std::function<void(int percent)> &step);

// The records of `serial` in [from, to] of local time, in time order, from `table` (vro_records
// with the site of their addition, or vro_conflicts without).
std::vector<ArchivedRecord> BulkSelectRecords(QSqlDatabase &db, const QString &serial, qint64 from, qint64 to,
                                              bool conflicts);
