#pragma once

#include "Dataset.h"
#include "MeasurementProtocol.h"
#include "MeasurementRecord.h"
#include "RadonUnits.h"
#include "Regional.h"
#include "Statistics.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <limits>

class Settings;

// The measurement report of one acquisition: who measured what, when, and the statistics,
// as the PDF report and `vro-cli report` give them.

struct ReportData {
    QString filePath;
    QString serialNumber; // from the read-out or the file name; empty when neither gives one
    bool simulated = false; // read from a simulated (demonstration) monitor
    int generation = 1;   // from the header: 1 ("Date VRO") or 2 ("Date (VRO2)")
    int layout = 1;       // 1, 2 or 3 (the file's column layout)
    QString header;       // line 0 of the table
    int acquisition = 0;  // index, counted from 0
    int acquisitionCount = 0;
    QString acquisitionTitle; // the chooser's entry
    bool partial = false;     // a time range of the acquisition only
    bool filtered = true;     // radon through the spike filter
    RadonUnit unit = RadonUnit::Becquerel;
    double referenceBq = DefaultReferenceLevelBq;
    StatisticsSeries series;
    SeriesStatistics statistics;
    QDateTime reportDate;

    // The measurement record beside the file (empty without one) and the calibration date and
    // uncertainty kept for its monitor.
    MeasurementRecord record;
    bool hasRecord = false;
    QString recordError; // why the record beside the file could not be read; empty when it could or there is none
    QDate calibrationDate;
    // The protocol's result over the series, the uncertainty of its mean and the decision.
    ProtocolResult protocol;
    CalibrationInput calibration;
    UncertaintyResult uncertainty;
    Decision decision;
    QList<InterferenceFlag> interference;
    // Ties the report to its data: an identifier of the report and the SHA-256 (hex) of the
    // measurement file's bytes as read.
    QString reportId;
    QString fileSha256;
};

// What the professional's part of the report rests on besides the file.
struct ReportOptions {
    MeasurementProtocol protocol = MeasurementProtocol::None;
    // Given by the user for a file without a record (vro-cli --coefficient, --background,
    // --calibration-uncertainty): each given member replaces the record's (source "arguments").
    CalibrationInput calibration;
    // The calibration date and relative uncertainty kept per monitor (Settings); none: not read.
    const Settings *settings = nullptr;
    // Fill ReportData::fileSha256 (the PDF report's metadata): the file's bytes are hashed, about
    // 7 ms per megabyte, so the text and JSON reports leave it out.
    bool fileSha256 = false;
};

// Reads acquisition `acquisition` (from 0) of the dataset of a recognised measurement file, or the
// records of it dated within [from, to] when a range is given (the spike filter still sees the
// whole acquisition, as on the charts). The file named is the dataset's. Throws VroError:
// "Fichier incorrect !" for a table that is not a measurement table, the conversion or index
// error of the first line that does not read, and a ListIndexError for an acquisition that does
// not exist.
ReportData BuildReportData(const Dataset &dataset, int acquisition, bool filter,
                           const RadonSettings &settings, const QDateTime &reportDate,
                           double from = -std::numeric_limits<double>::infinity(),
                           double to = std::numeric_limits<double>::infinity());

// The same with the protocol, the calibration and the record beside the file (a record that does
// not read is named in `recordError`, the report is still made). The report identifier reads
// "<serial>-<yyyyMMdd-HHmmss of the report date>-<8 hex digits>" ("VRO" for an unknown serial):
// the digits begin the SHA-256 of the file name, acquisition, protocol and the records' dates,
// periods and measured radon, so the same data and moment give the same identifier.
ReportData BuildReportData(const Dataset &dataset, int acquisition, bool filter,
                           const RadonSettings &settings, const QDateTime &reportDate,
                           const ReportOptions &options,
                           double from = -std::numeric_limits<double>::infinity(),
                           double to = std::numeric_limits<double>::infinity());

// Records of the series whose radon the spike filter replaced (0 without the filter).
int FilterReplacedCount(const StatisticsSeries &series);

// Number of acquisitions of the dataset of a recognised measurement file (errors as
// BuildReportData).
int ReportAcquisitionCount(const Dataset &dataset);

// One line of the report: a stable key (for scripts), the label in the interface language, the
// value as text and its unit.
struct ReportRow {
    QString key;
    QString label;
    QString value;
    QString unit;
    bool numeric = true; // the value is a number (JSON writes it bare)
};

// How values are written: for people (regional decimal separator and date-times, durations in
// days, hours and minutes) or for scripts ("." as decimal separator, ISO 8601 date-times,
// durations in hours).
enum class ReportStyle { People, Scripts };

// The series: file, serial number, generation, acquisition, first and last date-time, duration,
// number of measurements, reference level, how the means are weighted, and the spike filter
// where it replaced measured values.
QList<ReportRow> ReportIdentityRows(const ReportData &data, ReportStyle style,
                                    const RegionalSettings &rs = CurrentRegional());
// Radon (in the report's unit) and the other quantities.
QList<ReportRow> ReportStatisticRows(const ReportData &data, ReportStyle style,
                                     const RegionalSettings &rs = CurrentRegional());
// The daily radon means, one row per day (key "radon_daily_mean_<yyyy-MM-dd>").
QList<ReportRow> ReportDailyRows(const ReportData &data, ReportStyle style,
                                 const RegionalSettings &rs = CurrentRegional());

// The measurement record: "record_status" (scripts: "read", "missing" or "unreadable"), each field
// set ("record_<key>"), the monitor ("monitor_serial", ...), notes ("record_note_<n>") and
// exclusions ("record_exclusion_<n>").
QList<ReportRow> ReportRecordRows(const ReportData &data, ReportStyle style,
                                  const RegionalSettings &rs = CurrentRegional());
// The protocol's result, the calibration, the uncertainty (value "unknown" for scripts when it is
// not known), the decision, the interference flags and the report identifier.
QList<ReportRow> ReportResultRows(const ReportData &data, ReportStyle style,
                                  const RegionalSettings &rs = CurrentRegional());
// The mean with its expanded uncertainty as the report states it: "300 ± 31", "< 1" under the
// decision threshold, the mean alone when the uncertainty is not known (no unit).
QString ReportResultText(const ReportData &data, ReportStyle style,
                         const RegionalSettings &rs = CurrentRegional());

// "key<TAB>value<TAB>unit" lines of every row above, for scripts.
QString ReportTabText(const ReportData &data);
// One JSON object: the identity rows as members, "statistics" {key: {"value", "unit"}} and
// "daily_means" [{"date", "value"}], values written for scripts; then "record" (status, fields,
// monitor, notes, exclusions), "protocol" (name, mean, hours, discarded_hours, valid, reasons,
// discarded), "uncertainty" (known, u, U, k, decision_threshold, detection_limit, ...: the
// figures null when not known), "decision", "interference" and "report_id". Radon in the
// report's unit.
QString ReportJson(const ReportData &data);

// Program name and version as the report's footer gives them: "VRO V2.0.3".
QString ReportProgramText();
