#pragma once

#include "MeasurementFile.h"
#include "Regional.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <vector>

// The date-times and decimal numbers of a measurement file: how they are written under the
// user's regional settings, and how a file's own forms are found again when it is read under
// any settings.

// Writing. Every text of a measurement file goes through Windows-1252 and must read back under
// other regional settings. The regional form is written as it stands when:
//   - the decimal separator is "," or ".";
//   - the short date is made of numeric day, month and year only (no month or day names, no
//     quoted text), with one separator character between two fields (blanks may follow it, and
//     it may end the date, as in "yyyy. MM. dd.");
//   - the long time is made of numeric hour, minute and optional second with one separator
//     character between them, with or without an AM/PM marker (written "AM"/"PM");
//   - each separator is a Windows-1252 character that is neither a letter, a digit, a blank nor
//     a column separator (";", tab).
// Otherwise the part that fails is written in its portable form: the decimal separator ".";
// the date as its numeric fields in the same order and widths, the month in digits, joined by
// "/"; the time as a 24-hour "H:mm:ss" ("HH" when the pattern pads the hour; no seconds when
// the pattern has none). Digits are always 0-9. Under French, British, American, German and
// Hungarian settings every part is kept, so the files stay as they have always been written.
RegionalSettings MeasurementFileRegional(const RegionalSettings &rs);

// Reading. The day/month/year order of a date and the separators of a file.
enum class FileDateOrder { DMY, MDY, YMD };

struct FileDateTimeFormat {
    FileDateOrder order = FileDateOrder::DMY;
    QChar dateSeparator = QChar('/'); // " " when the fields are separated by blanks only
    QChar timeSeparator = QChar(':');
    QChar decimalSeparator = QChar(','); // besides ".", which is always read
};

// The fields of one date-time text, in the order written, before the order is known:
// three date numbers (with their digit counts), an optional time and AM/PM marker.
struct DateTimeFields {
    int number[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    QChar dateSeparator;
    bool hasTime = false;
    int hour = 0, minute = 0, second = 0;
    QChar timeSeparator;
    int marker = 0; // 0 none, 1 AM, 2 PM
};

// Splits a date-time as the measurement files write it: three numbers with a separator between
// them (one non-alphanumeric character with blanks around it, or blanks alone; the same both
// times; also after the last one), then optionally blanks and a time "h:m[:s]" (one separator
// character, the same both times) with an AM/PM marker before or after it. False otherwise.
bool SplitDateTime(QStringView text, DateTimeFields &fields);

// The date-time of split fields in `order`: false when the date or time does not exist, or the
// year is not where the order puts it (the first field of four digits exactly when year first).
bool ComposeDateTime(const DateTimeFields &fields, FileDateOrder order, double &days);

// The date-time of a text under a file's format: refused with the ConversionError
// "'<text>' n'est pas une date et heure correcte".
double ReadFileDateTime(QStringView text, const FileDateTimeFormat &format);
// The same for Windows-1252 bytes: true with the date-time of their text, false where their
// text is refused.
bool ReadFileDateTime(const char *begin, const char *end, const FileDateTimeFormat &format, double &days);

// Outcome of the detection of a file's format from its lines.
struct FileFormatDetection {
    FileDateTimeFormat format;
    bool decided = true;  // false: the day/month order could not be decided
    bool fromFields = false; // the order follows from the fields themselves (a field above 12,
                             // a year first, or layout 3)
    QString example;      // an undecided date as written
};

// Finds the format of a file's date-times from the date texts of consecutive data lines (a
// bounded sample is enough; the caller validates every line after) and the texts of its
// fixed-decimal columns.
//   Layout 3 (second generation) is written day first whatever the settings.
//   Layouts 1 and 2: a first field of four digits means year first; a first field above 12, day
//   first; a second field above 12, month first. When every day and month is 12 or less, the
//   order under which more consecutive records follow each other within 28 days (records are
//   stored in time order at the measurement period, and a day/month swap turns every change of
//   day into a jump of a month or a step back); when that ties, the reader's regional order if
//   the file has the reader's separators and AM/PM use; otherwise undecided.
//   Separators: those of the first date-time that splits. Decimal separator: "," or "." as seen in
//   the fixed-decimal columns, else the reader's.
// Lines that do not split are left to the reading, which refuses them.
FileFormatDetection DetectFileFormat(const std::vector<QStringView> &dateTexts,
                                     const std::vector<QStringView> &decimalTexts,
                                     MeasurementFileKind kind, const RegionalSettings &reader);

// The user text of an undecided day/month order, naming the file and a date as written.
QString UndecidedDateOrderText(const QString &fileName, const QString &example);
