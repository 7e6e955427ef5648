#include "TableColumns.h"

#include "LargeBuffers.h"
#include "RunBeside.h"
#include "VroError.h"
#include "Windows1252.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <type_traits>

namespace {

// The next non-empty field of a line (text or Windows-1252 bytes) from `p` on, into [begin,
// stop), with `p` left at its end: the separators between two fields are one or more. False when
// no field is left.
template <typename Char>
inline bool nextField(const Char *&p, const Char *const end, const Char separator, const Char *&begin,
                      const Char *&stop)
{
    while (p < end && *p == separator)
        ++p;
    if (p == end)
        return false;
    begin = p;
    while (p < end && *p != separator)
        ++p;
    stop = p;
    return true;
}

// The non-empty fields of a line up to field `last`, into fields[0 .. last]; returns how many
// were found.
template <typename Char>
int splitFields(const Char *p, const Char *const end, const Char separator, const int last,
                std::pair<const Char *, const Char *> *fields)
{
    int found = 0;
    const Char *begin = nullptr, *stop = nullptr;
    while (found <= last && nextField(p, end, separator, begin, stop))
        fields[found++] = {begin, stop};
    return found;
}

// Lines of the sample from which a table's format is found; every line is then read with it.
constexpr int kFormatSampleLines = 2000;

std::vector<QStringView> viewsOf(const QStringList &texts)
{
    return std::vector<QStringView>(texts.begin(), texts.end());
}

// Lines below which one thread reads the whole table (starting a thread costs more).
constexpr int kParallelLines = 20000;
// Lines of a part of a large table read on its own.
constexpr int kPartLines = 32768;
// Threads that read a large table at most: its conversion is most of the time a large file takes
// to open.
constexpr int kConversionThreads = 4;


const double kPowersOf10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15};

// The whole numbers of a compact column: units of `decimals` decimals (0 to 3), within
// +-`largest`.
struct CompactUnit {
    CompactUnit(int decimals, qint64 largest) : decimals(decimals), largest(largest), scale(kPowersOf10[decimals])
    {
        // Integer divisions once per column rather than once per value.
        for (int d = 0; d <= decimals; ++d)
            largestMantissa[d] = largest / qint64(kPowersOf10[decimals - d]);
    }
    int decimals;
    qint64 largest;
    double scale;
    // The largest digits, as a whole number, of a text of d decimals that fits.
    qint64 largestMantissa[4] = {};
};

const CompactUnit kThousandths(3, 2147483646);
constexpr qint64 kNarrowLargest = 32767;

// `v` in whole units when they give it back exactly (the division of the readers of compact
// columns).
inline bool inCompactUnits(double v, const CompactUnit &unit, qint64 &whole)
{
    const double m = v * unit.scale;
    const double edge = double(unit.largest) + 1;
    if (!(m > -edge && m < edge) || (v == 0 && std::signbit(v)))
        return false;
    whole = qint64(m < 0 ? m - 0.5 : m + 0.5);
    return whole >= -unit.largest && whole <= unit.largest && double(whole) / unit.scale == v;
}

// A decimal of the usual shape: its digits as a whole number, and how many of them are decimals.
struct PlainDecimal {
    qint64 mantissa = 0;
    int decimals = 0;
    bool negative = false;
    static PlainDecimal ofInteger(int value) { return {std::abs(qint64(value)), 0, value < 0}; }
    // Both operands are exact, so the quotient is the correctly rounded value.
    double value() const
    {
        // (Dividing by 1 would give the same value, at the cost of a division.)
        const double v = decimals == 0 ? double(mantissa) : double(mantissa) / kPowersOf10[decimals];
        return negative ? -v : v;
    }
    // The value in whole units, when the text has at most the unit's decimals: then those units
    // divided by the unit's scale give value() back exactly (both are the correctly rounded
    // quotient of the same number), as inCompactUnits would find at the cost of a division.
    bool inUnits(const CompactUnit &unit, qint64 &whole) const
    {
        static constexpr qint64 kScale[] = {1, 10, 100, 1000};
        if (decimals > unit.decimals || mantissa > unit.largestMantissa[decimals] || (negative && mantissa == 0))
            return false;
        whole = mantissa * kScale[unit.decimals - decimals];
        if (negative)
            whole = -whole;
        return true;
    }
};

