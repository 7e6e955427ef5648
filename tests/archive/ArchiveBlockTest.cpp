// The bytes of a block of records: every field back bit for bit, damage refused; and the
// number and time texts of the exports, against the standard library and QDate.

#include "ArchiveBlock.h"
#include "ArchiveExport.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <bit>
#include <charconv>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

constexpr double kNaN = ArchivedRecord::Missing;
constexpr double kInf = std::numeric_limits<double>::infinity();

ArchivedRecord Record(qint64 localMs, std::array<double, ArchivedRecord::ValueCount> values, int generation = 2,
                      const QString &unit = QStringLiteral("c/mn"), const QString &status = QString(), int offset = 3600)
{
    ArchivedRecord r;
    r.localMs = localMs;
    r.utcOffset = offset;
    r.generation = generation;
    r.gammaUnit = unit;
    r.status = status;
    r.values = values;
    return r;
}

// A second-generation read-out of `count` ten-minute records, as the monitor gives them.
std::vector<ArchivedRecord> ReadOut(int count)
{
    std::vector<ArchivedRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back(Record(1577836800000 + qint64(i) * 600000,
                                 {double(i + 1), double(40 + i * 7 % 150), 18 + (i % 50) / 10.0, 1000 + (i % 300) / 10.0,
                                  40 + (i % 200) / 10.0, 50, 12, 3.6, 10}));
    return records;
}

void ExpectSameBits(const std::vector<ArchivedRecord> &expected, const std::vector<ArchivedRecord> &actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        const ArchivedRecord &e = expected[k], &a = actual[k];
        EXPECT_EQ(e.localMs, a.localMs) << k;
        EXPECT_EQ(e.utcOffset, a.utcOffset) << k;
        EXPECT_EQ(e.generation, a.generation) << k;
        EXPECT_EQ(e.gammaUnit, a.gammaUnit) << k;
        EXPECT_EQ(e.status, a.status) << k;
        for (int i = 0; i < ArchivedRecord::ValueCount; ++i)
            EXPECT_EQ(std::bit_cast<quint64>(e.values[size_t(i)]), std::bit_cast<quint64>(a.values[size_t(i)]))
                << "record " << k << " value " << i << ": " << e.values[size_t(i)] << " came back as "
                << a.values[size_t(i)];
    }
}

struct BlockCase {
    const char *name;
    std::vector<ArchivedRecord> records;
};

TEST(ArchiveBlock, GivesEveryFieldBackBitForBit)
{
    const double otherNaN = std::bit_cast<double>(quint64(0xfff8000000000001ull));
    const double subnormal = std::numeric_limits<double>::denorm_min();
    const qint64 minMs = std::numeric_limits<qint64>::min(), maxMs = std::numeric_limits<qint64>::max();
    const std::vector<BlockCase> cases = {
        {"empty", {}},
        {"one record", {Record(1000, {1, 50, 20.5, 1000, 40, 20, 2, 3.6, 60})}},
        {"a read-out", ReadOut(4096)},
        {"missing values, some and all",
         {Record(0, {kNaN, 50, kNaN, 1000, 40, kNaN, 2, 3.6, kNaN}), Record(600000, {kNaN, kNaN, 20.25, 1000, 40, 1, 2, 3.6, kNaN}),
          Record(1200000, {kNaN, 51, 20.5, kNaN, 40, 2, 2, 3.6, kNaN})}},
        {"negative, zero of both signs, large",
         {Record(-86400001, {-0.0, -12.5, 0.0, -1e300, 1e300, 9007199254740993.0, 1e15, -999999999999999.0, 1e22}),
          Record(-5, {0.0, -0.05, -0.0, kInf, -kInf, 123456789012345.6, 0.001, 2.5e-7, 42})}},
        {"not decimals", {Record(7, {0.1 + 0.2, M_PI, 1.0 / 3, subnormal, std::numeric_limits<double>::max(),
                                     std::numeric_limits<double>::min(), 1e-300, -2.0 / 3, 5e-324}),
                          Record(8, {1, 2, 3, 4, 5, 6, 7, 8, 0.30000000000000004})}},
        {"another NaN than the missing value", {Record(1, {otherNaN, kNaN, 1, 1, 1, 1, 1, 1, 1}), Record(2, {kNaN, otherNaN, 1, 1, 1, 1, 1, 1, 1})}},
        {"times far apart and out of order",
         {Record(maxMs, {1, 1, 1, 1, 1, 1, 1, 1, 1}), Record(minMs, {1, 1, 1, 1, 1, 1, 1, 1, 1}),
          Record(0, {1, 1, 1, 1, 1, 1, 1, 1, 1}), Record(maxMs - 1, {1, 1, 1, 1, 1, 1, 1, 1, 1})}},
        {"texts, offsets and generations that change",
         {Record(1, {kNaN, 50, 20, kNaN, 40, kNaN, kNaN, kNaN, 60}, 1, QString(), QStringLiteral("OK"), 3600),
          Record(2, {kNaN, 51, 20, kNaN, 40, kNaN, kNaN, kNaN, 60}, 1, QString(), QStringLiteral("Err, \"a\";\t\n"), 7200),
          Record(3, {1, 52, 20, 1000, 40, 1, 2, 3.6, 60}, 2, QStringLiteral("µSv/h"), QString(), -34200),
          Record(4, {kNaN, 53, 20, kNaN, 40, kNaN, kNaN, kNaN, 60}, 1, QString(), QStringLiteral("OK"), 3600),
          Record(5, {kNaN, 54, 20, kNaN, 40, kNaN, kNaN, kNaN, 60}, 1, QString(), QStringLiteral("é 😀"), 3600)}},
    };
    for (const BlockCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = EncodeArchiveBlock(c.records);
        std::vector<ArchivedRecord> decoded;
        ASSERT_TRUE(DecodeArchiveBlock(bytes, decoded));
        ExpectSameBits(c.records, decoded);
        // Into a list that holds records already: appended after them.
        std::vector<ArchivedRecord> after(2);
        ASSERT_TRUE(DecodeArchiveBlock(bytes, after));
        EXPECT_EQ(after.size(), c.records.size() + 2);
        std::vector<ArchivedRecord> exact(c.records.size());
        ASSERT_TRUE(DecodeArchiveBlock(bytes, std::span<ArchivedRecord>(exact)));
        ExpectSameBits(c.records, exact);
    }
}

