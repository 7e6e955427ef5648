// The forms in which measurement files store date-times and decimals, and how a file's own
// forms are found again under other regional settings.

#include "MeasurementTexts.h"
#include "Regional.h"
#include "VroError.h"
#include "Windows1252.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

RegionalSettings Locale(const char *name)
{
    return RegionalSettings::fromLocale(QLocale(QString::fromLatin1(name)));
}

// Expected day count for a date and time, at midnight when only a date is given. An impossible
// date is reported as a failure of the running test.
double At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    double days = 0;
    EXPECT_TRUE(TryEncodeDateTime(y, mo, d, h, mi, s, 0, days));
    return days;
}

TEST(MeasurementFileRegional, KeepsTheSettingsWhoseTextsAreStorable)
{
    // These locales have patterns that Windows-1252 can hold, so the settings must come back
    // unchanged, not merely equivalent.
    for (const char *name : {"fr_FR", "en_GB", "en_US", "de_DE", "hu_HU", "en_CA", "sv_SE"}) {
        const RegionalSettings rs = Locale(name);
        const RegionalSettings written = MeasurementFileRegional(rs);
        EXPECT_EQ(written.shortDateFormat, rs.shortDateFormat) << name;
        EXPECT_EQ(written.longTimeFormat, rs.longTimeFormat) << name;
        EXPECT_EQ(written.dateSeparator, rs.dateSeparator) << name;
        EXPECT_EQ(written.timeSeparator, rs.timeSeparator) << name;
        EXPECT_EQ(written.decimalSeparator, rs.decimalSeparator) << name;
    }
}

// 25 March 2023 14:30 as written into a file: only Windows-1252 text, digits 0-9, the fields in
// the regional order.
TEST(MeasurementFileRegional, WritesThePortableFormWhereTheRegionalTextCannotBeStored)
{
    struct Case {
        const char *locale;
        const char *dateTime;
        QChar decimal;
    };
    // Date, time and decimal separator are replaced independently. Korean keeps its date text but
    // gets a 24-hour time, and Bulgarian keeps its decimal comma although its date pattern is
    // replaced. The replacement date keeps the regional order, as the year-first Japanese one
    // shows.
    const Case cases[] = {
        {"C", "25/03/2023 14:30:00", '.'},         // month name pattern, blanks only
        {"ja_JP", "2023/03/25 14:30:00", '.'},     // time markers outside the code page
        {"ko_KR", "2023. 3. 25. 14:30:00", '.'},   // AM/PM before the time and markers
        {"bg_BG", "25/03/2023 14:30:00", ','},     // quoted Cyrillic after date and time
        {"fa_IR", "2023/3/25 14:30:00", '.'},      // Arabic decimal separator
        {"ar_EG", "25/3/2023 2:30:00 PM", '.'},    // right-to-left marks, Arabic separator
        {"fr_FR", "25/03/2023 14:30:00", ','},
        {"en_US", "3/25/2023 2:30:00 PM", '.'},
        {"hu_HU", "2023. 03. 25. 14:30:00", ','},
    };
    for (const Case &c : cases) {
        const RegionalSettings written = MeasurementFileRegional(Locale(c.locale));
        const QString text = DateTimeToText(At(2023, 3, 25, 14, 30), written);
        EXPECT_EQ(text, QString::fromLatin1(c.dateTime)) << c.locale;
        // A character outside the code page would not survive encoding and decoding, so an
        // unchanged text proves that it can be stored.
        EXPECT_EQ(DecodeWindows1252(EncodeWindows1252(text)), text) << c.locale;
        EXPECT_EQ(written.decimalSeparator, c.decimal) << c.locale;
    }
    // Newer locale data puts a narrow no-break space before the AM/PM marker.
    RegionalSettings narrow = Locale("en_US");
    narrow.longTimeFormat = QStringLiteral("h:mm:ss\u202FAP");
    EXPECT_EQ(DateTimeToText(At(2023, 3, 25, 14, 30), MeasurementFileRegional(narrow)),
              QStringLiteral("3/25/2023 14:30:00"));
}

