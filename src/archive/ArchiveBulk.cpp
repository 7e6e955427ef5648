#include "ArchiveBulk.h"

#include "VroError.h"

#include <QByteArray>
#include <QHash>
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtEndian>
#include <cstring>
#include <charconv>
#include <limits>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int kColumns = 6 + ArchivedRecord::ValueCount + 1;
// Records between two progress steps (and stop requests).
constexpr size_t kBatch = 8192;

sqlite3 *sqliteHandle(QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(handle.constData());
    return nullptr;
}

PGconn *postgresHandle(QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    // PGconn is libpq's typedef of struct pg_conn.
    if (handle.isValid() && (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0))
        return *static_cast<PGconn *const *>(handle.constData());
    return nullptr;
}

[[noreturn]] void fail(const QString &reason, const QString &sqlState = QString())
{
    throw BulkFailure(QCoreApplication::translate("Archive", "Base de données : %1").arg(reason), sqlState);
}

struct Statement {
    sqlite3_stmt *stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

void prepare(sqlite3 *db, const QByteArray &sql, Statement &statement)
{
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement.stmt, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(db)));
}

void bindText(sqlite3_stmt *stmt, int index, const QByteArray &utf8)
{
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void bindValue(sqlite3_stmt *stmt, int index, double value)
{
    if (std::isnan(value))
        sqlite3_bind_null(stmt, index);
    else
        sqlite3_bind_double(stmt, index, value);
}

double columnValue(sqlite3_stmt *stmt, int column)
{
    return sqlite3_column_type(stmt, column) == SQLITE_NULL ? ArchivedRecord::Missing : sqlite3_column_double(stmt, column);
}


// COPY's text format: tab between fields, \N for NULL, backslash escapes.
void copyText(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

void copyNumber(QByteArray &out, double value)
{
    if (std::isnan(value)) {
        out += "\\N";
        return;
    }
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end - buffer);
}

void copyInteger(QByteArray &out, qint64 value)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end - buffer);
}


struct Result {
    PGresult *result = nullptr;
    ~Result() { PQclear(result); }
};

} // namespace

QString ArchiveRecordColumns(const QString &prefix)
{
    QStringList names;
    for (const char *name : {"serial", "local_ms", "utc_offset", "generation", "gamma_unit", "status"})
        names.append(prefix + QLatin1String(name));
    for (const char *name : kArchiveValueNames)
        names.append(prefix + QLatin1String(name));
    names.append(prefix + QStringLiteral("import_id"));
    return names.join(QLatin1String(", "));
}

