#include "MeasurementReport.h"

#include "Acquisitions.h"
#include "MeasurementFile.h"
#include "ProgramInfo.h"
#include "VroError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

namespace {

// Texts of the report (context "MeasurementReport").
class MeasurementReport {
    Q_DECLARE_TR_FUNCTIONS(MeasurementReport)
};

RegionalSettings scriptSettings()
{
    RegionalSettings rs;
    rs.decimalSeparator = QChar('.');
    return rs;
}

const RegionalSettings &settingsFor(ReportStyle style, const RegionalSettings &rs)
{
    static const RegionalSettings scripts = scriptSettings();
    return style == ReportStyle::Scripts ? scripts : rs;
}

QString number(double value, int decimals, const RegionalSettings &rs)
{
    if (decimals == 0)
        return QString::number(RoundHalfEven(value));
    return FormatFixed(value, decimals, rs);
}

QString dateTimeText(double days, ReportStyle style, const RegionalSettings &rs)
{
    if (style == ReportStyle::Scripts)
        return DaysToDateTime(days).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return DisplayDateTime(days, rs);
}

QString dateText(const QDate &day, ReportStyle style, const RegionalSettings &rs)
{
    if (style == ReportStyle::Scripts)
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    DateTimeParts parts;
    parts.year = day.year();
    parts.month = day.month();
    parts.day = day.day();
    return FormatDatePattern(parts, DisplayDatePattern(rs), rs);
}

QString durationText(double days, ReportStyle style, const RegionalSettings &rs)
{
    if (style == ReportStyle::Scripts)
        return FormatFixed(days * 24, 2, rs);
    const qint64 minutes = RoundHalfEven(days * 1440);
    const qint64 d = minutes / 1440, h = minutes % 1440 / 60, m = minutes % 60;
    const QString hm = QStringLiteral("%1").arg(h, 2, 10, QChar('0'));
    const QString mm = QStringLiteral("%1").arg(m, 2, 10, QChar('0'));
    if (d > 0)
        return MeasurementReport::tr("%1 j %2 h %3 min").arg(d).arg(hm, mm);
    return MeasurementReport::tr("%1 h %2 min").arg(h).arg(mm);
}

QString quantityKey(Quantity q)
{
    switch (q) {
    case Quantity::Temperature: return QStringLiteral("temperature");
    case Quantity::Humidity: return QStringLiteral("humidity");
    case Quantity::Pressure: return QStringLiteral("pressure");
    case Quantity::IAQ: return QStringLiteral("iaq");
    case Quantity::Gamma: return QStringLiteral("gamma");
    case Quantity::Battery: return QStringLiteral("battery");
    }
    return {};
}

ReportRow text(const QString &key, const QString &label, const QString &value)
{
    return ReportRow{key, label, value, QString(), false};
}

} // namespace

namespace {

void refuseUnrecognised(const Dataset &dataset)
{
    if (dataset.kind() == MeasurementFileKind::NotMeasurement)
        throw VroError(NotMeasurementFileText(dataset.lineCount() == 0, dataset.header()));
}

} // namespace

ReportData BuildReportData(const Dataset &dataset, int acquisition, bool filter,
                           const RadonSettings &settings, const QDateTime &reportDate, double from,
                           double to)
{
    ReportData d;
    refuseUnrecognised(dataset);
    d.generation = dataset.generation();
    d.layout = dataset.layout();
    d.filePath = dataset.path();
    d.serialNumber = dataset.readOutMark().serialNumber;
    d.simulated = dataset.readOutMark().simulated;
    d.header = dataset.header();
    d.filtered = filter;
    d.unit = settings.unit;
    d.referenceBq = settings.referenceBq;
    d.reportDate = reportDate;

    TableColumns &columns = dataset.columns();
    d.acquisitionCount = dataset.acquisitionCount();
    const auto [first, last] = dataset.acquisitionLines(acquisition);
    d.acquisition = acquisition;
    d.acquisitionTitle = dataset.acquisitionEntries().value(acquisition);
    d.series = ReadStatisticsSeries(columns, d.generation, first, last, filter);
    if (!d.series.dates.empty() && (from > d.series.dates.front() || to < d.series.dates.back())) {
        // Only the records within the range, on the curves as in the figures.
        StatisticsSeries part;
        part.others.resize(d.series.others.size());
        for (size_t k = 0; k < part.others.size(); ++k)
            part.others[k].quantity = d.series.others[k].quantity;
        for (size_t i = 0; i < d.series.dates.size(); ++i) {
            if (d.series.dates[i] < from || d.series.dates[i] > to)
                continue;
            part.dates.push_back(d.series.dates[i]);
            part.periods.push_back(d.series.periods[i]);
            part.radon.push_back(d.series.radon[i]);
            if (!d.series.measuredRadon.empty())
                part.measuredRadon.push_back(d.series.measuredRadon[i]);
            for (size_t k = 0; k < part.others.size(); ++k)
                part.others[k].values.push_back(d.series.others[k].values[i]);
        }
        d.series = std::move(part);
        d.partial = true;
    }
    d.statistics = ComputeStatistics(d.series, d.referenceBq);
    return d;
}

