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
// Day 0 of the date-time values: 30 December 1899.
const qint64 kEpochJulianDay = QDate(1899, 12, 30).toJulianDay();

// Integer and float parsing accept leading blanks and control characters as the blanks that
// precede a number (space and tab in practice).
bool IsLeadingBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

RegionalSettings &Current()
{
    static RegionalSettings settings = RegionalSettings::fromLocale(QLocale::system());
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
            while (i + n < format.size() && format.at(i + n) == QLatin1Char('y'))
                ++n;
            out += n <= 2 ? QStringLiteral("yyyy") : QString(n, QLatin1Char('y'));
            i += n - 1;
            continue;
        }
        out += c;
    }
    return out;
}

void AppendNumber(QString &out, int value, int width)
{
    char buf[16];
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

} // namespace

RegionalSettings RegionalSettings::fromLocale(const QLocale &locale)
{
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

const RegionalSettings &CurrentRegional()
{
    return Current();
}

ScopedRegional::ScopedRegional(const RegionalSettings &settings) : m_previous(CurrentRegional())
{
    Current() = settings;
}

ScopedRegional::ScopedRegional(const QLocale &locale)
    : ScopedRegional(RegionalSettings::fromLocale(locale))
{
}

ScopedRegional::~ScopedRegional()
{
    Current() = m_previous;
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
    const double lower = std::floor(value);
    const double diff = value - lower;
    double result = lower;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0.0))
        result = lower + 1.0;
    // Values outside the 64-bit range (absurd averages of corrupt files) saturate; NaN gives 0.
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (std::isnan(result))
        return 0;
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
    if (i >= n)
        ThrowInteger(text);
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            ThrowInteger(text);
        value = value * 10 + (c - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            ThrowInteger(text);
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        ThrowInteger(text);
    return static_cast<int>(value);
}

std::optional<double> DecimalOfEitherSeparator(QString text)
{
    bool ok = false;
    const double value = text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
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
        if (len >= int(sizeof buf) - 1)
            ThrowFloat(text);
        buf[len++] = c;
    };
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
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
    if (i != n)
        ThrowFloat(text);
    double value = 0;
    const auto result = std::from_chars(buf, buf + len, value);
    if (result.ec != std::errc() || !std::isfinite(value))
        ThrowFloat(text);
    return value;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec,
                       double &days)
{
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    return TryAddTimeOfDay(double(QDate(year, month, day).toJulianDay() - kEpochJulianDay), hour,
                           minute, second, msec, days);
}

bool TryAddTimeOfDay(double date, int hour, int minute, int second, int msec, double &days)
{
    if (!QTime::isValid(hour, minute, second, msec))
        return false;
    const double fraction =
        double(QTime(hour, minute, second, msec).msecsSinceStartOfDay()) / double(kMsecsPerDay);
    // Before the epoch the fraction counts away from zero, as the date-time values do.
    days = date >= 0 ? date + fraction : date - fraction;
    return true;
}

DateTimeParts DecodeDateTime(double days)
{
    DateTimeParts parts;
    const qint64 total = std::llround(days * double(kMsecsPerDay));
    const qint64 date = total / kMsecsPerDay; // towards zero
    QDate::fromJulianDay(date + kEpochJulianDay).getDate(&parts.year, &parts.month, &parts.day);
    // QDate has no year 0 (1 BC is year -1); the values count one, as ISO 8601 years do.
    if (parts.year < 0)
        ++parts.year;
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(std::llabs(total) % kMsecsPerDay));
    parts.hour = time.hour();
    parts.minute = time.minute();
    parts.second = time.second();
    parts.msec = time.msec();
    return parts;
}

