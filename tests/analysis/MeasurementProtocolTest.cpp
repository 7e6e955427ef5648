#include "MeasurementProtocol.h"

#include "Dataset.h"
#include "Regional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

double at(int year, int month, int day, int hour = 0, int minute = 0)
{
    double days = 0;
    EXPECT_TRUE(TryEncodeDateTime(year, month, day, hour, minute, 0, 0, days));
    return days;
}

constexpr double kHour = 1.0 / 24;

// Records every `periodMinutes` from `first` (the first record's stamp), one per value.
StatisticsSeries series(double first, const std::vector<double> &radon, double periodMinutes = 60)
{
    StatisticsSeries s;
    for (size_t i = 0; i < radon.size(); ++i) {
        s.dates.push_back(first + double(i) * periodMinutes / 1440);
        s.periods.push_back(periodMinutes);
        s.radon.push_back(radon[i]);
    }
    return s;
}

std::vector<double> repeated(std::initializer_list<std::pair<int, double>> runs)
{
    std::vector<double> v;
    for (const auto &[count, value] : runs)
        v.insert(v.end(), size_t(count), value);
    return v;
}

// Removes the records i .. i + count - 1: a hole in the series.
StatisticsSeries withHole(StatisticsSeries s, size_t i, size_t count)
{
    const auto cut = [&](std::vector<double> &v) { v.erase(v.begin() + long(i), v.begin() + long(i + count)); };
    cut(s.dates);
    cut(s.periods);
    cut(s.radon);
    for (StatisticsSeries::Column &column : s.others)
        cut(column.values);
    return s;
}

// 1 March 2024 08:00 (45352 days since 30 December 1899).
constexpr double kStart = 45352 + 8.0 / 24;

TEST(MeasurementProtocol, NamesReadBack)
{
    for (const auto p : {MeasurementProtocol::None, MeasurementProtocol::Mah, MeasurementProtocol::French,
                         MeasurementProtocol::HealthCanada})
        EXPECT_EQ(ProtocolFromName(ProtocolName(p)), p);
    EXPECT_FALSE(ProtocolFromName("MAH"));
    EXPECT_FALSE(ProtocolFromName(""));
}

