#include "Regional.h"

#include "ShownText.h"
#include "VroError.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr qint64 kMsecsPerDay = 86400000;
// Day 0 of the date-time values.
constexpr int kEpochYear = 1899, kEpochMonth = 12, kEpochDay = 30;

// Days since 1 January 1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr qint64 DaysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // Years are counted from March, so the leap day comes last and the month offsets below do not
    // depend on the year; January and February belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1 and year 399 of that era. Plain division
    // would give era 0 and a negative remainder, which the unsigned cast below would wrap.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 0 for
    // March, 31 for April, 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days; 719468 moves the origin from 1 March of year 0 to 1 January
    // 1970.
    return era * 146097 + static_cast<qint64>(doe) - 719468;
}

// Works out to -25569: adding it to a days value gives days since 1970, subtracting it does the
// reverse.
constexpr qint64 kEpochCivil = DaysFromCivil(kEpochYear, kEpochMonth, kEpochDay);

// Inverse of DaysFromCivil; it must keep the same March-based year and the same 719468 shift, or
// dates would not survive a round trip.
void CivilFromDays(qint64 z, int &year, int &month, int &day)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The leap days passed so far are taken out before dividing by 365. The last day of an era,
    // 146096, gives 145999 / 365 = 399 and so stays in the era's last year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 y = static_cast<qint64>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the previous year, so they get their calendar year
    // back here.
    year = static_cast<int>(y + (month <= 2));
}

bool IsLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m)
{
    // The month indexes this table directly: callers must have checked that it lies in 1 to 12.
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

bool IsBlank(QChar c)
{
    // Only the space counts here; a tab inside a date-time text is not skipped, unlike the leading
    // blanks of numbers.
    return c == QLatin1Char(' ');
}

// Integer and float parsing accept leading blanks and control characters as the blanks that
// precede a number (space and tab in practice).
bool IsLeadingBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

RegionalSettings &Current()
{
    // The system locale is read once, at the first call. The returned reference is the shared
    // object itself, which SetCurrentRegional overwrites.
    static RegionalSettings settings = RegionalSettings::system();
    return settings;
}

// Removes time-zone fields ("t" runs outside quotes) and the blanks they leave behind.
QString StripTimeZone(const QString &format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            out += c;
            continue;
        }
        if (!quoted && c == QLatin1Char('t')) {
            // The blank before the zone goes with it: "HH:mm:ss tttt" becomes "HH:mm:ss".
            while (out.endsWith(QLatin1Char(' ')))
                out.chop(1);
            while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('t'))
                ++i;
            continue;
        }
        out += c;
    }
    return out.trimmed();
}

// First character of a pattern that is neither a pattern letter, a quote nor a blank.
QChar FirstSeparator(const QString &format, QChar fallback)
{
    // "dd/MM/yyyy" gives "/" and "yyyy. MM. dd." gives ".". Quoted words are passed over, so
    // punctuation inside them is not taken for the separator.
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

// Rewrites the actual separators of a locale pattern to "/" (dates) or ":" (times), the places
// where the regional separators go when the program writes a date or time.
QString GenericSeparators(const QString &format, QChar actual, QChar generic)
{
    // Must be given the separator found in the same pattern: "dd.MM.yy" with "." becomes
    // "dd/MM/yy". Quoted text keeps its characters.
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        out += (!quoted && c == actual) ? generic : c;
    }
    return out;
}

// A two-digit year field loses the century in stored files: it is widened to four digits.
QString FourDigitYear(const QString &format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('y')) {
            qsizetype n = 0;
            // The whole run of "y" is measured first, so that one field is replaced once and not
            // letter by letter.
            while (i + n < format.size() && format.at(i + n) == QLatin1Char('y'))
                ++n;
            out += n <= 2 ? QStringLiteral("yyyy") : QString(n, QLatin1Char('y'));
            // The loop's own increment accounts for the last "y" of the run.
            i += n - 1;
            continue;
        }
        out += c;
    }
    return out;
}

enum class DateOrder { DMY, MDY, YMD };

DateOrder OrderOf(const QString &format)
{
    // The first day, month or year letter decides alone: "yyyy-MM-dd" gives YMD. A pattern without
    // any of them falls back to DMY.
    for (QChar c : format) {
        if (c == QLatin1Char('d'))
            return DateOrder::DMY;
        if (c == QLatin1Char('M'))
            return DateOrder::MDY;
        if (c == QLatin1Char('y'))
            return DateOrder::YMD;
    }
    return DateOrder::DMY;
}

