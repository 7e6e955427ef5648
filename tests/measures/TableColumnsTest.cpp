#include "Regional.h"
#include "TableColumns.h"
#include "VroError.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

RegionalSettings French() { return RegionalSettings{}; }
RegionalSettings English()
{
    RegionalSettings rs;
    rs.decimalSeparator = QChar('.');
    return rs;
}
RegionalSettings Locale(const char *name)
{
    return RegionalSettings::fromLocale(QLocale(QString::fromLatin1(name)));
}

TEST(TableReaders, NumbersReadAsTheRegionalConversionsReadThem)
{
    ScopedRegional fr(French());
    EXPECT_EQ(ReadTableInteger(u"39"), 39);
    EXPECT_EQ(ReadTableInteger(u"-7"), -7);
    EXPECT_EQ(ReadTableInteger(u" 12"), 12);
    EXPECT_EQ(ReadTableInteger(u"2147483647"), 2147483647);
    EXPECT_THROW(ReadTableInteger(u"12.5"), ConversionError);
    EXPECT_THROW(ReadTableInteger(u"12,5"), ConversionError);
    EXPECT_THROW(ReadTableInteger(u"2147483648"), ConversionError);

    for (const RegionalSettings &rs : {French(), English()}) {
        EXPECT_DOUBLE_EQ(ReadTableDecimal(u"21.5", rs), 21.5);
        EXPECT_DOUBLE_EQ(ReadTableDecimal(u"-5.3", rs), -5.3);
        EXPECT_DOUBLE_EQ(ReadTableDecimal(u"1013.25", rs), 1013.25);
        EXPECT_DOUBLE_EQ(ReadTableDecimal(u"1e3", rs), 1000);
        EXPECT_THROW(ReadTableDecimal(u"abc", rs), ConversionError);
        EXPECT_THROW(ReadTableDecimal(u"1.2.3", rs), ConversionError);
    }
    EXPECT_DOUBLE_EQ(ReadTableDecimal(u"21,5", French()), 21.5);
    EXPECT_THROW(ReadTableDecimal(u"21,5", English()), ConversionError);
    EXPECT_DOUBLE_EQ(ReadTableDecimal(u"0.1", French()), 0.1);
    EXPECT_DOUBLE_EQ(ReadTableDecimal(u"123456789.123456789", French()), 123456789.123456789);
}

TEST(TableColumns, ErrorsAreRaisedOnlyForTheLinesAskedFor)
{
    ScopedRegional fr(French());
    TableColumns columns(QStringList{"Heure/Date VRO;Radon;T;H", "25/03/2023 14:30:00;39;21,5;45",
                                     "25/03/2023 15:30:00;12.5;21,5;45", "25/03/2023 16:30:00;40;21,5",
                                     "25/03/2023 17:30:00;41;;22;46"});
    columns.prepare({{0, TableColumns::Kind::DateTime},
                     {1, TableColumns::Kind::Integer},
                     {2, TableColumns::Kind::Decimal},
                     {3, TableColumns::Kind::Integer}});
    EXPECT_NO_THROW(columns.checkRange({0, 1, 2, 3}, 1, 1));
    // An empty field is dropped: the later fields move one place left.
    EXPECT_NO_THROW(columns.checkRange({0, 1, 2, 3}, 4, 4));
    EXPECT_DOUBLE_EQ(columns.values(2)[4], 22);
    EXPECT_EQ(columns.values(3)[4], 46);
    try {
        columns.checkRange({0, 1, 2, 3}, 1, 4);
        FAIL() << "no error";
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), "Ligne 3 du fichier : '12.5' n'est pas une valeur entière correcte");
    }
    EXPECT_THROW(columns.checkRange({0, 1, 2, 3}, 3, 3), ListIndexError);
    EXPECT_NO_THROW(columns.checkRange({0, 1, 2}, 3, 3));
}