// Each text is read as it stands and as the Windows-1252 bytes of a file line: both give the same.
TEST(ReadFileDateTime, ReadsTheFormsWritersProduce)
{
    struct Case {
        const char *text; // Windows-1252
        FileDateOrder order;
        char16_t dateSep, timeSep;
        double expected; // 0: refused
    };
    const double t = At(2023, 3, 25, 14, 30);
    const Case cases[] = {
        {"25/03/2023 14:30:00", FileDateOrder::DMY, '/', ':', t},
        {"25.03.2023 14:30", FileDateOrder::DMY, '.', ':', t},
        {"3/25/2023 2:30:00 PM", FileDateOrder::MDY, '/', ':', t},
        {"2023. 03. 25. 14:30:00", FileDateOrder::YMD, '.', ':', t},
        {"2023-03-25 2:30:00 pm", FileDateOrder::YMD, '-', ':', t},
        {"25 03 2023 14:30:00", FileDateOrder::DMY, ' ', ':', t},
        {"25.3.2023 14.30.00", FileDateOrder::DMY, '.', '.', t},
        {"  25/03/2023   14:30  ", FileDateOrder::DMY, '/', ':', t},
        {"25/03/2023", FileDateOrder::DMY, '/', ':', At(2023, 3, 25)},
        {"1/1/2024 12:05:00 AM", FileDateOrder::MDY, '/', ':', At(2024, 1, 1, 0, 5)},
        {"25\xB7" "03\xB7" "2023 14:30", FileDateOrder::DMY, u'\u00B7', ':', t},
        {"25\x80" "03\x80" "2023 14:30", FileDateOrder::DMY, u'\u20AC', ':', t},
        // Refused: separators other than the file's, mixed separators, impossible dates and
        // times, a year where the order puts a day, text after the time.
        {"25-03-2023 14:30", FileDateOrder::DMY, '/', ':', 0},
        {"25/03.2023 14:30", FileDateOrder::DMY, '/', ':', 0},
        {"25/03/2023 14h30", FileDateOrder::DMY, '/', ':', 0},
        {"3/25/2023 14:30", FileDateOrder::DMY, '/', ':', 0},
        {"25/03/2023 24:00", FileDateOrder::DMY, '/', ':', 0},
        {"25/03/2023 13:00 PM", FileDateOrder::DMY, '/', ':', 0},
        {"2023/03/25 14:30", FileDateOrder::DMY, '/', ':', 0},
        {"25/03/2023 14:30 x", FileDateOrder::DMY, '/', ':', 0},
        {"25/03/2023/14:30", FileDateOrder::DMY, '/', ':', 0},
        {"25\xB7" "03\xB7" "2023 14:30", FileDateOrder::DMY, '.', ':', 0},
        {"25\xE9" "03\xE9" "2023 14:30", FileDateOrder::DMY, u'\u00E9', ':', 0},
        {"", FileDateOrder::DMY, '/', ':', 0},
    };
    for (const Case &c : cases) {
        FileDateTimeFormat format;
        format.order = c.order;
        format.dateSeparator = QChar(c.dateSep);
        format.timeSeparator = QChar(c.timeSep);
        const QByteArrayView bytes(c.text);
        const QString text = DecodeWindows1252(bytes);
        double fromBytes = 0;
        EXPECT_EQ(ReadFileDateTime(bytes.begin(), bytes.end(), format, fromBytes), c.expected != 0) << c.text;
        if (c.expected != 0) {
            EXPECT_DOUBLE_EQ(ReadFileDateTime(text, format), c.expected) << c.text;
            EXPECT_DOUBLE_EQ(fromBytes, c.expected) << c.text;
        } else {
            try {
                ReadFileDateTime(text, format);
                ADD_FAILURE() << "read: " << c.text;
            } catch (const ConversionError &e) {
                EXPECT_EQ(e.message(), QStringLiteral("'%1' n'est pas une date et heure correcte").arg(text));
            }
        }
    }
}

// The views point into the strings of the list without copying them, so the list must outlive the
// result.
std::vector<QStringView> Views(const QStringList &texts)
{
    return std::vector<QStringView>(texts.begin(), texts.end());
}

