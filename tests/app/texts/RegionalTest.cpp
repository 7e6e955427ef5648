#include "Regional.h"
#include "VroError.h"

#include <QDate>
#include <gtest/gtest.h>

#include <limits>

#include <cmath>

namespace {

RegionalSettings French()
{
    return RegionalSettings::fromLocale(QLocale(QStringLiteral("fr_FR")));
}
RegionalSettings British()
{
    return RegionalSettings::fromLocale(QLocale(QStringLiteral("en_GB")));
}
RegionalSettings American()
{
    return RegionalSettings::fromLocale(QLocale(QStringLiteral("en_US")));
}

double Days(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    double days = 0;
    EXPECT_TRUE(TryEncodeDateTime(y, mo, d, h, mi, s, ms, days));
    return days;
}

TEST(RegionalSettings, TakenFromTheLocaleWithoutTimeZone)
{
    const RegionalSettings fr = French();
    EXPECT_EQ(fr.decimalSeparator, QChar(','));
    EXPECT_EQ(fr.dateSeparator, QChar('/'));
    EXPECT_EQ(fr.timeSeparator, QChar(':'));
    EXPECT_EQ(fr.shortDateFormat, QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(fr.longTimeFormat, QStringLiteral("HH:mm:ss"));

    const RegionalSettings gb = British();
    EXPECT_EQ(gb.decimalSeparator, QChar('.'));
    EXPECT_EQ(gb.shortDateFormat, QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(gb.longTimeFormat, QStringLiteral("HH:mm:ss"));

    const RegionalSettings us = American();
    EXPECT_EQ(us.decimalSeparator, QChar('.'));
    EXPECT_FALSE(us.longTimeFormat.contains(QLatin1Char('t')));
    EXPECT_TRUE(us.shortDateFormat.startsWith(QLatin1Char('M')));
    EXPECT_TRUE(us.shortDateFormat.contains(QStringLiteral("yyyy"))) << "century kept";

    const RegionalSettings de = RegionalSettings::fromLocale(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(de.dateSeparator, QChar('.'));
    EXPECT_EQ(DateTimeToText(Days(2023, 3, 25, 14, 30), de), QStringLiteral("25.03.2023 14:30:00"));
}

TEST(ScopedRegional, InstallsAndRestores)
{
    const RegionalSettings before = CurrentRegional();
    {
        ScopedRegional scoped(QLocale(QStringLiteral("fr_FR")));
        EXPECT_EQ(CurrentRegional().decimalSeparator, QChar(','));
        {
            ScopedRegional inner(British());
            EXPECT_EQ(CurrentRegional().decimalSeparator, QChar('.'));
            EXPECT_EQ(FormatFixed(1.25, 1), QStringLiteral("1.3"));
        }
        EXPECT_EQ(CurrentRegional().decimalSeparator, QChar(','));
        EXPECT_EQ(FormatFixed(1.25, 1), QStringLiteral("1,3"));
    }
    EXPECT_EQ(CurrentRegional().shortDateFormat, before.shortDateFormat);
    EXPECT_EQ(CurrentRegional().decimalSeparator, before.decimalSeparator);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    const struct {
        double value;
        qint64 expected;
    } cases[] = {{2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},   {1.5, 2},
                 {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {-0.6, -1}, {39.0, 39}, {1e9 + 0.5, 1000000000}};
    for (const auto &c : cases)
        EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(RoundHalfEven, ValuesBeyondTheIntegerRangeSaturate)
{
    EXPECT_EQ(RoundHalfEven(5.55556e22), std::numeric_limits<qint64>::max());
    EXPECT_EQ(RoundHalfEven(-5.55556e22), std::numeric_limits<qint64>::min());
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::infinity()), std::numeric_limits<qint64>::max());
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(FormatFixed, EighteenDigitsThenHalvesAwayFromZero)
{
    const struct {
        double value;
        int decimals;
        const char *french;
        const char *english;
    } cases[] = {
        {21.25, 1, "21,3", "21.3"},   {-5.25, 1, "-5,3", "-5.3"},   {21.5, 1, "21,5", "21.5"},
        {0.0, 1, "0,0", "0.0"},       {1.6, 2, "1,60", "1.60"},     {0.005, 2, "0,01", "0.01"},
        {0.125, 2, "0,13", "0.13"},   {9.96, 1, "10,0", "10.0"},    {-0.04, 1, "0,0", "0.0"},
        {99.995, 2, "100,00", "100.00"}, {1234567.891, 2, "1234567,89", "1234567.89"},
        {0.0001, 2, "0,00", "0.00"},  {3.0, 0, "3", "3"},           {2.5, 0, "3", "3"},
        {1e-20, 1, "0,0", "0.0"},     {-21.35, 1, "-21,4", "-21.4"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.decimals, French()), QString::fromUtf8(c.french)) << c.value;
        EXPECT_EQ(FormatFixed(c.value, c.decimals, British()), QString::fromUtf8(c.english)) << c.value;
    }
}

TEST(StrToInt, AcceptsLeadingBlanksAndSignOnly)
{
    const struct {
        const char *text;
        int expected;
    } good[] = {{"0", 0},     {"42", 42},   {"-523", -523}, {"+7", 7},
                {"  12", 12}, {"\t5", 5},   {"007", 7},     {"2147483647", 2147483647},
                {"-2147483648", -2147483647 - 1}};
    for (const auto &c : good)
        EXPECT_EQ(StrToInt(QString::fromLatin1(c.text)), c.expected) << c.text;

    const char *bad[] = {"", " ", "-", "12 ", "1a", "abc", "1.5", "1,5", "0x10", "$10",
                         "2147483648", "-2147483649", "99999999999999999999"};
    for (const char *text : bad) {
        try {
            StrToInt(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(QLatin1String(text)));
        }
    }
}

TEST(StrToFloat, FollowsTheRegionalDecimalSeparator)
{
    const struct {
        const char *text;
        bool french;
        double expected;
    } good[] = {{"1,5", true, 1.5},  {"1.5", false, 1.5}, {" -0,25", true, -0.25},
                {"3", true, 3.0},    {",5", true, 0.5},   {"2,", true, 2.0},
                {"1e3", false, 1000}, {"1,5E-2", true, 0.015}, {"+4", false, 4.0}};
    for (const auto &c : good)
        EXPECT_DOUBLE_EQ(StrToFloat(QString::fromLatin1(c.text), c.french ? French() : British()),
                         c.expected)
            << c.text;

    const struct {
        const char *text;
        bool french;
    } bad[] = {{"1.5", true}, {"1,5", false}, {"", true}, {",", true}, {"1e", false},
               {"abc", false}, {"1.5 ", false}, {"1 000", true}, {"inf", false}, {"nan", false},
               {"1e999", false}};
    for (const auto &c : bad) {
        try {
            StrToFloat(QString::fromLatin1(c.text), c.french ? French() : British());
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte")
                                       .arg(QLatin1String(c.text)));
        }
    }
}

TEST(DateTimeValues, DaysSinceThirtiethDecember1899)
{
    // 1900 and 2100 are common years, 2000 a leap year; the values run from year 1 to 9999.
    const struct {
        int year, month, day;
        double days;
    } dates[] = {{1, 1, 1, -693593},   {1899, 12, 30, 0},    {1899, 12, 31, 1},    {1900, 1, 1, 2},
                 {1900, 2, 28, 60},    {1900, 3, 1, 61},     {1970, 1, 1, 25569},  {2000, 2, 29, 36585},
                 {2023, 3, 25, 45010}, {2100, 2, 28, 73109}, {2100, 3, 1, 73110},  {9999, 12, 31, 2958465}};
    for (const auto &c : dates) {
        EXPECT_DOUBLE_EQ(Days(c.year, c.month, c.day), c.days) << c.year << "-" << c.month << "-" << c.day;
        const DateTimeParts back = DecodeDateTime(c.days);
        EXPECT_EQ(back.year * 10000 + back.month * 100 + back.day, c.year * 10000 + c.month * 100 + c.day) << c.days;
    }
    // Before the epoch the fraction counts away from zero; the day before year 1 is in year 0.
    const DateTimeParts early = DecodeDateTime(-1.25);
    EXPECT_EQ(early.year * 10000 + early.month * 100 + early.day, 18991229);
    EXPECT_EQ(early.hour, 6);
    const DateTimeParts yearZero = DecodeDateTime(-693594);
    EXPECT_EQ(yearZero.year * 10000 + yearZero.month * 100 + yearZero.day, 1231);
    EXPECT_DOUBLE_EQ(Days(2023, 3, 25, 12), 45010.5);
    EXPECT_DOUBLE_EQ(Days(2000, 1, 1, 6), 36526.25);

    double days = 1.0;
    EXPECT_FALSE(TryEncodeDateTime(2023, 2, 29, 0, 0, 0, 0, days));
    EXPECT_FALSE(TryEncodeDateTime(2023, 4, 31, 0, 0, 0, 0, days));
    EXPECT_FALSE(TryEncodeDateTime(2023, 13, 1, 0, 0, 0, 0, days));
    EXPECT_FALSE(TryEncodeDateTime(2023, 1, 0, 0, 0, 0, 0, days));
    EXPECT_FALSE(TryEncodeDateTime(2023, 1, 1, 24, 0, 0, 0, days));
    EXPECT_FALSE(TryEncodeDateTime(2023, 1, 1, 0, 60, 0, 0, days));
    EXPECT_FALSE(TryEncodeDateTime(1900, 2, 29, 0, 0, 0, 0, days));
    EXPECT_FALSE(TryEncodeDateTime(0, 12, 31, 0, 0, 0, 0, days));
    EXPECT_FALSE(TryEncodeDateTime(10000, 1, 1, 0, 0, 0, 0, days));
    EXPECT_DOUBLE_EQ(days, 1.0) << "left untouched";
    EXPECT_TRUE(TryEncodeDateTime(2000, 2, 29, 23, 59, 0, 0, days));

    const QDateTime dt(QDate(2024, 2, 29), QTime(23, 59, 30, 250));
    const double value = DateTimeToDays(dt);
    EXPECT_EQ(DaysToDateTime(value).date(), dt.date());
    EXPECT_EQ(DaysToDateTime(value).time(), dt.time());

    const DateTimeParts p = DecodeDateTime(Days(2023, 3, 25, 14, 30) + 0.4 / 86400000.0);
    EXPECT_EQ(p.year, 2023);
    EXPECT_EQ(p.month, 3);
    EXPECT_EQ(p.day, 25);
    EXPECT_EQ(p.hour, 14);
    EXPECT_EQ(p.minute, 30);
    EXPECT_EQ(p.msec, 0);
}

TEST(DateTimeToText, ShortDateBlankLongTimeAndDateAloneAtMidnight)
{
    const double afternoon = Days(2023, 3, 25, 14, 30);
    EXPECT_EQ(DateTimeToText(afternoon, French()), QStringLiteral("25/03/2023 14:30:00"));
    EXPECT_EQ(DateTimeToText(afternoon, British()), QStringLiteral("25/03/2023 14:30:00"));
    EXPECT_EQ(DateTimeToText(afternoon, American()), QStringLiteral("3/25/2023 2:30:00 PM"));
    EXPECT_EQ(DateTimeToText(Days(2023, 3, 25), French()), QStringLiteral("25/03/2023"));
    EXPECT_EQ(DateTimeToText(Days(2023, 3, 25, 0, 0, 1), French()), QStringLiteral("25/03/2023 00:00:01"));
    EXPECT_EQ(DateTimeToText(Days(2023, 3, 25, 0, 5), American()), QStringLiteral("3/25/2023 12:05:00 AM"));

    RegionalSettings dotted = French();
    dotted.dateSeparator = QChar('.');
    dotted.timeSeparator = QChar('h');
    EXPECT_EQ(DateTimeToText(afternoon, dotted), QStringLiteral("25.03.2023 14h30h00"));
}

TEST(DateTimeToText, SpansRoundToTheMillisecondThenDropIt)
{
    const RegionalSettings fr = French();
    auto span = [&](double seconds) { return DateTimeToText(seconds / 86400.0, fr); };
    EXPECT_EQ(span(3600.2), span(3600.4));
    EXPECT_NE(span(3599.6), span(3600.0));
    EXPECT_EQ(span(3600.0), QStringLiteral("30/12/1899 01:00:00"));
    EXPECT_EQ(span(86400.0), QStringLiteral("31/12/1899"));
}

// 13 December 2026 16:48 as the program shows it: the regional order and clock where the
// locale's patterns are all numbers with printable separators, the ISO order and a 24-hour
// clock where they are not. The measurement file's own form stays the regional pattern.
TEST(DisplayDateTime, OneReadableFormPerLocale)
{
    const struct {
        const char *locale;
        const char *dateTime, *date, *time;
    } cases[] = {
        {"fr_FR", "13/12/2026 16:48:00", "13/12/2026", "16:48:00"},
        {"en_US", "12/13/2026 4:48:00 PM", "12/13/2026", "4:48:00 PM"},
        {"de_DE", "13.12.2026 16:48:00", "13.12.2026", "16:48:00"},
        {"ja_JP", "2026/12/13 16:48:00", "2026/12/13", "16:48:00"},   // H時mm分ss秒 -> HH:mm:ss
        {"C", "2026-12-13 16:48:00", "2026-12-13", "16:48:00"},       // d MMM yyyy -> ISO
        {"hu_HU", "2026. 12. 13. 16:48:00", "2026. 12. 13.", "16:48:00"},
        {"ko_KR", "2026. 12. 13. 16:48:00", "2026. 12. 13.", "16:48:00"}, // AP h시 m분 s초
        {"ar_EG", "2026-12-13 4:48:00 PM", "2026-12-13", "4:48:00 PM"}, // right-to-left marks
    };
    const double at = Days(2026, 12, 13, 16, 48);
    for (const auto &c : cases) {
        const RegionalSettings rs = RegionalSettings::fromLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(DisplayDateTime(at, rs), QString::fromUtf8(c.dateTime)) << c.locale;
        EXPECT_EQ(DisplayDate(at, rs), QString::fromUtf8(c.date)) << c.locale;
        EXPECT_EQ(DisplayTime(at, rs), QString::fromUtf8(c.time)) << c.locale;
    }
    EXPECT_EQ(DateTimeToText(at, RegionalSettings::fromLocale(QLocale::c())), "13 12 2026 16:48:00")
        << "the file's form is not the one shown";
    // Midnight keeps its time, and a separator the clock cannot show falls back whole.
    EXPECT_EQ(DisplayDateTime(Days(2026, 12, 13), French()), "13/12/2026 00:00:00");
    RegionalSettings lettered = French();
    lettered.timeSeparator = QChar('h');
    EXPECT_EQ(DisplayTime(at, lettered), "16:48:00");
    EXPECT_EQ(DisplayTimePattern(false, American()), "h:mm AP");
}

TEST(WithoutDateField, DropsTheFieldWithTheSeparatorThatJoinsIt)
{
    const struct {
        const char *pattern;
        char field;
        const char *expected;
    } cases[] = {
        {"M/d/yyyy", 'y', "M/d"},       {"M/d/yyyy", 'd', "M/yyyy"},   {"dd.MM.yyyy", 'd', "MM.yyyy"},
        {"yyyy/MM/dd", 'y', "MM/dd"},   {"h:mm:ss AP", 's', "h:mm AP"}, {"HH:mm", 's', "HH:mm"},
        {"yyyy. MM. dd.", 'd', "yyyy. MM."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WithoutDateField(c.pattern, QLatin1Char(c.field)), c.expected) << c.pattern;
}

} // namespace
