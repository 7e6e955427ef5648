#include "Statistics.h"

#include "LargeBuffers.h"
#include "ChartMath.h"
#include "MeasurementFile.h"
#include "Regional.h"
#include "UpperMedian.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

QString QuantityName(Quantity quantity)
{
    switch (quantity) {
    case Quantity::Temperature:
        return QCoreApplication::translate("Statistics", "Température");
    case Quantity::Humidity:
        return QCoreApplication::translate("Statistics", "Humidité");
    case Quantity::Pressure:
        return QCoreApplication::translate("Statistics", "Pression");
    case Quantity::IAQ:
        return QCoreApplication::translate("Statistics", "IAQ");
    case Quantity::Gamma:
        return QCoreApplication::translate("Statistics", "Gamma");
    case Quantity::Battery:
        return QCoreApplication::translate("Statistics", "Batterie");
    }
    return {};
}

namespace {

bool countsPerMinute(const QString &header)
{
    return GammaUnitLabelForHeader(header).contains(QLatin1String("c/mn"));
}

} // namespace

QString QuantityUnit(Quantity quantity, const QString &header)
{
    switch (quantity) {
    case Quantity::Temperature:
        return QStringLiteral("°C");
    case Quantity::Humidity:
        return QStringLiteral("%");
    case Quantity::Pressure:
        return QStringLiteral("mbar");
    case Quantity::IAQ:
        return QString();
    case Quantity::Gamma:
        return countsPerMinute(header) ? QStringLiteral("c/mn") : QStringLiteral("µSv/h");
    case Quantity::Battery:
        return QStringLiteral("V");
    }
    return {};
}

int QuantityDecimals(Quantity quantity, const QString &header)
{
    switch (quantity) {
    case Quantity::Temperature:
        return 1;
    case Quantity::Battery:
        return 2;
    case Quantity::Gamma:
        return countsPerMinute(header) ? 0 : 2;
    default:
        return 0;
    }
}

int RadonField(int generation) { return generation == 1 ? 1 : 2; }

QList<QuantityField> QuantityFields(int generation)
{
    using K = TableColumns::Kind;
    if (generation == 1)
        return {{Quantity::Temperature, 2, K::Decimal}, {Quantity::Humidity, 3, K::Integer}};
    return {{Quantity::Temperature, 3, K::Decimal}, {Quantity::Humidity, 5, K::Decimal},
            {Quantity::Pressure, 4, K::Decimal},    {Quantity::IAQ, 6, K::Decimal},
            {Quantity::Gamma, 7, K::Decimal},       {Quantity::Battery, 8, K::Decimal}};
}

QList<TableColumns::Request> StatisticsRequests(const MeasurementLines &table, int generation,
                                                bool quantitiesCheckedOnly, const QList<int> *keptFields)
{
    QList<TableColumns::Request> requests{
        {0, TableColumns::Kind::DateTime},
        {RadonField(generation), generation == 1 ? TableColumns::Kind::Integer : TableColumns::Kind::Decimal}};
    for (const QuantityField &f : QuantityFields(generation))
        requests.append({f.field, f.kind, true,
                         quantitiesCheckedOnly || (keptFields && !keptFields->contains(f.field))});
    const int periodField = PeriodField(table, generation);
    if (periodField >= 0)
        requests.append({periodField, TableColumns::Kind::Decimal, true});
    return requests;
}

namespace {

// Records in ascending time: the order of the n lines from `first` (empty when they already are
// in that order); equal times keep the table order.
std::vector<size_t> timeOrder(std::span<const double> dates, int first, size_t n)
{
    const auto begin = dates.begin() + first;
    std::vector<size_t> order;
    if (std::is_sorted(begin, begin + qsizetype(n)))
        return order;
    order.resize(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return dates[size_t(first) + a] < dates[size_t(first) + b];
    });
    return order;
}

// The table line of the i-th record in ascending time, the records from line `first` in `order`.
inline int lineInOrder(int first, const std::vector<size_t> &order, size_t i)
{
    return first + int(order.empty() ? i : order[i]);
}

