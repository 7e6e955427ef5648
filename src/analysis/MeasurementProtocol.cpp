#include "MeasurementProtocol.h"

#include "Dataset.h"
#include "RadonUnits.h"
#include "Regional.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>
#include <cmath>

namespace {

// Texts of the protocol results, the uncertainty and the decision.
class ProtocolTexts {
    Q_DECLARE_TR_FUNCTIONS(ProtocolTexts)
};

constexpr double kMinutesPerDay = 1440;
// Times compare within one second, periods within half a minute: the file's stamps are whole
// minutes and the days values carry rounding.
constexpr double kSecondDays = 1.0 / 86400;
constexpr double kMinuteSlack = 0.5;

// The short-term test: the first 4 hours settle the monitor, then at least 48 contiguous hours.
constexpr double kMahEquilibriumHours = 4;
constexpr double kMahMinimumHours = 48;
constexpr double kMahRecordMinutes = 60;
constexpr double kLongTermDays = 91;
constexpr int kFrenchMinimumMonths = 2;

QString momentText(double days)
{
    return DisplayDateTime(days, CurrentRegional());
}

// The heating season [15 September, 1 May) a moment lies in: false outside it.
bool heatingSeasonOf(double days, double *begin, double *end)
{
    const DateTimeParts p = DecodeDateTime(days + kSecondDays / 2);
    int startYear = 0;
    if (p.month > 9 || (p.month == 9 && p.day >= 15))
        startYear = p.year;
    else if (p.month <= 4)
        startYear = p.year - 1;
    else
        return false;
    return TryEncodeDateTime(startYear, 9, 15, 0, 0, 0, 0, *begin)
           && TryEncodeDateTime(startYear + 1, 5, 1, 0, 0, 0, 0, *end);
}

// Consecutive records sharing one reason become one span.
void addDiscarded(QList<DiscardedSpan> &spans, double from, double to, double hours, const QString &reason,
                  bool &continues)
{
    if (continues && !spans.isEmpty() && spans.last().reason == reason) {
        spans.last().to = to;
        spans.last().hours += hours;
        return;
    }
    spans.append(DiscardedSpan{from, to, hours, reason});
    continues = true;
}

} // namespace

const std::vector<double> &MeasuredRadon(const StatisticsSeries &series)
{
    return series.measuredRadon.size() == series.radon.size() ? series.measuredRadon : series.radon;
}

QString ProtocolHoursText(double hours)
{
    const double tenths = std::round(hours * 10) / 10;
    return FormatFixed(tenths, tenths == std::round(tenths) ? 0 : 1);
}

QString ProtocolName(MeasurementProtocol protocol)
{
    switch (protocol) {
    case MeasurementProtocol::None: return QStringLiteral("none");
    case MeasurementProtocol::Mah: return QStringLiteral("mah");
    case MeasurementProtocol::French: return QStringLiteral("fr");
    case MeasurementProtocol::HealthCanada: return QStringLiteral("hc");
    }
    return {};
}

std::optional<MeasurementProtocol> ProtocolFromName(const QString &name)
{
    for (const auto p : {MeasurementProtocol::None, MeasurementProtocol::Mah,
                         MeasurementProtocol::French, MeasurementProtocol::HealthCanada})
        if (name == ProtocolName(p))
            return p;
    return std::nullopt;
}

QString ProtocolTitle(MeasurementProtocol protocol)
{
    switch (protocol) {
    case MeasurementProtocol::None: return ProtocolTexts::tr("Aucun (série entière)");
    case MeasurementProtocol::Mah: return ProtocolTexts::tr("Court terme, 48 h (mah)");
    case MeasurementProtocol::French: return ProtocolTexts::tr("Saison de chauffe, 2 mois (fr)");
    case MeasurementProtocol::HealthCanada: return ProtocolTexts::tr("Long terme, 91 jours (hc)");
    }
    return {};
}