// The decimal separator looked for in a line's own characters: in bytes, an ASCII one only ("."
// stands for any other, whose texts the readers of QString then take).
inline QChar decimalIn(const QChar *, char16_t decimal) { return QChar(decimal); }
inline char decimalIn(const char *, char16_t decimal) { return decimal < 0x80 ? char(decimal) : '.'; }

// The value of a digit character, 10 or more for any other character.
inline unsigned digitOf(QChar c) { return unsigned(c.unicode()) - '0'; }
inline unsigned digitOf(char c) { return unsigned(static_cast<unsigned char>(c)) - '0'; }

// The sign, digits and decimals of a number at `p` (text or Windows-1252 bytes), digits read in
// runs: the whole part, then, with `decimals`, the decimals after one separator ("." or `decimal`,
// as decimalIn gives it), up to the first character that is none of them, where `p` is left.
// `digits` counts them all; false when a separator has no digit after it. Past 15 digits a text
// is refused, so the mantissa may wrap meanwhile.
template <typename Char>
inline bool scanPlainNumber(const Char *&p, const Char *const end, const Char decimal, bool decimals,
                            PlainDecimal &out, qsizetype &digits)
{
    out = PlainDecimal();
    if (p < end && (*p == Char('-') || *p == Char('+'))) {
        out.negative = *p == Char('-');
        ++p;
    }
    quint64 mantissa = 0;
    const Char *const first = p;
    for (; p < end && digitOf(*p) < 10; ++p)
        mantissa = mantissa * 10 + digitOf(*p);
    digits = p - first;
    if (decimals && p < end && (*p == Char('.') || *p == decimal)) {
        const Char *const fraction = ++p;
        for (; p < end && digitOf(*p) < 10; ++p)
            mantissa = mantissa * 10 + digitOf(*p);
        if (p == fraction)
            return false;
        out.decimals = int(std::min<qsizetype>(p - fraction, 16));
        digits += p - fraction;
    }
    out.mantissa = qint64(mantissa);
    return true;
}

// The usual shape of an integer: a sign, then at most nine digits; false otherwise.
template <typename Char>
bool tryReadInteger(const Char *p, const Char *const end, int &out)
{
    PlainDecimal plain;
    qsizetype digits = 0;
    if (!scanPlainNumber(p, end, Char('.'), false, plain, digits) || p != end || digits == 0 || digits > 9)
        return false;
    out = plain.negative ? -int(plain.mantissa) : int(plain.mantissa);
    return true;
}

// The usual shape of a decimal: a sign, at most 15 digits and one separator ("." or the regional
// one) with digits after it; false otherwise.
template <typename Char>
bool tryReadDecimal(const Char *p, const Char *const end, char16_t decimalSeparator, PlainDecimal &out)
{
    qsizetype digits = 0;
    return scanPlainNumber(p, end, decimalIn(p, decimalSeparator), true, out, digits) && p == end && digits > 0
           && digits <= 15;
}

// The separators of the lines of a table of bytes.
struct PlainLineShape {
    char separator;
    char decimal; // the regional decimal separator as decimalIn gives it for bytes
};

// A number of the shape tryReadInteger (`integer`) or tryReadDecimal reads, from `p` to the next
// separator or the line's end, where `p` is left. The same value as theirs: "-0" is the integer 0.
inline bool readPlainNumber(const char *&p, const char *const end, const PlainLineShape &shape, bool integer,
                            PlainDecimal &out)
{
    qsizetype digits = 0;
    if (!scanPlainNumber(p, end, shape.decimal, !integer, out, digits) || (p < end && *p != shape.separator)
        || digits == 0 || digits > (integer ? 9 : 15))
        return false;
    out.negative = out.negative && !(integer && out.mantissa == 0);
    return true;
}

