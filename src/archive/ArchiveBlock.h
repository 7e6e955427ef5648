#pragma once

#include "ArchivedRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <array>
#include <functional>
#include <span>
#include <vector>

// The bytes of one block of the archive: consecutive records of one monitor from one addition,
// kept column by column. Every field of a record but its site and its simulated mark (those of
// the addition) comes back bit for bit: times, offsets, generations, texts, and each value,
// missing (NaN) or not.
//
// Layout: a format byte (1), the record count (varint), then the columns in this order:
// local times, UTC offsets, generations, gamma units, statuses, then the values in Value order.
// - An integer column is its first value and the differences from each value to the next
//   (zigzag varints); when every difference is the same, that one difference stands for all.
// - A text column is its distinct texts (UTF-8, each after its length) and an integer column of
//   each record's index among them.
// - A value column is either all missing, or the values as integers of one decimal scale
//   (v == n / 10^s exactly) with a bitmap of the missing ones when there are some, or the raw
//   8 bytes of each value (little-endian) when no scale gives every value back.
QByteArray EncodeArchiveBlock(std::span<const ArchivedRecord> records);

// Records column by column, as a measurement file gives them (one generation and gamma unit).
struct ArchiveColumns {
    std::vector<qint64> localMs;
    std::vector<int> utcOffset;
    int generation = 0;
    QString gammaUnit;
    // First generation: the distinct statuses, and each record's among them; both empty for the
    // second (no status).
    QStringList statuses;
    std::vector<quint32> statusOf;
    // By Value: NaN where a record holds no value; an empty column holds none for every record,
    // unless it is read from its source:
    std::array<std::vector<double>, ArchivedRecord::ValueCount> values;
    // `read[v](first, n, out)` writes the values of records [first, first + n) (NaN where none)
    // of a column kept where it was read (a measurement file's table) instead of in `values`.
    // Called on several threads at once.
    using ValueReader = std::function<void(size_t first, size_t n, double *out)>;
    std::array<ValueReader, ArchivedRecord::ValueCount> read;

    size_t size() const { return localMs.size(); }
    // Record k (without site and simulated mark).
    ArchivedRecord record(size_t k) const;
    // Record k has the values of `other` (ArchivedRecord::sameValues).
    bool sameValues(size_t k, const ArchivedRecord &other) const;
};

// The bytes of records [first, first + count) of `columns`, the same as those of their records.
QByteArray EncodeArchiveBlock(const ArchiveColumns &columns, size_t first, size_t count);

// The columns of one block as its bytes hold them, one entry per record.
struct ArchiveBlockColumns {
    std::vector<qint64> localMs;
    std::vector<int> utcOffset, generation;
    // Each record's gamma unit and status: an index into the block's distinct texts.
    QList<QString> gammaUnits, statuses;
    std::vector<quint32> gammaUnitOf, statusOf;
    // By Value: NaN where a record holds no value. A column kept as integers of one decimal
    // scale (scale >= 0) also gives each present value's integer n (value == n / 10^scale).
    struct Values {
        std::vector<double> values;
        int scale = -1;
        std::vector<qint64> scaled;
    };
    std::array<Values, ArchivedRecord::ValueCount> values;

    size_t size() const { return localMs.size(); }
};

// Decodes a block into `out` (its lists reused); false when the bytes are not such a block.
bool DecodeArchiveBlock(QByteArrayView data, ArchiveBlockColumns &out);

// Appends the records of a block to `out` (site and simulated left as they are); false when the
// bytes are not such a block (nothing is appended then).
bool DecodeArchiveBlock(QByteArrayView data, std::vector<ArchivedRecord> &out);
// Decodes a block of exactly out.size() records into `out`; false when the bytes are not such
// a block (`out` is then left partly written).
bool DecodeArchiveBlock(QByteArrayView data, std::span<ArchivedRecord> out);

// The shortest decimal text of a value without exponent, as std::to_chars(fixed) writes it
// ("1200000", "0.05", "-3.6"), found fast for values of few decimals. Returns the end.
char *WriteShortestFixed(char *at, double value);
// The same text of n / 10^scale, for n and scale of a scaled value column (|n| < 10^15).
char *WriteScaledFixed(char *at, qint64 n, int scale);
