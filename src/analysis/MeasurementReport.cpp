#include "MeasurementReport.h"

#include "Acquisitions.h"
#include "MeasurementFile.h"
#include "ProgramInfo.h"
#include "RecordTexts.h"
#include "VroError.h"

#include "Settings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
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

    d.acquisitionCount = dataset.acquisitionCount();
    d.acquisition = acquisition;
    d.acquisitionTitle = dataset.acquisitionEntries().value(acquisition);
    d.series = ReadStatisticsSeries(dataset, acquisition, filter);
    const std::pair<size_t, size_t> range = RecordsInRange(d.series.dates, from, to);
    const size_t begin = range.first, end = range.second;
    if (begin > 0 || end < d.series.dates.size()) {
        // Only the records within the range, on the curves as in the figures.
        const auto cut = [&](std::vector<double> &values) {
            if (values.empty())
                return;
            values.erase(values.begin() + std::ptrdiff_t(end), values.end());
            values.erase(values.begin(), values.begin() + std::ptrdiff_t(begin));
        };
        cut(d.series.dates);
        cut(d.series.periods);
        cut(d.series.radon);
        cut(d.series.measuredRadon);
        for (StatisticsSeries::Column &c : d.series.others)
            cut(c.values);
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
                                  + ReportDailyRows(data, ReportStyle::Scripts)
                                  + ReportRecordRows(data, ReportStyle::Scripts)
                                  + ReportResultRows(data, ReportStyle::Scripts);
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

namespace {
// The record, protocol, uncertainty, decision, interference and identifier members.
void insertResultJson(QJsonObject &root, const ReportData &data);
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
    insertResultJson(root, data);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

QString ReportProgramText()
{
    return QString::fromLatin1(ApplicationTitle) + QChar(' ') + QString::fromLatin1(VersionText);
}

// The professional's part of the report: the record beside the file, the protocol's result, the
// uncertainty of its mean, the decision and the interference flags.

namespace {

QList<ExcludedPeriod> excludedPeriods(const MeasurementRecord &record)
{
    QList<ExcludedPeriod> periods;
    for (const RecordExclusion &e : record.activeExclusions())
        periods.append(ExcludedPeriod{DateTimeToDays(e.from), DateTimeToDays(e.to), e.reason});
    return periods;
}

QString reportIdentifier(const ReportData &d)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QFileInfo(d.filePath).fileName().toUtf8());
    hash.addData(QByteArray::number(d.acquisition) + ProtocolName(d.protocol.protocol).toLatin1());
    const std::vector<double> &radon = MeasuredRadon(d.series);
    for (const std::vector<double> *values : {&d.series.dates, &d.series.periods, &radon})
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(values->data()),
                                    qsizetype(values->size() * sizeof(double))));
    const QString serial = d.serialNumber.isEmpty() ? QStringLiteral("VRO") : d.serialNumber;
    return serial + QChar('-') + d.reportDate.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QChar('-')
           + QString::fromLatin1(hash.result().toHex().left(8));
}

} // namespace

ReportData BuildReportData(const Dataset &dataset, int acquisition, bool filter,
                           const RadonSettings &settings, const QDateTime &reportDate,
                           const ReportOptions &options, double from, double to)
{
    ReportData d = BuildReportData(dataset, acquisition, filter, settings, reportDate, from, to);
    const RecordRead read = ReadMeasurementRecord(d.filePath);
    d.hasRecord = read.ok();
    d.record = read.record;
    if (read.outcome == RecordRead::Unreadable)
        d.recordError = read.error.isEmpty() ? MeasurementReport::tr("fiche illisible") : read.error;
    const QString serial = d.serialNumber.isEmpty() ? d.record.monitor.serialNumber : d.serialNumber;

    CalibrationInput &c = d.calibration;
    c.coefficient = d.record.monitor.coefficient();
    c.background = d.record.monitor.background();
    c.source = QStringLiteral("record");
    if (options.calibration.coefficient || options.calibration.background)
        c.source = QStringLiteral("arguments");
    if (options.calibration.coefficient)
        c.coefficient = options.calibration.coefficient;
    if (options.calibration.background)
        c.background = options.calibration.background;
    c.relativeUncertainty = options.calibration.relativeUncertainty;
    if (options.settings && !serial.isEmpty()) {
        d.calibrationDate = options.settings->CalibrationDate(serial);
        if (!c.relativeUncertainty)
            c.relativeUncertainty = options.settings->CalibrationUncertainty(serial);
    }
    if (!c.coefficient && !c.background)
        c.source.clear();

    d.protocol = EvaluateProtocol(options.protocol, d.series, excludedPeriods(d.record));
    d.uncertainty = MeanUncertainty(d.series, d.protocol.used, d.calibration);
    d.decision = DecideAgainstReference(d.protocol.mean, d.uncertainty, d.referenceBq,
                                        ReferenceLevelOrigin(d.referenceBq));
    // A measurement that does not meet its protocol is not judged against the reference.
    if (!d.protocol.valid && d.decision.outcome != DecisionOutcome::Unknown) {
        d.decision.outcome = DecisionOutcome::Unknown;
        d.decision.text = MeasurementReport::tr("pas de décision : la mesure ne respecte pas le protocole");
    }
    d.interference = ScreenInterference(d.series);
    d.reportId = reportIdentifier(d);
    if (options.fileSha256)
        d.fileSha256 = dataset.fileSha256();
    return d;
}