// What the one-pass reading of a line does with each field up to the last requested one, and
// where the values go: the column of doubles, or the compact one with its unit.
struct PlainTarget {
    enum class Action : unsigned char { Skip, DateTime, Integer, Decimal };
    Action action = Action::Skip;
    bool checkedOnly = false; // read, not kept
    double *values = nullptr;
    qint32 *scaled = nullptr;
    qint16 *narrow = nullptr;
    const CompactUnit *unit = nullptr;
};

// A line of the usual shape read in one pass, each field converted where it is found: one
// separator between fields, numbers of the plain shapes, dates that ReadFileDateTime reads,
// compact values that keep in their column. False for any other line, which is then read field by
// field as usual: the values written meanwhile are those that reading writes too.
bool convertPlainLine(int line, const char *p, const char *const end, const PlainLineShape &shape,
                      const std::vector<PlainTarget> &targets, const FileDateTimeFormat &format)
{
    const size_t last = targets.size() - 1;
    for (size_t field = 0;; ++field) {
        if (p == end || *p == shape.separator)
            return false;
        const PlainTarget &target = targets[field];
        switch (target.action) {
        case PlainTarget::Action::Skip:
            p = std::find(p, end, shape.separator);
            break;
        case PlainTarget::Action::DateTime: {
            const char *const stop = std::find(p, end, shape.separator);
            double date = 0;
            if (!ReadFileDateTime(p, stop, format, target.checkedOnly ? date : target.values[line]))
                return false;
            p = stop;
            break;
        }
        case PlainTarget::Action::Integer:
        case PlainTarget::Action::Decimal: {
            PlainDecimal plain;
            if (!readPlainNumber(p, end, shape, target.action == PlainTarget::Action::Integer, plain))
                return false;
            if (target.checkedOnly)
                break;
            if (target.values) {
                target.values[line] = plain.value();
                break;
            }
            qint64 whole = 0;
            if (!plain.inUnits(*target.unit, whole))
                return false;
            if (target.narrow)
                target.narrow[line] = qint16(whole);
            else
                target.scaled[line] = qint32(whole);
            break;
        }
        }
        if (field == last)
            return true;
        if (p == end)
            return false;
        ++p;
    }
}

std::vector<PlainTarget> plainTargets(const QList<TableColumns::Request> &requests, int maxField,
                                      const std::vector<double *> &values, const std::vector<qint32 *> &scaled,
                                      const std::vector<qint16 *> &narrow, const std::vector<CompactUnit> &units)
{
    std::vector<PlainTarget> targets(size_t(maxField + 1));
    for (qsizetype k = 0; k < requests.size(); ++k) {
        PlainTarget &t = targets[size_t(requests[k].field)];
        switch (requests[k].kind) {
        case TableColumns::Kind::DateTime: t.action = PlainTarget::Action::DateTime; break;
        case TableColumns::Kind::Integer: t.action = PlainTarget::Action::Integer; break;
        case TableColumns::Kind::Decimal: t.action = PlainTarget::Action::Decimal; break;
        }
        t.checkedOnly = requests[k].checkedOnly;
        t.values = values[size_t(k)];
        t.scaled = scaled[size_t(k)];
        t.narrow = narrow[size_t(k)];
        t.unit = &units[size_t(k)];
    }
    return targets;
}

} // namespace

QStringView TableField(QStringView line, QChar separator, int index, bool *found)
{
    const QChar *p = line.data();
    const QChar *const end = p + line.size();
    const QChar *begin = nullptr, *stop = nullptr;
    for (int field = 0; nextField(p, end, separator, begin, stop); ++field) {
        if (field == index) {
            if (found)
                *found = true;
            return QStringView(begin, stop - begin);
        }
    }
    if (found)
        *found = false;
    return {};
}

int ReadTableInteger(QStringView text)
{
    int value = 0;
    if (tryReadInteger(text.data(), text.data() + text.size(), value))
        return value;
    return StrToInt(text.toString());
}