void AppendNumber(QString &out, int value, int width)
{
    char buf[16];
    // The width is a minimum: shorter numbers are padded with zeros, longer ones are written whole
    // and never cut.
    const int n = std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out += QLatin1StringView(buf, n);
}

[[noreturn]] void ThrowInteger(const QString &text)
{
    throw ConversionError(QCoreApplication::translate("Regional", "'%1' n'est pas une valeur entière correcte").arg(QuotedExcerpt(text)));
}

[[noreturn]] void ThrowFloat(const QString &text)
{
    throw ConversionError(
        QCoreApplication::translate("Regional", "'%1' n'est pas une valeur en virgule flottante correcte").arg(QuotedExcerpt(text)));
}

[[noreturn]] void ThrowDateTime(const QString &text)
{
    throw ConversionError(QCoreApplication::translate("Regional", "'%1' n'est pas une date et heure correcte").arg(QuotedExcerpt(text)));
}

// Date-time text scanner: blanks are allowed before every number and separator.
class DateTimeScanner {
public:
    // Both the text and the settings are kept by reference, so they must outlive the scanner.
    DateTimeScanner(QStringView text, const RegionalSettings &rs) : m_text(text), m_rs(rs) {}

    // Reads two or three numbers parted by the date separator and assigns them by regional order.
    // On failure the position stays wherever reading stopped, so the caller must rewind before
    // trying anything else.
    bool date(double &days)
    {
        int n[3] = {0, 0, 0};
        int len[3] = {0, 0, 0};
        if (!number(n[0], len[0]) || !character(m_rs.dateSeparator) || !number(n[1], len[1]))
            return false;
        int parts = 2;
        // Some short date patterns end with their separator ("yyyy. MM. dd."): the program
        // writes it after the last number, so it is read there too.
        const bool trailing = m_rs.shortDateFormat.trimmed().endsWith(QLatin1Char('/'));
        if (character(m_rs.dateSeparator)) {
            if (number(n[2], len[2])) {
                parts = 3;
                // The closing separator is optional: with the pattern "yyyy/ MM/ dd/" and "." as
                // separator, both "2024. 05. 17." and "2024. 05. 17" are accepted.
                if (trailing)
                    character(m_rs.dateSeparator);
            } else if (!trailing) {
                // A separator with no number after it is accepted only when the pattern itself
                // ends with one; otherwise "17/05/" is refused.
                return false;
            }
        }
        int y, m, d, yearLength;
        const DateOrder order = OrderOf(m_rs.shortDateFormat);
        if (parts == 2) {
            y = QDate::currentDate().year();
            yearLength = 4;
            if (order == DateOrder::DMY) {
                d = n[0];
                m = n[1];
            } else {
                // Without a year, YMD and MDY come to the same thing: month first, then day.
                m = n[0];
                d = n[1];
            }
        } else if (order == DateOrder::DMY) {
            d = n[0], m = n[1], y = n[2], yearLength = len[2];
        } else if (order == DateOrder::MDY) {
            m = n[0], d = n[1], y = n[2], yearLength = len[2];
        } else {
            y = n[0], m = n[1], d = n[2], yearLength = len[0];
        }
        // The number of digits typed decides, not the value: "0024" stays year 24, while "24" is
        // moved into the hundred years that start 50 years before the current one.
        if (yearLength <= 2) {
            const int threshold = QDate::currentDate().year() - 50;
            // If the current year is 2024 the threshold is 1974: "74" gives 1974, while "73" first
            // gives 1973, falls below the threshold and becomes 2073.
            y += threshold / 100 * 100;
            if (y < threshold)
                y += 100;
        }
        return TryEncodeDateTime(y, m, d, 0, 0, 0, 0, days);
    }

    // Only the hour is required; minutes, seconds and milliseconds stay 0 when missing, so "14" is
    // 14:00. The AM/PM marker may stand before or after the numbers, and the second place is tried
    // only if the first had none.
    bool time(double &fraction)
    {
        int h = 0, m = 0, s = 0, ms = 0, len = 0;
        const int ampm = marker();
        if (!number(h, len))
            return false;
        if (character(m_rs.timeSeparator)) {
            if (!number(m, len))
                return false;
            if (character(m_rs.timeSeparator)) {
                if (!number(s, len))
                    return false;
                if (character(m_rs.decimalSeparator) && !number(ms, len))
                    return false;
            }
        }
        const int after = ampm == 0 ? marker() : ampm;
        if (after != 0) {
            // With a marker the hour must lie in 1 to 12. 12 AM becomes 0, 12 PM stays 12, and 3
            // PM becomes 15.
            if (h == 0 || h > 12)
                return false;
            if (after == 1 && h == 12)
                h = 0;
            else if (after == 2 && h != 12)
                h += 12;
        }
        double days = 0;
        // The epoch date has the days value 0, so the result is the time fraction alone; this call
        // also refuses hours above 23 and minutes or seconds above 59.
        if (!TryEncodeDateTime(kEpochYear, kEpochMonth, kEpochDay, h, m, s, ms, days))
            return false;
        fraction = days;
        return true;
    }