double DateTimeToDays(const QDateTime &dateTime)
{
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    double days = 0;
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
    bool twelveHour = pattern.contains(QLatin1String("AP"), Qt::CaseInsensitive);
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('\''), i + 1);
            if (end == i + 1) {
                out += QLatin1Char('\'');
                i += 2;
                continue;
            }
            out += pattern.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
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
    if (parts.hour != 0 || parts.minute != 0 || parts.second != 0 || parts.msec != 0) {
        out += QLatin1Char(' ');
        out += FormatDatePattern(parts, rs.longTimeFormat, rs);
    }
    return out;
}

namespace {

bool IsDateField(QChar c)
{
    return c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y');
}

bool IsTimeField(QChar c)
{
    return c == QLatin1Char('h') || c == QLatin1Char('H') || c == QLatin1Char('m')
        || c == QLatin1Char('s');
}

// At least three fields, each a letter `field` accepts in a run of at most two (four for the
// year), "AP"/"ap" where allowed, no quoted text, and every other character a blank or printable
// ASCII punctuation.
template <typename IsField>
bool AllNumericFields(const QString &pattern, IsField field, bool allowMarker)
{
    int fields = 0;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        if (field(c)) {
            if (run > (c == QLatin1Char('y') ? 4 : 2))
                return false;
            ++fields;
        } else if (allowMarker && (c == QLatin1Char('A') || c == QLatin1Char('a')) && run == 1
                   && i + 1 < pattern.size()
                   && pattern.at(i + 1).toUpper() == QLatin1Char('P')) {
            run = 2;
        } else {
            const char16_t u = c.unicode();
            const bool punctuation = u >= 0x21 && u < 0x7F && !c.isLetterOrNumber()
                && c != QLatin1Char('\'');
            if (!punctuation && c != QLatin1Char(' ') && c != QChar(0x202F) && c != QChar(0xA0))
                return false;
        }
        i += run;
    }
    return fields >= 3;
}

} // namespace

QString DisplayDatePattern(const RegionalSettings &rs)
{
    if (ClockDateSeparator(rs) == rs.dateSeparator
        && AllNumericFields(rs.shortDateFormat, IsDateField, false)
        && rs.shortDateFormat.contains(QLatin1String("yyyy")))
        return rs.shortDateFormat;
    return QStringLiteral("yyyy'-'MM'-'dd");
}

QString DisplayTimePattern(bool withSeconds, const RegionalSettings &rs)
{
    const bool regional = ClockTimeSeparator(rs) == rs.timeSeparator
        && AllNumericFields(rs.longTimeFormat, IsTimeField, true);
    const QString pattern = regional ? rs.longTimeFormat : QStringLiteral("HH':'mm':'ss");
    return withSeconds ? pattern : WithoutDateField(pattern, QLatin1Char('s'));
}

QString WithoutDateField(const QString &pattern, QChar field)
{
    const auto isField = [](QChar c) { return IsDateField(c) || IsTimeField(c); };
    const qsizetype start = pattern.indexOf(field);
    if (start < 0)
        return pattern;
    qsizetype end = start;
    while (end < pattern.size() && pattern.at(end) == field)
        ++end;
    qsizetype before = start; // end of the previous field
    while (before > 0 && !isField(pattern.at(before - 1)))
        --before;
    if (before > 0) {
        // Separators after the removed field stay when it was followed by another field ("AP"
        // after the seconds keeps its blank): the joining separator is the one before it.
        return pattern.left(before) + pattern.mid(end);
    }
    qsizetype next = end; // start of the next field
    while (next < pattern.size() && !isField(pattern.at(next)))
        ++next;
    return pattern.mid(next);
}

QString DisplayDateTime(double days, const RegionalSettings &rs)
{
    return DisplayDate(days, rs) + QLatin1Char(' ') + DisplayTime(days, rs);
}

QString DisplayDate(double days, const RegionalSettings &rs)
{
    return FormatDatePattern(DecodeDateTime(days), DisplayDatePattern(rs), rs);
}

QString DisplayTime(double days, const RegionalSettings &rs)
{
    return FormatDatePattern(DecodeDateTime(days), DisplayTimePattern(true, rs), rs);
}
