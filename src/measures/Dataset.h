#pragma once

#include "MeasurementFile.h"
#include "RangeFigures.h"
#include "ReadOutMark.h"
#include "TableColumns.h"
#include "UpperMedian.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

// Field of the measurement period: 5 in a first-generation table whose header has six titles
// (layout 2), 9 in the second generation, -1 for layout 1.
int PeriodField(const MeasurementLines &table, int generation);

// The usual interval of a series in whole minutes: the median of the intervals between
// consecutive records (the upper one of two), at least 1; 60 for a series of fewer than two
// records. `date(i)` is the date in days of the i-th of the n records.
template <typename Date>
double UsualPeriodMinutesOf(size_t n, const Date &date)
{
    if (n < 2)
        return 60;
    std::vector<double> intervals;
    intervals.reserve(n - 1);
    for (size_t i = 1; i < n; ++i)
        intervals.push_back(std::round(std::fabs(date(i) - date(i - 1)) * 1440.0));
    return std::max(1.0, *UpperMedian(std::move(intervals)));
}
double UsualPeriodMinutes(std::span<const double> dates);

// One opened measurement file, built once from the table read out of it: what every view of the
// file (chart windows, their figures and exports, the report, vro-cli) reads instead of the file.
//
// It holds the file's path and encoding, its kind and column layout, the table's columns
// (converted once per field, when a view first asks for them), the acquisitions, and the records
// of each acquisition indexed by time with their periods. A dataset is shared const between its
// views: the conversions and searches it keeps are made on the first request and never changed
// after, so the views see one state of the file. Requests that convert fields (columns(),
// acquisitionStarts(), records()) are made by one thread at a time; the values they gave may be
// read from several.
class Dataset {
public:
    // `path` as the user named it (the views show it and write next to it).
    Dataset(QString path, MeasurementLines table, FileEncoding encoding = FileEncoding::Ansi);

    // Reads `path` whole, once (ReadMeasurementLines, with its errors).
    static std::shared_ptr<const Dataset> read(const QString &path);

    const QString &path() const { return m_path; }
    // Where the records came from: a simulated monitor (the note beside the file) and the
    // serial number (the note's, else the file name's).
    const ReadOutMark &readOutMark() const { return m_mark; }
    // The serial number the read-out that wrote the file asked the monitor for.
    void setReadOutSerialNumber(const QString &serialNumber) { m_mark.serialNumber = serialNumber; }
    FileEncoding encoding() const { return m_encoding; }
    // The SHA-256 (lower-case hex) of the file's bytes as read, computed on the first request;
    // empty for a table not read from a file or a file that is no longer the version read.
    QString fileSha256() const;
    MeasurementFileKind kind() const { return m_kind; }
    // 1 ("Date VRO") or 2 ("Date (VRO2)"); 0 for a table that is neither.
    int generation() const;
    // Column layout: 1 (first generation, five titles), 2 (first generation with the measurement
    // period) or 3 (second generation); 0 for a table that is neither.
    int layout() const;
    const MeasurementLines &table() const { return m_columns.table(); }
    QString header() const { return m_header; }
    int lineCount() const { return m_columns.lineCount(); }
    QChar separator() const { return m_columns.separator(); }

    // The table's columns, converted on request (TableColumns::prepare) and kept.
    TableColumns &columns() const { return m_columns; }

    // Table lines at which each acquisition begins (RechercheAcquisitions of the file's
    // generation), found on the first call; a table without acquisition throws each time.
    const QList<int> &acquisitionStarts() const;
    // The chooser's entries of the acquisitions (ListeAcquisitions / ListeAcquisitionsV2).
    const QStringList &acquisitionEntries() const;
    int acquisitionCount() const { return int(acquisitionStarts().size()); }
    // First and last table line of acquisition `index` (ListIndexError when there is none).
    std::pair<int, int> acquisitionLines(int index) const;

    // The records of one acquisition indexed by time: its table lines in ascending date-time
    // (equal times keep the table order), with their dates and their measurement periods.
    struct Records {
        int first = 0; // table lines first .. last
        int last = -1;
        // Table line of the i-th record in time; empty when the lines already ascend.
        std::vector<int> order;
        // Days since 30 December 1899, ascending: the date-time column itself when the lines
        // already ascend.
        CurveValues dates;
        // The weight of each record in the range figures: WeightsOfRecords of the dates and of
        // the period field's minutes (layouts 2 and 3: NaN where it does not read; none for
        // layout 1, whose records carry no period).
        RecordPeriods weights;
        size_t size() const { return dates.size(); }
        int line(size_t i) const { return order.empty() ? first + int(i) : order[i]; }
    };
    // Built on the first request for acquisition `index`; the date-time field must read over it
    // (its conversion error otherwise).
    const Records &records(int index) const;

    // Field holding the measurement period, -1 for layout 1.
    int periodField() const { return m_periodField; }

    // Figures of a numeric field over the records of acquisition `index` dated within [from, to].
    using RangeFigures = ::RangeFigures;
    // The field is converted as `kind` when it was not before; its conversion error over the
    // acquisition is raised.
    RangeFigures rangeFigures(int index, int field, TableColumns::Kind kind = TableColumns::Kind::Decimal,
                              double from = -std::numeric_limits<double>::infinity(),
                              double to = std::numeric_limits<double>::infinity()) const;
    double rangeMean(int index, int field, double from, double to) const
    {
        return rangeFigures(index, field, TableColumns::Kind::Decimal, from, to).mean;
    }
    double rangeMinimum(int index, int field, double from, double to) const
    {
        return rangeFigures(index, field, TableColumns::Kind::Decimal, from, to).minimum;
    }
    double rangeMaximum(int index, int field, double from, double to) const
    {
        return rangeFigures(index, field, TableColumns::Kind::Decimal, from, to).maximum;
    }

    // The mean of a range's values (records in time), each weighted by the time its record
    // covers: `periods[i]` minutes for values[i] when `periods` holds one period per value; one
    // period for them all when it holds one or none, or when they are all equal (the plain mean
    // then, summed in record order). A radon concentration is the average over its period, so this is the exposure
    // mean. 0 without values or without positive total period.
    static double MeanOfRecords(std::span<const double> values, std::span<const double> periods = {});

private:
    void findAcquisitions() const;

    QString m_path;
    ReadOutMark m_mark;
    FileEncoding m_encoding;
    MeasurementFileKind m_kind;
    QString m_header;
    int m_periodField = -1;
    mutable TableColumns m_columns;
    mutable std::once_flag m_acquisitionsFound;
    mutable std::once_flag m_hashed;
    mutable QString m_sha256;
    mutable QList<int> m_starts;
    mutable QStringList m_entries;
    mutable std::mutex m_recordsMutex;
    mutable std::map<int, std::unique_ptr<const Records>> m_records;
};
