#pragma once

#include "Statistics.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>
#include <vector>

// What a professional's result of one measurement rests on: the protocol that says which hours
// count, the uncertainty of the mean from the counts behind it, the decision against a reference
// level, and the hours where the building or the monitor may have disturbed the measurement.
// Times are days since 30 December 1899 on the measurement file's clock, as in StatisticsSeries.

enum class MeasurementProtocol {
    None,         // "none": the whole series
    Mah,          // "mah": short-term continuous monitor test (first 4 hours out, 48 contiguous hours)
    French,       // "fr": regulatory screening (15 September to 30 April, at least 2 months)
    HealthCanada, // "hc": long-term test (at least 91 days)
};
// "none", "mah", "fr", "hc".
QString ProtocolName(MeasurementProtocol protocol);
std::optional<MeasurementProtocol> ProtocolFromName(const QString &name);
// The protocol as people read it, in the interface language ("Série entière", ...).
QString ProtocolTitle(MeasurementProtocol protocol);

// The radon as measured: series.measuredRadon when the spike filter changed some, series.radon
// otherwise.
const std::vector<double> &MeasuredRadon(const StatisticsSeries &series);
// Hours as the results write them: whole, or with one decimal ("3", "2,5").
QString ProtocolHoursText(double hours);

// A period the measurement record excludes, with its reason.
struct ExcludedPeriod {
    double from = 0;
    double to = 0;
    QString reason;
};

// Hours a protocol left out, and why (the reason as the report shows it).
struct DiscardedSpan {
    double from = 0;
    double to = 0;
    double hours = 0;
    QString reason;
};

struct ProtocolResult {
    MeasurementProtocol protocol = MeasurementProtocol::None;
    // Time-weighted mean in Bq/m³ of the measured radon of the records used (never the spike
    // filter's values); NaN without records used.
    double mean = std::numeric_limits<double>::quiet_NaN();
    double hoursUsed = 0;
    double hoursDiscarded = 0;
    double from = 0; // first and last moment covered by the records used
    double to = 0;
    bool valid = false;
    QStringList reasons; // why not valid, in the interface language
    QList<DiscardedSpan> discarded;
    std::vector<char> used; // per record of the series: 1 when the protocol used it
};

// The records of `series` a protocol uses, from the measured radon (series.measuredRadon when
// the spike filter changed some, series.radon otherwise) and the records' periods.
ProtocolResult EvaluateProtocol(MeasurementProtocol protocol, const StatisticsSeries &series,
                                const QList<ExcludedPeriod> &exclusions);

// The calibration behind the stored values: coefficient c (Bq/m³ per count per hour), background
// b (counts per hour), the coefficient's relative standard uncertainty (k = 1, as a fraction).
struct CalibrationInput {
    std::optional<double> coefficient;
    std::optional<double> background;
    std::optional<double> relativeUncertainty;
    QString source; // where c and b came from: "record" (the read-out) or "arguments"
};

// Coverage factor of the decision threshold and detection limit (ISO 11929, one-sided 95 %).
inline constexpr double DecisionCoverage = 1.645;

struct UncertaintyResult {
    bool known = false; // false without c and b: never invented
    double mean = 0;    // c (N/T - b), Bq/m³
    double u = 0;       // standard uncertainty, Bq/m³
    double U = 0;       // expanded, k = 2
    double k = 2;
    double decisionThreshold = 0; // ISO 11929 form, k = 1.645
    double detectionLimit = 0;
    double counts = 0;            // N recovered from the values
    double hours = 0;             // T
    bool belowDecisionThreshold = false; // the mean is then reported as "< threshold"
    // The calibration's part: false when no relative uncertainty of c was given, and u is then
    // the counting part alone.
    bool calibrationUncertaintyKnown = false;
    double relativeUncertainty = 0; // u_rel(c) used, fraction
    int clippedRecords = 0; // records stored at 0 (clipped): their counts are not recoverable
};

// From the records used (`used` per record, all when empty): counts recovered as
// N_i = (C_i / c + b) x p_i / 60 from the stored values C_i (Bq/m³) and periods p_i (minutes).
UncertaintyResult MeanUncertainty(const StatisticsSeries &series, const std::vector<char> &used,
                                  const CalibrationInput &calibration);

enum class DecisionOutcome {
    Unknown,       // no uncertainty or no mean
    Below,         // mean + U < reference
    Above,         // mean - U > reference
    CannotExclude, // otherwise: extend the measurement
};
struct Decision {
    DecisionOutcome outcome = DecisionOutcome::Unknown;
    double referenceBq = 300;
    QString referenceOrigin; // e.g. the regulation or setting the reference level comes from
    QString text;            // the decision as the report states it, in the interface language
};
Decision DecideAgainstReference(double meanBq, const UncertaintyResult &uncertainty, double referenceBq,
                                const QString &referenceOrigin);
// Where a reference level of that value comes from: 300 Bq/m³ the EU and French reference level,
// 200 the Health Canada guideline, 148 (4 pCi/L) the US EPA action level, otherwise the setting.
QString ReferenceLevelOrigin(double referenceBq);

struct InterferenceFlag {
    enum class Kind { StepWithRadonDrop, Hole };
    Kind kind = Kind::Hole;
    double from = 0;
    double to = 0;
    QString description; // in the interface language
};
// Hours where temperature, humidity or pressure step abruptly together with a radon drop, and
// holes longer than two periods. `series.others` holds the other quantities.
QList<InterferenceFlag> ScreenInterference(const StatisticsSeries &series);
// The same over table lines first .. last of columns prepared with the values of
// InterferenceFields (errors checked), read in place when the lines ascend in time: nothing in
// the columns changes, so other threads may read them meanwhile.
QList<InterferenceFlag> ScreenInterference(const TableColumns &columns, int generation, int first, int last);
// The fields of a generation's table whose steps the screening looks at (temperature, humidity,
// pressure): the only quantities it needs the values of.
QList<int> InterferenceFields(int generation);