int FilterReplacedCount(const StatisticsSeries &series)
{
    int replaced = 0;
    for (size_t i = 0; i < series.measuredRadon.size() && i < series.radon.size(); ++i)
        replaced += series.measuredRadon[i] != series.radon[i];
    return replaced;
}

int ReportAcquisitionCount(const Dataset &dataset)
{
    refuseUnrecognised(dataset);
    return dataset.acquisitionCount();
}

QList<ReportRow> ReportIdentityRows(const ReportData &data, ReportStyle style,
                                    const RegionalSettings &regional)
{
    const RegionalSettings &rs = settingsFor(style, regional);
    const bool people = style == ReportStyle::People;
    const SeriesStatistics &st = data.statistics;
    QList<ReportRow> rows;
    rows << text("file", MeasurementReport::tr("Fichier"), QFileInfo(data.filePath).fileName());
    rows << text("serial", MeasurementReport::tr("Numéro de série"),
                 data.serialNumber.isEmpty() && people ? MeasurementReport::tr("inconnu") : data.serialNumber);
    rows << ReportRow{"generation", MeasurementReport::tr("Génération"),
                      people ? (data.generation == 1 ? MeasurementReport::tr("1 (VRO)") : MeasurementReport::tr("2 (VRO 2)"))
                             : QString::number(data.generation),
                      QString(), !people};
    rows << ReportRow{"acquisition", MeasurementReport::tr("Série"),
                      people ? (data.partial ? MeasurementReport::tr("%1 sur %2, partie affichée")
                                             : MeasurementReport::tr("%1 sur %2"))
                                   .arg(data.acquisition + 1)
                                   .arg(data.acquisitionCount)
                             : QString::number(data.acquisition + 1),
                      QString(), !people};
    if (!people)
        rows << ReportRow{"acquisitions", MeasurementReport::tr("Nombre de séries"),
                          QString::number(data.acquisitionCount), QString()};
    rows << text("first", MeasurementReport::tr("Début"), dateTimeText(st.first, style, rs));
    rows << text("last", MeasurementReport::tr("Fin"), dateTimeText(st.last, style, rs));
    rows << ReportRow{people ? "duration" : "duration_hours", MeasurementReport::tr("Durée"),
                      durationText(st.durationDays, style, rs), people ? QString() : "h", !people};
    rows << ReportRow{"count", MeasurementReport::tr("Nombre de mesures"), QString::number(st.count), QString()};
    rows << ReportRow{"reference", MeasurementReport::tr("Niveau de référence"),
                      FormatRadon(data.referenceBq, data.unit, rs), RadonUnitSymbol(data.unit)};
    // Scripts keep the filter's setting under its own key; the people's report names the filter
    // only where it replaced measured values (below).
    if (!people)
        rows << ReportRow{"filter", MeasurementReport::tr("Filtre des parasites"),
                          data.filtered ? QStringLiteral("true") : QStringLiteral("false"), QString(), true};
    rows << ReportRow{"mean", MeasurementReport::tr("Moyenne"),
                      people ? MeasurementReport::tr("pondérée par la durée de chaque mesure")
                             : QStringLiteral("period_weighted"),
                      QString(), false};
    // The filter is named where it replaced measured values, which the curves and the figures
    // then give filtered; the count says how many.
    const int replaced = FilterReplacedCount(data.series);
    if (replaced > 0)
        rows << ReportRow{"filter_replaced", MeasurementReport::tr("Filtre des parasites"),
                          people ? MeasurementReport::tr("%n mesure(s) de radon remplacée(s) sur les courbes et dans les chiffres",
                                                         nullptr, replaced)
                                 : QString::number(replaced),
                          QString(), !people};
    // Scripts always learn whether the data are made up; people read it where they are.
    if (!people)
        rows << ReportRow{"simulated", MeasurementReport::tr("Données simulées"),
                          data.simulated ? QStringLiteral("true") : QStringLiteral("false"), QString()};
    else if (data.simulated)
        rows << text("simulated", MeasurementReport::tr("Données"),
                     MeasurementReport::tr("simulées (moniteur de démonstration), pas des mesures"));
    return rows;
}