// The n values of `field` from line `first`, in `order`.
std::vector<double> takeInOrder(const TableColumns &columns, int field, int first, size_t n,
                                const std::vector<size_t> &order)
{
    std::vector<double> out;
    ReserveLarge(out, n);
    // Read in place, compact or not: one pass, no intermediate copy of the run.
    for (size_t i = 0; i < n; ++i)
        out.push_back(columns.value(field, lineInOrder(first, order, i)));
    return out;
}

// The period of each record (see the top of Statistics.h), the records in ascending time:
// date(i) the date of the i-th. The usual period is found only when a record lacks its own.
template <typename Date>
std::vector<double> periodsInOrder(const TableColumns &columns, int generation, int first, size_t n,
                                   const std::vector<size_t> &order, const Date &date)
{
    std::vector<double> periods;
    ReserveLarge(periods, n);
    const int periodField = PeriodField(columns.table(), generation);
    if (periodField < 0) {
        periods.assign(n, UsualPeriodMinutesOf(n, date));
        return periods;
    }
    std::optional<double> usual;
    for (size_t i = 0; i < n; ++i) {
        double period = columns.value(periodField, lineInOrder(first, order, i));
        if (!(std::isfinite(period) && period > 0)) {
            if (!usual)
                usual = UsualPeriodMinutesOf(n, date);
            period = *usual;
        }
        periods.push_back(period);
    }
    return periods;
}

// The radon of a series (dates set) as read, and through the spike filter with `filter`.
void takeRadon(StatisticsSeries &s, std::vector<double> radon, bool filter)
{
    s.radon = std::move(radon);
    if (filter && HasSpike(s.radon)) {
        s.measuredRadon = s.radon;
        SpikeFilter(s.radon);
    }
}

} // namespace

void CheckStatisticsFields(TableColumns &columns, int generation, int first, int last,
                           bool quantitiesCheckedOnly, const QList<int> *keptFields)
{
    QList<int> checked{0, RadonField(generation)};
    for (const QuantityField &f : QuantityFields(generation))
        checked.append(f.field);
    columns.prepare(StatisticsRequests(columns.table(), generation, quantitiesCheckedOnly, keptFields));
    columns.checkRange(checked, first, last);
}

StatisticsSeries ReadStatisticsSeries(const Dataset &dataset, int acquisition, bool filter)
{
    const int generation = dataset.generation();
    const auto [first, last] = dataset.acquisitionLines(acquisition);
    TableColumns &columns = dataset.columns();
    CheckStatisticsFields(columns, generation, first, last, false);
    const Dataset::Records &r = dataset.records(acquisition);
    const auto inTime = [&](int field) {
        std::vector<double> out;
        ReserveLarge(out, r.size());
        for (size_t i = 0; i < r.size(); ++i)
            out.push_back(columns.value(field, r.line(i)));
        return out;
    };
    StatisticsSeries s;
    s.dates = r.dates.toVector();
    takeRadon(s, inTime(RadonField(generation)), filter);
    for (const QuantityField &f : QuantityFields(generation))
        s.others.push_back({f.quantity, inTime(f.field)});
    ReserveLarge(s.periods, r.size());
    for (size_t i = 0; i < r.size(); ++i)
        s.periods.push_back(r.weights[i]);
    return s;
}

StatisticsSeries ReadStatisticsSeries(TableColumns &columns, int generation, int first, int last,
                                      bool filter, const QList<int> *keptFields)
{
    CheckStatisticsFields(columns, generation, first, last, false, keptFields);
    return TakeStatisticsSeries(columns, generation, first, last, filter, keptFields);
}

StatisticsSeries TakeStatisticsSeries(const TableColumns &columns, int generation, int first, int last,
                                      bool filter, const QList<int> *keptFields)
{
    StatisticsSeries s;
    if (last < first)
        return s;
    const size_t n = size_t(last - first + 1);
    const std::vector<size_t> order = timeOrder(columns.values(0), first, n);
    s.dates = takeInOrder(columns, 0, first, n, order);
    takeRadon(s, takeInOrder(columns, RadonField(generation), first, n, order), filter);
    for (const QuantityField &f : QuantityFields(generation)) {
        if (keptFields && !keptFields->contains(f.field))
            continue;
        s.others.push_back({f.quantity, takeInOrder(columns, f.field, first, n, order)});
    }
    s.periods = periodsInOrder(columns, generation, first, n, order,
                               [&](size_t i) { return s.dates[i]; });
    return s;
}

