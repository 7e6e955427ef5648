#pragma once

#include "Dataset.h"
#include "TableColumns.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <limits>
#include <span>
#include <vector>

// Statistics of one acquisition (or a time range of it) of a measurement table: what a radon
// measurement is judged on. Radon is kept in Bq/m³ here; RadonUnits converts for display.
//
// Every mean is weighted by the time each record covers: its measurement period, the count of
// which the record's concentration is the average. Layout 2 and layout 3 records carry their
// period; layout 1 records do not, and take the usual interval of their acquisition (the median
// interval between consecutive records, whole minutes). A period that does not read or is not
// positive is taken the same way.

// Quantities of the tables besides radon, in report order. Temperature and humidity exist in
// every layout, the others in layout 3 only.
enum class Quantity { Temperature, Humidity, Pressure, IAQ, Gamma, Battery };

// Name of the quantity in the interface language ("Température", ...), and its unit symbol
// ("°C", "%", "mbar", "" for the IAQ index, the gamma unit of the table's header, "V").
QString QuantityName(Quantity quantity);
QString QuantityUnit(Quantity quantity, const QString &header);
// Decimals of the quantity's figures in reports (temperature one, battery two, µSv/h two,
// the others none).
int QuantityDecimals(Quantity quantity, const QString &header);

// What the statistics read of a generation's table (field numbers counting non-empty fields).
struct QuantityField {
    Quantity quantity;
    int field;
    TableColumns::Kind kind;
};
int RadonField(int generation);
QList<QuantityField> QuantityFields(int generation);

// The fields the statistics read, with their kinds (to prepare them with other fields in one pass);
// the quantities and the period compact (read for the figures only, unless a panel shows them).
// With `quantitiesCheckedOnly`, what the periods alone need: the quantities are checked, their
// values not kept; with `keptFields`, the values of those
// quantities only.
QList<TableColumns::Request> StatisticsRequests(const MeasurementLines &table, int generation,
                                                bool quantitiesCheckedOnly = false,
                                                const QList<int> *keptFields = nullptr);

// One acquisition as the statistics see it: records in ascending time (a clock set back within
// an acquisition moves its lines, as on the charts; equal times keep the table order).
struct StatisticsSeries {
    struct Column {
        Quantity quantity;
        std::vector<double> values;
    };
    std::vector<double> dates;   // days since 30 December 1899
    std::vector<double> periods; // minutes covered by each record
    std::vector<double> radon;   // Bq/m³
    // The radon as measured when the spike filter changed some of it (radon then holds the
    // filtered values); empty otherwise.
    std::vector<double> measuredRadon;
    std::vector<Column> others;  // in the order of QuantityFields
};

// Reads table lines first .. last of a table of `generation` (1 or 2), preparing the fields it
// needs; with `filter` the radon values go through the charts' spike filter. The date-time, radon
// and quantity fields raise the conversion or index error of the first line that does not read,
// as the chart windows do; the period field raises nothing (see above). With `keptFields`, only
// the quantities of those fields are converted and kept in `others` (all are still checked).
StatisticsSeries ReadStatisticsSeries(TableColumns &columns, int generation, int first, int last,
                                      bool filter, const QList<int> *keptFields = nullptr);
// The same for acquisition `acquisition` of a dataset, its records in the order and with the
// weights the dataset keeps for them.
StatisticsSeries ReadStatisticsSeries(const Dataset &dataset, int acquisition, bool filter);
// The same from columns already prepared for it (StatisticsRequests with the same `keptFields`,
// errors checked): it changes nothing in them, so several threads may read at once.
StatisticsSeries TakeStatisticsSeries(const TableColumns &columns, int generation, int first, int last,
                                      bool filter, const QList<int> *keptFields = nullptr);

// Prepares every field the statistics read (the quantities only checked with
// `quantitiesCheckedOnly`, and those not in `keptFields` when given) and raises the first error
// over lines first .. last.
void CheckStatisticsFields(TableColumns &columns, int generation, int first, int last,
                           bool quantitiesCheckedOnly, const QList<int> *keptFields = nullptr);


struct QuantityStatistics {
    Quantity quantity;
    double mean = 0;
    double minimum = 0;
    double maximum = 0;
};

struct DailyMean {
    QDate day;     // calendar date of the records' time stamps
    double mean = 0; // Bq/m³, time-weighted
    bool operator==(const DailyMean &) const = default;
};

struct SeriesStatistics {
    int count = 0;           // records; the figures below are 0 when there are none
    double first = 0;        // date-time of the first and last record, days
    double last = 0;
    double durationDays = 0; // last - first
    double coveredMinutes = 0; // sum of the periods
    // Radon, Bq/m³.
    double radonMean = 0;   // time-weighted
    double radonMedian = 0; // of the record values; the mean of the two middle ones for an even count
    double radonMinimum = 0;
    double radonMaximum = 0;
    double radonStdDev = 0; // time-weighted, around the weighted mean
    std::vector<DailyMean> dailyMeans; // ascending days
    DailyMean highestDailyMean;        // the first of equal highest
    double referenceBq = 0;
    double shareAboveReference = 0; // 0 .. 1: covered time of records strictly above the level
    std::vector<QuantityStatistics> others; // in the order of the series' columns
};

// Statistics of the records whose date-time lies within [from, to] (the whole series by default).
SeriesStatistics ComputeStatistics(const StatisticsSeries &series, double referenceBq,
                                   double from = -std::numeric_limits<double>::infinity(),
                                   double to = std::numeric_limits<double>::infinity());
