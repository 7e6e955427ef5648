#pragma once

#include "CurveValues.h"
#include "MeasurementFile.h"
#include "MeasurementTexts.h"
#include "Regional.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <span>
#include <vector>

// TableSeparator (";" when the header line contains one, otherwise a tab) is the measurement
// file's own, from MeasurementFile.h.

// Field `index` (counting only non-empty fields, as SplitText does) of `line`; an empty view with
// `found` false when the line has fewer fields.
QStringView TableField(QStringView line, QChar separator, int index, bool *found = nullptr);

// Fast readers for the numbers of a measurement table, with the results and errors of the regional
// conversions (StrToInt, StrToFloat): the usual shapes are read directly, anything else goes
// through the regional conversion itself. Date-times are read under the file's own format
// (MeasurementTexts.h).
int ReadTableInteger(QStringView text);
// "." is replaced by the regional decimal separator first. A value whose magnitude reaches
// MaxTableMagnitude (or that is not a finite number) is a ConversionError.
double ReadTableDecimal(QStringView text, const RegionalSettings &rs);
// Measurements stay below 10^15 in magnitude: every whole number there is exact in a double and
// the sums, means and rounded texts made of them stay within 64-bit integers.
inline constexpr double MaxTableMagnitude = 1e15;

// The columns of one measurement table, read once: each data line is split once per request and
// every requested field converted; values are kept by table line, and a field that does not
// convert (or is missing) is kept as an error of that line, raised only when a reader asks for a
// range of lines that contains it. The table is held by value (implicitly shared), so later
// changes to the caller's list do not reach it; copies share the converted columns.
//
// The table is read in its own format, whatever the regional settings it was written under:
// the date order and separators of its first column and the decimal separator of its
// fixed-decimal columns are found from its first lines (DetectFileFormat), then every line is
// read with them. A first-generation table whose day/month order cannot be decided is refused
// with a VroError naming `fileName` when a date-time column is asked for.
class TableColumns {
public:
    enum class Kind { DateTime, Integer, Decimal };
    struct Request {
        int field;
        Kind kind;
        // Values read rarely (checked, or read for a report): kept as whole numbers of a decimal
        // unit where that gives every value back exactly, as doubles otherwise (see
        // bytesPerValue). A request that is not compact turns a compact column into doubles.
        bool compact = false;
        // Only checked: every line converted and its errors kept (checkRange, hasError), none of
        // its values (the field is not prepared; a request for its values converts it again).
        bool checkedOnly = false;
    };

    TableColumns() = default;
    explicit TableColumns(const MeasurementLines &table, const RegionalSettings &rs = CurrentRegional(),
                          const QString &fileName = QString());
    TableColumns(const MeasurementLines &table, const QString &fileName)
        : TableColumns(table, CurrentRegional(), fileName) {}

    const MeasurementLines &table() const { return m_table; }
    int lineCount() const { return int(m_table.size()); }
    QChar separator() const { return m_separator; }
    const RegionalSettings &regional() const { return m_rs; }
    // The format the table is read in (its date part once a date-time column was prepared).
    const FileDateTimeFormat &format() const { return m_format; }

    // Converts the requested fields of every data line (1 to lineCount() - 1) that were not
    // converted before, in one pass over the lines.
    void prepare(const QList<Request> &requests);
    // Whether the values of `field` were converted and kept.
    bool isPrepared(int field) const;
    // Whether `field` was converted, its values kept or only checked.
    bool isChecked(int field) const;
    // The values of a prepared field are let go, its errors kept: it is then only checked.
    void dropValues(int field);