    bool atEnd()
    {
        skipBlanks();
        return m_pos >= m_text.size();
    }

    // Needed between two attempts on the same text, since a failed reading has already moved the
    // position.
    void rewind() { m_pos = 0; }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
            ++m_pos;
    }

    // At most four digits, as the date-time texts use them.
    bool number(int &value, int &length)
    {
        skipBlanks();
        value = 0;
        length = 0;
        // A fifth digit is left unread and then fails as a separator or at the end of the text:
        // "12345/01/01" is refused.
        while (m_pos < m_text.size() && length < 4) {
            const char16_t c = m_text[m_pos].unicode();
            if (c < u'0' || c > u'9')
                break;
            value = value * 10 + (c - u'0');
            ++length;
            ++m_pos;
        }
        return length > 0;
    }

    bool character(QChar c)
    {
        // On a mismatch only blanks have been consumed, so another character or number can still
        // be tried at the same place.
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // 0 none, 1 AM, 2 PM.
    int marker()
    {
        skipBlanks();
        if (m_pos + 2 <= m_text.size()) {
            const QStringView two = m_text.mid(m_pos, 2);
            int kind = 0;
            if (two.compare(u"AM", Qt::CaseInsensitive) == 0)
                kind = 1;
            else if (two.compare(u"PM", Qt::CaseInsensitive) == 0)
                kind = 2;
            if (kind != 0) {
                m_pos += 2;
                return kind;
            }
        }
        return 0;
    }

    QStringView m_text;
    const RegionalSettings &m_rs;
    qsizetype m_pos = 0;
};

} // namespace

RegionalSettings RegionalSettings::fromLocale(const QLocale &locale)
{
    // Each separator has to be found in the locale's original pattern before GenericSeparators
    // rewrites it. A short date "dd.MM.yy" ends as separator "." and pattern "dd/MM/yyyy".
    RegionalSettings rs;
    const QString point = locale.decimalPoint();
    rs.decimalSeparator = point.isEmpty() ? QChar('.') : point.at(0);

    const QString date = locale.dateFormat(QLocale::ShortFormat);
    rs.dateSeparator = FirstSeparator(date, QChar('/'));
    rs.shortDateFormat = FourDigitYear(GenericSeparators(date, rs.dateSeparator, QChar('/')));

    const QString time = StripTimeZone(locale.timeFormat(QLocale::LongFormat));
    rs.timeSeparator = FirstSeparator(time, QChar(':'));
    rs.longTimeFormat = GenericSeparators(time, rs.timeSeparator, QChar(':'));
    return rs;
}

RegionalSettings RegionalSettings::system()
{
    return fromLocale(QLocale::system());
}

const RegionalSettings &CurrentRegional()
{
    return Current();
}

void SetCurrentRegional(const RegionalSettings &settings)
{
    Current() = settings;
}

// The previous settings are copied in the initialiser, before the body replaces them. Nested
// objects must end in reverse order of creation for the outer settings to come back.
ScopedRegional::ScopedRegional(const RegionalSettings &settings) : m_previous(CurrentRegional())
{
    SetCurrentRegional(settings);
}

ScopedRegional::ScopedRegional(const QLocale &locale)
    : ScopedRegional(RegionalSettings::fromLocale(locale))
{
}

ScopedRegional::~ScopedRegional()
{
    SetCurrentRegional(m_previous);
}

namespace {

QChar AsciiSeparatorOr(QChar separator, char fallback)
{
    const char16_t u = separator.unicode();
    const bool printable = u > 0x20 && u < 0x7F;
    const bool alphanumeric = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
    return printable && !alphanumeric ? separator : QChar(QLatin1Char(fallback));
}

} // namespace

QChar ClockTimeSeparator(const RegionalSettings &rs)
{
    return AsciiSeparatorOr(rs.timeSeparator, ':');
}