// A file's records column by column give the bytes of the same records in a list, for any
// run of them; each record comes back from the columns as it went in.
TEST(ArchiveBlock, ColumnsGiveTheBytesOfTheirRecords)
{
    for (const int generation : {1, 2}) {
        SCOPED_TRACE(generation);
        std::vector<ArchivedRecord> records = ReadOut(300);
        ArchiveColumns columns;
        columns.generation = generation;
        columns.gammaUnit = generation == 2 ? QStringLiteral("µSv/h") : QString();
        const QStringList statuses{QStringLiteral("OK"), QStringLiteral("Err, \"a\""), QString()};
        if (generation == 1)
            columns.statuses = statuses;
        for (int column : {ArchivedRecord::Radon, ArchivedRecord::Temperature, ArchivedRecord::Humidity})
            columns.values[size_t(column)].resize(records.size());
        for (size_t k = 0; k < records.size(); ++k) {
            ArchivedRecord &r = records[k];
            r.generation = generation;
            r.gammaUnit = columns.gammaUnit;
            r.utcOffset = k < 100 ? 3600 : 7200;
            if (k % 11 == 0)
                r.values[ArchivedRecord::Temperature] = kNaN;
            for (int column = 0; column < ArchivedRecord::ValueCount; ++column)
                if (columns.values[size_t(column)].empty())
                    r.values[size_t(column)] = kNaN;
                else
                    columns.values[size_t(column)][k] = r.values[size_t(column)];
            if (generation == 1) {
                columns.statusOf.push_back(quint32(k % 3));
                r.status = statuses[qsizetype(k % 3)];
            }
            columns.localMs.push_back(r.localMs);
            columns.utcOffset.push_back(r.utcOffset);
        }
        for (const auto &[first, count] : {std::pair{0, 300}, std::pair{95, 10}, std::pair{299, 1}, std::pair{7, 0}})
            EXPECT_EQ(EncodeArchiveBlock(columns, size_t(first), size_t(count)),
                      EncodeArchiveBlock(std::span<const ArchivedRecord>(records).subspan(size_t(first), size_t(count))))
                << first << " " << count;
        for (size_t k : {size_t(0), size_t(11), size_t(150)}) {
            ExpectSameBits({records[k]}, {columns.record(k)});
            EXPECT_TRUE(columns.sameValues(k, records[k]));
            EXPECT_FALSE(columns.sameValues(k, records[k + 1]));
        }
    }
}

// A read-out's values are decimals of one or two digits: a few bytes a record, not 8 a value.
TEST(ArchiveBlock, KeepsAReadOutInAFewBytesARecord)
{
    const std::vector<ArchivedRecord> records = ReadOut(4096);
    EXPECT_LT(EncodeArchiveBlock(records).size(), 4096 * 10);
}

TEST(ArchiveBlock, RefusesBytesThatAreNotABlock)
{
    std::vector<ArchivedRecord> records = ReadOut(50);
    records[3].status = QStringLiteral("OK");
    records[7].values[ArchivedRecord::Radon] = kNaN;
    const QByteArray bytes = EncodeArchiveBlock(records);
    std::vector<ArchivedRecord> out(1);
    for (qsizetype size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(DecodeArchiveBlock(QByteArrayView(bytes).first(size), out)) << "cut at " << size;
    EXPECT_FALSE(DecodeArchiveBlock(bytes + '\0', out)) << "a byte too many";
    QByteArray otherFormat = bytes;
    otherFormat[0] = char(2);
    EXPECT_FALSE(DecodeArchiveBlock(otherFormat, out));
    // A count no block holds, without the records it announces.
    EXPECT_FALSE(DecodeArchiveBlock(QByteArray::fromHex("01ffffffffffffffff7f"), out));
    EXPECT_EQ(out.size(), 1u) << "nothing appended from a damaged block";
    std::vector<ArchivedRecord> wrongCount(49);
    EXPECT_FALSE(DecodeArchiveBlock(bytes, std::span<ArchivedRecord>(wrongCount)));
}

std::string ToChars(double value)
{
    char buffer[400];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr);
}