namespace {

// Uncertainties keep one decimal more than the means.
QString fineRadon(double bq, RadonUnit unit, const RegionalSettings &rs)
{
    return FormatFixed(RadonFromBq(bq, unit), RadonDecimals(unit) + 1, rs);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString unknownText(ReportStyle style)
{
    return style == ReportStyle::Scripts ? QStringLiteral("unknown") : MeasurementReport::tr("inconnue");
}

QString spanText(double from, double to, ReportStyle style, const RegionalSettings &rs)
{
    return style == ReportStyle::Scripts ? dateTimeText(from, style, rs) + QChar('/') + dateTimeText(to, style, rs)
                                         : MeasurementReport::tr("du %1 au %2")
                                               .arg(dateTimeText(from, style, rs), dateTimeText(to, style, rs));
}

// The decision's outcome as scripts read it.
const char *outcomeName(DecisionOutcome outcome)
{
    static const char *const names[] = {"unknown", "below", "above", "cannot_exclude"};
    return names[int(outcome)];
}

QString recordMoment(const QDateTime &moment, ReportStyle style, const RegionalSettings &rs)
{
    return moment.isValid() ? dateTimeText(DateTimeToDays(moment), style, rs) : QString();
}

} // namespace

QList<ReportRow> ReportRecordRows(const ReportData &data, ReportStyle style, const RegionalSettings &regional)
{
    const RegionalSettings &rs = settingsFor(style, regional);
    const bool people = style == ReportStyle::People;
    QList<ReportRow> rows;
    QString status = data.hasRecord ? QStringLiteral("read")
                     : data.recordError.isEmpty() ? QStringLiteral("missing")
                                                  : QStringLiteral("unreadable");
    if (people)
        status = data.hasRecord ? MeasurementReport::tr("lue")
                 : data.recordError.isEmpty() ? MeasurementReport::tr("aucune")
                                              : MeasurementReport::tr("illisible : %1").arg(data.recordError);
    rows << text("record_status", MeasurementReport::tr("Fiche de mesure"), status);
    if (!people && !data.recordError.isEmpty())
        rows << text("record_error", MeasurementReport::tr("Fiche de mesure : erreur"), data.recordError);
    if (!data.hasRecord)
        return rows;
    const QMap<QString, QString> fields = data.record.fields();
    for (const QString &key : RecordFieldKeys())
        if (fields.contains(key))
            rows << text("record_" + key, RecordFieldLabel(key), fields.value(key));
    const MonitorIdentity &m = data.record.monitor;
    if (m.generation > 0)
        rows << ReportRow{"monitor_generation", MeasurementReport::tr("Moniteur : génération"),
                          QString::number(m.generation), QString()};
    if (!m.serialNumber.isEmpty())
        rows << text("monitor_serial", MeasurementReport::tr("Moniteur : numéro de série"), m.serialNumber);
    if (!m.firmware.isEmpty())
        rows << text("monitor_firmware", MeasurementReport::tr("Moniteur : micrologiciel"), m.firmware);
    if (!m.coefficientText.isEmpty())
        rows << text("monitor_coefficient", MeasurementReport::tr("Moniteur : coefficient lu"), m.coefficientText);
    if (!m.backgroundText.isEmpty())
        rows << text("monitor_background", MeasurementReport::tr("Moniteur : bruit de fond lu"), m.backgroundText);
    if (m.readAt.isValid())
        rows << text("monitor_read_at", MeasurementReport::tr("Moniteur : lu le"), recordMoment(m.readAt, style, rs));
    int n = 0;
    for (const RecordNote &note : data.record.notes)
        rows << text(QStringLiteral("record_note_%1").arg(++n), MeasurementReport::tr("Note"),
                     recordMoment(note.when, style, rs) + QStringLiteral(" ") + note.text);
    n = 0;
    for (const RecordExclusion &e : data.record.activeExclusions())
        rows << text(QStringLiteral("record_exclusion_%1").arg(++n), MeasurementReport::tr("Période exclue"),
                     spanText(DateTimeToDays(e.from), DateTimeToDays(e.to), style, rs) + QStringLiteral(" : ") + e.reason);
    return rows;
}

QString ReportResultText(const ReportData &data, ReportStyle style, const RegionalSettings &regional)
{
    const RegionalSettings &rs = settingsFor(style, regional);
    const UncertaintyResult &u = data.uncertainty;
    if (!std::isfinite(data.protocol.mean))
        return QString();
    if (u.known && u.belowDecisionThreshold)
        return QStringLiteral("< ") + fineRadon(u.decisionThreshold, data.unit, rs);
    const QString mean = FormatRadon(data.protocol.mean, data.unit, rs);
    if (!u.known)
        return mean;
    return mean + QStringLiteral(" ± ") + fineRadon(u.U, data.unit, rs);
}

QList<ReportRow> ReportResultRows(const ReportData &data, ReportStyle style, const RegionalSettings &regional)
{
    const RegionalSettings &rs = settingsFor(style, regional);
    const bool people = style == ReportStyle::People;
    const QString unit = RadonUnitSymbol(data.unit);
    const ProtocolResult &p = data.protocol;
    const UncertaintyResult &u = data.uncertainty;
    const CalibrationInput &c = data.calibration;
    const bool used = p.hoursUsed > 0;
    QList<ReportRow> rows;
    rows << text("report_id", MeasurementReport::tr("Identifiant du rapport"), data.reportId);
    rows << text("protocol", MeasurementReport::tr("Protocole"),
                 people ? ProtocolTitle(p.protocol) : ProtocolName(p.protocol));
    rows << ReportRow{"protocol_valid", MeasurementReport::tr("Protocole respecté"),
                      people ? (p.valid ? MeasurementReport::tr("oui")
                                        : MeasurementReport::tr("non : %1").arg(p.reasons.join(QStringLiteral(" ; "))))
                             : boolText(p.valid),
                      QString(), !people};
    if (!people)
        rows << text("protocol_reasons", MeasurementReport::tr("Raisons"), p.reasons.join(QStringLiteral("; ")));
    rows << text("protocol_first", MeasurementReport::tr("Protocole : début"), used ? dateTimeText(p.from, style, rs) : QString());
    rows << text("protocol_last", MeasurementReport::tr("Protocole : fin"), used ? dateTimeText(p.to, style, rs) : QString());
    rows << ReportRow{"protocol_mean", MeasurementReport::tr("Moyenne du protocole"),
                      used ? FormatRadon(p.mean, data.unit, rs) : QString(), unit, used};
    const int hourDecimals = people ? 1 : 2;
    rows << ReportRow{"protocol_hours", MeasurementReport::tr("Heures retenues"),
                      FormatFixed(p.hoursUsed, hourDecimals, rs), QStringLiteral("h")};
    rows << ReportRow{"protocol_discarded_hours", MeasurementReport::tr("Heures écartées"),
                      FormatFixed(p.hoursDiscarded, hourDecimals, rs), QStringLiteral("h")};
    int n = 0;
    for (const DiscardedSpan &s : p.discarded)
        rows << text(QStringLiteral("protocol_discarded_%1").arg(++n), MeasurementReport::tr("Heures écartées"),
                     spanText(s.from, s.to, style, rs) + QChar(' ') + FormatFixed(s.hours, hourDecimals, rs)
                         + QStringLiteral(" h : ") + s.reason);

    // The calibration figures as given, with the regional decimal separator.
    const auto known = [&](const std::optional<double> &v) {
        return v ? QString::number(*v, 'g', 12).replace(QChar('.'), rs.decimalSeparator) : unknownText(style);
    };
    rows << ReportRow{"calibration_coefficient", MeasurementReport::tr("Coefficient d'étalonnage (Bq/m³ par impulsion/h)"),
                      known(c.coefficient), QString(), c.coefficient.has_value()};
    rows << ReportRow{"calibration_background", MeasurementReport::tr("Bruit de fond (impulsions/h)"),
                      known(c.background), QString(), c.background.has_value()};
    rows << ReportRow{"calibration_uncertainty", MeasurementReport::tr("Incertitude d'étalonnage (k = 1)"),
                      c.relativeUncertainty ? FormatFixed(*c.relativeUncertainty * 100, 1, rs) : unknownText(style),
                      QStringLiteral("%"), c.relativeUncertainty.has_value()};
    if (!people)
        rows << text("calibration_source", MeasurementReport::tr("Origine de l'étalonnage"), c.source);
    rows << text("calibration_date", MeasurementReport::tr("Date d'étalonnage"),
                 data.calibrationDate.isValid() ? dateText(data.calibrationDate, style, rs) : QString());

    rows << ReportRow{"result", MeasurementReport::tr("Résultat (moyenne ± U, k = 2)"), ReportResultText(data, style, regional),
                      unit, false};
    const auto figure = [&](const char *key, const QString &label, double bq) {
        return ReportRow{key, label, u.known ? fineRadon(bq, data.unit, rs) : unknownText(style), unit, u.known};
    };
    rows << figure("uncertainty_u", MeasurementReport::tr("Incertitude type u"), u.u);
    rows << figure("uncertainty_expanded", MeasurementReport::tr("Incertitude élargie U (k = 2)"), u.U);
    rows << figure("decision_threshold", MeasurementReport::tr("Seuil de décision"), u.decisionThreshold);
    rows << figure("detection_limit", MeasurementReport::tr("Limite de détection"), u.detectionLimit);
    if (!people) {
        rows << ReportRow{"uncertainty_calibration_included", MeasurementReport::tr("Étalonnage compris dans u"),
                          boolText(u.calibrationUncertaintyKnown), QString()};
        rows << ReportRow{"clipped_records", MeasurementReport::tr("Mesures ramenées à 0"),
                          QString::number(u.clippedRecords), QString()};
    } else {
        QStringList notes;
        if (u.known && !u.calibrationUncertaintyKnown)
            notes << MeasurementReport::tr("comptage seul : l'incertitude d'étalonnage n'est pas réglée");
        if (u.clippedRecords > 0)
            notes << MeasurementReport::tr("%n mesure(s) ramenée(s) à 0 : leurs impulsions ne se retrouvent pas",
                                           nullptr, u.clippedRecords);
        if (!notes.isEmpty())
            rows << text("uncertainty_notes", MeasurementReport::tr("Incertitude"), notes.join(QStringLiteral(" ; ")));
    }

    rows << text("decision", MeasurementReport::tr("Décision"),
                 people ? data.decision.text : QString::fromLatin1(outcomeName(data.decision.outcome)));
    if (!people)
        rows << text("decision_text", MeasurementReport::tr("Décision"), data.decision.text);
    rows << text("reference_origin", MeasurementReport::tr("Origine du niveau de référence"), data.decision.referenceOrigin);

    rows << ReportRow{"interference_count", MeasurementReport::tr("Perturbations relevées"),
                      QString::number(data.interference.size()), QString()};
    n = 0;
    for (const InterferenceFlag &f : data.interference)
        rows << text(QStringLiteral("interference_%1").arg(++n), MeasurementReport::tr("Perturbation"),
                     spanText(f.from, f.to, style, rs) + QStringLiteral(" : ") + f.description);
    return rows;
}

namespace {

QJsonValue jsonNumber(const QString &value, bool known)
{
    return known ? QJsonValue(value.toDouble()) : QJsonValue(QJsonValue::Null);
}

QJsonValue jsonOptional(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonObject recordJson(const ReportData &data)
{
    const RegionalSettings &rs = settingsFor(ReportStyle::Scripts, CurrentRegional());
    const ReportStyle style = ReportStyle::Scripts;
    QJsonObject record;
    record.insert("status", data.hasRecord ? "read" : data.recordError.isEmpty() ? "missing" : "unreadable");
    if (!data.recordError.isEmpty())
        record.insert("error", data.recordError);
    if (!data.hasRecord)
        return record;
    QJsonObject fields;
    const QMap<QString, QString> values = data.record.fields();
    for (auto it = values.begin(); it != values.end(); ++it)
        fields.insert(it.key(), it.value());
    record.insert("fields", fields);
    const MonitorIdentity &m = data.record.monitor;
    record.insert("monitor", QJsonObject{{"generation", m.generation},
                                         {"serial", m.serialNumber},
                                         {"firmware", m.firmware},
                                         {"coefficient", jsonOptional(m.coefficient())},
                                         {"background", jsonOptional(m.background())},
                                         {"read_at", m.readAt.isValid() ? m.readAt.toString(Qt::ISODate) : QString()}});
    QJsonArray notes;
    for (const RecordNote &note : data.record.notes)
        notes.append(QJsonObject{{"when", recordMoment(note.when, style, rs)},
                                 {"text", note.text},
                                 {"by", note.stamp.by},
                                 {"at", note.stamp.at.toString(Qt::ISODate)}});
    record.insert("notes", notes);
    QJsonArray exclusions;
    for (const RecordExclusion &e : data.record.exclusions)
        exclusions.append(QJsonObject{{"from", recordMoment(e.from, style, rs)},
                                      {"to", recordMoment(e.to, style, rs)},
                                      {"reason", e.reason},
                                      {"by", e.stamp.by},
                                      {"at", e.stamp.at.toString(Qt::ISODate)},
                                      {"withdrawn", e.withdrawn}});
    record.insert("exclusions", exclusions);
    return record;
}

void insertResultJson(QJsonObject &root, const ReportData &data)
{
    const RegionalSettings &rs = settingsFor(ReportStyle::Scripts, CurrentRegional());
    const ReportStyle style = ReportStyle::Scripts;
    root.insert("record", recordJson(data));

    const ProtocolResult &p = data.protocol;
    const bool used = p.hoursUsed > 0;
    QJsonArray reasons;
    for (const QString &reason : p.reasons)
        reasons.append(reason);
    QJsonArray discarded;
    for (const DiscardedSpan &s : p.discarded)
        discarded.append(QJsonObject{{"from", dateTimeText(s.from, style, rs)},
                                     {"to", dateTimeText(s.to, style, rs)},
                                     {"hours", s.hours},
                                     {"reason", s.reason}});
    root.insert("protocol", QJsonObject{{"name", ProtocolName(p.protocol)},
                                        {"mean", jsonNumber(FormatRadon(p.mean, data.unit, rs), used)},
                                        {"hours", p.hoursUsed},
                                        {"discarded_hours", p.hoursDiscarded},
                                        {"valid", p.valid},
                                        {"reasons", reasons},
                                        {"first", used ? QJsonValue(dateTimeText(p.from, style, rs)) : QJsonValue()},
                                        {"last", used ? QJsonValue(dateTimeText(p.to, style, rs)) : QJsonValue()},
                                        {"discarded", discarded}});

    const UncertaintyResult &u = data.uncertainty;
    const CalibrationInput &c = data.calibration;
    const auto figure = [&](double bq) { return jsonNumber(fineRadon(bq, data.unit, rs), u.known); };
    root.insert("uncertainty",
                QJsonObject{{"known", u.known},
                            {"u", figure(u.u)},
                            {"U", figure(u.U)},
                            {"k", u.k},
                            {"decision_threshold", figure(u.decisionThreshold)},
                            {"detection_limit", figure(u.detectionLimit)},
                            {"below_decision_threshold", u.known && u.belowDecisionThreshold},
                            {"result", ReportResultText(data, style)},
                            {"counts", u.known ? QJsonValue(u.counts) : QJsonValue()},
                            {"calibration_uncertainty_included", u.calibrationUncertaintyKnown},
                            {"clipped_records", u.clippedRecords},
                            {"coefficient", jsonOptional(c.coefficient)},
                            {"background", jsonOptional(c.background)},
                            {"relative_uncertainty", jsonOptional(c.relativeUncertainty)},
                            {"calibration_source", c.source},
                            {"calibration_date", data.calibrationDate.isValid()
                                                     ? QJsonValue(data.calibrationDate.toString(Qt::ISODate))
                                                     : QJsonValue()}});

    root.insert("decision", QJsonObject{{"outcome", outcomeName(data.decision.outcome)},
                                        {"reference", jsonNumber(FormatRadon(data.decision.referenceBq, data.unit, rs), true)},
                                        {"reference_origin", data.decision.referenceOrigin},
                                        {"text", data.decision.text}});
    QJsonArray interference;
    for (const InterferenceFlag &f : data.interference)
        interference.append(QJsonObject{
            {"kind", f.kind == InterferenceFlag::Kind::Hole ? "hole" : "step_with_radon_drop"},
            {"from", dateTimeText(f.from, style, rs)},
            {"to", dateTimeText(f.to, style, rs)},
            {"description", f.description}});
    root.insert("interference", interference);
    root.insert("report_id", data.reportId);
}

} // namespace