QList<ReportRow> ReportStatisticRows(const ReportData &data, ReportStyle style,
                                     const RegionalSettings &regional)
{
    const RegionalSettings &rs = settingsFor(style, regional);
    const SeriesStatistics &st = data.statistics;
    const QString unit = RadonUnitSymbol(data.unit);
    auto radon = [&](const char *key, const QString &label, double bq) {
        return ReportRow{key, label, FormatRadon(bq, data.unit, rs), unit};
    };
    QList<ReportRow> rows;
    rows << radon("radon_mean", MeasurementReport::tr("Radon : moyenne"), st.radonMean);
    rows << radon("radon_median", MeasurementReport::tr("Radon : médiane"), st.radonMedian);
    rows << radon("radon_min", MeasurementReport::tr("Radon : minimum"), st.radonMinimum);
    rows << radon("radon_max", MeasurementReport::tr("Radon : maximum"), st.radonMaximum);
    rows << radon("radon_stddev", MeasurementReport::tr("Radon : écart type"), st.radonStdDev);
    rows << radon("radon_highest_daily_mean", MeasurementReport::tr("Radon : plus haute moyenne journalière"),
                  st.highestDailyMean.mean);
    rows << text("radon_highest_daily_mean_date", MeasurementReport::tr("Radon : jour de cette moyenne"),
                 dateText(st.highestDailyMean.day, style, rs));
    rows << ReportRow{"time_above_reference", MeasurementReport::tr("Part du temps au-dessus de la référence"),
                      FormatFixed(st.shareAboveReference * 100, 1, rs), QStringLiteral("%")};
    for (const QuantityStatistics &q : st.others) {
        const QString key = quantityKey(q.quantity);
        const QString name = QuantityName(q.quantity);
        const QString u = QuantityUnit(q.quantity, data.header);
        const int decimals = QuantityDecimals(q.quantity, data.header);
        rows << ReportRow{key + "_mean", MeasurementReport::tr("%1 : moyenne").arg(name), number(q.mean, decimals, rs), u};
        rows << ReportRow{key + "_min", MeasurementReport::tr("%1 : minimum").arg(name), number(q.minimum, decimals, rs), u};
        rows << ReportRow{key + "_max", MeasurementReport::tr("%1 : maximum").arg(name), number(q.maximum, decimals, rs), u};
    }
    return rows;
}

QList<ReportRow> ReportDailyRows(const ReportData &data, ReportStyle style,
                                 const RegionalSettings &regional)
{
    const RegionalSettings &rs = settingsFor(style, regional);
    QList<ReportRow> rows;
    for (const DailyMean &day : data.statistics.dailyMeans)
        rows << ReportRow{"radon_daily_mean_" + day.day.toString(QStringLiteral("yyyy-MM-dd")),
                          MeasurementReport::tr("Moyenne journalière du %1").arg(dateText(day.day, ReportStyle::People, regional)),
                          FormatRadon(day.mean, data.unit, rs), RadonUnitSymbol(data.unit)};
    return rows;
}

QString ReportTabText(const ReportData &data)
{
    QString out;
    const QList<ReportRow> rows = ReportIdentityRows(data, ReportStyle::Scripts)
                                  + ReportStatisticRows(data, ReportStyle::Scripts)
                                  + ReportDailyRows(data, ReportStyle::Scripts);
    for (const ReportRow &row : rows)
        out += row.key + QChar('\t') + row.value + QChar('\t') + row.unit + QChar('\n');
    return out;
}

namespace {

QJsonValue jsonValue(const ReportRow &row)
{
    if (!row.numeric)
        return row.value;
    if (row.value == QLatin1String("true") || row.value == QLatin1String("false"))
        return row.value == QLatin1String("true");
    return row.value.toDouble();
}

} // namespace

QString ReportJson(const ReportData &data)
{
    QJsonObject root;
    for (const ReportRow &row : ReportIdentityRows(data, ReportStyle::Scripts))
        root.insert(row.key, jsonValue(row));
    root.insert(QStringLiteral("unit"), RadonUnitSymbol(data.unit));
    QJsonObject statistics;
    for (const ReportRow &row : ReportStatisticRows(data, ReportStyle::Scripts))
        statistics.insert(row.key, QJsonObject{{"value", jsonValue(row)}, {"unit", row.unit}});
    root.insert(QStringLiteral("statistics"), statistics);
    QJsonArray daily;
    const QList<ReportRow> rows = ReportDailyRows(data, ReportStyle::Scripts);
    for (qsizetype i = 0; i < rows.size(); ++i)
        daily.append(QJsonObject{
            {"date", data.statistics.dailyMeans[size_t(i)].day.toString(QStringLiteral("yyyy-MM-dd"))},
            {"value", jsonValue(rows[i])}});
    root.insert(QStringLiteral("daily_means"), daily);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

QString ReportProgramText()
{
    return QString::fromLatin1(ApplicationTitle) + QChar(' ') + QString::fromLatin1(VersionText);
}
