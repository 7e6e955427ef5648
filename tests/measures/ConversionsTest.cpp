/*
 * Checks the functions that turn the texts of a measurement record into numbers or finished output
 * texts. Radon and gamma take their coefficients from a parameter map, read decimals under the
 * current regional settings and write the normalised text back into the map, so the tests install
 * settings with ScopedRegional before those calls. The date, temperature and humidity functions
 * get the record's text alone, plus a year for the short date form. Unreadable texts must throw
 * ConversionError, and a zero period VroError.
 */
#include "Conversions.h"
#include "Regional.h"
#include "VroError.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

RegionalSettings French()
{
    return RegionalSettings::fromLocale(QLocale(QStringLiteral("fr_FR")));
}
RegionalSettings British()
{
    return RegionalSettings::fromLocale(QLocale(QStringLiteral("en_GB")));
}

// Builds the expected day count through TryEncodeDateTime. An impossible date is reported but does
// not stop the test, because a function that returns a value cannot use the ASSERT macros.
double Days(int y, int mo, int d, int h = 0, int mi = 0)
{
    double days = 0;
    EXPECT_TRUE(TryEncodeDateTime(y, mo, d, h, mi, 0, 0, days));
    return days;
}

// Keys 1 and 2 feed the radon formula; 17, 18 and 19 hold the gamma unit, factor and offset.
ParameterMap Parameters(const char *coef, const char *bdf, const char *unit = "0",
                        const char *gcoef = "0.5", const char *goffset = "0.1")
{
    return {{1, QString::fromLatin1(coef)},  {2, QString::fromLatin1(bdf)},
            {17, QString::fromLatin1(unit)}, {18, QString::fromLatin1(gcoef)},
            {19, QString::fromLatin1(goffset)}};
}

TEST(CalculRadon, ComputesClampsAndRoundsHalfToEven)
{
    // The object needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before the calls below run.
    ScopedRegional fr(French());
    const struct {
        const char *coef, *bdf, *rnc, *periode;
        int expected;
    } cases[] = {
        {"1.0", "1.0", "10", "15", 39}, // 1 × (600 / 15 − 1)
        {"1.0", "1.0", "0", "15", 0},   // −1 clamped
        {"0.5", "0", "1", "12", 2},     // 0.5 × 5 = 2.5 → 2
        {"0.5", "0", "7", "60", 4},     // 0.5 × 7 = 3.5 → 4
        {"1,5", "0", "1", "60", 2},     // 1.5 → 2, regional separator accepted
        {"2", "0.5", "-3", "60", 0},    // negative count clamped
        {"1", "0", " 30", "60", 30},    // leading blank
    };
    for (const auto &c : cases) {
        // CalculRadon rewrites entries 1 and 2, so each case starts from a new map.
        ParameterMap p = Parameters(c.coef, c.bdf);
        EXPECT_EQ(CalculRadon(p, QString::fromLatin1(c.rnc), QString::fromLatin1(c.periode)), c.expected)
            << c.rnc << "/" << c.periode;
    }
}

TEST(CalculRadon, NormalisesDecimalEntriesInPlace)
{
    {
        ScopedRegional fr(French());
        ParameterMap p = Parameters("1.0", "0.25");
        CalculRadon(p, QStringLiteral("10"), QStringLiteral("15"));
        EXPECT_EQ(p.value(1), QStringLiteral("1,0"));
        EXPECT_EQ(p.value(2), QStringLiteral("0,25"));
    }
    {
        ScopedRegional gb(British());
        ParameterMap p = Parameters("1.0", "0.25");
        CalculRadon(p, QStringLiteral("10"), QStringLiteral("15"));
        EXPECT_EQ(p.value(1), QStringLiteral("1.0"));
        // A comma under settings whose separator is "." does not convert.
        ParameterMap comma = Parameters("1,5", "0");
        EXPECT_THROW(CalculRadon(comma, QStringLiteral("10"), QStringLiteral("15")), ConversionError);
    }
}

TEST(CalculRadon, FailsOnBadTextsAndZeroPeriod)
{
    ScopedRegional fr(French());
    ParameterMap p = Parameters("1", "1");
    try {
        // The count ends in the letter O, not a zero, and the message must open with the refused
        // text in quotes.
        CalculRadon(p, QStringLiteral("1O"), QStringLiteral("15"));
        FAIL();
    } catch (const ConversionError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("'1O'")));
    }
    EXPECT_THROW(CalculRadon(p, QString(), QStringLiteral("15")), ConversionError);
    EXPECT_THROW(CalculRadon(p, QStringLiteral("10"), QStringLiteral("0")), VroError);
    // A zero count makes this 0 / 0, which must fail like 10 / 0 and not pass as a clamped 0.
    EXPECT_THROW(CalculRadon(p, QStringLiteral("0"), QStringLiteral("0")), VroError);
    ParameterMap missing;
    EXPECT_THROW(CalculRadon(missing, QStringLiteral("10"), QStringLiteral("15")), ConversionError);
}