QChar ClockDateSeparator(const RegionalSettings &rs)
{
    return AsciiSeparatorOr(rs.dateSeparator, '/');
}

qint64 RoundHalfEven(double value)
{
    // The floor makes diff lie from 0 up to 1 for negative values as well: -2.5 gives -3 and 0.5,
    // and since -3 is odd the result is -2.
    const double lower = std::floor(value);
    const double diff = value - lower;
    double result = lower;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0.0))
        result = lower + 1.0;
    // Values outside the 64-bit range (absurd averages of corrupt files) saturate; NaN gives 0.
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (std::isnan(result))
        return 0;
    // The double 2^63 is one more than the largest qint64, hence ">="; -2^63 fits exactly, hence
    // the strict "<" below. Casting a value outside the range would be undefined.
    if (result >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (result < -kLimit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(result);
}

QString FormatFixed(double value, int decimals, const RegionalSettings &rs)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    // 18 significant digits first, as the fixed-point texts of the table are made.
    char buf[40];
    // Only the digits are copied from this text, so the decimal point the C locale writes does not
    // matter.
    std::snprintf(buf, sizeof buf, "%.17e", value);
    const bool negative = buf[0] == '-';
    const char *p = buf + (negative ? 1 : 0);
    char digits[20];
    int count = 0;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[count++] = *p;
    const int exponent = std::atoi(p + 1);

    // Digits kept: the integer digits and `decimals` more; halves away from zero.
    int intDigits = exponent + 1;
    // Number of leading digits that survive. 21.25 with one decimal has 2 integer digits, so 3 are
    // kept; the next digit is 5 and "212" becomes "213". A negative count means that the value is
    // too small to reach the last decimal.
    const int keep = intDigits + decimals;
    QByteArray kept;
    if (keep >= 0) {
        kept = QByteArray(digits, std::min(keep, count));
        if (keep < count && digits[keep] >= '5') {
            int i = static_cast<int>(kept.size()) - 1;
            for (; i >= 0; --i) {
                if (kept[i] == '9') {
                    kept[i] = '0';
                } else {
                    kept[i] = static_cast<char>(kept[i] + 1);
                    break;
                }
            }
            // The carry ran through all the kept digits: 9.96 with one decimal keeps "99", which
            // turns to "00" and then "100" with one more integer digit, giving "10,0". With
            // nothing kept, 0.07 likewise becomes "0,1".
            if (i < 0) {
                kept.prepend('1');
                ++intDigits;
            }
        }
        while (kept.size() < intDigits + decimals)
            kept.append('0');
    }
    // Left padding when the value is below 1.
    const int total = intDigits + decimals;
    QByteArray all;
    if (intDigits <= 0) {
        // Puts one zero before the separator and the missing zeros after it: 0.05 with two
        // decimals has intDigits -1 and kept "5", so "005" is split into "0" and "05".
        all = QByteArray(1 - intDigits, '0');
        all += kept;
        while (all.size() < 1 + decimals)
            all.append('0');
        intDigits = 1;
    } else {
        all = kept;
        if (all.size() < total)
            all.append(QByteArray(total - all.size(), '0'));
    }
    const QByteArray intPart = all.left(intDigits);
    const QByteArray fracPart = all.mid(intDigits, decimals);

    // A value rounded to zero loses its sign: -0.04 with one decimal is written "0,0", not "-0,0".
    bool allZero = true;
    for (char c : all)
        if (c != '0')
            allZero = false;

    QString out;
    out.reserve(all.size() + 2);
    if (negative && !allZero)
        out += QLatin1Char('-');
    out += QLatin1StringView(intPart);
    if (decimals > 0) {
        out += rs.decimalSeparator;
        out += QLatin1StringView(fracPart);
    }
    return out;
}

int StrToInt(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && IsLeadingBlank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // Refuses empty text, blanks alone and a sign with nothing after it.
    if (i >= n)
        ThrowInteger(text);
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            ThrowInteger(text);
        value = value * 10 + (c - u'0');
        // One more than the largest int is let through, because -2147483648 is valid; the check
        // after the sign refuses it when positive. Testing at each digit also keeps long texts
        // from overflowing the 64-bit value.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            ThrowInteger(text);
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        ThrowInteger(text);
    return static_cast<int>(value);
}

