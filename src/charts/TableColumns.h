#pragma once

#include "MeasurementFile.h"
#include "Regional.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// TableSeparator (";" when the header line contains one, otherwise a tab) is the measurement
// file's own, from MeasurementFile.h.

// Field `index` (counting only non-empty fields, as SplitText does) of `line`; an empty view with
// `found` false when the line has fewer fields.
QStringView TableField(QStringView line, QChar separator, int index, bool *found = nullptr);

// Fast readers for the texts of a measurement table, with the results and errors of the regional
// conversions (StrToInt, StrToFloat, TextToDateTime): the usual shapes are read directly, anything
// else goes through the regional conversion itself.
int ReadTableInteger(QStringView text);
// "." is replaced by the regional decimal separator first.
double ReadTableDecimal(QStringView text, const RegionalSettings &rs);
double ReadTableDateTime(QStringView text, const RegionalSettings &rs);

// The columns of one measurement table, read once: each data line is split once per request and
// every requested field converted; values are kept by table line, and a field that does not
// convert (or is missing) is kept as an error of that line, raised only when a reader asks for a
// range of lines that contains it. The table is held by value (implicitly shared), so later
// changes to the caller's list do not reach it.
class TableColumns {
public:
    enum class Kind { DateTime, Integer, Decimal };
    struct Request {
        int field;
        Kind kind;
    };

    TableColumns() = default;
    explicit TableColumns(const QStringList &table, const RegionalSettings &rs = CurrentRegional());

    const QStringList &table() const { return m_table; }
    int lineCount() const { return int(m_table.size()); }
    QChar separator() const { return m_separator; }
    const RegionalSettings &regional() const { return m_rs; }

    // Converts the requested fields of every data line (1 to lineCount() - 1) that were not
    // converted before, in one pass over the lines.
    void prepare(const QList<Request> &requests);
    bool isPrepared(int field) const;

    // Values of a prepared field, indexed by table line (entry 0, the header, is unused; lines with
    // an error hold 0).
    const std::vector<double> &values(int field) const;

    // Raises the error of the first line in [first, last] at which reading `fields` in the given
    // order fails: ConversionError or ListIndexError, with a text naming the file line.
    void checkRange(const QList<int> &fields, int first, int last) const;

private:
    struct LineError {
        int line;
        bool indexError;
        QString text;
    };
    struct Column {
        bool prepared = false;
        Kind kind = Kind::Decimal;
        std::vector<double> values;
        std::vector<LineError> errors; // ascending lines
    };

    QStringList m_table;
    RegionalSettings m_rs;
    QChar m_separator = QChar('\t');
    std::vector<Column> m_columns;
};

// The user text of an error met at table line `line`: the file line (line + 1) and the error.
QString TableLineErrorText(int line, const QString &error);