// A field only checked raises the errors it would raise with its values, keeps none of them, and
// is converted again when its values are asked for.
TEST(TableColumns, FieldsOnlyCheckedRaiseTheirErrorsAndConvertAgainForTheirValues)
{
    ScopedRegional fr(French());
    TableColumns columns(QStringList{"Heure/Date VRO;Radon;T;H", "25/03/2023 14:30:00;39;21,5;45",
                                     "25/03/2023 15:30:00;12.5;21,5;45", "25/03/2023 16:30:00;40;21,5",
                                     "25/03/2023 17:30:00;41;;22;46"});
    columns.prepare({{0, TableColumns::Kind::DateTime, false, true},
                     {1, TableColumns::Kind::Integer, true, true},
                     {2, TableColumns::Kind::Decimal, false, true},
                     {3, TableColumns::Kind::Integer, true, true}});
    for (int field = 0; field <= 3; ++field) {
        EXPECT_TRUE(columns.isChecked(field)) << field;
        EXPECT_FALSE(columns.isPrepared(field)) << field;
        EXPECT_TRUE(columns.values(field).empty()) << field;
    }
    EXPECT_NO_THROW(columns.checkRange({0, 1, 2, 3}, 4, 4));
    EXPECT_THROW(columns.checkRange({0, 1, 2, 3}, 1, 4), ConversionError);
    EXPECT_THROW(columns.checkRange({0, 1, 2, 3}, 3, 3), ListIndexError);
    EXPECT_TRUE(columns.hasError(3, 3));
    // Asked once more only to be checked: nothing to do; asked for its values: converted.
    columns.prepare({{2, TableColumns::Kind::Decimal, false, true}});
    EXPECT_FALSE(columns.isPrepared(2));
    columns.prepare({{2, TableColumns::Kind::Decimal}, {3, TableColumns::Kind::Integer, false, true}});
    EXPECT_TRUE(columns.isPrepared(2));
    EXPECT_DOUBLE_EQ(columns.values(2)[4], 22);
    EXPECT_FALSE(columns.isPrepared(3));
    // Values let go: checked only again.
    columns.dropValues(2);
    EXPECT_FALSE(columns.isPrepared(2));
    EXPECT_TRUE(columns.isChecked(2));
    EXPECT_NO_THROW(columns.checkRange({2}, 1, 4));
}

// The day/month order is found from the first lines; when later lines do not read with it, the
// whole table decides. Here 2000 records of 5 March (every field 12 or less, AM/PM and "/", so
// American settings take them month first), then a record of 25 March: the file is day first.
TEST(TableColumns, OrderFoundFromTheFirstLinesIsCheckedAgainstTheWholeTable)
{
    const RegionalSettings written = MeasurementFileRegional(Locale("ar_EG"));
    double start = 0, last = 0;
    ASSERT_TRUE(TryEncodeDateTime(2023, 3, 5, 0, 0, 0, 0, start));
    ASSERT_TRUE(TryEncodeDateTime(2023, 3, 25, 10, 0, 0, 0, last));
    QStringList table{"Heure/Date VRO;Radon"};
    for (int i = 0; i < 2000; ++i)
        table << DateTimeToText(start + i * 30.0 / 86400.0, written) + ";1";
    table << DateTimeToText(last, written) + ";1";
    ASSERT_EQ(table.at(1), "5/3/2023;1");
    ASSERT_EQ(table.at(2), "5/3/2023 12:00:30 AM;1");

    TableColumns columns(table, Locale("en_US"));
    columns.prepare({{0, TableColumns::Kind::DateTime}});
    EXPECT_NO_THROW(columns.checkRange({0}, 1, columns.lineCount() - 1));
    EXPECT_EQ(columns.format().order, FileDateOrder::DMY);
    EXPECT_DOUBLE_EQ(columns.values(0)[1], start);
    EXPECT_DOUBLE_EQ(columns.values(0)[2001], last);
}