double StrToFloat(const QString &text, const RegionalSettings &rs)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && IsLeadingBlank(text.at(i)))
        ++i;
    // Rewritten in the C form for from_chars: sign, digits, ".", digits, "e", sign, digits.
    char buf[128];
    int len = 0;
    auto put = [&](char c) {
        // Text that needs more than 127 characters in C form is refused rather than cut.
        if (len >= int(sizeof buf) - 1)
            ThrowFloat(text);
        buf[len++] = c;
    };
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        // A leading "+" is dropped, since from_chars does not accept one; after the "e" it does,
        // so that sign is copied.
        if (text.at(i) == QLatin1Char('-'))
            put('-');
        ++i;
    }
    int mantissaDigits = 0;
    while (i < n && text.at(i).unicode() >= u'0' && text.at(i).unicode() <= u'9') {
        put(static_cast<char>(text.at(i).unicode()));
        ++mantissaDigits;
        ++i;
    }
    if (i < n && text.at(i) == rs.decimalSeparator) {
        put('.');
        ++i;
        while (i < n && text.at(i).unicode() >= u'0' && text.at(i).unicode() <= u'9') {
            put(static_cast<char>(text.at(i).unicode()));
            ++mantissaDigits;
            ++i;
        }
    }
    // One digit on either side of the separator is enough: "12," and ",5" pass, a separator alone
    // does not. Words such as "inf" and "nan" stop here too.
    if (mantissaDigits == 0)
        ThrowFloat(text);
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        put('e');
        ++i;
        if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
            put(static_cast<char>(text.at(i).unicode()));
            ++i;
        }
        int expDigits = 0;
        while (i < n && text.at(i).unicode() >= u'0' && text.at(i).unicode() <= u'9') {
            put(static_cast<char>(text.at(i).unicode()));
            ++expDigits;
            ++i;
        }
        if (expDigits == 0)
            ThrowFloat(text);
    }
    // Anything left over is refused, trailing blanks included. With "," as separator, "1.5" stops
    // at the point, which is why some callers apply DotToDecimalSeparator first.
    if (i != n)
        ThrowFloat(text);
    double value = 0;
    const auto result = std::from_chars(buf, buf + len, value);
    // A well-formed number too large for a double, such as "1e400", is refused here.
    if (result.ec != std::errc() || !std::isfinite(value))
        ThrowFloat(text);
    return value;
}

QString DotToDecimalSeparator(const QString &text, const RegionalSettings &rs)
{
    QString out = text;
    out.replace(QLatin1Char('.'), rs.decimalSeparator);
    return out;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec,
                       double &days)
{
    // The order matters: the month is checked before DaysInMonth uses it as an index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1
        || day > DaysInMonth(year, month))
        return false;
    // The date goes in as whole days from the epoch: 1 January 1900 is 2, and 29 December 1899 is
    // -1.
    return TryAddTimeOfDay(double(DaysFromCivil(year, unsigned(month), unsigned(day)) - kEpochCivil), hour,
                           minute, second, msec, days);
}

bool TryAddTimeOfDay(double date, int hour, int minute, int second, int msec, double &days)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59
        || msec < 0 || msec > 999)
        return false;
    // Integer milliseconds are summed first, so the fraction comes from a single division. For 29
    // December 1899 06:00 it is 0.25 and the result is -1.25, not -0.75.
    const qint64 ms = ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + msec;
    const double fraction = double(ms) / double(kMsecsPerDay);
    // Before the epoch the fraction counts away from zero, as the date-time values do.
    days = date >= 0 ? date + fraction : date - fraction;
    return true;
}

DateTimeParts DecodeDateTime(double days)
{
    DateTimeParts parts;
    // Rounding the whole value before splitting it lets a time just short of midnight carry into
    // the next day, so the hour cannot come out as 24.
    const qint64 total = std::llround(days * double(kMsecsPerDay));
    const qint64 date = total / kMsecsPerDay; // towards zero
    // Mirrors TryAddTimeOfDay: -1.25 gives date -1 and, from the absolute value, 06:00, which is
    // 29 December 1899 06:00 again.
    qint64 time = std::llabs(total) % kMsecsPerDay;
    CivilFromDays(date + kEpochCivil, parts.year, parts.month, parts.day);
    parts.hour = int(time / 3600000);
    time %= 3600000;
    parts.minute = int(time / 60000);
    time %= 60000;
    parts.second = int(time / 1000);
    parts.msec = int(time % 1000);
    return parts;
}

double DateTimeToDays(const QDateTime &dateTime)
{
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    double days = 0;
    // The outcome is not tested: an invalid date, or a year outside 1 to 9999, leaves 0, the same
    // value as the epoch at midnight.
    TryEncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec(),
                      days);
    return days;
}