double ReadTableDecimal(QStringView text, const RegionalSettings &rs)
{
    PlainDecimal plain;
    if (tryReadDecimal(text.data(), text.data() + text.size(), rs.decimalSeparator.unicode(), plain))
        return plain.value();
    QString replaced = text.toString();
    replaced.replace(QChar('.'), rs.decimalSeparator);
    const double value = StrToFloat(replaced, rs);
    // The plain shape above holds at most 15 digits: only this path reads larger values.
    if (!(std::fabs(value) < MaxTableMagnitude))
        throw ConversionError(QCoreApplication::translate("Charts", "'%1' est hors des valeurs possibles d'une mesure")
                                  .arg(text.toString()));
    return value;
}

QString TableLineErrorText(int line, const QString &error)
{
    return QCoreApplication::translate("Charts", "Ligne %1 du fichier : %2").arg(line + 1).arg(error);
}

TableColumns::TableColumns(const MeasurementLines &table, const RegionalSettings &rs,
                           const QString &fileName)
    : m_table(table), m_rs(rs), m_readRs(rs), m_fileName(fileName),
      m_separator(TableSeparator(table)), m_kind(RecognizeMeasurementTable(table))
{
    const int sampled = std::min(lineCount() - 1, kFormatSampleLines);
    if (sampled > 0) {
        m_sampleLines.reserve(sampled);
        MeasurementLines::Scanner scanner(m_table, 1);
        for (int line = 1; line <= sampled; ++line)
            m_sampleLines.append(scanner.next().toString());
    }
    // The decimal separator of the fixed-decimal columns: temperature (layouts 1 and 2), gamma in
    // µSv/h and temperature (layout 3). The date part is found when a date-time column is asked.
    QStringList decimals;
    if (m_kind == MeasurementFileKind::SecondGeneration)
        decimals = sampleField(7, kFormatSampleLines) + sampleField(3, kFormatSampleLines);
    else
        decimals = sampleField(2, kFormatSampleLines);
    m_format = DetectFileFormat({}, viewsOf(decimals), m_kind, m_rs).format;
    m_readRs.decimalSeparator = m_format.decimalSeparator;
}

QStringList TableColumns::sampleField(int field, int lines) const
{
    QStringList out;
    const int last = std::min(lineCount() - 1, lines);
    out.reserve(std::max(last, 0));
    const auto take = [&](QStringView line) {
        bool found = false;
        const QStringView text = TableField(line, m_separator, field, &found);
        if (found)
            out.append(text.toString());
    };
    if (last <= m_sampleLines.size()) {
        for (int line = 0; line < last; ++line)
            take(m_sampleLines.at(line));
        return out;
    }
    MeasurementLines::Scanner scanner(m_table, 1);
    for (int line = 1; line <= last; ++line)
        take(scanner.next());
    return out;
}