// A table large enough to be read in parts by several threads at once, read from a file's bytes:
// the values land on their lines, across the parts' bounds, and the first failing line is the
// first in the whole table, whichever part met it, for fields only checked as well.
TEST(TableColumns, LargeTableReadInPartsKeepsLineOrder)
{
    ScopedRegional fr(French());
    QByteArray bytes = "Heure/Date VRO;Radon;T;H\r\n";
    const int lines = 150000;
    const std::set<int> missingHumidity{20000, 100000}, badRadon{40000, 140000};
    for (int i = 1; i <= lines; ++i) {
        const QByteArray radon = badRadon.count(i) ? "x" : QByteArray::number(i);
        const QByteArray humidity = missingHumidity.count(i) ? "" : ";45";
        bytes += "25/03/2023 14:30:00;" + radon + ";21,5" + humidity + "\r\n";
    }
    for (const bool checkedOnly : {false, true}) {
        SCOPED_TRACE(checkedOnly ? "checked only" : "values");
        TableColumns columns(MeasurementLines::fromWindows1252(bytes));
        ASSERT_EQ(columns.lineCount(), lines + 1);
        columns.prepare({{1, TableColumns::Kind::Integer, false, checkedOnly},
                         {3, TableColumns::Kind::Integer, false, checkedOnly}});
        for (int line : {1, 32767, 32768, 32769, 65536, 65537, lines / 2, lines / 2 + 1, lines - 1, lines}) {
            if (!badRadon.count(line) && !checkedOnly) {
                EXPECT_EQ(columns.values(1)[line], line) << line;
            }
        }
        // Each range raises the error of its first failing line, named by its file line.
        const struct {
            int first;
            const char *fileLine; // -: none
            bool indexError;
        } ranges[] = {{1, "20001", true},      {20001, "40001", false}, {40001, "100001", true},
                      {100001, "140001", false}, {140001, "-", false}};
        for (const auto &r : ranges) {
            try {
                columns.checkRange({1, 3}, r.first, lines);
                EXPECT_STREQ(r.fileLine, "-") << "from " << r.first;
            } catch (const ListIndexError &e) {
                EXPECT_TRUE(r.indexError) << "from " << r.first;
                EXPECT_TRUE(e.message().contains(QStringLiteral(" %1 ").arg(r.fileLine))) << e.message().toStdString();
            } catch (const ConversionError &e) {
                EXPECT_FALSE(r.indexError) << "from " << r.first;
                EXPECT_TRUE(e.message().contains(QStringLiteral(" %1 ").arg(r.fileLine))) << e.message().toStdString();
            }
        }
        EXPECT_NO_THROW(columns.checkRange({1, 3}, 1, 19999));
    }
}

TEST(TableColumns, CompactColumnsGiveEveryValueBackExactly)
{
    ScopedRegional fr(French());
    using K = TableColumns::Kind;
    struct Case {
        const char *name;
        K kind;
        std::vector<QByteArray> texts;
        // Built instead when set: 30000 lines of "n,5" (a sample that fits in two bytes as tenths),
        // this text at line 25000, past the format sample and in the second half.
        const char *late;
    };
    const Case cases[] = {
        {"TenthsInTwoBytes", K::Decimal, {"1013,2", "998,7", "-5,3", "0", "3276,7", "-3276,7", "+2,5"}, nullptr},
        {"HundredthsInTwoBytes", K::Decimal, {"3,65", "-327,67", "12"}, nullptr},
        {"IntegersInTwoBytes", K::Integer, {"50", "32767", "-32767", "+12", "0"}, nullptr},
        {"IntegersPastTwoBytes", K::Integer, {"50", "-32768"}, nullptr},
        // Record numbers, which a long table takes past two bytes: four from the start.
        {"CountingUp", K::Integer, {"1", "2", "3", "5"}, nullptr},
        {"CountingUpThenDown", K::Integer, {"1", "2", "3", "1"}, nullptr},
        {"UsualValues", K::Decimal, {"21,5", "-5,3", "1013,25", "0,125", "2000000", "3,6", "18,10"}, nullptr},
        {"FourDecimals", K::Decimal, {"21,5", "0,0001"}, nullptr},
        {"BeyondTwoMillion", K::Decimal, {"12", "3000000"}, nullptr},
        {"NegativeZero", K::Decimal, {"1", "-0,0"}, nullptr},
        {"SignsAndTheEdgeOfThousandths", K::Decimal,
         {"+2,5", "-1013,25", "2147483,646", "-2147483,646", "7"}, nullptr},
        {"PastTheEdgeOfThousandths", K::Decimal, {"1", "2147483,647"}, nullptr},
        {"LargerLate", K::Decimal, {}, "4000,5"},
        {"MoreDecimalsLate", K::Decimal, {}, "7,25"},
        {"ManyDecimalsLate", K::Decimal, {}, "7,0625"},
    };
    for (const Case &c : cases) {
        std::vector<QByteArray> texts = c.texts;
        if (c.late)
            for (int i = 0; i < 30000; ++i)
                texts.push_back(i == 25000 ? QByteArray(c.late) : QByteArray::number(i % 400) + ",5");
        QByteArray bytes = "Heure/Date VRO;T\r\n";
        for (const QByteArray &t : texts)
            bytes += "25/03/2023 14:30:00;" + t + "\r\n";
        const MeasurementLines asBytes = MeasurementLines::fromWindows1252(bytes);
        const MeasurementLines asTexts(asBytes.list());
        for (const auto &[source, lines] : {std::pair{"bytes", asBytes}, std::pair{"texts", asTexts}}) {
            SCOPED_TRACE(std::string(c.name) + " from " + source);
            TableColumns columns(lines);
            columns.prepare({{1, c.kind, true}});
            const CurveValues run = columns.run(1, 1, texts.size());
            ASSERT_EQ(run.size(), texts.size());
            for (size_t i = 0; i < texts.size(); ++i) {
                const QString text = QString::fromLatin1(texts[i]);
                const double expected =
                    c.kind == K::Integer ? ReadTableInteger(text) : ReadTableDecimal(text, French());
                ASSERT_EQ(run[i], expected) << "line " << i + 1;
                ASSERT_EQ(std::signbit(run[i]), std::signbit(expected)) << "line " << i + 1;
                ASSERT_EQ(columns.value(1, int(i) + 1), expected) << "line " << i + 1;
            }
            // Asked for as doubles, the column turns into doubles with the same values.
            columns.prepare({{1, c.kind}});
            EXPECT_EQ(columns.run(1, 1, texts.size()), run);
            EXPECT_EQ(columns.values(1).size(), texts.size() + 1);
        }
    }

    // A line that does not read is an error of that line, compact or not.
    TableColumns columns(MeasurementLines::fromWindows1252("Heure/Date VRO;T\r\n25/03/2023 14:30:00;x\r\n"
                                                           "25/03/2023 14:40:00;21,5\r\n"));
    columns.prepare({{1, TableColumns::Kind::Decimal, true}});
    EXPECT_THROW(columns.checkRange({1}, 1, 2), ConversionError);
    EXPECT_EQ(columns.run(1, 2, 1)[0], 21.5);
}