    // Values of a prepared field held as doubles, indexed by table line (entry 0, the header, is
    // unused; lines with an error hold 0); empty for a compact column.
    std::span<const double> values(int field) const;
    bool isCompact(int field) const;
    // Bytes each value of a prepared field takes (0 when it is not prepared): 8 for doubles; a
    // compact column takes 2 when each of its first lines (the format sample) fits in two bytes
    // as a whole number of the smallest decimal unit they use (tenths for "1013,2", units for
    // "50") and they do not merely count up, and 4 (whole thousandths) otherwise. A value the
    // column's form cannot give back exactly has the column read again in the next: four bytes,
    // then doubles.
    int bytesPerValue(int field) const;
    // Values of lines [first, first + count) of a prepared field, compact or not: the column's own
    // run when it holds doubles (shared: a column is never changed once converted, so curves may
    // keep parts of it), a copy otherwise.
    CurveValues run(int field, int first, size_t count) const;
    // Value of a prepared field at table line `line`, compact or not (no copy of the column).
    double value(int field, int line) const
    {
        const Column &c = m_columns[size_t(field)];
        return c.values ? c.values[size_t(line)] : compactValue(c, size_t(line));
    }

    // Four-byte compact columns hold value x kCompactScale: exact for texts of up to three decimals
    // within about +-2.1 million, which covers every quantity the monitors write.
    static constexpr double kCompactScale = 1000;
    // The value a compact column holds as `scaled`.
    static double fromCompact(qint32 scaled) { return double(scaled) / kCompactScale; }

    // Raises the error of the first line in [first, last] at which reading `fields` in the given
    // order fails: ConversionError or ListIndexError, with a text naming the file line. Fields
    // not converted are left out.
    void checkRange(const QList<int> &fields, int first, int last) const;
    // Whether table line `line` of a converted field holds no value (it did not convert, or the
    // line is too short): the line checkRange would raise.
    bool hasError(int field, int line) const;

private:
    struct LineError {
        int line;
        bool indexError;
        QString text;
    };
    struct Column {
        bool prepared = false;
        bool checked = false; // converted, its values kept (prepared) or not
        Kind kind = Kind::Decimal;
        // One entry per table line, written once by the conversion (never filled beforehand).
        std::shared_ptr<double[]> values;
        // Compact in four bytes: value x 1000 (kCompactScale), values null.
        std::shared_ptr<qint32[]> scaled;
        // Compact in two bytes: value x narrowScale (10 to the power narrowDecimals), values null.
        std::shared_ptr<qint16[]> narrow;
        int narrowDecimals = 0;
        double narrowScale = 1;
        // Its values were found not to keep in two bytes: not tried again.
        bool narrowRefused = false;
        size_t size = 0;
        std::vector<LineError> errors; // ascending lines
    };

    // Both operands are exact, so the quotient is the correctly rounded value of the text.
    static double compactValue(const Column &c, size_t line)
    {
        return c.narrow ? double(c.narrow[line]) / c.narrowScale : fromCompact(c.scaled[line]);
    }

    void detectDates(int sampleLines);
    // The decimals of the unit of a two-byte column of `field`: the most its format sample uses,
    // when each value of that sample fits in two bytes with them; -1 otherwise.
    int narrowDecimals(int field, Kind kind) const;
    // Field `field` of the first `lines` data lines (missing fields left out).
    QStringList sampleField(int field, int lines) const;

    // Converts the requested fields of lines [from, to) into the columns, noting errors in
    // `errors` (one list per request, ascending lines).
    // `inexact[k]` is set when a value of compact request k does not keep exactly in its column.
    void convertLines(const QList<Request> &requests, int maxField, int from, int to,
                      std::vector<std::vector<LineError>> &errors, std::vector<char> &inexact);
    // A compact column turned into doubles.
    void expand(Column &column);

    MeasurementLines m_table;
    RegionalSettings m_rs;
    RegionalSettings m_readRs; // m_rs with the file's decimal separator
    QString m_fileName;
    QChar m_separator = QChar('\t');
    MeasurementFileKind m_kind = MeasurementFileKind::NotMeasurement;
    FileDateTimeFormat m_format;
    bool m_datesDetected = false;
    bool m_datesFromFields = false;
    int m_dateSample = 0;
    // The first data lines, up to the format sample's size, read once: each field's sample is
    // taken from them, instead of decoding the lines again for each.
    QStringList m_sampleLines;
    std::vector<Column> m_columns;
};

// The user text of an error met at table line `line`: the file line (line + 1) and the error.
QString TableLineErrorText(int line, const QString &error);