void TableColumns::detectDates(int sampleLines)
{
    const QStringList sample = sampleField(0, sampleLines);
    const FileFormatDetection found = DetectFileFormat(viewsOf(sample), {}, m_kind, m_rs);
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

bool TableColumns::isChecked(int field) const
{
    return field >= 0 && field < int(m_columns.size()) && m_columns[field].checked;
}

void TableColumns::dropValues(int field)
{
    if (!isPrepared(field))
        return;
    Column &c = m_columns[size_t(field)];
    c.prepared = false;
    c.values.reset();
    c.scaled.reset();
    c.narrow.reset();
}

bool TableColumns::isCompact(int field) const
{
    return isPrepared(field) && (m_columns[field].scaled || m_columns[field].narrow);
}

int TableColumns::bytesPerValue(int field) const
{
    if (!isPrepared(field))
        return 0;
    const Column &c = m_columns[field];
    return c.narrow ? int(sizeof(qint16)) : c.scaled ? int(sizeof(qint32)) : int(sizeof(double));
}

int TableColumns::narrowDecimals(int field, Kind kind) const
{
    // Texts of other shapes are left out: every value is checked as it is converted.
    std::vector<PlainDecimal> sample;
    const char16_t decimalSeparator = m_readRs.decimalSeparator.unicode();
    int decimals = 0;
    // A column that counts up through its whole sample (record numbers) would outgrow two bytes in
    // a long table, and be read twice.
    bool countsUp = true;
    double previous = 0;
    for (const QString &text : sampleField(field, kFormatSampleLines)) {
        const QChar *const begin = text.constData(), *const end = begin + text.size();
        PlainDecimal plain;
        int whole = 0;
        if (kind == Kind::Integer) {
            if (!tryReadInteger(begin, end, whole))
                continue;
            plain = PlainDecimal::ofInteger(whole);
        } else if (!tryReadDecimal(begin, end, decimalSeparator, plain)) {
            continue;
        }
        decimals = std::max(decimals, plain.decimals);
        const double value = plain.value();
        countsUp = countsUp && (sample.empty() || value > previous);
        previous = value;
        sample.push_back(plain);
    }
    if (sample.empty() || decimals > kThousandths.decimals || (countsUp && sample.size() > 1))
        return -1;
    const CompactUnit unit(decimals, kNarrowLargest);
    qint64 whole = 0;
    for (const PlainDecimal &plain : sample)
        if (!plain.inUnits(unit, whole))
            return -1;
    return decimals;
}

void TableColumns::expand(Column &column)
{
    column.values = LargeArray<double>(column.size);
    for (size_t i = 0; i < column.size; ++i)
        column.values[i] = compactValue(column, i);
    column.scaled.reset();
    column.narrow.reset();
}

void TableColumns::prepare(const QList<Request> &requests)
{
    QList<Request> todo;
    int maxField = -1;
    for (const Request &r : requests) {
        if (!r.compact && !r.checkedOnly && isCompact(r.field))
            expand(m_columns[r.field]);
        const auto listed = std::find_if(todo.begin(), todo.end(),
                                         [&](const Request &t) { return t.field == r.field; });
        if (listed != todo.end()) {
            // Asked for both ways: doubles; values when any asks for them.
            if (listed->checkedOnly || r.checkedOnly) {
                if (!r.checkedOnly)
                    listed->compact = r.compact;
            } else {
                listed->compact = listed->compact && r.compact;
            }
            listed->checkedOnly = listed->checkedOnly && r.checkedOnly;
            continue;
        }
        if (isPrepared(r.field) || (r.checkedOnly && isChecked(r.field)))
            continue;
        Request request = r;
        request.compact = r.compact && r.kind != Kind::DateTime;
        todo.append(request);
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
        // New columns, left unwritten (the conversion writes every entry): those of an earlier
        // conversion may be shared with curves or copies.
        c.values.reset();
        c.scaled.reset();
        c.narrow.reset();
        c.size = size_t(std::max(count, 1));
        // Entry 0 (the header line) is written by the reading of the first lines.
        const int decimals = r.compact && !c.narrowRefused && !r.checkedOnly ? narrowDecimals(r.field, r.kind) : -1;
        if (r.checkedOnly) {
            // No values kept.
        } else if (decimals >= 0) {
            c.narrow = LargeArray<qint16>(c.size);
            c.narrowDecimals = decimals;
            c.narrowScale = kPowersOf10[decimals];
        } else if (r.compact) {
            c.scaled = LargeArray<qint32>(c.size);
        } else {
            c.values = LargeArray<double>(c.size);
        }
        c.errors.clear();
    }

    // Large tables are read by several threads at once, in parts of consecutive lines that each
    // thread takes in turn: fixed shares would not take the same time (the fresh memory their
    // values are written to costs more in one or another, from run to run), leaving threads idle
    // while another ended. Each part notes its own errors, joined in line order afterwards.
    const int lines = count - 1;
    const int threads = std::min<int>(kConversionThreads, int(std::thread::hardware_concurrency()));
    const bool parallel = lines >= kParallelLines && threads > 1;
    const int partLines = parallel ? std::min(kPartLines, (lines + 1) / 2) : std::max(lines, 1);
    const int parts = std::max((lines + partLines - 1) / partLines, 1);
    std::vector<std::vector<std::vector<LineError>>> errors(static_cast<size_t>(parts));
    std::vector<std::vector<char>> inexact(errors.size());
    if (!parallel) {
        convertLines(todo, maxField, 1, count, errors[0], inexact[0]);
    } else {
        std::atomic<int> nextPart{0};
        // When one part fails, the other threads stop at their next part, and the error is raised
        // once all have stopped.
        std::atomic<bool> failed{false};
        const auto takeParts = [&] {
            try {
                for (int part = nextPart++; part < parts && !failed; part = nextPart++) {
                    const int from = 1 + part * partLines;
                    convertLines(todo, maxField, from, std::min(count, from + partLines), errors[size_t(part)],
                                 inexact[size_t(part)]);
                }
            } catch (...) {
                failed = true;
                throw;
            }
        };
        RunOnThreads(std::min(threads, parts), takeParts);
    }
    for (qsizetype k = 0; k < todo.size(); ++k) {
        Column &c = m_columns[todo[k].field];
        for (auto &part : errors)
            c.errors.insert(c.errors.end(), std::make_move_iterator(part[k].begin()),
                            std::make_move_iterator(part[k].end()));
    }
    for (const Request &r : todo) {
        m_columns[r.field].prepared = !r.checkedOnly;
        m_columns[r.field].checked = true;
    }
    // A compact column with a value that does not keep in it is read again in the next form: from
    // two bytes to four, from four to doubles.
    QList<Request> again;
    for (qsizetype k = 0; k < todo.size(); ++k) {
        if (std::any_of(inexact.begin(), inexact.end(), [&](const std::vector<char> &part) { return part[size_t(k)]; })) {
            Column &c = m_columns[todo[k].field];
            c.prepared = false;
            c.checked = false;
            const bool wasNarrow = bool(c.narrow);
            c.narrowRefused = c.narrowRefused || wasNarrow;
            again.append({todo[k].field, todo[k].kind, wasNarrow});
        }
    }
    if (!again.isEmpty())
        prepare(again);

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
            m_columns[r.field].checked = false;
            prepare({r});
        }
    }
}

