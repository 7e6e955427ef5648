#pragma once

#include "MeasurementReport.h"
#include "Regional.h"

#include <QString>
#include <vector>

class QPainter;
class QRectF;

// The measurement report as an A4 portrait PDF/A-1b, vector throughout (text stays text, curves
// are paths), in the interface language:
//   first pages: the identification of the measurement (company, operator and certification,
//           client, site and location, purpose, protocol; monitor, firmware and calibration; start
//           and end with the UTC offset of this computer's zone, duration, interval, hours used
//           and discarded and why), the result (mean ± U with k, "< decision threshold", or the
//           uncertainty stated unknown), the decision as an interpretation with its basis and the
//           reference's origin, the building conditions, notes, exclusions, interference flags,
//           advisories, limitations and a signature line; "non renseigné" where the measurement
//           record gives nothing;
//   then:   the series (dates, duration, count, reference level), the radon statistics, the other
//           quantities' means and extremes, the radon curve with the reference level, the
//           temperature and humidity curves; a second page (second generation, or more than one
//           day) with the other quantities' curves and the daily radon means;
//   last:   the hourly data appendix, every record of the series, as many pages as it takes;
//   every page: program name and version, date and identifier of the report, "page x of y", and
//           the simulated-data words for data of a simulated monitor.
// The metadata (XMP) declare PDF/A-1b and carry the report's identifier (dc:identifier, and the
// document identifier derived from it: xmpMM:DocumentID and the trailer's first /ID) and the
// SHA-256 of the measurement file (dc:source "sha256:<hex>"); the title holds the identifier.
// Needs a QGuiApplication (fonts). Written through a temporary file renamed over `path` once
// complete (OutputGuard): throws VroError naming the file when it cannot be written, and an
// earlier file of that name is then kept as it was. The caller checks the target beforehand.
void WriteReportPdf(const ReportData &data, const QString &path,
                    const RegionalSettings &rs = CurrentRegional());

// Number of pages WriteReportPdf writes for `data` (needs a QGuiApplication: it lays the pages
// out).
int ReportPageCount(const ReportData &data, const RegionalSettings &rs = CurrentRegional());

// One curve of the report in a rectangle of the page: title, value axis with round steps (from
// zero when `fromZero`), time axis, the curve as one path, and a dashed horizontal line at
// `reference` when it is finite. Values are in the unit shown.
struct ReportCurve {
    QString title;
    std::vector<double> x; // days since 30 December 1899, ascending
    std::vector<double> y;
    int colour = 0x00ce00; // RGB
    bool fromZero = false;
    double reference = 0;
    bool showReference = false;
    QString referenceLabel;
};
void DrawReportCurve(QPainter &painter, const QRectF &area, const ReportCurve &curve,
                     double unitsPerMm, const RegionalSettings &rs = CurrentRegional());

// Round steps of a value axis: about `wanted` steps of 1, 2, 2.5 or 5 times a power of ten over
// [low, high].
double NiceStep(double low, double high, int wanted);
// Points of a curve kept for drawing `columns` columns wide: per column the first, lowest,
// highest and last point, in time order (every point when there are few).
std::vector<int> DecimatedIndices(const std::vector<double> &x, const std::vector<double> &y,
                                  int columns);