std::string Shortest(double value)
{
    char buffer[400];
    return std::string(buffer, WriteShortestFixed(buffer, value));
}

TEST(ArchiveNumberText, IsTheShortestFixedTextOfTheStandardLibrary)
{
    for (double v : {0.0, -0.0, 1.0, -1.0, 0.05, -0.05, 3.6, 18.2, 1000.1, 1200000.0, 1e15, 999999999999999.0,
                     123456789012345.6, 0.1 + 0.2, 1.0 / 3, 1e-7, 2.5e-12, 1e-13, 1e22, 1e300, 5e-324, 9007199254740993.0,
                     -273.15, 0.000123, 100.0, 10.0, 1e21, std::numeric_limits<double>::max()})
        EXPECT_EQ(Shortest(v), ToChars(v)) << v;
    // Decimals as a monitor's fields give them, and doubles of every kind.
    QRandomGenerator random(40);
    for (int i = 0; i < 200000; ++i) {
        const int decimals = int(random.bounded(8));
        const double scaled = double(qint64(random.generate64() % 2000000000000ull) - 1000000000000ll)
                              / std::pow(10.0, random.bounded(12));
        const double decimal = std::round(scaled * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
        ASSERT_EQ(Shortest(decimal), ToChars(decimal)) << decimal;
        const double any = std::bit_cast<double>(random.generate64());
        if (std::isfinite(any)) {
            ASSERT_EQ(Shortest(any), ToChars(any));
        }
    }
}

// The export writes a scaled column's values from their integers: the text is that of the value
// itself, however the column's scale was set by its other values.
TEST(ArchiveNumberText, OfAScaledColumnIsThatOfEachValue)
{
    QRandomGenerator random(41);
    std::vector<std::vector<double>> columns{{1.0, 0.05, 1000.1, -273.15, 100.0, 0.0, kNaN, 12345678901.2345},
                                             {3.6, 3.6, 3.6, 36.0, 0.36}};
    for (int c = 0; c < 300; ++c) {
        std::vector<double> column;
        for (int i = 0; i < 64; ++i) {
            const int decimals = int(random.bounded(8));
            const double scaled = double(qint64(random.generate64() % 20000000ull) - 10000000ll) / std::pow(10.0, random.bounded(6));
            column.push_back(i % 9 == 0 ? kNaN : std::round(scaled * std::pow(10.0, decimals)) / std::pow(10.0, decimals));
        }
        columns.push_back(column);
    }
    int scaledColumns = 0;
    for (const std::vector<double> &column : columns) {
        std::vector<ArchivedRecord> records;
        for (size_t k = 0; k < column.size(); ++k)
            records.push_back(Record(qint64(k) * 1000, {column[k], 1, 1, 1, 1, 1, 1, 1, 1}));
        ArchiveBlockColumns decoded;
        ASSERT_TRUE(DecodeArchiveBlock(EncodeArchiveBlock(records), decoded));
        const ArchiveBlockColumns::Values &values = decoded.values[ArchivedRecord::Number];
        ASSERT_EQ(values.values.size(), column.size());
        if (values.scale < 0)
            continue;
        ++scaledColumns;
        for (size_t k = 0; k < column.size(); ++k) {
            if (std::isnan(column[k]))
                continue;
            char buffer[400];
            ASSERT_EQ(std::string(buffer, WriteScaledFixed(buffer, values.scaled[k], values.scale)), ToChars(column[k]))
                << column[k] << " at scale " << values.scale;
        }
    }
    EXPECT_GT(scaledColumns, 250) << "columns of decimals are kept scaled";
}

TEST(ArchiveTimeText, IsTheCalendarDateOfQDate)
{
    ArchivedRecord r;
    for (qint64 day = -719162; day < 2932896; day += 97) {
        for (qint64 ms : {qint64(0), qint64(86399999), qint64(45296789)}) {
            r.localMs = day * 86400000 + ms;
            r.utcOffset = day % 2 ? -34200 : 19800;
            const QString expected = QDateTime::fromMSecsSinceEpoch(r.localMs, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                                     + (r.utcOffset < 0 ? QStringLiteral("-09:30") : QStringLiteral("+05:30"));
            ASSERT_EQ(IsoTimeOf(r), expected) << r.localMs;
        }
    }
}

} // namespace
