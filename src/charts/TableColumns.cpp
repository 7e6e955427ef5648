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

// Lines of the sample from which a table's format is found; every line is then read with it.
constexpr int kFormatSampleLines = 2000;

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

QString TableLineErrorText(int line, const QString &error)
{
    return QCoreApplication::translate("Charts", "Ligne %1 du fichier : %2").arg(line + 1).arg(error);
}

TableColumns::TableColumns(const QStringList &table, const RegionalSettings &rs,
                           const QString &fileName)
    : m_table(table), m_rs(rs), m_readRs(rs), m_fileName(fileName),
      m_separator(TableSeparator(table)), m_kind(RecognizeMeasurementTable(table))
{
    // The decimal separator of the fixed-decimal columns: temperature (layouts 1 and 2), gamma in
    // µSv/h and temperature (layout 3). The date part is found when a date-time column is asked.
    std::vector<QStringView> decimals;
    if (m_kind == MeasurementFileKind::SecondGeneration) {
        decimals = sampleField(7, kFormatSampleLines);
        const std::vector<QStringView> more = sampleField(3, kFormatSampleLines);
        decimals.insert(decimals.end(), more.begin(), more.end());
    } else {
        decimals = sampleField(2, kFormatSampleLines);
    }
    m_format = DetectFileFormat({}, decimals, m_kind, m_rs).format;
    m_readRs.decimalSeparator = m_format.decimalSeparator;
}

std::vector<QStringView> TableColumns::sampleField(int field, int lines) const
{
    std::vector<QStringView> out;
    const int last = std::min(lineCount() - 1, lines);
    out.reserve(size_t(std::max(last, 0)));
    for (int line = 1; line <= last; ++line) {
        bool found = false;
        const QStringView text = TableField(m_table.at(line), m_separator, field, &found);
        if (found)
            out.push_back(text);
    }
    return out;
}

void TableColumns::detectDates(int sampleLines)
{
    const FileFormatDetection found =
        DetectFileFormat(sampleField(0, sampleLines), {}, m_kind, m_rs);
    if (!found.decided)
        throw VroError(UndecidedDateOrderText(m_fileName, found.example));
    m_format.order = found.format.order;
    m_format.dateSeparator = found.format.dateSeparator;
    m_format.timeSeparator = found.format.timeSeparator;
    m_datesDetected = true;
    m_datesFromFields = found.fromFields;
    m_dateSample = sampleLines;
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
    for (const Request &r : todo)
        if (r.kind == Kind::DateTime && !m_datesDetected)
            detectDates(kFormatSampleLines);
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
                case Kind::DateTime: c.values[line] = ReadFileDateTime(fields[r.field], m_format); break;
                case Kind::Integer: c.values[line] = ReadTableInteger(fields[r.field]); break;
                case Kind::Decimal: c.values[line] = ReadTableDecimal(fields[r.field], m_readRs); break;
                }
            } catch (const VroError &e) {
                c.errors.push_back({line, false, e.message()});
            }
        }
    }
    for (const Request &r : todo)
        m_columns[r.field].prepared = true;

    // A day/month order found from the first lines alone is checked against the whole table:
    // when later lines do not read with it, the order is found again from every line.
    for (const Request &r : todo) {
        if (r.kind != Kind::DateTime || m_columns[r.field].errors.empty() || m_datesFromFields
            || m_dateSample >= count - 1)
            continue;
        const FileDateOrder before = m_format.order;
        detectDates(count);
        if (m_format.order != before) {
            m_columns[r.field].prepared = false;
            prepare({r});
        }
    }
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