// 0: undecided.
TEST(DetectFileFormat, FindsTheDayMonthOrderFromTheLines)
{
    struct Case {
        const char *name;
        QStringList dates;
        const char *reader;
        int order; // 1 DMY, 2 MDY, 3 YMD, 0 undecided
    };
    // In the time order cases the reader's locale has the opposite order, so the answer must come
    // from the records. Read day first, 11/12 23:00 to 12/12 00:00 is one hour; read month first
    // it is over 29 days, so day first wins. With 13/01 and 01/13 together neither order fits, and
    // the file stays undecided.
    const Case cases[] = {
        {"a day above 12 first", {"11/03/2023 10:00", "25/03/2023 10:00"}, "en_US", 1},
        {"a day above 12 second", {"3/11/2023 10:00 AM", "3/25/2023 10:00 AM"}, "fr_FR", 2},
        {"four-digit year first", {"2023/03/11 10:00"}, "en_US", 3},
        // Every field 12 or less: hourly records across midnight of 11 to 12 December.
        {"time order, day first", {"11/12/2026 22:00", "11/12/2026 23:00", "12/12/2026", "12/12/2026 01:00"}, "en_US", 1},
        {"time order, month first", {"12/11/2026 10:00 PM", "12/11/2026 11:00 PM", "12/12/2026", "12/12/2026 1:00 AM"}, "fr_FR", 2},
        // One day only: the reader's order when the file has its separators and AM/PM use.
        {"one day, reader's shape", {"5/3/2023 1:00 PM", "5/3/2023 2:00 PM"}, "en_US", 2},
        {"one day, reader's shape (day first)", {"05/03/2023 13:00", "05/03/2023 14:00"}, "en_GB", 1},
        {"one day, other shape", {"05/03/2023 13:00", "05/03/2023 14:00"}, "en_US", 0},
        {"one day, other separators", {"05/03/2023 13:00", "05/03/2023 14:00"}, "de_DE", 0},
        {"day equal to month (either order, same dates)", {"05/05/2023 13:00"}, "en_US", 2},
        {"both fields above 12 somewhere", {"13/01/2023 13:00", "01/13/2023 13:00"}, "fr_FR", 0},
    };
    for (const Case &c : cases) {
        // No decimal texts are passed, so the dates, the kind of file and the reader's settings
        // are all there is to decide from.
        const FileFormatDetection d = DetectFileFormat(Views(c.dates), {}, MeasurementFileKind::FirstGeneration,
                                                       Locale(c.reader));
        if (c.order == 0) {
            EXPECT_FALSE(d.decided) << c.name;
            // An undecided result must still come with an example text.
            EXPECT_FALSE(d.example.isEmpty()) << c.name;
            continue;
        }
        EXPECT_TRUE(d.decided) << c.name;
        // The enumeration starts at 0 with DMY, one below the numbers in the table, where 0 is
        // taken by undecided.
        EXPECT_EQ(int(d.format.order), c.order - 1) << c.name;
    }
    // Layout 3 is day first whatever the reader and the fields.
    const QStringList v2{"12/11/2026 22:00", "12/11/2026 23:00"};
    // The American reader would suggest month first, and neither field is above 12 to contradict
    // it.
    const FileFormatDetection d =
        DetectFileFormat(Views(v2), {}, MeasurementFileKind::SecondGeneration, Locale("en_US"));
    EXPECT_TRUE(d.decided);
    EXPECT_EQ(d.format.order, FileDateOrder::DMY);
}

TEST(DetectFileFormat, TakesTheDecimalSeparatorOfTheFixedColumns)
{
    // "21" tells nothing about the separator, so in the first list the decision has to come from
    // the second text.
    const QStringList comma{"21", "21,5"}, point{"21.5"}, none{"21"};
    const RegionalSettings en = Locale("en_US"), fr = Locale("fr_FR");
    const auto kind = MeasurementFileKind::FirstGeneration;
    // The reader's locale uses the other separator here and on the next line, so the file's own
    // texts must win.
    EXPECT_EQ(DetectFileFormat({}, Views(comma), kind, en).format.decimalSeparator, QChar(','));
    EXPECT_EQ(DetectFileFormat({}, Views(point), kind, fr).format.decimalSeparator, QChar('.'));
    // With no separator in the texts, the reader's own is taken.
    EXPECT_EQ(DetectFileFormat({}, Views(none), kind, fr).format.decimalSeparator, QChar(','));
}

} // namespace
