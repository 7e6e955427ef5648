#include "Regional.h"
#include "TableColumns.h"
#include "VroError.h"

#include <gtest/gtest.h>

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

} // namespace
