#include "ArchiveBulk.h"

#include "ArchiveBlock.h"
#include "ArchiveParallel.h"
#include "PostgresClient.h"
#include "VroError.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <sqlite3.h>

namespace {

// Blocks of one PostgreSQL INSERT statement.
constexpr size_t kBlocksPerStatement = 32;
// Blocks a thread encodes or decodes at the least.
constexpr size_t kBlocksPerThread = 8;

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

struct Result {
    PGresult *result = nullptr;
    ~Result()
    {
        if (result)
            Postgres().clear(result);
    }
};

void failOf(PGconn *conn, PGresult *result)
{
    const char *state = result ? Postgres().resultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    fail(QString::fromUtf8(Postgres().errorMessage(conn)), QString::fromLatin1(state));
}

// A block of records about to be stored.
struct NewBlock {
    qint64 firstMs = 0, lastMs = 0;
    int count = 0;
    QByteArray data;
};

// The site and the simulated mark of each addition of a monitor, by the addition's number.
struct Addition {
    QString site;
    bool simulated = false;
};

QHash<qint64, Addition> additionsOf(QSqlDatabase &db, const QString &serial)
{
    QHash<qint64, Addition> additions;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT id, site, simulated FROM vro_imports WHERE serial = ?"));
    query.addBindValue(serial);
    if (!query.exec())
        fail(query.lastError().text());
    while (query.next())
        additions.insert(query.value(0).toLongLong(), {query.value(1).toString(), query.value(2).toInt() != 0});
    return additions;
}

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

void BulkInsertBlocks(QSqlDatabase &db, const QString &serial, qint64 importId, int generation, bool simulated,
                      std::span<const ArchivedRecord> records, const std::function<void(int)> &step)
{
    BulkInsertBlocks(
        db, serial, importId, generation, simulated, records.size(), [records](size_t k) { return records[k].localMs; },
        [records](size_t first, size_t n) { return EncodeArchiveBlock(records.subspan(first, n)); }, step);
}

void BulkInsertBlocks(QSqlDatabase &db, const QString &serial, qint64 importId, int generation, bool simulated,
                      size_t count, const std::function<qint64(size_t)> &timeAt,
                      const std::function<QByteArray(size_t, size_t)> &encode, const std::function<void(int)> &step)
{
    std::vector<NewBlock> blocks((count + kArchiveBlockRecords - 1) / kArchiveBlockRecords);
    ForEachSlice(blocks.size(), kBlocksPerThread, [&](size_t begin, size_t end) {
        for (size_t b = begin; b < end; ++b) {
            const size_t first = b * kArchiveBlockRecords, n = std::min(kArchiveBlockRecords, count - first);
            blocks[b] = {timeAt(first), timeAt(first + n - 1), int(n), encode(first, n)};
        }
    });
    const QByteArray serialText = serial.toUtf8();
    if (sqlite3 *handle = sqliteHandle(db)) {
        Statement insert;
        prepare(handle,
                "INSERT INTO vro_blocks (serial, first_ms, last_ms, record_count, import_id, generation, simulated, data) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                insert);
        sqlite3_stmt *s = insert.stmt;
        for (size_t b = 0; b < blocks.size(); ++b) {
            if (b % kBlocksPerStatement == 0)
                step(int(100 * b / blocks.size()));
            const NewBlock &block = blocks[b];
            bindText(s, 1, serialText);
            sqlite3_bind_int64(s, 2, block.firstMs);
            sqlite3_bind_int64(s, 3, block.lastMs);
            sqlite3_bind_int(s, 4, block.count);
            sqlite3_bind_int64(s, 5, importId);
            sqlite3_bind_int(s, 6, generation);
            sqlite3_bind_int(s, 7, simulated ? 1 : 0);
            sqlite3_bind_blob(s, 8, block.data.constData(), int(block.data.size()), SQLITE_STATIC);
            if (sqlite3_step(s) != SQLITE_DONE)
                fail(QString::fromUtf8(sqlite3_errmsg(handle)));
            sqlite3_reset(s);
        }
        return;
    }
    PGconn *conn = postgresHandle(db);
    if (!conn)
        fail(QStringLiteral("no SQLite or PostgreSQL connection"));
    const QByteArray importText = QByteArray::number(importId), generationText = QByteArray::number(generation),
                     simulatedText = simulated ? "1" : "0";
    constexpr int kParams = 8;
    for (size_t start = 0; start < blocks.size(); start += kBlocksPerStatement) {
        step(int(100 * start / blocks.size()));
        const size_t end = std::min(blocks.size(), start + kBlocksPerStatement);
        QByteArray sql = "INSERT INTO vro_blocks (serial, first_ms, last_ms, record_count, import_id, generation, "
                         "simulated, data) VALUES ";
        std::vector<QByteArray> texts;
        texts.reserve((end - start) * 3);
        std::vector<const char *> values;
        std::vector<int> lengths, formats;
        for (size_t b = start; b < end; ++b) {
            const NewBlock &block = blocks[b];
            const int first = int((b - start) * kParams) + 1;
            sql += b == start ? "(" : ", (";
            for (int p = 0; p < kParams; ++p)
                sql += (p ? ", $" : "$") + QByteArray::number(first + p);
            sql += ')';
            texts.push_back(QByteArray::number(block.firstMs));
            texts.push_back(QByteArray::number(block.lastMs));
            texts.push_back(QByteArray::number(block.count));
            const size_t t = texts.size() - 3;
            for (const QByteArray *text : std::initializer_list<const QByteArray *>{&serialText, &texts[t], &texts[t + 1], &texts[t + 2], &importText,
                                           &generationText, &simulatedText}) {
                values.push_back(text->constData());
                lengths.push_back(int(text->size()));
                formats.push_back(0);
            }
            // The bytes as they are (binary format), not escaped into a text.
            values.push_back(block.data.constData());
            lengths.push_back(int(block.data.size()));
            formats.push_back(1);
        }
        Result insert;
        insert.result = Postgres().execParams(conn, sql.constData(), int(values.size()), nullptr, values.data(), lengths.data(),
                                     formats.data(), 0);
        if (Postgres().resultStatus(insert.result) != PGRES_COMMAND_OK)
            failOf(conn, insert.result);
    }
}

bool ArchiveStoredBlocks::apart() const
{
    for (size_t b = 1; b < blocks.size(); ++b)
        if (!(blocks[b - 1].lastMs < blocks[b].firstMs))
            return false;
    return true;
}

void FailDamagedBlock()
{
    fail(QCoreApplication::translate("Archive", "un bloc de mesures est endommagé."));
}

ArchiveStoredBlocks BulkSelectBlocks(QSqlDatabase &db, const QString &serial, qint64 from, qint64 to)
{
    const QHash<qint64, Addition> additions = additionsOf(db, serial);
    const auto block = [&additions](qint64 importId, qint64 firstMs, qint64 lastMs, qint64 count, QByteArrayView data) {
        const Addition addition = additions.value(importId);
        return ArchiveStoredBlock{firstMs, lastMs, size_t(std::max<qint64>(0, count)), data, addition.site,
                                  addition.simulated};
    };
    const QByteArray serialText = serial.toUtf8();
    const char *select = "SELECT import_id, record_count, data, first_ms, last_ms FROM vro_blocks "
                         "WHERE serial = $1 AND first_ms <= $3 AND last_ms >= $2 ORDER BY first_ms";
    ArchiveStoredBlocks result;
    if (sqlite3 *handle = sqliteHandle(db)) {
        Statement query;
        prepare(handle, QByteArray(select).replace('$', '?'), query);
        sqlite3_stmt *s = query.stmt;
        bindText(s, 1, serialText);
        sqlite3_bind_int64(s, 2, from);
        sqlite3_bind_int64(s, 3, to);
        // The bytes of a row last until the next step: each block is copied.
        auto kept = std::make_shared<std::vector<QByteArray>>();
        int code;
        while ((code = sqlite3_step(s)) == SQLITE_ROW) {
            kept->emplace_back(static_cast<const char *>(sqlite3_column_blob(s, 2)), sqlite3_column_bytes(s, 2));
            result.blocks.push_back(block(sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 3),
                                          sqlite3_column_int64(s, 4), sqlite3_column_int(s, 1), {}));
        }
        if (code != SQLITE_DONE)
            fail(QString::fromUtf8(sqlite3_errmsg(handle)));
        for (size_t b = 0; b < result.blocks.size(); ++b)
            result.blocks[b].data = (*kept)[b];
        result.bytes = std::move(kept);
        return result;
    }
    PGconn *conn = postgresHandle(db);
    if (!conn)
        fail(QStringLiteral("no SQLite or PostgreSQL connection"));
    const QByteArray fromText = QByteArray::number(from), toText = QByteArray::number(to);
    const char *values[3] = {serialText.constData(), fromText.constData(), toText.constData()};
    // Results in binary: the numbers in network byte order and the blocks' bytes as they are.
    std::shared_ptr<PGresult> rows(Postgres().execParams(conn, select, 3, nullptr, values, nullptr, nullptr, 1),
                                   [](PGresult *res) {
                                       if (res)
                                           Postgres().clear(res);
                                   });
    if (Postgres().resultStatus(rows.get()) != PGRES_TUPLES_OK)
        failOf(conn, rows.get());
    PGresult *res = rows.get();
    for (int row = 0; row < Postgres().ntuples(res); ++row)
        result.blocks.push_back(block(qFromBigEndian<qint64>(Postgres().getvalue(res, row, 0)),
                                      qFromBigEndian<qint64>(Postgres().getvalue(res, row, 3)),
                                      qFromBigEndian<qint64>(Postgres().getvalue(res, row, 4)),
                                      qFromBigEndian<qint32>(Postgres().getvalue(res, row, 1)),
                                      QByteArrayView(Postgres().getvalue(res, row, 2), Postgres().getlength(res, row, 2))));
    result.bytes = std::move(rows);
    return result;
}

std::vector<ArchivedRecord> DecodeStoredBlocks(const ArchiveStoredBlocks &stored, qint64 from, qint64 to)
{
    const std::vector<ArchiveStoredBlock> &blocks = stored.blocks;
    std::vector<size_t> offsets(blocks.size() + 1, 0);
    for (size_t b = 0; b < blocks.size(); ++b)
        offsets[b + 1] = offsets[b] + blocks[b].count;
    std::vector<ArchivedRecord> records = MakeDefaultList<ArchivedRecord>(offsets.back());
    std::atomic<bool> damaged = false;
    ForEachSlice(blocks.size(), kBlocksPerThread, [&](size_t begin, size_t end) {
        for (size_t b = begin; b < end; ++b) {
            const ArchiveStoredBlock &block = blocks[b];
            const std::span<ArchivedRecord> out(records.data() + offsets[b], block.count);
            if (!DecodeArchiveBlock(block.data, out)) {
                damaged = true;
                return;
            }
            // A copy of the texts of its own for each block: the threads share no counts.
            const QString site(block.site.constData(), block.site.size());
            for (ArchivedRecord &r : out) {
                r.site = site;
                r.simulated = block.simulated;
            }
        }
    });
    if (damaged)
        FailDamagedBlock();
    // Blocks of one monitor may cover the same times (additions of files that interleave); each
    // block is in time order, and blocks apart are so together.
    if (!stored.apart())
        std::stable_sort(records.begin(), records.end(),
                         [](const ArchivedRecord &a, const ArchivedRecord &b) { return a.localMs < b.localMs; });
    const auto first = std::lower_bound(records.begin(), records.end(), from,
                                        [](const ArchivedRecord &r, qint64 t) { return r.localMs < t; });
    const auto last = std::upper_bound(records.begin(), records.end(), to,
                                       [](qint64 t, const ArchivedRecord &r) { return t < r.localMs; });
    if (last != records.end())
        records.erase(last, records.end());
    if (first != records.begin())
        records.erase(records.begin(), first);
    return records;
}

std::vector<ArchivedRecord> BulkSelectRecords(QSqlDatabase &db, const QString &serial, qint64 from, qint64 to)
{
    return DecodeStoredBlocks(BulkSelectBlocks(db, serial, from, to), from, to);
}

ArchivedRecord RecordOfRow(const QSqlQuery &query, int first)
{
    ArchivedRecord r;
    r.localMs = query.value(first).toLongLong();
    r.utcOffset = query.value(first + 1).toInt();
    r.generation = query.value(first + 2).toInt();
    r.gammaUnit = query.value(first + 3).toString();
    r.status = query.value(first + 4).toString();
    for (int i = 0; i < ArchivedRecord::ValueCount; ++i) {
        const QVariant v = query.value(first + 5 + i);
        r.values[size_t(i)] = v.isNull() ? ArchivedRecord::Missing : v.toDouble();
    }
    return r;
}

std::vector<ArchivedRecord> SelectConflicts(QSqlDatabase &db, const QString &serial, qint64 from, qint64 to)
{
    QString sql = QStringLiteral("SELECT local_ms, utc_offset, generation, gamma_unit, status");
    for (const char *name : kArchiveValueNames)
        sql += QStringLiteral(", ") + QLatin1String(name);
    sql += QStringLiteral(" FROM vro_conflicts WHERE serial = ? AND local_ms BETWEEN ? AND ? ORDER BY local_ms");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(sql);
    query.addBindValue(serial);
    query.addBindValue(from);
    query.addBindValue(to);
    if (!query.exec())
        fail(query.lastError().text(), query.lastError().nativeErrorCode());
    std::vector<ArchivedRecord> result;
    while (query.next())
        result.push_back(RecordOfRow(query, 0));
    return result;
}