// The columns read from Windows-1252 `bytes` are those of the same lines as texts (decoded once):
// every value, to the sign of zero, and every line's error.
void expectColumnsOfTexts(const QByteArray &bytes, const QList<int> &fields, bool compact)
{
    const QStringList texts = MeasurementLines::fromWindows1252(bytes).list();
    QList<TableColumns::Request> requests{{0, TableColumns::Kind::DateTime},
                                          {1, TableColumns::Kind::Integer, compact},
                                          {2, TableColumns::Kind::Decimal, compact}};
    if (!fields.contains(1))
        requests.removeAt(1);
    TableColumns reference((MeasurementLines(texts)));
    reference.prepare(requests);
    for (const auto &[name, lines] :
         {std::pair{"bytes", MeasurementLines::fromWindows1252(bytes)}}) {
        TableColumns columns(lines);
        columns.prepare(requests);
        ASSERT_EQ(columns.lineCount(), reference.lineCount()) << name;
        for (int field : fields) {
            for (int line = 1; line < columns.lineCount(); ++line) {
                SCOPED_TRACE(std::string(name) + " field " + std::to_string(field) + " line "
                             + std::to_string(line) + (compact ? " compact" : ""));
                const double a = columns.value(field, line), b = reference.value(field, line);
                ASSERT_TRUE(a == b && std::signbit(a) == std::signbit(b)) << a << " " << b;
                QString errorA, errorB;
                try {
                    columns.checkRange({field}, line, line);
                } catch (const VroError &e) {
                    errorA = e.message();
                }
                try {
                    reference.checkRange({field}, line, line);
                } catch (const VroError &e) {
                    errorB = e.message();
                }
                ASSERT_EQ(errorA, errorB);
            }
        }
    }
}

