#include "TableColumns.h"

#include "VroError.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

QStringView TableField(QStringView line, QChar separator, int index, bool *found)
{
    const QChar *p = line.data();
    const QChar *const end = p + line.size();
    int field = 0;
    while (p < end) {
        const QChar *start = p;
        while (p < end && *p != separator)
            ++p;
        if (p > start) {
            if (field == index) {
                if (found)
                    *found = true;
                return QStringView(start, p - start);
            }
            ++field;
        }
        ++p;
    }
    if (found)
        *found = false;
    return {};
}

namespace {

inline bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Digits from p, at most maxDigits of them; false when none.
inline bool readDigits(const QChar *&p, const QChar *end, int maxDigits, int &value, int &digits)
{
    value = 0;
    digits = 0;
    while (p < end && isDigit(*p)) {
        if (digits == maxDigits)
            return false;
        value = value * 10 + (p->unicode() - '0');
        ++digits;
        ++p;
    }
    return digits > 0;
}

// Days since 1 January 1970 of a proleptic Gregorian date.
inline qint64 daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

inline int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return days[m - 1];
}

enum class DateOrder { DMY, MDY, YMD };

DateOrder dateOrderOf(const QString &format)
{
    const qsizetype d = format.indexOf(QChar('d'));
    const qsizetype m = format.indexOf(QChar('M'));
    const qsizetype y = format.indexOf(QChar('y'));
    if (y >= 0 && (d < 0 || y < d) && (m < 0 || y < m))
        return DateOrder::YMD;
    if (m >= 0 && d >= 0 && m < d)
        return DateOrder::MDY;
    return DateOrder::DMY;
}

// The usual shape "d/m/yyyy[ h:n[:s]]" in the regional order and separators; false for anything
// else, which the regional conversion then reads (or refuses).
bool fastDateTime(QStringView text, const RegionalSettings &rs, double &days)
{
    const QChar *p = text.data();
    const QChar *const end = p + text.size();
    int part[3];
    int digits[3];
    for (int i = 0; i < 3; ++i) {
        if (!readDigits(p, end, 4, part[i], digits[i]))
            return false;
        if (i < 2) {
            if (p >= end || *p != rs.dateSeparator)
                return false;
            ++p;
        }
    }
    int y, m, d;
    int yearDigits;
    switch (dateOrderOf(rs.shortDateFormat)) {
    case DateOrder::DMY: d = part[0]; m = part[1]; y = part[2]; yearDigits = digits[2];
        if (digits[0] > 2 || digits[1] > 2) return false;
        break;
    case DateOrder::MDY: m = part[0]; d = part[1]; y = part[2]; yearDigits = digits[2];
        if (digits[0] > 2 || digits[1] > 2) return false;
        break;
    default: y = part[0]; m = part[1]; d = part[2]; yearDigits = digits[0];
        if (digits[1] > 2 || digits[2] > 2) return false;
        break;
    }
    if (yearDigits != 4 || y < 1 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m))
        return false;
    int h = 0, n = 0, s = 0;
    if (p < end) {
        if (*p != QChar(' '))
            return false;
        while (p < end && *p == QChar(' '))
            ++p;
        int dg;
        if (!readDigits(p, end, 2, h, dg) || p >= end || *p != rs.timeSeparator)
            return false;
        ++p;
        if (!readDigits(p, end, 2, n, dg))
            return false;
        if (p < end) {
            if (*p != rs.timeSeparator)
                return false;
            ++p;
            if (!readDigits(p, end, 2, s, dg))
                return false;
        }
        if (p != end || h > 23 || n > 59 || s > 59)
            return false;
    }
    const qint64 date = daysFromCivil(y, m, d) + 25569; // 30 December 1899 is day 0
    const qint64 ms = ((qint64(h) * 60 + n) * 60 + s) * 1000;
    days = double(date) + double(ms) / 86400000.0;
    return true;
}

const double kPowersOf10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15};

} // namespace

int ReadTableInteger(QStringView text)
{
    const QChar *p = text.data();
    const QChar *const end = p + text.size();
    bool negative = false;
    if (p < end && (*p == QChar('-') || *p == QChar('+'))) {
        negative = *p == QChar('-');
        ++p;
    }
    int value = 0, digits = 0;
    if (readDigits(p, end, 9, value, digits) && p == end)
        return negative ? -value : value;
    return StrToInt(text.toString());
}

