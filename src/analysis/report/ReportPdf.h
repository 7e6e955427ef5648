#pragma once

#include "MeasurementReport.h"
#include "Regional.h"

#include <QString>
#include <vector>

class QPainter;
class QRectF;

// The measurement report as an A4 portrait PDF, vector throughout (text stays text, curves are
// paths), in the interface language:
//   page 1: title, monitor and serial number, the series (dates, duration, count, reference
//           level), the radon statistics, the other quantities' means and extremes, the radon
//           curve with the reference level, the temperature and humidity curves;
//   page 2 (second generation, or more than one day): the other quantities' curves (second
//           generation) and the daily radon means;
//   every page: program name and version, date of the report, page number.
// Needs a QGuiApplication (fonts). Written through a temporary file renamed over `path` once
// complete (OutputGuard): throws VroError naming the file when it cannot be written, and an
// earlier file of that name is then kept as it was. The caller checks the target beforehand.
void WriteReportPdf(const ReportData &data, const QString &path,
                    const RegionalSettings &rs = CurrentRegional());

// Number of pages WriteReportPdf writes for `data`.
int ReportPageCount(const ReportData &data);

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
