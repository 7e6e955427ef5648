#pragma once

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

// The user's regional settings as the program uses them for numbers and dates written for
// people: decimal separator, date and time separators, short date format (its order of day,
// month and year) and long time format. Taken from the user's locale (QLocale::system(), which
// follows LC_ALL / LC_NUMERIC / LC_TIME / LANG); tests install their own with ScopedRegional.
struct RegionalSettings {
    QChar decimalSeparator = QChar(',');
    QChar dateSeparator = QChar('/');
    QChar timeSeparator = QChar(':');
    // Qt date and time patterns (d dd M MM yy yyyy, h hh H HH m mm s ss z zzz AP ap, 'quoted').
    // When the program writes a date or time, "/" in the pattern stands for dateSeparator and
    // ":" for timeSeparator; the date order for reading is the order of d, M and y here.
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");
    QString longTimeFormat = QStringLiteral("HH:mm:ss"); // no time-zone fields

    // The locale's own separators become "/" and ":" in the patterns (and the separator fields
    // hold them); a two-digit year is widened to four digits so that written dates keep their
    // century.
    static RegionalSettings fromLocale(const QLocale &locale);
};

// The settings in force for the whole program: the system's, or those of a ScopedRegional.
const RegionalSettings &CurrentRegional();

// Installs settings for the lifetime of the object and restores the previous ones after.
class ScopedRegional {
public:
    explicit ScopedRegional(const RegionalSettings &settings);
    explicit ScopedRegional(const QLocale &locale);
    ~ScopedRegional();
    ScopedRegional(const ScopedRegional &) = delete;
    ScopedRegional &operator=(const ScopedRegional &) = delete;

private:
    RegionalSettings m_previous;
};

// The separators the monitor's clock commands carry ("ST" hh:nn:ss, "SD" dd/mm/yy): the regional
// ones when they are printable ASCII other than a letter or a digit, ":" and "/" otherwise. Some
// locales' patterns give a mark for a separator (U+200F under ar_EG, U+0E34 under th_TH), which
// the monitor cannot take.
QChar ClockTimeSeparator(const RegionalSettings &rs = CurrentRegional());
QChar ClockDateSeparator(const RegionalSettings &rs = CurrentRegional());

// Nearest integer, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Values beyond the 64-bit range saturate; NaN gives 0.
qint64 RoundHalfEven(double value);

// Fixed-point text with `decimals` digits after the regional decimal separator: the value is
// first written with 18 significant digits, then rounded half away from zero
// (21.25 -> "21,3" with one decimal under French settings).
QString FormatFixed(double value, int decimals, const RegionalSettings &rs = CurrentRegional());

// Text to integer: leading blanks accepted, anything else refused with a ConversionError
// "'<text>' n'est pas une valeur entière correcte".
int StrToInt(const QString &text);

// Text to decimal number under the regional decimal separator ("." is replaced by it first by
// the callers that say so). Leading blanks accepted; anything else refused with a ConversionError
// "'<text>' n'est pas une valeur en virgule flottante correcte".
double StrToFloat(const QString &text, const RegionalSettings &rs = CurrentRegional());

// A finite decimal number written with "." or "," as its separator, whatever the regional
// settings (values the monitor answers and values typed on the command line come either way);
// nothing otherwise.
std::optional<double> DecimalOfEitherSeparator(QString text);

// Date-times as the charts' X values: days since 30 December 1899 00:00, fraction = time of day.
// These are wall-clock values: the date and time shown, no time zone. DaysToDateTime gives a
// QDateTime with time spec UTC so that no daylight-saving rule moves the time.
double DateTimeToDays(const QDateTime &dateTime);
QDateTime DaysToDateTime(double days);

// Days value of a calendar date and time; false (days untouched) when the date or time does not
// exist (month 13, 31 April, 29 February of a common year, hour 24, minute 60, year 0 or > 9999).
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec,
                       double &days);
// The same from the days value of a date at midnight (a whole number, as TryEncodeDateTime gives
// it): false (days untouched) when the time does not exist.
bool TryAddTimeOfDay(double date, int hour, int minute, int second, int msec, double &days);

// Calendar fields of a days value, rounded to the millisecond (the time of day is that of the
// absolute value, as the date-time texts show it).
struct DateTimeParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, msec = 0;
};
DateTimeParts DecodeDateTime(double days);

// Date-time text: short date, a blank, long time; the date alone at exactly midnight.
QString DateTimeToText(double days, const RegionalSettings &rs = CurrentRegional());

// Date or time alone under a pattern of RegionalSettings ("/" and ":" as above).
QString FormatDatePattern(const DateTimeParts &parts, const QString &pattern,
                          const RegionalSettings &rs = CurrentRegional());

// Dates and times shown to people: chart axes and pointer, report, export headers and vro-cli's
// text output, all in one form. The date is the regional short date when it is all numbers
// (day, month and year fields only, separators printable), "yyyy-MM-dd" otherwise: the C
// locale's "d MMM yyyy" would read "13 12 2026". The time is the regional long time when it is
// made of hour, minute and second fields (12-hour with AM/PM under en_US), "HH:mm:ss" otherwise
// (ja_JP's "H時mm分ss秒"). Patterns use the generic separators of FormatDatePattern. The
// measurement file keeps its own forms (DateTimeToText).
QString DisplayDatePattern(const RegionalSettings &rs = CurrentRegional());
// withSeconds false: the seconds field and its separator left out ("h:mm AP", "HH:mm").
QString DisplayTimePattern(bool withSeconds, const RegionalSettings &rs = CurrentRegional());
// Pattern with the runs of one field letter ('d', 'M', 'y', 's') left out with the separator
// that joins them to the rest ("M/d/yyyy" without 'y' -> "M/d", "dd.MM.yyyy" without 'd' ->
// "MM.yyyy").
QString WithoutDateField(const QString &pattern, QChar field);

// Date, a blank, time with seconds: "13/12/2026 16:48:00", "12/13/2026 4:48:00 PM",
// "2026-12-13 16:48:00" under C.
QString DisplayDateTime(double days, const RegionalSettings &rs = CurrentRegional());
QString DisplayDate(double days, const RegionalSettings &rs = CurrentRegional());
QString DisplayTime(double days, const RegionalSettings &rs = CurrentRegional());
