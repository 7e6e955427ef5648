#pragma once

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>

// The user's regional settings as the program uses them for numbers and dates written for
// people: decimal separator, date and time separators, short date format (its order of day,
// month and year) and long time format. Taken from the user's locale (QLocale::system(), which
// follows LC_ALL / LC_NUMERIC / LC_TIME / LANG); tests install their own with SetCurrentRegional.
struct RegionalSettings {
    QChar decimalSeparator = QChar(',');
    QChar dateSeparator = QChar('/');
    QChar timeSeparator = QChar(':');
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy"); // Qt date format
    QString longTimeFormat = QStringLiteral("HH:mm:ss");    // Qt time format, no time-zone fields

    static RegionalSettings fromLocale(const QLocale &locale);
    static RegionalSettings system();
};

// The settings in force for the whole program (the system's until replaced).
const RegionalSettings &CurrentRegional();
void SetCurrentRegional(const RegionalSettings &settings);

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

// Nearest integer, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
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

// Date-times as the charts' X values: days since 30 December 1899 00:00, fraction = time of day.
double DateTimeToDays(const QDateTime &dateTime);
QDateTime DaysToDateTime(double days);

// Date-time text: short date, a blank, long time; the date alone at exactly midnight.
QString DateTimeToText(double days, const RegionalSettings &rs = CurrentRegional());

// Text to date-time under the regional date order and separators; a time part is optional.
// Refused with a ConversionError "'<text>' n'est pas une date et heure correcte".
double TextToDateTime(const QString &text, const RegionalSettings &rs = CurrentRegional());