TEST(CalculGamma, UnitSelectorDecidesTheText)
{
    // With unit 0 the text is gamma / periode as a whole number, 45 / 15 = 3. With unit 1 it is
    // coef × gamma / periode + offset with two decimals, 0.5 × 3 + 0.1 = 1.60, and a negative
    // result becomes 0.00. The empty unit and 2 give the plain quotient with two decimals, 10 / 4
    // = 2.50.
    const struct {
        const char *unit, *coef, *offset, *gamma, *periode;
        const char *french, *english;
    } cases[] = {
        {"0", "0.5", "0.1", "45", "15", "3", "3"},
        {"0", "0.5", "0.1", "-45", "15", "0", "0"},
        {"0", "0.5", "0.1", "25", "10", "2", "2"}, // 2.5 → 2
        {"1", "0.5", "0.1", "45", "15", "1,60", "1.60"},
        {"1", "0.5", "-9", "45", "15", "0,00", "0.00"},
        {"1", "0.01", "0", "5", "8", "0,01", "0.01"}, // 0.00625 → 0.01
        {"", "0.5", "0.1", "45", "15", "3,00", "3.00"},
        {"2", "0.5", "0.1", "10", "4", "2,50", "2.50"},
        {"0", "junk", "0.1", "45", "15", "3", "3"}, // coefficient not read in counts per minute
    };
    for (const auto &c : cases) {
        for (bool french : {true, false}) {
            ScopedRegional rs(french ? French() : British());
            ParameterMap p = Parameters("1", "0", c.unit, c.coef, c.offset);
            EXPECT_EQ(CalculGamma(p, QString::fromLatin1(c.gamma), QString::fromLatin1(c.periode)),
                      QString::fromLatin1(french ? c.french : c.english))
                << c.unit << " " << c.gamma;
            // Entry 18 is rewritten even for units that do not use the coefficient; the "junk"
            // case has no point to replace and is passed over.
            if (french && QByteArray(c.coef).contains('.')) {
                EXPECT_FALSE(p.value(18).contains(QLatin1Char('.'))) << "entry 18 normalised";
            }
        }
    }
    ScopedRegional fr(French());
    ParameterMap p = Parameters("1", "0", "1");
    EXPECT_THROW(CalculGamma(p, QStringLiteral("45"), QStringLiteral("0")), VroError);
    EXPECT_THROW(CalculGamma(p, QStringLiteral("4x"), QStringLiteral("15")), ConversionError);
}

TEST(CalculTimeStamp, ReadsFixedPositionsInTheGivenYear)
{
    // The year argument counts from 2000, so 0 gives the leap year 2000 and -1 gives 1999.
    EXPECT_DOUBLE_EQ(CalculTimeStamp(QStringLiteral("23:59 29/02"), 0), Days(2000, 2, 29, 23, 59));
    // Hour, minute, day and month sit at offsets 0, 3, 6 and 9; the characters between them may
    // differ from the usual ones.
    EXPECT_DOUBLE_EQ(CalculTimeStamp(QStringLiteral("14h30-25.03"), 23), Days(2023, 3, 25, 14, 30));
    EXPECT_DOUBLE_EQ(CalculTimeStamp(QStringLiteral("08:05 01/12"), -1), Days(1999, 12, 1, 8, 5));

    const struct {
        const char *ts;
        int y;
    } impossible[] = {{"23:59 29/02", 23}, {"10:00 31/04", 23}, {"10:00 01/13", 23},
                      {"24:00 01/01", 23}, {"10:60 01/01", 23}, {"10:00 00/01", 23},
                      {"10:00 01/00", 23}};
    for (const auto &c : impossible)
        EXPECT_THROW(CalculTimeStamp(QString::fromLatin1(c.ts), c.y), ConversionError) << c.ts;
    EXPECT_THROW(CalculTimeStamp(QStringLiteral("10:00 01/"), 23), ConversionError);
    EXPECT_THROW(CalculTimeStamp(QStringLiteral("1a:00 01/01"), 23), ConversionError);
}

TEST(CalculTimeStamp2, ReadsTheYearAndReplacesZeroDayAndMonth)
{
    EXPECT_DOUBLE_EQ(CalculTimeStamp2(QStringLiteral("14:30 25/03/23")), Days(2023, 3, 25, 14, 30));
    // A day or month of 00 is read as 01, while the time is kept.
    EXPECT_DOUBLE_EQ(CalculTimeStamp2(QStringLiteral("14:30 00/00/00")), Days(2000, 1, 1, 14, 30));
    EXPECT_DOUBLE_EQ(CalculTimeStamp2(QStringLiteral("00:00 00/07/24")), Days(2024, 7, 1));
    EXPECT_DOUBLE_EQ(CalculTimeStamp2(QStringLiteral("00:00 29/02/24")), Days(2024, 2, 29));
    EXPECT_THROW(CalculTimeStamp2(QStringLiteral("00:00 29/02/23")), ConversionError);
    EXPECT_THROW(CalculTimeStamp2(QStringLiteral("14:30 25/03")), ConversionError);
    EXPECT_THROW(CalculTimeStamp2(QStringLiteral("25:30 25/03/23")), ConversionError);
}

TEST(CalculTemperatureAndHumidite, IntegerTexts)
{
    EXPECT_DOUBLE_EQ(CalculTemperature(QStringLiteral("2150")), 21.5);
    // The text is a whole number of hundredths, so -523 is -5.23 and a text with a decimal point
    // is refused.
    EXPECT_DOUBLE_EQ(CalculTemperature(QStringLiteral("-523")), -5.23);
    EXPECT_THROW(CalculTemperature(QStringLiteral("21.5")), ConversionError);
    EXPECT_THROW(CalculTemperature(QStringLiteral("abc")), ConversionError);
    EXPECT_EQ(CalculHumidite(QStringLiteral("45")), 45);
    EXPECT_THROW(CalculHumidite(QStringLiteral("")), ConversionError);
}

} // namespace