qint64 BulkInsertRecords(QSqlDatabase &db, const QString &serial, qint64 importId,
                         std::span<const ArchivedRecord> records, const std::function<void(int)> &step)
{
    const QByteArray serialText = serial.toUtf8();
    if (sqlite3 *handle = sqliteHandle(db)) {
        QByteArray sql = "INSERT INTO vro_records (" + ArchiveRecordColumns().toLatin1() + ") VALUES (?";
        for (int i = 1; i < kColumns; ++i)
            sql += ", ?";
        sql += ") ON CONFLICT (serial, local_ms) DO NOTHING";
        Statement insert;
        prepare(handle, sql, insert);
        qint64 added = 0;
        for (size_t k = 0; k < records.size(); ++k) {
            if (k % kBatch == 0)
                step(int(100 * k / records.size()));
            const ArchivedRecord &r = records[k];
            sqlite3_stmt *s = insert.stmt;
            bindText(s, 1, serialText);
            sqlite3_bind_int64(s, 2, r.localMs);
            sqlite3_bind_int(s, 3, r.utcOffset);
            sqlite3_bind_int(s, 4, r.generation);
            bindText(s, 5, r.gammaUnit.toUtf8());
            bindText(s, 6, r.status.toUtf8());
            for (int i = 0; i < ArchivedRecord::ValueCount; ++i)
                bindValue(s, 7 + i, r.values[size_t(i)]);
            sqlite3_bind_int64(s, kColumns, importId);
            if (sqlite3_step(s) != SQLITE_DONE)
                fail(QString::fromUtf8(sqlite3_errmsg(handle)));
            added += sqlite3_changes(handle);
            sqlite3_reset(s);
        }
        return added;
    }
    PGconn *conn = postgresHandle(db);
    if (!conn)
        fail(QStringLiteral("no SQLite or PostgreSQL connection"));
    // When the archive holds nothing of the file's time range (and the file no time twice), the
    // records are copied into the table itself; otherwise into a table of this session, then
    // one INSERT leaves the stored keys alone. A record stored meanwhile by another program
    // makes the copy fail as a unique violation: the addition is then tried again.
    qint64 minMs = std::numeric_limits<qint64>::max(), maxMs = std::numeric_limits<qint64>::min();
    bool ascending = true;
    for (size_t k = 0; k < records.size(); ++k) {
        minMs = std::min(minMs, records[k].localMs);
        maxMs = std::max(maxMs, records[k].localMs);
        ascending = ascending && (k == 0 || records[k - 1].localMs < records[k].localMs);
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT count(*) FROM vro_records WHERE serial = ? AND local_ms BETWEEN ? AND ?"));
    query.addBindValue(serial);
    query.addBindValue(minMs);
    query.addBindValue(maxMs);
    if (!query.exec() || !query.next())
        fail(query.lastError().text());
    const bool direct = ascending && query.value(0).toLongLong() == 0;
    query.finish();
    if (!direct
        && (!query.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS vro_incoming (LIKE vro_records) ON COMMIT DELETE ROWS"))
            || !query.exec(QStringLiteral("DELETE FROM vro_incoming"))))
        fail(query.lastError().text());
    {
        Result start;
        start.result = PQexec(conn, ("COPY " + QByteArray(direct ? "vro_records" : "vro_incoming") + " ("
                                     + ArchiveRecordColumns().toLatin1() + ") FROM STDIN")
                                        .constData());
        if (PQresultStatus(start.result) != PGRES_COPY_IN)
            fail(QString::fromUtf8(PQerrorMessage(conn)));
    }
    QByteArray fixed;
    copyText(fixed, serial);
    fixed += '\t';
    const QByteArray importText = '\t' + QByteArray::number(importId) + '\n';
    QByteArray data;
    bool copied = true;
    for (size_t k = 0; k < records.size() && copied; ++k) {
        const ArchivedRecord &r = records[k];
        data += fixed;
        copyInteger(data, r.localMs);
        data += '\t';
        copyInteger(data, r.utcOffset);
        data += '\t';
        copyInteger(data, r.generation);
        data += '\t';
        copyText(data, r.gammaUnit);
        data += '\t';
        copyText(data, r.status);
        for (double v : r.values) {
            data += '\t';
            copyNumber(data, v);
        }
        data += importText;
        if ((k + 1) % kBatch == 0 || k + 1 == records.size()) {
            copied = PQputCopyData(conn, data.constData(), int(data.size())) == 1;
            data.clear();
            try {
                step(int(100 * (k + 1) / records.size()));
            } catch (...) {
                PQputCopyEnd(conn, "stopped");
                while (PGresult *result = PQgetResult(conn))
                    PQclear(result);
                throw;
            }
        }
    }
    PQputCopyEnd(conn, copied ? nullptr : "failed");
    bool ok = copied;
    QString error, sqlState;
    while (PGresult *result = PQgetResult(conn)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            ok = false;
            error = QString::fromUtf8(PQresultErrorMessage(result));
            sqlState = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        }
        PQclear(result);
    }
    if (!ok)
        fail(error.isEmpty() ? QString::fromUtf8(PQerrorMessage(conn)) : error, sqlState);
    // The planner's figures of a table that just grew a lot (the ranges of the exports).
    const auto analyze = [&] {
        if (records.size() >= 10000 && !query.exec(QStringLiteral("ANALYZE vro_records")))
            fail(query.lastError().text());
    };
    if (direct) {
        analyze();
        return qint64(records.size());
    }
    if (!query.exec(QStringLiteral("INSERT INTO vro_records SELECT * FROM vro_incoming ORDER BY local_ms "
                                   "ON CONFLICT (serial, local_ms) DO NOTHING")))
        fail(query.lastError().text());
    const qint64 added = query.numRowsAffected();
    analyze();
    return added;
}

