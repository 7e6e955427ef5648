#include "MeasurementProtocol.h"

#include "Regional.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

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

} // namespace

QList<InterferenceFlag> ScreenInterference(const StatisticsSeries &series)
{
    QList<InterferenceFlag> flags;
    const std::vector<double> &radon = MeasuredRadon(series);
    const size_t n = std::min({series.dates.size(), series.periods.size(), radon.size()});
    size_t windowStart = 0;
    for (size_t i = 1; i < n; ++i) {
        const double gapMinutes = (series.dates[i] - series.dates[i - 1]) * kMinutesPerDay;
        const double hole = gapMinutes - series.periods[i];
        if (hole > 2 * series.periods[i] + kMinuteSlack) {
            InterferenceFlag flag;
            flag.kind = InterferenceFlag::Kind::Hole;
            flag.from = series.dates[i - 1];
            flag.to = series.dates[i] - series.periods[i] / kMinutesPerDay;
            flag.description = InterferenceTexts::tr("%1 h sans mesure : coupure de courant ou moniteur déplacé ?")
                                   .arg(ProtocolHoursText(hole / 60));
            flags.append(flag);
            windowStart = i; // a step is not looked for across a hole
            continue;
        }
        while (windowStart < i
               && (series.dates[i] - series.dates[windowStart]) * kMinutesPerDay > kWindowMinutes + kMinuteSlack)
            ++windowStart;
        // The largest radon fall within the hour ending at record i, and the steps with it.
        for (size_t j = windowStart; j < i; ++j) {
            if (!(radon[i] <= kRadonKeptAtMost * radon[j]) || radon[j] - radon[i] < kRadonDropAtLeastBq)
                continue;
            // The quantities' columns that step between records j and i (their texts only when
            // a flag starts there).
            const auto steps = [&](QStringList *texts) {
                bool any = false;
                for (const StepRule &rule : kStepRules) {
                    for (const StatisticsSeries::Column &column : series.others) {
                        if (column.quantity != rule.quantity || column.values.size() < n)
                            continue;
                        const double change = column.values[i] - column.values[j];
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
                && flags.last().to >= series.dates[j]) {
                flags.last().to = series.dates[i];
            } else {
                InterferenceFlag flag;
                flag.kind = InterferenceFlag::Kind::StepWithRadonDrop;
                flag.from = series.dates[j];
                flag.to = series.dates[i];
                QStringList texts;
                steps(&texts);
                flag.description =
                    InterferenceTexts::tr("%1 en %2 min avec le radon %3 % : fenêtre ouverte ou ventilation ?")
                        .arg(texts.join(QStringLiteral(", ")))
                        .arg(FormatFixed((series.dates[i] - series.dates[j]) * kMinutesPerDay, 0))
                        .arg(signedText((radon[i] / radon[j] - 1) * 100, 0));
                flags.append(flag);
            }
            break;
        }
    }
    return flags;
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