void TableColumns::convertLines(const QList<Request> &requests, int maxField, int from, int to,
                                std::vector<std::vector<LineError>> &errors, std::vector<char> &inexact)
{
    errors.assign(size_t(requests.size()), {});
    inexact.assign(size_t(requests.size()), 0);
    std::vector<double *> values;
    std::vector<qint32 *> scaled;
    std::vector<qint16 *> narrow;
    // The unit of each compact request (thousandths for the four-byte ones).
    std::vector<CompactUnit> units;
    for (const Request &r : requests) {
        const Column &c = m_columns[r.field];
        values.push_back(c.values.get());
        scaled.push_back(c.scaled.get());
        narrow.push_back(c.narrow.get());
        units.push_back(c.narrow ? CompactUnit(c.narrowDecimals, kNarrowLargest) : kThousandths);
        // The header line holds 0; written here, its page is cleared beside the other half's.
        if (from == 1 && !r.checkedOnly) {
            if (c.narrow)
                c.narrow[0] = 0;
            else if (c.scaled)
                c.scaled[0] = 0;
            else
                c.values[0] = 0;
        }
    }
    const char16_t decimalSeparator = m_readRs.decimalSeparator.unicode();
    // A field of a line of bytes decoded, for the readers of texts (dates, and numbers of an
    // unusual shape).
    QString decoded;
    const auto textOf = [&decoded](auto begin, auto end) -> QStringView {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*begin)>, QChar>) {
            return QStringView(begin, end - begin);
        } else {
            decoded.resize(end - begin);
            DecodeWindows1252(QByteArrayView(begin, end), decoded.data());
            return decoded;
        }
    };
    // Splits a line (QChar or Windows-1252 bytes) into its non-empty fields and converts the
    // requested ones.
    const auto convert = [&](int line, auto p, const auto end, auto &fields) {
        // The separator (";" or a tab) in the line's own characters.
        using Char = std::remove_cvref_t<decltype(*p)>;
        const int found = splitFields(p, end, Char(m_separator.toLatin1()), maxField, fields.data());
        for (qsizetype k = 0; k < requests.size(); ++k) {
            const Request &r = requests[k];
            double v = 0;
            const bool compact = !values[k];
            // Whole units of a compact column found without a division (PlainDecimal::inUnits).
            qint64 whole = 0;
            bool plainCompact = false;
            if (r.field >= found) {
                errors[k].push_back(
                    {line, true,
                     QCoreApplication::translate("Charts", "Index de liste hors limites (%1)")
                         .arg(r.field)});
            } else {
                const auto [begin, stop] = fields[size_t(r.field)];
                try {
                    int integer = 0;
                    PlainDecimal plain;
                    switch (r.kind) {
                    case Kind::DateTime:
                        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*begin)>, char>) {
                            if (ReadFileDateTime(begin, stop, m_format, v))
                                break;
                        }
                        v = ReadFileDateTime(textOf(begin, stop), m_format);
                        break;
                    case Kind::Integer:
                        if (tryReadInteger(begin, stop, integer)) {
                            v = integer;
                            plain = PlainDecimal::ofInteger(integer);
                            plainCompact = compact && plain.inUnits(units[size_t(k)], whole);
                        } else {
                            v = ReadTableInteger(textOf(begin, stop));
                        }
                        break;
                    case Kind::Decimal:
                        if (tryReadDecimal(begin, stop, decimalSeparator, plain)) {
                            // A compact column takes the whole units alone (no division).
                            plainCompact = compact && plain.inUnits(units[size_t(k)], whole);
                            if (!plainCompact)
                                v = plain.value();
                        } else {
                            v = ReadTableDecimal(textOf(begin, stop), m_readRs);
                        }
                        break;
                    }
                } catch (const VroError &e) {
                    errors[k].push_back({line, false, e.message()});
                    v = 0; // a line in error holds 0
                }
            }
            if (r.checkedOnly)
                continue;
            if (!compact)
                values[k][line] = v;
            else if (!plainCompact && !inCompactUnits(v, units[size_t(k)], whole))
                inexact[k] = 1;
            else if (narrow[k])
                narrow[k][line] = qint16(whole);
            else
                scaled[k][line] = qint32(whole);
        }
    };
    MeasurementLines::Scanner scanner(m_table, from);
    if (scanner.givesBytes()) {
        std::vector<std::pair<const char *, const char *>> fields(maxField + 1);
        const std::vector<PlainTarget> targets = plainTargets(requests, maxField, values, scaled, narrow, units);
        const PlainLineShape shape{m_separator.toLatin1(), decimalIn(static_cast<const char *>(nullptr), decimalSeparator)};
        for (int line = from; line < to; ++line) {
            const QByteArrayView bytes = scanner.nextBytes();
            const char *const begin = bytes.data(), *const end = begin + bytes.size();
            if (!convertPlainLine(line, begin, end, shape, targets, m_format))
                convert(line, begin, end, fields);
        }
    } else {
        std::vector<std::pair<const QChar *, const QChar *>> fields(maxField + 1);
        for (int line = from; line < to; ++line) {
            const QStringView text = scanner.next();
            convert(line, text.data(), text.data() + text.size(), fields);
        }
    }
}

std::span<const double> TableColumns::values(int field) const
{
    if (!isPrepared(field) || !m_columns[field].values)
        return {};
    return {m_columns[field].values.get(), m_columns[field].size};
}

CurveValues TableColumns::run(int field, int first, size_t count) const
{
    if (!isPrepared(field))
        return {};
    const Column &c = m_columns[field];
    if (c.values)
        return CurveValues(c.values, c.values.get() + first, count);
    LargeVector<double> values;
    values.reserve(count);
    for (size_t i = 0; i < count; ++i)
        values.push_back(compactValue(c, size_t(first) + i));
    return values;
}

bool TableColumns::hasError(int field, int line) const
{
    if (!isChecked(field))
        return false;
    const auto &errors = m_columns[size_t(field)].errors;
    const auto it = std::lower_bound(errors.begin(), errors.end(), line,
                                     [](const LineError &e, int at) { return e.line < at; });
    return it != errors.end() && it->line == line;
}

void TableColumns::checkRange(const QList<int> &fields, int first, int last) const
{
    const LineError *worst = nullptr;
    for (int field : fields) {
        if (!isChecked(field))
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
