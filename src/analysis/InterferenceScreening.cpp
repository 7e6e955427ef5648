#include "MeasurementProtocol.h"

#include "Dataset.h"
#include "Regional.h"
#include "RunBeside.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

// Opening windows or running a fan shows as a step of the indoor climate with radon falling in
// the same hour; a power cut or a monitor taken away shows as a hole in the records. Day and
// night swing the temperature by a few degrees over hours and radon with it, slowly: the steps
// below are what an hour of ordinary weather does not give.

namespace {

class InterferenceTexts {
    Q_DECLARE_TR_FUNCTIONS(InterferenceTexts)
};

constexpr double kMinutesPerDay = 1440;
constexpr double kWindowMinutes = 60;   // "within the hour"
constexpr double kMinuteSlack = 0.5;
constexpr double kRadonKeptAtMost = 0.5; // radon at most halves
constexpr double kRadonDropAtLeastBq = 20; // and falls by this much (counting noise at low levels)

struct StepRule {
    Quantity quantity;
    double step; // the least change within the window, in the quantity's unit
};
const StepRule kStepRules[] = {
    {Quantity::Temperature, 3.0}, // °C
    {Quantity::Humidity, 10.0},   // % relative humidity
    {Quantity::Pressure, 2.0},    // mbar
};

QString signedText(double value, int decimals)
{
    const QString text = FormatFixed(std::abs(value), decimals);
    return (value < 0 ? QStringLiteral("−") : QStringLiteral("+")) + text;
}

QString stepText(Quantity quantity, double change)
{
    switch (quantity) {
    case Quantity::Temperature: return InterferenceTexts::tr("température %1 °C").arg(signedText(change, 1));
    case Quantity::Humidity: return InterferenceTexts::tr("humidité %1 %").arg(signedText(change, 0));
    case Quantity::Pressure: return InterferenceTexts::tr("pression %1 mbar").arg(signedText(change, 0));
    default: return {};
    }
}

// `in` gives the records in ascending time: size(), date(i) in days, period(i) in minutes,
// radon(i) as measured, and the screened quantities: quantities(), quantity(k), value(k, i).

// Minutes without a record between records i - 1 and i (i >= 1) beyond record i's own period.
template <typename Input>
double holeMinutes(const Input &in, size_t i)
{
    return (in.date(i) - in.date(i - 1)) * kMinutesPerDay - in.period(i);
}

template <typename Input>
bool isHole(const Input &in, size_t i)
{
    return holeMinutes(in, i) > 2 * in.period(i) + kMinuteSlack;
}

// The flags of records begin .. end - 1, as a scan from the first record finds them there: the
// hour before `begin` is looked at as far as no hole cuts it. A run of steps crossing `begin`
// gives a flag of its own here (see appendFlags).
template <typename Input>
QList<InterferenceFlag> Screen(const Input &in, size_t begin, size_t end)
{
    QList<InterferenceFlag> flags;
    begin = std::max<size_t>(begin, 1);
    // Where the scan from the first record has the window's start before record `begin`: past
    // the last hole, and no further back than needed to cover the hour.
    size_t windowStart = begin - 1;
    while (windowStart > 0 && !isHole(in, windowStart)
           && (in.date(begin) - in.date(windowStart - 1)) * kMinutesPerDay <= kWindowMinutes + kMinuteSlack)
        --windowStart;
    for (size_t i = begin; i < end; ++i) {
        if (isHole(in, i)) {
            InterferenceFlag flag;
            flag.kind = InterferenceFlag::Kind::Hole;
            flag.from = in.date(i - 1);
            flag.to = in.date(i) - in.period(i) / kMinutesPerDay;
            flag.description = InterferenceTexts::tr("%1 h sans mesure : coupure de courant ou moniteur déplacé ?")
                                   .arg(ProtocolHoursText(holeMinutes(in, i) / 60));
            flags.append(flag);
            windowStart = i; // a step is not looked for across a hole
            continue;
        }
        while (windowStart < i
               && (in.date(i) - in.date(windowStart)) * kMinutesPerDay > kWindowMinutes + kMinuteSlack)
            ++windowStart;
        // The largest radon fall within the hour ending at record i, and the steps with it.
        for (size_t j = windowStart; j < i; ++j) {
            if (!(in.radon(i) <= kRadonKeptAtMost * in.radon(j)) || in.radon(j) - in.radon(i) < kRadonDropAtLeastBq)
                continue;
            // The quantities' columns that step between records j and i (their texts only when
            // a flag starts there).
            const auto steps = [&](QStringList *texts) {
                bool any = false;
                for (const StepRule &rule : kStepRules) {
                    for (size_t k = 0; k < in.quantities(); ++k) {
                        if (in.quantity(k) != rule.quantity)
                            continue;
                        const double change = in.value(k, i) - in.value(k, j);
                        if (std::abs(change) >= rule.step) {
                            if (!texts)
                                return true;
                            any = true;
                            *texts << stepText(rule.quantity, change);
                        }
                    }
                }
                return any;
            };
            if (!steps(nullptr))
                continue;
            // One flag for a run of such hours, described by its first.
            if (!flags.isEmpty() && flags.last().kind == InterferenceFlag::Kind::StepWithRadonDrop
                && flags.last().to >= in.date(j)) {
                flags.last().to = in.date(i);
            } else {
                InterferenceFlag flag;
                flag.kind = InterferenceFlag::Kind::StepWithRadonDrop;
                flag.from = in.date(j);
                flag.to = in.date(i);
                QStringList texts;
                steps(&texts);
                flag.description =
                    InterferenceTexts::tr("%1 en %2 min avec le radon %3 % : fenêtre ouverte ou ventilation ?")
                        .arg(texts.join(QStringLiteral(", ")))
                        .arg(FormatFixed((in.date(i) - in.date(j)) * kMinutesPerDay, 0))
                        .arg(signedText((in.radon(i) / in.radon(j) - 1) * 100, 0));
                flags.append(flag);
            }
            break;
        }
    }
    return flags;
}

// Appends the flags of the next part: its first flag continues the last one when the scan from
// the first record would have extended that run (the same test as within a part).
void appendFlags(QList<InterferenceFlag> &flags, QList<InterferenceFlag> part)
{
    auto next = part.begin();
    if (next != part.end() && !flags.isEmpty() && flags.last().kind == InterferenceFlag::Kind::StepWithRadonDrop
        && next->kind == InterferenceFlag::Kind::StepWithRadonDrop && flags.last().to >= next->from) {
        flags.last().to = next->to;
        ++next;
    }
    for (; next != part.end(); ++next)
        flags.append(std::move(*next));
}

// Long series are screened in parts on several threads; `makeInput` gives each thread its own
// reader of the records.
template <typename MakeInput>
QList<InterferenceFlag> ScreenInParts(size_t count, const MakeInput &makeInput)
{
    constexpr size_t kPartRecords = 65536;
    constexpr int kThreads = 4;
    const size_t parts = (count + kPartRecords - 1) / kPartRecords;
    if (parts <= 1)
        return Screen(makeInput(), 0, count);
    std::vector<QList<InterferenceFlag>> found(parts);
    std::atomic<size_t> nextPart{0};
    RunOnThreads(int(std::min<size_t>(kThreads, parts)), [&] {
        const auto in = makeInput();
        for (size_t part = nextPart++; part < parts; part = nextPart++)
            found[part] = Screen(in, part * kPartRecords, std::min(count, (part + 1) * kPartRecords));
    });
    QList<InterferenceFlag> flags = std::move(found.front());
    for (size_t part = 1; part < parts; ++part)
        appendFlags(flags, std::move(found[part]));
    return flags;
}

// A StatisticsSeries' records; a quantity whose column is shorter than the series is left out.
class SeriesInput {
public:
    explicit SeriesInput(const StatisticsSeries &s) : m_series(s), m_radon(MeasuredRadon(s))
    {
        m_count = std::min({s.dates.size(), s.periods.size(), m_radon.size()});
        for (const StatisticsSeries::Column &c : s.others)
            if (c.values.size() >= m_count)
                m_columns.push_back(&c);
    }
    size_t size() const { return m_count; }
    double date(size_t i) const { return m_series.dates[i]; }
    double period(size_t i) const { return m_series.periods[i]; }
    double radon(size_t i) const { return m_radon[i]; }
    size_t quantities() const { return m_columns.size(); }
    Quantity quantity(size_t k) const { return m_columns[k]->quantity; }
    double value(size_t k, size_t i) const { return m_columns[k]->values[i]; }

private:
    const StatisticsSeries &m_series;
    const std::vector<double> &m_radon;
    size_t m_count = 0;
    std::vector<const StatisticsSeries::Column *> m_columns;
};

// Table lines first .. last of prepared columns, already in ascending time, read in place.
class ColumnsInput {
public:
    ColumnsInput(const TableColumns &columns, int generation, int first, int last)
        : m_columns(columns), m_first(first), m_count(size_t(last - first + 1)),
          m_radonField(RadonField(generation)), m_periodField(PeriodField(columns.table(), generation))
    {
        for (const QuantityField &f : QuantityFields(generation))
            if (InterferenceFields(generation).contains(f.field))
                m_quantities.push_back(f);
    }
    size_t size() const { return m_count; }
    double date(size_t i) const { return m_columns.value(0, line(i)); }
    // A record's own period, else the series' usual one (as the statistics read them).
    double period(size_t i) const
    {
        if (m_periodField >= 0) {
            const double own = m_columns.value(m_periodField, line(i));
            if (std::isfinite(own) && own > 0)
                return own;
        }
        if (!m_usual)
            m_usual = UsualPeriodMinutesOf(m_count, [this](size_t k) { return date(k); });
        return *m_usual;
    }
    double radon(size_t i) const { return m_columns.value(m_radonField, line(i)); }
    size_t quantities() const { return m_quantities.size(); }
    Quantity quantity(size_t k) const { return m_quantities[k].quantity; }
    double value(size_t k, size_t i) const { return m_columns.value(m_quantities[k].field, line(i)); }

private:
    int line(size_t i) const { return m_first + int(i); }
    const TableColumns &m_columns;
    int m_first;
    size_t m_count;
    int m_radonField;
    int m_periodField;
    std::vector<QuantityField> m_quantities;
    mutable std::optional<double> m_usual;
};

} // namespace

QList<InterferenceFlag> ScreenInterference(const StatisticsSeries &series)
{
    const size_t count = SeriesInput(series).size();
    return ScreenInParts(count, [&] { return SeriesInput(series); });
}

QList<InterferenceFlag> ScreenInterference(const TableColumns &columns, int generation, int first, int last)
{
    if (last < first)
        return {};
    const std::span<const double> dates = columns.values(0);
    if (std::is_sorted(dates.begin() + first, dates.begin() + last + 1))
        return ScreenInParts(size_t(last - first + 1),
                             [&] { return ColumnsInput(columns, generation, first, last); });
    const QList<int> fields = InterferenceFields(generation);
    return ScreenInterference(TakeStatisticsSeries(columns, generation, first, last, false, &fields));
}

QList<int> InterferenceFields(int generation)
{
    QList<int> fields;
    for (const QuantityField &f : QuantityFields(generation))
        if (f.quantity == Quantity::Temperature || f.quantity == Quantity::Humidity ||
            f.quantity == Quantity::Pressure)
            fields.append(f.field);
    return fields;
}