// Windows-1252 bytes are read without being decoded where a field has
// a usual shape, and through the readers of texts otherwise: the values and the errors are those
// of the same lines as texts, compact or not, dates included.
TEST(TableColumns, LinesOfBytesReadAsTheSameLinesAsTexts)
{
    ScopedRegional fr(French());
    const QByteArray odd[] = {"12",  "-7",    "+7",     "-0",   "0,5",   "21.5",  "-0,0",   "1e3",
                              " 5",  "5 ",    "\xA0" "5", "\x80" "5", "3,14159", "12345678901",
                              "1234567890", "x", ",5",  "5,",   "1,2,3", "999999999",
                              "-",   "+",     ",",      "-,5",  "1.",    "1.5,2", "5\xB7" "5", "0,000",
                              "123456789012345", "1234567890123456", "12345678901234,5",
                              "1234567890123,45", "0000000000000001", "-999999999,999", "2147483,647",
                              "2147483,648", "99999999999999999999", "99999999999999,99"};
    const QByteArray dates[] = {"25/03/2023 14:30:00", "25/03/2023 14:30", "25/03/2023", "5/3/23 4:3:1",
                                "25/03/2023  14:30", " 25/03/2023 14:30", "25/03/2023 14:30 ",
                                "25-03-2023 14:30", "25/03/2023 14.30", "31/02/2023 14:30", "31/02/2023 10:00",
                                "25/03/2023 24:00", "25/03/2023 2:30 PM", "25 / 03 / 2023 14:30",
                                "25/03/20231 14:30", "25/03/2023 14:305", "25/03/2023 14:30:", "25/03/2023 14:",
                                "2023/03/25 14:30", "25/03/2023\xA0" "14:30", "25/03/2023 14:30:00:00",
                                "x", "25/03/2023/ 14:30", "25/03/2023T14:30"};
    QByteArray bytes = "Heure/Date VRO;Radon;T\r\n";
    for (size_t i = 0; i < std::size(odd); ++i)
        bytes += dates[i % std::size(dates)] + ";" + odd[i] + ";" + odd[i] + "\r\n";
    for (size_t i = std::size(odd); i < std::size(dates); ++i)
        bytes += dates[i] + ";1;1\r\n";
    // Separators doubled, before and after the last field (empty fields do not count).
    bytes += "25/03/2023 14:30;;-2;;;3,5;\r\n";
    bytes += ";;25/03/2023 14:30;12345678;;;;;;;;;;;;;;;;1\r\n";
    bytes += "25/03/2023 14:30:00\r\n"; // fields missing
    // More fields than asked for, and a separator ending the line.
    bytes += "25/03/2023 14:30;7;2,5;x;;\r\n";
    bytes += "25/03/2023 14:30;7;2,5;\r\n";
    bytes += "25/03/2023 14:30;7;2,5x;3\r\n";
    // Every field asked for, compact or not, and a field between two asked for left out.
    for (const bool compact : {false, true})
        expectColumnsOfTexts(bytes, {0, 1, 2}, compact);
    expectColumnsOfTexts(bytes, {0, 2}, false);
}

// Lines of bytes end at CR LF, LF or a lone CR as the same lines as texts do, in memory and on
// disk, where the blocks read from disk end within a line, between its CR and LF or right after.
TEST(TableColumns, LinesOfBytesEndWhereTheirBreaksEndThem)
{
    ScopedRegional fr(French());
    const char *const breaks[] = {"\r\n", "\n", "\r"};
    // Lines of 65 bytes with their CR LF (the first block read from line 1 ends on a CR), then
    // lines of every length and break, some of another shape among them.
    for (const bool mixed : {false, true}) {
        std::mt19937 random(3);
        QByteArray bytes = "Heure/Date VRO;N;T;x\r\n";
        for (int i = 1; i <= 40000; ++i) {
            QByteArray line = "25/03/2023 " + QByteArray::number(10 + i % 14) + ":" + QByteArray::number(10 + i % 50)
                              + ";" + QByteArray::number(i) + ";" + QByteArray::number(i % 300) + "," + QByteArray::number(i % 10);
            if (mixed) {
                line += ";" + QByteArray(int(random() % 40), 'x');
                if (i % 1009 == 0)
                    line.replace(';', ";;");
                line += breaks[random() % 3];
            } else {
                line += ";" + QByteArray(63 - int(line.size()) - 1, 'x') + "\r\n";
                EXPECT_EQ(line.size(), 65);
            }
            bytes += line;
        }
        SCOPED_TRACE(mixed ? "mixed" : "65 bytes");
        expectColumnsOfTexts(bytes, {0, 1, 2}, true);
    }
}
} // namespace