ProtocolResult EvaluateProtocol(MeasurementProtocol protocol, const StatisticsSeries &series,
                                const QList<ExcludedPeriod> &exclusions)
{
    using P = MeasurementProtocol;
    ProtocolResult r;
    r.protocol = protocol;
    const std::vector<double> &radon = MeasuredRadon(series);
    const size_t n = std::min({series.dates.size(), series.periods.size(), radon.size()});
    r.used.assign(n, 0);

    // Why each record is left out: empty when used; the exclusion that removed it, -1 for none.
    std::vector<QString> why(n);
    std::vector<int> byExclusion(n, -1);
    const double start = n ? series.dates[0] - series.periods[0] / kMinutesPerDay : 0;
    for (size_t i = 0; i < n; ++i) {
        const double stamp = series.dates[i];
        const double begin = stamp - series.periods[i] / kMinutesPerDay;
        if (protocol == P::Mah && stamp <= start + kMahEquilibriumHours / 24 + kSecondDays) {
            why[i] = ProtocolTexts::tr("4 premières heures (mise en équilibre)");
            continue;
        }
        if (protocol == P::French) {
            double seasonBegin = 0, seasonEnd = 0;
            if (!heatingSeasonOf(begin + kSecondDays, &seasonBegin, &seasonEnd) || begin < seasonBegin - kSecondDays
                || stamp > seasonEnd + kSecondDays) {
                why[i] = ProtocolTexts::tr("hors de la saison de chauffe (15 septembre – 30 avril)");
                continue;
            }
        }
        for (qsizetype e = 0; e < exclusions.size(); ++e) {
            if (stamp >= exclusions[e].from - kSecondDays && stamp <= exclusions[e].to + kSecondDays) {
                why[i] = ProtocolTexts::tr("période exclue : %1").arg(exclusions[e].reason);
                byExclusion[i] = int(e);
                break;
            }
        }
    }

    // The discarded hours, in time order; every exclusion of the record is listed, also one
    // that removed no record.
    std::vector<double> usedValues, usedPeriods;
    std::vector<double> excludedHours(size_t(exclusions.size()), 0);
    bool continues = false;
    for (size_t i = 0; i < n; ++i) {
        const double hours = series.periods[i] / 60;
        if (why[i].isEmpty()) {
            r.used[i] = 1;
            usedValues.push_back(radon[i]);
            usedPeriods.push_back(series.periods[i]);
            r.hoursUsed += hours;
            continues = false;
            continue;
        }
        r.hoursDiscarded += hours;
        if (byExclusion[i] >= 0) {
            excludedHours[size_t(byExclusion[i])] += hours;
            continues = false;
            continue;
        }
        addDiscarded(r.discarded, series.dates[i] - series.periods[i] / kMinutesPerDay, series.dates[i], hours,
                     why[i], continues);
    }
    for (qsizetype e = 0; e < exclusions.size(); ++e)
        r.discarded.append(DiscardedSpan{exclusions[e].from, exclusions[e].to, excludedHours[size_t(e)],
                                         ProtocolTexts::tr("période exclue : %1").arg(exclusions[e].reason)});
    std::stable_sort(r.discarded.begin(), r.discarded.end(),
                     [](const DiscardedSpan &a, const DiscardedSpan &b) { return a.from < b.from; });

    const auto firstUsed = std::find(r.used.begin(), r.used.end(), 1);
    if (firstUsed == r.used.end()) {
        r.reasons << ProtocolTexts::tr("aucune mesure retenue");
        return r;
    }
    const size_t first = size_t(firstUsed - r.used.begin());
    const size_t last = size_t(std::find(r.used.rbegin(), r.used.rend(), 1).base() - r.used.begin()) - 1;
    r.from = series.dates[first] - series.periods[first] / kMinutesPerDay;
    r.to = series.dates[last];
    r.mean = Dataset::MeanOfRecords(usedValues, usedPeriods);

    switch (protocol) {
    case P::None:
        break;
    case P::Mah: {
        // The test's hours must follow each other: no record removed inside, no hole longer than
        // one period, no record longer than an hour.
        bool longRecordNamed = false;
        for (size_t i = first; i <= last; ++i) {
            if (!r.used[i]) {
                r.reasons << ProtocolTexts::tr("des heures sont retirées à l'intérieur de la mesure (%1 au %2, %3) : "
                                                     "les données ne sont plus continues")
                                 .arg(momentText(series.dates[i] - series.periods[i] / kMinutesPerDay),
                                      momentText(series.dates[i]), why[i]);
                while (i <= last && !r.used[i])
                    ++i;
                continue;
            }
            if (series.periods[i] > kMahRecordMinutes + kMinuteSlack) {
                if (std::exchange(longRecordNamed, true))
                    continue;
                r.reasons << ProtocolTexts::tr("mesure du %1 sur %2 min : le protocole demande des mesures horaires")
                                 .arg(momentText(series.dates[i]))
                                 .arg(FormatFixed(series.periods[i], 0));
            } else if (i > first && r.used[i - 1]) {
                const double hole = (series.dates[i] - series.dates[i - 1]) * kMinutesPerDay - series.periods[i];
                if (hole > series.periods[i] + kMinuteSlack)
                    r.reasons << ProtocolTexts::tr("interruption de %1 h sans mesure avant le %2 : les données ne sont plus continues")
                                     .arg(ProtocolHoursText(hole / 60), momentText(series.dates[i]));
            }
        }
        if (r.hoursUsed < kMahMinimumHours - kMinuteSlack / 60)
            r.reasons << ProtocolTexts::tr("%1 h de mesures après les 4 premières heures : il en faut au moins 48")
                             .arg(ProtocolHoursText(r.hoursUsed));
        break;
    }
    case P::French: {
        double twoMonthsLater = 0;
        const DateTimeParts p = DecodeDateTime(r.from + kSecondDays / 2);
        const QDate end = QDate(p.year, p.month, p.day).addMonths(kFrenchMinimumMonths);
        TryEncodeDateTime(end.year(), end.month(), end.day(), p.hour, p.minute, 0, 0, twoMonthsLater);
        const double needed = (twoMonthsLater - r.from) * 24;
        if (r.hoursUsed < needed - kMinuteSlack / 60)
            r.reasons << ProtocolTexts::tr("%1 jours de mesures dans la saison de chauffe : il en faut au moins 2 mois (%2 jours)")
                             .arg(FormatFixed(r.hoursUsed / 24, 1), FormatFixed(needed / 24, 0));
        break;
    }
    case P::HealthCanada:
        if (r.hoursUsed < kLongTermDays * 24 - kMinuteSlack / 60)
            r.reasons << ProtocolTexts::tr("%1 jours de mesures : il en faut au moins 91")
                             .arg(FormatFixed(r.hoursUsed / 24, 1));
        break;
    }
    r.valid = r.reasons.isEmpty();
    return r;
}