QDateTime DaysToDateTime(double days)
{
    const DateTimeParts p = DecodeDateTime(days);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec),
                     Qt::UTC);
}

QString FormatDatePattern(const DateTimeParts &parts, const QString &pattern,
                          const RegionalSettings &rs)
{
    QString out;
    out.reserve(pattern.size() + 4);
    // Decided for the whole pattern beforehand, because the hour field usually comes before the
    // AM/PM marker that changes its meaning.
    bool twelveHour = pattern.contains(QLatin1String("AP"), Qt::CaseInsensitive);
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('\''), i + 1);
            // Two quotes in a row stand for one quote character. An opening quote without a
            // partner takes the rest of the pattern as literal text.
            if (end == i + 1) {
                out += QLatin1Char('\'');
                i += 2;
                continue;
            }
            out += pattern.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        // A run of the same letter is one field and its length picks the width. Names are not
        // written: "MMM" gives two digits, as "MM" does.
        qsizetype run = 1;
        while (i + run < n && pattern.at(i + run) == c)
            ++run;
        switch (c.unicode()) {
        case 'd':
            AppendNumber(out, parts.day, run >= 2 ? 2 : 1);
            break;
        case 'M':
            AppendNumber(out, parts.month, run >= 2 ? 2 : 1);
            break;
        case 'y':
            if (run <= 2)
                AppendNumber(out, parts.year % 100, 2);
            else
                AppendNumber(out, parts.year, 4);
            break;
        case 'h': {
            int h = parts.hour;
            if (twelveHour) {
                // Hours 0 and 12 are both written 12, and 15 is written 3; "H" below keeps the
                // 24-hour value even beside a marker.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            AppendNumber(out, h, run >= 2 ? 2 : 1);
            break;
        }
        case 'H':
            AppendNumber(out, parts.hour, run >= 2 ? 2 : 1);
            break;
        case 'm':
            AppendNumber(out, parts.minute, run >= 2 ? 2 : 1);
            break;
        case 's':
            AppendNumber(out, parts.second, run >= 2 ? 2 : 1);
            break;
        case 'z':
            AppendNumber(out, parts.msec, run >= 2 ? 3 : 1);
            break;
        case 'A':
        case 'a':
            if (i + 1 < n && (pattern.at(i + 1) == QLatin1Char('P')
                              || pattern.at(i + 1) == QLatin1Char('p'))) {
                const bool pm = parts.hour >= 12;
                QString marker = pm ? QStringLiteral("PM") : QStringLiteral("AM");
                if (c == QLatin1Char('a'))
                    marker = marker.toLower();
                out += marker;
                // The run counted only the "A"; 2 makes the loop step over the "P" as well. The
                // case of the "A" sets the case of the whole marker.
                run = 2;
            } else {
                out += QString(run, c);
            }
            break;
        case '/':
            for (qsizetype k = 0; k < run; ++k)
                out += rs.dateSeparator;
            break;
        case ':':
            for (qsizetype k = 0; k < run; ++k)
                out += rs.timeSeparator;
            break;
        default:
            out += QString(run, c);
            break;
        }
        i += run;
    }
    return out;
}

QString DateTimeToText(double days, const RegionalSettings &rs)
{
    const DateTimeParts parts = DecodeDateTime(days);
    QString out = FormatDatePattern(parts, rs.shortDateFormat, rs);
    // The test uses the fields already rounded to the millisecond, so a value a hair away from
    // midnight is also written as a date alone.
    if (parts.hour != 0 || parts.minute != 0 || parts.second != 0 || parts.msec != 0) {
        out += QLatin1Char(' ');
        out += FormatDatePattern(parts, rs.longTimeFormat, rs);
    }
    return out;
}

double TextToDateTime(const QString &text, const RegionalSettings &rs)
{
    DateTimeScanner scanner(text, rs);
    double date = 0;
    double time = 0;
    // A date is tried first, with or without a time. If "." separates both dates and times in DMY
    // order, "10.05" is therefore 10 May, while "12.30" is no valid date and falls through to the
    // time 12:30.
    if (scanner.date(date) && (scanner.atEnd() || (scanner.time(time) && scanner.atEnd())))
        return date >= 0 ? date + time : date - time;
    scanner.rewind();
    if (scanner.time(time) && scanner.atEnd())
        return time;
    ThrowDateTime(text);
}