double ReadTableDecimal(QStringView text, const RegionalSettings &rs)
{
    const QChar *p = text.data();
    const QChar *const end = p + text.size();
    bool negative = false;
    if (p < end && (*p == QChar('-') || *p == QChar('+'))) {
        negative = *p == QChar('-');
        ++p;
    }
    qint64 mantissa = 0;
    int digits = 0, decimals = 0;
    bool separator = false, ok = p < end;
    for (; p < end; ++p) {
        const QChar c = *p;
        if (isDigit(c)) {
            // Past 15 digits the exact path is not taken; stop before the mantissa overflows.
            if (digits < 15)
                mantissa = mantissa * 10 + (c.unicode() - '0');
            ++digits;
            if (separator)
                ++decimals;
        } else if (!separator && (c == QChar('.') || c == rs.decimalSeparator)) {
            separator = true;
        } else {
            ok = false;
            break;
        }
    }
    if (ok && digits > 0 && digits <= 15 && !(separator && decimals == 0)) {
        // Both operands are exact, so the quotient is the correctly rounded value.
        const double v = double(mantissa) / kPowersOf10[decimals];
        return negative ? -v : v;
    }
    QString replaced = text.toString();
    replaced.replace(QChar('.'), rs.decimalSeparator);
    return StrToFloat(replaced, rs);
}

double ReadTableDateTime(QStringView text, const RegionalSettings &rs)
{
    double days;
    if (fastDateTime(text, rs, days))
        return days;
    return TextToDateTime(text.toString(), rs);
}

QString TableLineErrorText(int line, const QString &error)
{
    return QCoreApplication::translate("Charts", "Ligne %1 du fichier : %2").arg(line + 1).arg(error);
}

TableColumns::TableColumns(const QStringList &table, const RegionalSettings &rs)
    : m_table(table), m_rs(rs), m_separator(TableSeparator(table))
{
}

bool TableColumns::isPrepared(int field) const
{
    return field >= 0 && field < int(m_columns.size()) && m_columns[field].prepared;
}

void TableColumns::prepare(const QList<Request> &requests)
{
    QList<Request> todo;
    int maxField = -1;
    for (const Request &r : requests) {
        if (isPrepared(r.field))
            continue;
        todo.append(r);
        maxField = std::max(maxField, r.field);
    }
    if (todo.isEmpty())
        return;
    if (int(m_columns.size()) <= maxField)
        m_columns.resize(maxField + 1);
    const int count = lineCount();
    for (const Request &r : todo) {
        Column &c = m_columns[r.field];
        c.kind = r.kind;
        c.values.assign(std::max(count, 1), 0.0);
        c.errors.clear();
    }

    std::vector<QStringView> fields(maxField + 1);
    for (int line = 1; line < count; ++line) {
        const QString &text = m_table.at(line);
        const QChar *p = text.constData();
        const QChar *const end = p + text.size();
        int found = 0;
        while (p < end && found <= maxField) {
            const QChar *start = p;
            while (p < end && *p != m_separator)
                ++p;
            if (p > start)
                fields[found++] = QStringView(start, p - start);
            ++p;
        }
        for (const Request &r : todo) {
            Column &c = m_columns[r.field];
            if (r.field >= found) {
                c.errors.push_back(
                    {line, true,
                     QCoreApplication::translate("Charts", "Index de liste hors limites (%1)")
                         .arg(r.field)});
                continue;
            }
            try {
                switch (r.kind) {
                case Kind::DateTime: c.values[line] = ReadTableDateTime(fields[r.field], m_rs); break;
                case Kind::Integer: c.values[line] = ReadTableInteger(fields[r.field]); break;
                case Kind::Decimal: c.values[line] = ReadTableDecimal(fields[r.field], m_rs); break;
                }
            } catch (const VroError &e) {
                c.errors.push_back({line, false, e.message()});
            }
        }
    }
    for (const Request &r : todo)
        m_columns[r.field].prepared = true;
}

const std::vector<double> &TableColumns::values(int field) const
{
    static const std::vector<double> none;
    return isPrepared(field) ? m_columns[field].values : none;
}

void TableColumns::checkRange(const QList<int> &fields, int first, int last) const
{
    const LineError *worst = nullptr;
    for (int field : fields) {
        if (!isPrepared(field))
            continue;
        const auto &errors = m_columns[field].errors;
        const auto it = std::lower_bound(errors.begin(), errors.end(), first,
                                         [](const LineError &e, int line) { return e.line < line; });
        if (it != errors.end() && it->line <= last && (!worst || it->line < worst->line))
            worst = &*it;
    }
    if (!worst)
        return;
    const QString text = TableLineErrorText(worst->line, worst->text);
    if (worst->indexError)
        throw ListIndexError(text);
    throw ConversionError(text);
}