namespace {

// The weights of records begin .. end of a series whose i-th record covers periods[i] minutes.
std::span<const double> weightsOf(const std::vector<double> &periods, size_t begin, size_t end)
{
    return std::span<const double>(periods).subspan(begin, end - begin);
}

// The figures of values[begin .. end) of a series weighted by `periods`.
RangeFigures figuresOver(const std::vector<double> &values, const std::vector<double> &periods, size_t begin,
                         size_t end)
{
    return FiguresOfRecords(
        begin, end, [&](size_t i) { return values[i]; }, [&](size_t i) { return periods[i]; });
}

QDate dayOf(double days) { return DaysToDateTime(days).date(); }
// Whole days since 30 December 1899 (dates after it have a non-negative days value), rounded to
// the millisecond first as the date-time texts are.
double dayKey(double days) { return std::floor(std::round(days * 86400000.0) / 86400000.0); }

} // namespace

SeriesStatistics ComputeStatistics(const StatisticsSeries &series, double referenceBq, double from,
                                   double to)
{
    SeriesStatistics st;
    st.referenceBq = referenceBq;
    // The series is in ascending time: the records within [from, to] are one run of it.
    const std::vector<double> &dates = series.dates;
    const auto [begin, end] = RecordsInRange(dates, from, to);
    for (const StatisticsSeries::Column &c : series.others)
        st.others.push_back({c.quantity});
    if (begin >= end)
        return st;

    const std::vector<double> &w = series.periods;
    const std::vector<double> &radon = series.radon;
    st.count = int(end - begin);
    st.first = dates[begin];
    st.last = dates[end - 1];
    st.durationDays = st.last - st.first;

    double above = 0;
    for (size_t i = begin; i < end; ++i) {
        st.coveredMinutes += w[i];
        if (radon[i] > referenceBq)
            above += w[i];
    }
    st.shareAboveReference = st.coveredMinutes > 0 ? above / st.coveredMinutes : 0;
    const RangeFigures radonFigures = figuresOver(radon, w, begin, end);
    st.radonMean = radonFigures.mean;
    st.radonMinimum = radonFigures.minimum;
    st.radonMaximum = radonFigures.maximum;

    // The median by selection: the middle value, and for an even count the largest of the
    // lower half beside it.
    std::vector<double> values(radon.begin() + qsizetype(begin), radon.begin() + qsizetype(end));
    const size_t half = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + qsizetype(half), values.end());
    const double upperMiddle = values[half];
    st.radonMedian = values.size() % 2
                         ? upperMiddle
                         : (*std::max_element(values.begin(), values.begin() + qsizetype(half)) + upperMiddle) / 2;
    values = std::vector<double>();

    double squares = 0;
    for (size_t i = begin; i < end; ++i)
        squares += w[i] * (radon[i] - st.radonMean) * (radon[i] - st.radonMean);
    st.radonStdDev = st.coveredMinutes > 0 ? std::sqrt(squares / st.coveredMinutes) : 0;

    // Records are in ascending time, so each day's records follow one another.
    size_t dayBegin = begin;
    auto closeDay = [&](size_t dayEnd) {
        const DailyMean d{dayOf(dates[dayBegin]),
                           Dataset::MeanOfRecords(std::span<const double>(radon).subspan(dayBegin, dayEnd - dayBegin),
                                                  weightsOf(w, dayBegin, dayEnd))};
        st.dailyMeans.push_back(d);
        if (st.dailyMeans.size() == 1 || d.mean > st.highestDailyMean.mean)
            st.highestDailyMean = d;
        dayBegin = dayEnd;
    };
    double currentDay = dayKey(dates[begin]);
    for (size_t i = begin + 1; i < end; ++i) {
        const double key = dayKey(dates[i]);
        if (key != currentDay) {
            closeDay(i);
            currentDay = key;
        }
    }
    closeDay(end);

    for (size_t k = 0; k < series.others.size(); ++k) {
        const RangeFigures f = figuresOver(series.others[k].values, w, begin, end);
        QuantityStatistics &q = st.others[k];
        q.mean = f.mean;
        q.minimum = f.minimum;
        q.maximum = f.maximum;
    }
    return st;
}