std::vector<ArchivedRecord> BulkSelectRecords(QSqlDatabase &db, const QString &serial, qint64 from, qint64 to,
                                              bool conflicts)
{
    // The site of each addition of the monitor, and whether it came from a simulated monitor,
    // by the addition's number.
    struct Addition {
        QString site;
        bool simulated = false;
    };
    QHash<qint64, Addition> additions;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT id, site, simulated FROM vro_imports WHERE serial = ?"));
        query.addBindValue(serial);
        if (!query.exec())
            fail(query.lastError().text());
        while (query.next())
            additions.insert(query.value(0).toLongLong(), {query.value(1).toString(), query.value(2).toInt() != 0});
    }
    const auto fromAddition = [&additions](ArchivedRecord &r, qint64 importId) {
        const Addition addition = additions.value(importId);
        r.site = addition.site;
        r.simulated = addition.simulated;
    };
    QByteArray sql = "SELECT local_ms, utc_offset, generation, gamma_unit, status";
    for (const char *name : kArchiveValueNames)
        sql += QByteArray(", ") + name;
    sql += ", import_id FROM " + QByteArray(conflicts ? "vro_conflicts" : "vro_records");
    const int importColumn = 5 + ArchivedRecord::ValueCount;
    // Texts repeated from record to record are shared.
    struct Kept {
        QByteArray bytes;
        QString text;
        const QString &of(QByteArrayView now)
        {
            if (now != bytes) {
                bytes = now.toByteArray();
                text = QString::fromUtf8(bytes);
            }
            return text;
        }
    };
    Kept gammaUnit, status;
    std::vector<ArchivedRecord> result;
    const QByteArray serialText = serial.toUtf8();
    if (sqlite3 *handle = sqliteHandle(db)) {
        {
            Statement count;
            prepare(handle, "SELECT count(*)" + sql.mid(sql.indexOf(" FROM ")) + " WHERE serial = ?1 AND local_ms BETWEEN ?2 AND ?3",
                    count);
            bindText(count.stmt, 1, serialText);
            sqlite3_bind_int64(count.stmt, 2, from);
            sqlite3_bind_int64(count.stmt, 3, to);
            if (sqlite3_step(count.stmt) == SQLITE_ROW)
                result.reserve(size_t(sqlite3_column_int64(count.stmt, 0)));
        }
        Statement select;
        prepare(handle, sql + " WHERE serial = ?1 AND local_ms BETWEEN ?2 AND ?3 ORDER BY local_ms", select);
        sqlite3_stmt *s = select.stmt;
        bindText(s, 1, serialText);
        sqlite3_bind_int64(s, 2, from);
        sqlite3_bind_int64(s, 3, to);
        const auto textAt = [s](int column) {
            return QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(s, column)), sqlite3_column_bytes(s, column));
        };
        int code;
        while ((code = sqlite3_step(s)) == SQLITE_ROW) {
            ArchivedRecord r;
            r.localMs = sqlite3_column_int64(s, 0);
            r.utcOffset = sqlite3_column_int(s, 1);
            r.generation = sqlite3_column_int(s, 2);
            r.gammaUnit = gammaUnit.of(textAt(3));
            r.status = status.of(textAt(4));
            for (int i = 0; i < ArchivedRecord::ValueCount; ++i)
                r.values[size_t(i)] = columnValue(s, 5 + i);
            if (!conflicts)
                fromAddition(r, sqlite3_column_int64(s, importColumn));
            result.push_back(std::move(r));
        }
        if (code != SQLITE_DONE)
            fail(QString::fromUtf8(sqlite3_errmsg(handle)));
        return result;
    }
    PGconn *conn = postgresHandle(db);
    if (!conn)
        fail(QStringLiteral("no SQLite or PostgreSQL connection"));
    sql += " WHERE serial = $1 AND local_ms BETWEEN $2 AND $3 ORDER BY local_ms";
    const QByteArray fromText = QByteArray::number(from), toText = QByteArray::number(to);
    const char *values[3] = {serialText.constData(), fromText.constData(), toText.constData()};
    Result select;
    // Results in binary: the numbers as the server holds them, without texts to write and read.
    select.result = PQexecParams(conn, sql.constData(), 3, nullptr, values, nullptr, nullptr, 1);
    if (PQresultStatus(select.result) != PGRES_TUPLES_OK)
        fail(QString::fromUtf8(PQerrorMessage(conn)));
    const int rows = PQntuples(select.result);
    result.reserve(size_t(rows));
    PGresult *res = select.result;
    // BIGINT, INTEGER and DOUBLE PRECISION in network byte order.
    const auto int64At = [res](int row, int column) { return qFromBigEndian<qint64>(PQgetvalue(res, row, column)); };
    const auto int32At = [res](int row, int column) { return qFromBigEndian<qint32>(PQgetvalue(res, row, column)); };
    const auto doubleAt = [res](int row, int column) {
        const quint64 bits = qFromBigEndian<quint64>(PQgetvalue(res, row, column));
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    const auto textAt = [res](int row, int column) {
        return QByteArrayView(PQgetvalue(res, row, column), PQgetlength(res, row, column));
    };
    for (int row = 0; row < rows; ++row) {
        ArchivedRecord r;
        r.localMs = int64At(row, 0);
        r.utcOffset = int32At(row, 1);
        r.generation = int32At(row, 2);
        r.gammaUnit = gammaUnit.of(textAt(row, 3));
        r.status = status.of(textAt(row, 4));
        for (int i = 0; i < ArchivedRecord::ValueCount; ++i)
            r.values[size_t(i)] = PQgetisnull(res, row, 5 + i) ? ArchivedRecord::Missing : doubleAt(row, 5 + i);
        if (!conflicts)
            fromAddition(r, int64At(row, importColumn));
        result.push_back(std::move(r));
    }
    return result;
}