UncertaintyResult MeanUncertainty(const StatisticsSeries &series, const std::vector<char> &used,
                                  const CalibrationInput &calibration)
{
    UncertaintyResult r;
    if (!calibration.coefficient || !calibration.background || !(*calibration.coefficient > 0)
        || !(*calibration.background >= 0))
        return r;
    const double c = *calibration.coefficient;
    const double b = *calibration.background;
    const std::vector<double> &radon = MeasuredRadon(series);
    const size_t n = std::min({series.dates.size(), series.periods.size(), radon.size()});
    for (size_t i = 0; i < n; ++i) {
        if (!used.empty() && (i >= used.size() || !used[i]))
            continue;
        const double hours = series.periods[i] / 60;
        r.counts += (radon[i] / c + b) * hours;
        r.hours += hours;
        r.clippedRecords += radon[i] <= 0;
    }
    if (!(r.hours > 0))
        return r;
    r.known = true;
    r.calibrationUncertaintyKnown = calibration.relativeUncertainty.has_value();
    r.relativeUncertainty = calibration.relativeUncertainty.value_or(0);
    const double urel = r.relativeUncertainty;
    const double T = r.hours;
    r.mean = c * (r.counts / T - b);
    // The background's own uncertainty is not known: u_b = 0.
    r.u = std::sqrt(c * c * r.counts / (T * T) + r.mean * r.mean * urel * urel);
    r.U = r.k * r.u;
    constexpr double k = DecisionCoverage;
    r.decisionThreshold = k * c * std::sqrt(b / T);
    r.detectionLimit = (2 * r.decisionThreshold + k * k * c / T) / (1 - k * k * urel * urel);
    r.belowDecisionThreshold = r.mean < r.decisionThreshold;
    return r;
}

Decision DecideAgainstReference(double meanBq, const UncertaintyResult &uncertainty, double referenceBq,
                                const QString &referenceOrigin)
{
    Decision d;
    d.referenceBq = referenceBq;
    d.referenceOrigin = referenceOrigin;
    if (!uncertainty.known || !std::isfinite(meanBq)) {
        d.text = ProtocolTexts::tr("pas de décision : l'incertitude de la moyenne n'est pas connue "
                                         "(coefficient d'étalonnage et bruit de fond manquants)");
        return d;
    }
    if (meanBq + uncertainty.U < referenceBq) {
        d.outcome = DecisionOutcome::Below;
        d.text = ProtocolTexts::tr("sous le niveau de référence : la moyenne plus son incertitude élargie "
                                         "reste en dessous");
    } else if (meanBq - uncertainty.U > referenceBq) {
        d.outcome = DecisionOutcome::Above;
        d.text = ProtocolTexts::tr("au-dessus du niveau de référence : la moyenne moins son incertitude élargie "
                                         "le dépasse encore");
    } else {
        d.outcome = DecisionOutcome::CannotExclude;
        d.text = ProtocolTexts::tr("le dépassement du niveau de référence ne peut pas être exclu : "
                                         "prolonger la mesure");
    }
    return d;
}

QString ReferenceLevelOrigin(double referenceBq)
{
    if (std::abs(referenceBq - 300) < 0.5)
        return ProtocolTexts::tr("niveau de référence européen et français");
    if (std::abs(referenceBq - 200) < 0.5)
        return ProtocolTexts::tr("directive de Santé Canada");
    if (std::abs(referenceBq - 4 * BqPerPicoCurieL) < 0.5)
        return ProtocolTexts::tr("niveau d'action de l'EPA américaine (4 pCi/L)");
    return ProtocolTexts::tr("réglage");
}
