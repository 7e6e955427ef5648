#pragma once

#include "ArchivedRecord.h"
#include "VroError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QByteArrayView>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// The many-record steps of the archive, on the database clients themselves (the connection Qt SQL
// opened, taken from its driver). Records are kept in blocks (table vro_blocks): one row per run
// of up to kArchiveBlockRecords records of one monitor from one addition, in time order, its
// bytes those of EncodeArchiveBlock. Values are always bound, never written into the SQL. Each
// throws VroError with the database's message; `step` is called between blocks and throws when
// the user stopped.

// A failure of the database; `sqlState` the PostgreSQL error code when there is one.
class BulkFailure : public VroError {
public:
    BulkFailure(const QString &text, const QString &state) : VroError(text), sqlState(state) {}
    QString sqlState;
};

inline constexpr size_t kArchiveBlockRecords = 4096;

// The columns of a conflict row, in the table's order.
QString ArchiveRecordColumns(const QString &prefix = QString());

// Stores `count` records (in time order, keys not stored yet) as the blocks of addition
// `importId` in the open transaction: `timeAt(k)` is the local time of record k, `encode(first,
// n)` the bytes of records [first, first + n) (called on several threads at once).
void BulkInsertBlocks(QSqlDatabase &db, const QString &serial, qint64 importId, int generation, bool simulated,
                      size_t count, const std::function<qint64(size_t)> &timeAt,
                      const std::function<QByteArray(size_t first, size_t n)> &encode,
                      const std::function<void(int percent)> &step);
// The same of records in a list.
void BulkInsertBlocks(QSqlDatabase &db, const QString &serial, qint64 importId, int generation, bool simulated,
                      std::span<const ArchivedRecord> records, const std::function<void(int percent)> &step);

// The records of `serial` in [from, to] of local time, in time order, each with the site of its
// addition and whether it came from a simulated monitor.
std::vector<ArchivedRecord> BulkSelectRecords(QSqlDatabase &db, const QString &serial, qint64 from, qint64 to);

// The stored blocks of one monitor that reach into a range of local times, as read from the
// database (bytes not decoded), in the order of their first time.
struct ArchiveStoredBlock {
    qint64 firstMs = 0, lastMs = 0;
    size_t count = 0;
    QByteArrayView data;
    // Of the block's addition.
    QString site;
    bool simulated = false;
};
struct ArchiveStoredBlocks {
    std::vector<ArchiveStoredBlock> blocks;
    // Holds the bytes the blocks' views point into.
    std::shared_ptr<const void> bytes;
    // Each block's times all come before the next block's: the blocks' records, one block after
    // the other, are in time order.
    bool apart() const;
};
ArchiveStoredBlocks BulkSelectBlocks(QSqlDatabase &db, const QString &serial, qint64 from, qint64 to);
// The records of the blocks in [from, to], in time order (records of blocks that are not apart
// sorted, stable), each with its block's site and simulated mark.
std::vector<ArchivedRecord> DecodeStoredBlocks(const ArchiveStoredBlocks &blocks, qint64 from, qint64 to);
// Throws the failure of a block whose bytes do not decode.
[[noreturn]] void FailDamagedBlock();

// The record of a row whose columns from `first` on are local_ms, utc_offset, generation,
// gamma_unit, status and the values in Value order (NULL: missing).
ArchivedRecord RecordOfRow(const QSqlQuery &query, int first);

// The conflicts kept for `serial` in [from, to] (table vro_conflicts), in time order.
std::vector<ArchivedRecord> SelectConflicts(QSqlDatabase &db, const QString &serial, qint64 from, qint64 to);