// 52 hourly records, the first 4 at 1000 and 48 at 100 Bq/m³: the short-term test leaves the
// first 4 hours out (mean 100 over 48 h), the whole series weighs them in (169.2).
TEST(MeasurementProtocol, ShortTermTestRules)
{
    const StatisticsSeries s52 = series(kStart, repeated({{4, 1000}, {48, 100}}));
    struct Case {
        const char *name;
        MeasurementProtocol protocol;
        StatisticsSeries series;
        QList<ExcludedPeriod> exclusions;
        double mean;
        double hoursUsed;
        double hoursDiscarded;
        bool valid;
        const char *reason; // part of the first reason when not valid
    } cases[] = {
        {"whole series", MeasurementProtocol::None, s52, {}, 169.2308, 52, 0, true, ""},
        {"mah 52 h", MeasurementProtocol::Mah, s52, {}, 100, 48, 4, true, ""},
        {"mah 40 h", MeasurementProtocol::Mah, series(kStart, repeated({{4, 1000}, {36, 100}})), {}, 100, 36, 4,
         false, "il en faut au moins 48"},
        // Three hours missing inside the 48 (and 3 more recorded after, so that 48 remain).
        {"mah 3-hour hole", MeasurementProtocol::Mah,
         withHole(series(kStart, repeated({{4, 1000}, {51, 100}})), 30, 3), {}, 100, 48, 4, false,
         "interruption de 3 h"},
        // One missing hour is a hole of one period: still contiguous.
        {"mah 1-hour hole", MeasurementProtocol::Mah,
         withHole(series(kStart, repeated({{4, 1000}, {49, 100}})), 30, 1), {}, 100, 48, 4, true, ""},
        // An exclusion at the start shortens the test; one inside breaks it.
        {"mah exclusion at the start", MeasurementProtocol::Mah, series(kStart, repeated({{4, 1000}, {50, 100}})),
         {{kStart + 4 * kHour, kStart + 5 * kHour, "ventilateur"}}, 100, 48, 6, true, ""},
        {"mah exclusion inside", MeasurementProtocol::Mah, s52,
         {{kStart + 20 * kHour, kStart + 21 * kHour, "fenêtre ouverte"}}, 100, 46, 6, false,
         "à l'intérieur de la mesure"},
        {"mah two-hour records", MeasurementProtocol::Mah, series(kStart, repeated({{30, 100}}), 120), {}, 100, 56,
         4, false, "mesures horaires"},
        {"none with an exclusion", MeasurementProtocol::None, s52,
         {{kStart, kStart + 3 * kHour, "mise en place"}}, 100, 48, 4, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProtocolResult r = EvaluateProtocol(c.protocol, c.series, c.exclusions);
        EXPECT_NEAR(r.mean, c.mean, 1e-3);
        EXPECT_DOUBLE_EQ(r.hoursUsed, c.hoursUsed);
        EXPECT_DOUBLE_EQ(r.hoursDiscarded, c.hoursDiscarded);
        EXPECT_EQ(r.valid, c.valid) << r.reasons.join(" | ").toStdString();
        if (!c.valid) {
            ASSERT_FALSE(r.reasons.isEmpty());
            EXPECT_TRUE(r.reasons.first().contains(QString::fromUtf8(c.reason))) << r.reasons.first().toStdString();
        }
        EXPECT_EQ(r.used.size(), c.series.dates.size());
        // Every exclusion is listed with its reason.
        for (const ExcludedPeriod &e : c.exclusions)
            EXPECT_TRUE(std::any_of(r.discarded.begin(), r.discarded.end(), [&](const DiscardedSpan &d) {
                return d.reason.contains(e.reason);
            }));
        double listed = 0;
        for (const DiscardedSpan &d : r.discarded)
            listed += d.hours;
        EXPECT_DOUBLE_EQ(listed, c.hoursDiscarded);
    }
}

TEST(MeasurementProtocol, ShortTermTestSpanStartsAfterTheFirstFourHours)
{
    const ProtocolResult r =
        EvaluateProtocol(MeasurementProtocol::Mah, series(kStart, repeated({{4, 1000}, {48, 100}})), {});
    ASSERT_EQ(r.discarded.size(), 1);
    EXPECT_TRUE(r.discarded[0].reason.contains("4 premières heures"));
    EXPECT_DOUBLE_EQ(r.discarded[0].hours, 4);
    EXPECT_NEAR(r.from, kStart + 3 * kHour, 1e-9); // the fifth record covers 11:00 to 12:00
    EXPECT_NEAR(r.to, kStart + 51 * kHour, 1e-9);
    EXPECT_EQ(std::count(r.used.begin(), r.used.end(), 1), 48);
    EXPECT_FALSE(r.used[3]);
    EXPECT_TRUE(r.used[4]);
}

// The spike filter changes the curves, never the protocol mean.
TEST(MeasurementProtocol, MeanIsOfTheMeasuredRadon)
{
    StatisticsSeries s = series(kStart, repeated({{52, 100}}));
    s.measuredRadon = s.radon;
    s.measuredRadon[10] = 4900; // a spike the filter replaced by 100
    const ProtocolResult r = EvaluateProtocol(MeasurementProtocol::Mah, s, {});
    EXPECT_DOUBLE_EQ(r.mean, 200);
}

TEST(MeasurementProtocol, LongTermTestBoundaries)
{
    const double sep15 = at(2023, 9, 15);
    struct Case {
        const char *name;
        MeasurementProtocol protocol;
        double first; // stamp of the first hourly record
        int hours;
        double hoursUsed;
        bool valid;
    } cases[] = {
        // Two months from 15 September 00:00 to 15 November 00:00: 61 days.
        {"fr two months in season", MeasurementProtocol::French, sep15 + kHour, 61 * 24, 61 * 24, true},
        {"fr one hour short", MeasurementProtocol::French, sep15 + kHour, 61 * 24 - 1, 61 * 24 - 1, false},
        // The record stamped 15 September 00:00 covers the hour before: outside.
        {"fr starts one hour early", MeasurementProtocol::French, sep15, 61 * 24, 61 * 24 - 1, false},
        // 1 March to 30 April, then May: only up to 1 May 00:00 counts, and 61 days are needed.
        {"fr runs into May", MeasurementProtocol::French, at(2024, 3, 1, 1), 75 * 24, 61 * 24, true},
        {"fr in summer", MeasurementProtocol::French, at(2024, 6, 1, 1), 70 * 24, 0, false},
        {"hc 91 days", MeasurementProtocol::HealthCanada, at(2024, 6, 1, 1), 91 * 24, 91 * 24, true},
        {"hc 90 days", MeasurementProtocol::HealthCanada, at(2024, 6, 1, 1), 90 * 24, 90 * 24, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProtocolResult r = EvaluateProtocol(c.protocol, series(c.first, repeated({{c.hours, 120}})), {});
        EXPECT_DOUBLE_EQ(r.hoursUsed, c.hoursUsed);
        EXPECT_DOUBLE_EQ(r.hoursDiscarded, c.hours - c.hoursUsed);
        EXPECT_EQ(r.valid, c.valid) << r.reasons.join(" | ").toStdString();
        EXPECT_EQ(r.valid, r.reasons.isEmpty());
        if (c.hoursUsed > 0)
            EXPECT_DOUBLE_EQ(r.mean, 120);
        else
            EXPECT_TRUE(std::isnan(r.mean));
    }
}

TEST(MeasurementProtocol, UncertaintyOfTheMean)
{
    const StatisticsSeries s300 = series(kStart, repeated({{48, 300}}));
    struct Case {
        const char *name;
        StatisticsSeries series;
        CalibrationInput calibration;
        bool known;
        double mean, u, U, threshold, limit;
        int clipped;
    } cases[] = {
        // N = 48 x 150 = 7200 counts: counting part 2 sqrt(7200) / 48 = 3.5, with 5 % of 300.
        {"48 h at 300", s300, {2.0, 0.0, 0.05, "arguments"}, true, 300, 15.411, 30.822, 0, 0.1135, 0},
        {"without calibration uncertainty", s300, {2.0, 0.0, std::nullopt, "record"}, true, 300, 3.536, 7.071, 0,
         0.1128, 0},
        // b = 1 count per hour over 48 h: C* = 1.645 x 2 x sqrt(1/48) = 0.475.
        {"background, low values clipped", series(kStart, repeated({{24, 0}, {24, 2}})), {2.0, 1.0, 0.05, "record"},
         true, 1, 0.3571, 0.7141, 0.4749, 1.0697, 24},
        {"no background", s300, {2.0, std::nullopt, 0.05, "record"}, false, 0, 0, 0, 0, 0, 0},
        {"no coefficient", s300, {std::nullopt, 0.0, 0.05, "record"}, false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const UncertaintyResult r = MeanUncertainty(c.series, {}, c.calibration);
        EXPECT_EQ(r.known, c.known);
        EXPECT_NEAR(r.mean, c.mean, 1e-3);
        EXPECT_NEAR(r.u, c.u, 1e-3);
        EXPECT_NEAR(r.U, c.U, 1e-3);
        EXPECT_NEAR(r.decisionThreshold, c.threshold, 1e-3);
        EXPECT_NEAR(r.detectionLimit, c.limit, 1e-3);
        EXPECT_EQ(r.clippedRecords, c.clipped);
        EXPECT_EQ(r.calibrationUncertaintyKnown, c.calibration.relativeUncertainty.has_value() && c.known);
    }
}

TEST(MeasurementProtocol, UncertaintyCountsOnlyTheRecordsUsed)
{
    const StatisticsSeries s = series(kStart, repeated({{4, 1000}, {48, 100}}));
    const ProtocolResult mah = EvaluateProtocol(MeasurementProtocol::Mah, s, {});
    const UncertaintyResult r = MeanUncertainty(s, mah.used, {2.0, 0.0, std::nullopt, "record"});
    EXPECT_DOUBLE_EQ(r.hours, 48);
    EXPECT_DOUBLE_EQ(r.counts, 48 * 50);
    EXPECT_NEAR(r.mean, mah.mean, 1e-9);

    // Under the decision threshold: reported as "< threshold".
    const UncertaintyResult low = MeanUncertainty(series(kStart, repeated({{48, 0}})), {}, {2.0, 1.0, 0.05, "record"});
    EXPECT_TRUE(low.belowDecisionThreshold);
    EXPECT_FALSE(r.belowDecisionThreshold);
}

TEST(MeasurementProtocol, DecisionAgainstTheReference)
{
    UncertaintyResult known;
    known.known = true;
    known.U = 30.8;
    struct Case {
        double mean;
        double reference;
        bool known;
        DecisionOutcome outcome;
        const char *text;
    } cases[] = {
        {300, 300, true, DecisionOutcome::CannotExclude, "prolonger la mesure"},
        {269, 300, true, DecisionOutcome::Below, "sous le niveau"},
        {269.3, 300, true, DecisionOutcome::CannotExclude, "prolonger"},
        {331, 300, true, DecisionOutcome::Above, "au-dessus"},
        {150, 148, true, DecisionOutcome::CannotExclude, "prolonger"},
        {100, 300, false, DecisionOutcome::Unknown, "pas de décision"},
        {std::nan(""), 300, true, DecisionOutcome::Unknown, "pas de décision"},
    };
    for (const Case &c : cases) {
        UncertaintyResult u = known;
        u.known = c.known;
        const Decision d = DecideAgainstReference(c.mean, u, c.reference, ReferenceLevelOrigin(c.reference));
        EXPECT_EQ(d.outcome, c.outcome) << c.mean;
        EXPECT_TRUE(d.text.contains(QString::fromUtf8(c.text))) << d.text.toStdString();
        EXPECT_EQ(d.referenceBq, c.reference);
    }
    EXPECT_TRUE(ReferenceLevelOrigin(300).contains("européen"));
    EXPECT_TRUE(ReferenceLevelOrigin(200).contains("Santé Canada"));
    EXPECT_TRUE(ReferenceLevelOrigin(148).contains("4 pCi/L"));
    EXPECT_EQ(ReferenceLevelOrigin(250), QString::fromUtf8("réglage"));
}

// A week of hourly records with the ordinary day and night swing, and a copy with disturbances.
StatisticsSeries week()
{
    StatisticsSeries s;
    s.others = {{Quantity::Temperature, {}}, {Quantity::Humidity, {}}, {Quantity::Pressure, {}}};
    for (int h = 0; h < 7 * 24; ++h) {
        const double phase = 2 * M_PI * h / 24;
        s.dates.push_back(kStart + h * kHour);
        s.periods.push_back(60);
        // Radon doubles at night, the house cools by 4 °C and dries a little.
        s.radon.push_back(std::round(200 + 100 * std::cos(phase)));
        s.others[0].values.push_back(20 - 2 * std::cos(phase));
        s.others[1].values.push_back(std::round(50 + 5 * std::cos(phase)));
        s.others[2].values.push_back(std::round(1013 + 3 * std::sin(2 * M_PI * h / 72)));
    }
    return s;
}

TEST(InterferenceScreening, FlagsStepsWithARadonDropAndLongHoles)
{
    struct Case {
        const char *name;
        std::function<void(StatisticsSeries &)> change;
        QList<InterferenceFlag::Kind> kinds;
        const char *description;
    } cases[] = {
        {"ordinary week", [](StatisticsSeries &) {}, {}, ""},
        {"window opened: -4 °C and radon halving", [](StatisticsSeries &s) {
             s.radon[50] = std::floor(s.radon[49] / 2);
             for (size_t i = 50; i < 53; ++i) s.others[0].values[i] -= 4;
         }, {InterferenceFlag::Kind::StepWithRadonDrop}, "température −3"},
        {"humidity step with radon drop", [](StatisticsSeries &s) {
             s.radon[80] = std::floor(s.radon[79] * 0.4);
             s.others[1].values[80] += 15;
         }, {InterferenceFlag::Kind::StepWithRadonDrop}, "humidité +14 %"},
        {"temperature step alone", [](StatisticsSeries &s) {
             for (size_t i = 50; i < 53; ++i) s.others[0].values[i] -= 4;
         }, {}, ""},
        {"radon halving alone", [](StatisticsSeries &s) { s.radon[50] = std::floor(s.radon[49] / 2); }, {}, ""},
        {"spike the filter replaced", [](StatisticsSeries &s) {
             s.measuredRadon = s.radon;
             s.radon[50] = std::floor(s.radon[49] / 2);
             s.others[0].values[50] -= 4;
         }, {}, ""},
        {"three hours missing", [](StatisticsSeries &s) { s = withHole(s, 100, 3); },
         {InterferenceFlag::Kind::Hole}, "3 h sans mesure"},
        {"two hours missing", [](StatisticsSeries &s) { s = withHole(s, 100, 2); }, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StatisticsSeries s = week();
        c.change(s);
        const QList<InterferenceFlag> flags = ScreenInterference(s);
        QList<InterferenceFlag::Kind> kinds;
        for (const InterferenceFlag &f : flags)
            kinds << f.kind;
        EXPECT_EQ(kinds, c.kinds);
        if (!flags.isEmpty()) {
            EXPECT_TRUE(flags[0].description.contains(QString::fromUtf8(c.description)))
                << flags[0].description.toStdString();
            EXPECT_LT(flags[0].from, flags[0].to);
        }
        // Read in place from a second-generation table of the same records, the flags are the same.
        if (!s.measuredRadon.empty())
            continue;
        QStringList table{QString::fromUtf8("Heure/Date (VRO2);Numéro de mesure;Radon (Bq/m³);Température (°C);"
                                            "Pression (mbar);Humidité (%);IAQ (0-500);Gamma (c/mn);"
                                            "Batterie (V);Période(mn)")};
        for (size_t i = 0; i < s.dates.size(); ++i)
            table << QStringLiteral("%1;%2;%3;%4;%5;%6;20;2;3.60;60")
                         .arg(DaysToDateTime(s.dates[i]).toString(QStringLiteral("dd/MM/yyyy HH:mm")))
                         .arg(i + 1)
                         .arg(s.radon[i])
                         .arg(s.others[0].values[i], 0, 'f', 2)
                         .arg(s.others[2].values[i])
                         .arg(s.others[1].values[i]);
        Dataset dataset(QStringLiteral("week.csv"), MeasurementLines(table));
        TableColumns &columns = dataset.columns();
        const QList<int> screened = InterferenceFields(2);
        columns.prepare(StatisticsRequests(columns.table(), 2, false, &screened));
        const QList<InterferenceFlag> inPlace = ScreenInterference(columns, 2, 1, int(table.size()) - 1);
        ASSERT_EQ(inPlace.size(), flags.size());
        for (qsizetype k = 0; k < flags.size(); ++k) {
            EXPECT_EQ(inPlace[k].kind, flags[k].kind);
            EXPECT_NEAR(inPlace[k].from, flags[k].from, 1e-9);
            EXPECT_NEAR(inPlace[k].to, flags[k].to, 1e-9);
            EXPECT_EQ(inPlace[k].description, flags[k].description);
        }
    }
}

// Years of ten-minute records: a run of steps around record 65,536 and a hole just before
// record 131,072, where a long series is cut for its screening, give what a scan from the first
// record gives.
TEST(InterferenceScreening, LongSeriesFlagsAsOneScan)
{
    constexpr size_t kCount = 140000;
    constexpr double kTenMinutes = 10.0 / 1440;
    StatisticsSeries s;
    s.others = {{Quantity::Temperature, {}}, {Quantity::Humidity, {}}, {Quantity::Pressure, {}}};
    for (size_t i = 0; i < kCount; ++i) {
        // Forty minutes between records 131,070 and 131,071.
        s.dates.push_back(kStart + double(i) * kTenMinutes + (i >= 131071 ? 3 * kTenMinutes : 0));
        s.periods.push_back(10);
        // Radon falls and the house cools from record 65,534 for ten records, and for good from
        // the record after the hole.
        const bool disturbed = (i >= 65534 && i < 65544) || i >= 131071;
        s.radon.push_back(disturbed ? 80 : 200);
        s.others[0].values.push_back(disturbed ? 16 : 20);
        s.others[1].values.push_back(50);
        s.others[2].values.push_back(1013);
    }
    const QList<InterferenceFlag> flags = ScreenInterference(s);
    ASSERT_EQ(flags.size(), 2);
    // Records 65,534 to 65,539 each have a record of the hour before at 200 Bq/m³ and 20 °C; the
    // first of them reaches back to record 65,528.
    EXPECT_EQ(flags[0].kind, InterferenceFlag::Kind::StepWithRadonDrop);
    EXPECT_NEAR(flags[0].from, s.dates[65528], 1e-9);
    EXPECT_NEAR(flags[0].to, s.dates[65539], 1e-9);
    EXPECT_TRUE(flags[0].description.contains(QString::fromUtf8("température −4")))
        << flags[0].description.toStdString();
    // After the hole, the records before it are not looked at.
    EXPECT_EQ(flags[1].kind, InterferenceFlag::Kind::Hole);
    EXPECT_NEAR(flags[1].from, s.dates[131070], 1e-9);
}

} // namespace
