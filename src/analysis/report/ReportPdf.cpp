#include "ReportPdf.h"

#include "OutputGuard.h"
#include "ShownText.h"
#include "VroError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Texts of the report (context "MeasurementReport").
class MeasurementReport {
    Q_DECLARE_TR_FUNCTIONS(MeasurementReport)
};

constexpr int kResolution = 600;            // dots per inch of the PDF's coordinates
constexpr double kPageWidth = 210;          // A4, mm
constexpr double kPageHeight = 297;
constexpr double kMargin = 15;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr double kRowHeight = 5.2;
const QColor kText(30, 30, 30);
const QColor kMuted(110, 110, 110);
const QColor kRule(190, 190, 190);
const QColor kReferenceColour(200, 30, 30);
constexpr int kRadonColour = 0x00a000;
constexpr int kTemperatureColour = 0xe05050;
constexpr int kHumidityColour = 0x0080ff;
constexpr int kOtherColour = 0x7040a0;

QFont reportFont(double points, bool bold = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("Calibri"), QStringLiteral("Carlito"), QStringLiteral("Arial"),
                   QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(points);
    f.setBold(bold);
    // No shaping: letters are not joined into ligatures ("ti", "tt"), which text copied from the
    // PDF would lose.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// Drawing on the page in millimetres.
class Page {
public:
    Page(QPainter &p, double k) : m_p(p), m_k(k) {}
    double k() const { return m_k; }
    QPointF pt(double x, double y) const { return {x * m_k, y * m_k}; }
    QRectF rect(double x, double y, double w, double h) const
    {
        return {x * m_k, y * m_k, w * m_k, h * m_k};
    }
    void text(double x, double y, double w, double h, const QString &s, const QFont &font,
              int flags = Qt::AlignLeft | Qt::AlignVCenter, const QColor &colour = kText)
    {
        m_p.setFont(font);
        m_p.setPen(colour);
        m_p.drawText(rect(x, y, w, h), flags, s);
    }
    void line(double x1, double y1, double x2, double y2, const QColor &colour, double widthMm = 0.2)
    {
        m_p.setPen(QPen(colour, widthMm * m_k));
        m_p.drawLine(pt(x1, y1), pt(x2, y2));
    }
    // Width of a text in mm.
    double width(const QString &s, const QFont &font) const
    {
        return QFontMetricsF(font, m_p.device()).horizontalAdvance(s) / m_k;
    }
    QPainter &painter() { return m_p; }

private:
    QPainter &m_p;
    double m_k;
};

// Two columns, label and value + unit, one row each; returns the height used.
double drawRows(Page &page, double x, double y, double width, const QString &heading,
                const QList<ReportRow> &rows, const QStringList &boldKeys = {})
{
    page.text(x, y, width, 6, heading, reportFont(11, true));
    y += 7;
    const double labelWidth = width * 0.62;
    for (const ReportRow &row : rows) {
        const bool bold = boldKeys.contains(row.key);
        page.text(x, y, labelWidth, kRowHeight, row.label, reportFont(9, bold));
        QString value = row.value;
        if (!row.unit.isEmpty())
            value += QChar(' ') + row.unit;
        page.text(x + labelWidth, y, width - labelWidth, kRowHeight, value, reportFont(9, bold),
                  Qt::AlignRight | Qt::AlignVCenter);
        page.line(x, y + kRowHeight, x + width, y + kRowHeight, kRule, 0.1);
        y += kRowHeight;
    }
    return 7 + kRowHeight * double(rows.size());
}

// The other quantities as one table: quantity, mean, minimum, maximum, unit.
double drawQuantityTable(Page &page, double x, double y, const QList<ReportRow> &rows,
                         const ReportData &data)
{
    page.text(x, y, kContentWidth, 6, MeasurementReport::tr("Autres grandeurs"), reportFont(11, true));
    y += 7;
    const double widths[5] = {60, 30, 30, 30, 30};
    const QString heads[5] = {MeasurementReport::tr("Grandeur"), MeasurementReport::tr("Moyenne"), MeasurementReport::tr("Minimum"), MeasurementReport::tr("Maximum"),
                              MeasurementReport::tr("Unité")};
    double cx = x;
    for (int c = 0; c < 5; ++c) {
        page.text(cx, y, widths[c], kRowHeight, heads[c], reportFont(9, true),
                  (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        cx += widths[c];
    }
    page.line(x, y + kRowHeight, x + kContentWidth, y + kRowHeight, kMuted, 0.15);
    y += kRowHeight;
    const qsizetype first = rows.size() - 3 * qsizetype(data.statistics.others.size());
    for (size_t q = 0; q < data.statistics.others.size(); ++q) {
        const ReportRow &mean = rows[first + 3 * qsizetype(q)];
        const QString cells[5] = {QuantityName(data.statistics.others[q].quantity), mean.value,
                                  rows[first + 3 * qsizetype(q) + 1].value,
                                  rows[first + 3 * qsizetype(q) + 2].value, mean.unit};
        cx = x;
        for (int c = 0; c < 5; ++c) {
            page.text(cx, y, widths[c], kRowHeight, cells[c], reportFont(9),
                      (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            cx += widths[c];
        }
        page.line(x, y + kRowHeight, x + kContentWidth, y + kRowHeight, kRule, 0.1);
        y += kRowHeight;
    }
    return 7 + kRowHeight * double(data.statistics.others.size() + 1);
}

// Time ticks: a step from the list giving at most `wanted` ticks, aligned on whole steps.
std::vector<double> timeTicks(double low, double high, int wanted, double &stepDays)
{
    static const double minutes[] = {10,    15,    30,    60,    120,   180,    360,
                                     720,   1440,  2880,  4320,  10080, 20160,  43200,
                                     86400, 129600, 259200, 525600};
    stepDays = minutes[std::size(minutes) - 1] / 1440;
    for (double m : minutes) {
        if ((high - low) / (m / 1440) <= wanted) {
            stepDays = m / 1440;
            break;
        }
    }
    std::vector<double> ticks;
    for (double t = std::ceil(low / stepDays - 1e-9) * stepDays; t <= high + 1e-9; t += stepDays)
        ticks.push_back(t);
    return ticks;
}

QString valueLabel(double v, double step, const RegionalSettings &rs)
{
    int decimals = 0;
    while (decimals < 3 && std::fabs(step * std::pow(10, decimals) - std::round(step * std::pow(10, decimals))) > 1e-6)
        ++decimals;
    if (std::fabs(v) < step * 1e-6)
        v = 0;
    return decimals == 0 ? QString::number(std::llround(v)) : FormatFixed(v, decimals, rs);
}

ReportCurve radonCurve(const ReportData &data)
{
    ReportCurve c;
    c.title = MeasurementReport::tr("Radon") + RadonUnitSuffix(data.unit);
    c.x = data.series.dates;
    c.y.reserve(data.series.radon.size());
    for (double v : data.series.radon)
        c.y.push_back(RadonFromBq(v, data.unit));
    c.colour = kRadonColour;
    c.fromZero = true;
    c.reference = RadonFromBq(data.referenceBq, data.unit);
    c.showReference = true;
    c.referenceLabel = MeasurementReport::tr("Niveau de référence %1 %2")
                           .arg(FormatRadon(data.referenceBq, data.unit), RadonUnitSymbol(data.unit));
    return c;
}

ReportCurve quantityCurve(const ReportData &data, size_t k, int colour)
{
    const StatisticsSeries::Column &column = data.series.others[k];
    ReportCurve c;
    const QString unit = QuantityUnit(column.quantity, data.header);
    c.title = QuantityName(column.quantity);
    if (!unit.isEmpty())
        c.title += QStringLiteral(" (") + unit + QChar(')');
    c.x = data.series.dates;
    c.y = column.values;
    c.colour = colour;
    c.fromZero = column.quantity == Quantity::IAQ;
    return c;
}

void drawFooter(Page &page, const ReportData &data, int pageNumber, int pages,
                const RegionalSettings &rs)
{
    const double y = kPageHeight - kMargin + 3;
    page.line(kMargin, y - 1, kPageWidth - kMargin, y - 1, kRule, 0.15);
    const QString left = ReportProgramText() + QStringLiteral(" – ")
                         + MeasurementReport::tr("Rapport établi le %1")
                               .arg(DisplayDateTime(DateTimeToDays(data.reportDate), rs))
                         + (data.simulated ? QStringLiteral(" – ") + SimulatedDataText() : QString());
    page.text(kMargin, y, kContentWidth * 0.8, 5, left, reportFont(8), Qt::AlignLeft | Qt::AlignVCenter,
              kMuted);
    page.text(kMargin, y, kContentWidth, 5, MeasurementReport::tr("Page %1/%2").arg(pageNumber).arg(pages),
              reportFont(8), Qt::AlignRight | Qt::AlignVCenter, kMuted);
}

bool hasSecondPage(const ReportData &data)
{
    return data.generation == 2 || data.statistics.dailyMeans.size() > 1;
}

void drawDailyMeans(Page &page, double y, const ReportData &data, const RegionalSettings &rs)
{
    page.text(kMargin, y, kContentWidth, 6, MeasurementReport::tr("Moyennes journalières du radon"), reportFont(11, true));
    y += 7;
    const std::vector<DailyMean> &days = data.statistics.dailyMeans;
    const double bottom = kPageHeight - kMargin - 4;
    const int rowsPerColumn = std::max(1, int((bottom - y - kRowHeight) / kRowHeight));
    const int columns = 4;
    const double columnWidth = kContentWidth / columns;
    const QString unit = RadonUnitSymbol(data.unit);
    const size_t shown = std::min(days.size(), size_t(rowsPerColumn * columns));
    for (size_t i = 0; i < shown; ++i) {
        const int c = int(i) / rowsPerColumn, r = int(i) % rowsPerColumn;
        const double x = kMargin + c * columnWidth;
        const double ry = y + r * kRowHeight;
        DateTimeParts parts;
        parts.year = days[i].day.year();
        parts.month = days[i].day.month();
        parts.day = days[i].day.day();
        const bool highest = days[i].day == data.statistics.highestDailyMean.day;
        page.text(x, ry, columnWidth * 0.5, kRowHeight, FormatDatePattern(parts, DisplayDatePattern(rs), rs),
                  reportFont(9, highest));
        page.text(x + columnWidth * 0.45, ry, columnWidth * 0.4, kRowHeight,
                  FormatRadon(days[i].mean, data.unit, rs) + QChar(' ') + unit, reportFont(9, highest),
                  Qt::AlignRight | Qt::AlignVCenter);
    }
    if (shown < days.size())
        page.text(kMargin, y + rowsPerColumn * kRowHeight, kContentWidth, kRowHeight,
                  MeasurementReport::tr("… et %n autre(s) jour(s)", nullptr,
                                              int(days.size() - shown)), reportFont(9),
                  Qt::AlignLeft | Qt::AlignVCenter, kMuted);
}

} // namespace

double NiceStep(double low, double high, int wanted)
{
    const double span = high - low;
    if (!(span > 0) || wanted < 1)
        return 1;
    const double raw = span / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * power >= raw * (1 - 1e-9))
            return m * power;
    return 10 * power;
}

std::vector<int> DecimatedIndices(const std::vector<double> &x, const std::vector<double> &y,
                                  int columns)
{
    std::vector<int> out;
    const int n = int(x.size());
    if (n <= 4 * columns || columns < 1) {
        out.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            out[size_t(i)] = i;
        return out;
    }
    const double low = x.front(), span = std::max(x.back() - low, 1e-12);
    int i = 0;
    while (i < n) {
        const int column = std::min(columns - 1, int((x[size_t(i)] - low) / span * columns));
        int first = i, last = i, lowest = i, highest = i;
        while (i < n && std::min(columns - 1, int((x[size_t(i)] - low) / span * columns)) == column) {
            if (y[size_t(i)] < y[size_t(lowest)])
                lowest = i;
            if (y[size_t(i)] > y[size_t(highest)])
                highest = i;
            last = i;
            ++i;
        }
        int picks[4] = {first, std::min(lowest, highest), std::max(lowest, highest), last};
        for (int p : picks)
            if (out.empty() || out.back() != p)
                out.push_back(p);
    }
    return out;
}

void DrawReportCurve(QPainter &painter, const QRectF &area, const ReportCurve &curve,
                     double unitsPerMm, const RegionalSettings &rs)
{
    Page page(painter, unitsPerMm);
    const double ax = area.x() / unitsPerMm, ay = area.y() / unitsPerMm;
    const double aw = area.width() / unitsPerMm, ah = area.height() / unitsPerMm;
    page.text(ax, ay, aw, 5, curve.title, reportFont(9.5, true));

    // Plot rectangle, mm.
    const double px = ax + 14, py = ay + 6, pw = aw - 16, ph = ah - 6 - 9;
    if (curve.x.empty() || pw <= 0 || ph <= 0)
        return;

    double lowY = *std::min_element(curve.y.begin(), curve.y.end());
    double highY = *std::max_element(curve.y.begin(), curve.y.end());
    if (curve.showReference && std::isfinite(curve.reference)) {
        lowY = std::min(lowY, curve.reference);
        highY = std::max(highY, curve.reference);
    }
    if (curve.fromZero)
        lowY = std::min(0.0, lowY);
    if (!(highY > lowY)) {
        highY = lowY + 1;
        lowY -= curve.fromZero ? 0 : 1;
    }
    const double step = NiceStep(lowY, highY, 5);
    lowY = std::floor(lowY / step + 1e-9) * step;
    highY = std::ceil(highY / step - 1e-9) * step;

    double lowX = curve.x.front(), highX = curve.x.back();
    if (!(highX > lowX)) {
        lowX -= 1.0 / 48;
        highX += 1.0 / 48;
    }
    auto mapX = [&](double v) { return px + (v - lowX) / (highX - lowX) * pw; };
    auto mapY = [&](double v) { return py + ph - (v - lowY) / (highY - lowY) * ph; };

    // Grid and value labels.
    const QFont small = reportFont(7);
    for (double v = lowY; v <= highY + step * 1e-6; v += step) {
        const double yy = mapY(v);
        page.line(px, yy, px + pw, yy, QColor(225, 225, 225), 0.1);
        page.text(ax, yy - 2, 13, 4, valueLabel(v, step, rs), small, Qt::AlignRight | Qt::AlignVCenter,
                  kMuted);
    }
    // Time labels: the time of day above the date, or the date alone for steps of days.
    double stepDays = 1;
    const std::vector<double> ticks = timeTicks(lowX, highX, std::max(2, int(pw / 22)), stepDays);
    const QString dm = WithoutDateField(DisplayDatePattern(rs), QLatin1Char('y'));
    const QString hm = DisplayTimePattern(false, rs);
    for (double t : ticks) {
        const double xx = mapX(t);
        page.line(xx, py, xx, py + ph, QColor(235, 235, 235), 0.1);
        page.line(xx, py + ph, xx, py + ph + 1, kMuted, 0.15);
        const DateTimeParts parts = DecodeDateTime(t);
        QString label = FormatDatePattern(parts, dm, rs);
        if (stepDays < 1)
            label = FormatDatePattern(parts, hm, rs) + QChar('\n') + label;
        page.text(xx - 12, py + ph + 1, 24, 8, label, small, Qt::AlignHCenter | Qt::AlignTop, kMuted);
    }
    page.line(px, py + ph, px + pw, py + ph, kMuted, 0.2);
    page.line(px, py, px, py + ph, kMuted, 0.2);

    // The curve: one path through the kept points.
    const std::vector<int> kept = DecimatedIndices(curve.x, curve.y, int(pw * 4));
    QPainterPath path;
    for (size_t i = 0; i < kept.size(); ++i) {
        const QPointF p = page.pt(mapX(curve.x[size_t(kept[i])]), mapY(curve.y[size_t(kept[i])]));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    if (kept.size() == 1)
        path.lineTo(path.currentPosition() + QPointF(0.5 * unitsPerMm, 0));
    painter.save();
    painter.setClipRect(page.rect(px, py - 0.5, pw, ph + 1));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgb(QRgb(curve.colour)), 0.3 * unitsPerMm, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    if (curve.showReference && std::isfinite(curve.reference)) {
        const double yy = mapY(curve.reference);
        painter.setPen(QPen(kReferenceColour, 0.3 * unitsPerMm, Qt::DashLine));
        painter.drawLine(page.pt(px, yy), page.pt(px + pw, yy));
    }
    painter.restore();
    if (curve.showReference && std::isfinite(curve.reference) && !curve.referenceLabel.isEmpty())
        page.text(px + pw - 80, mapY(curve.reference) - 4.5, 79, 4, curve.referenceLabel, small,
                  Qt::AlignRight | Qt::AlignVCenter, kReferenceColour);
}

int ReportPageCount(const ReportData &data) { return hasSecondPage(data) ? 2 : 1; }

void WriteReportPdf(const ReportData &data, const QString &path, const RegionalSettings &rs)
{
    // Through a temporary file: a report that cannot be written whole leaves an earlier file of
    // that name as it was (the temporary file goes with `output`).
    OutputGuard output(path);
    const auto failed = [&output] {
        QString text = MeasurementReport::tr("Impossible d'enregistrer le rapport %1").arg(ShownPath(output.path()));
        if (!output.errorString().isEmpty())
            text += QLatin1Char('\n') + output.errorString();
        return VroError(text);
    };
    QIODevice *device = output.open();
    if (!device)
        throw failed();
    QPdfWriter writer(device);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                     QPageLayout::Millimeter));
    writer.setTitle(MeasurementReport::tr("Rapport de mesure du radon"));
    writer.setCreator(ReportProgramText());
    QPainter painter;
    if (!painter.begin(&writer))
        throw failed();
    const double k = kResolution / 25.4;
    Page page(painter, k);
    const int pages = ReportPageCount(data);

    // Title and monitor.
    double y = kMargin;
    page.text(kMargin, y, kContentWidth, 9, MeasurementReport::tr("Rapport de mesure du radon"), reportFont(18, true));
    y += 10;
    const QString monitor = data.generation == 1 ? MeasurementReport::tr("VRO (1re génération)") : MeasurementReport::tr("VRO 2 (2e génération)");
    const QString serial = data.serialNumber.isEmpty() ? MeasurementReport::tr("inconnu") : data.serialNumber;
    page.text(kMargin, y, kContentWidth, 6,
              (data.simulated ? MeasurementReport::tr("Moniteur SIMULÉ %1, numéro de série %2 : données de démonstration, pas des mesures")
                              : MeasurementReport::tr("Moniteur %1, numéro de série %2"))
                  .arg(monitor, serial),
              reportFont(11, data.simulated));
    y += 6;
    page.text(kMargin, y, kContentWidth, 5,
              MeasurementReport::tr("Fichier : %1").arg(QFileInfo(data.filePath).fileName()), reportFont(9),
              Qt::AlignLeft | Qt::AlignVCenter, kMuted);
    y += 6;
    page.line(kMargin, y, kPageWidth - kMargin, y, kMuted, 0.3);
    y += 3;

    // The series and the radon statistics side by side.
    const double half = (kContentWidth - 8) / 2;
    QList<ReportRow> identity, notes;
    for (const ReportRow &row : ReportIdentityRows(data, ReportStyle::People, rs)) {
        if (row.key == QLatin1String("mean") || row.key == QLatin1String("filter_replaced"))
            notes << row;
        else if (row.key != QLatin1String("file") && row.key != QLatin1String("serial")
                 && row.key != QLatin1String("generation"))
            identity << row;
    }
    const QList<ReportRow> statistics = ReportStatisticRows(data, ReportStyle::People, rs);
    const double used1 = drawRows(page, kMargin, y, half, MeasurementReport::tr("Série de mesures"), identity);
    const double used2 = drawRows(page, kMargin + half + 8, y, half, MeasurementReport::tr("Radon"), statistics.mid(0, 8),
                                  {QStringLiteral("radon_mean"), QStringLiteral("time_above_reference")});
    y += std::max(used1, used2) + 1;
    // How the means are taken and what the filter replaced: sentences across the page.
    for (const ReportRow &row : notes) {
        page.text(kMargin, y, kContentWidth, kRowHeight,
                  MeasurementReport::tr("%1 : %2").arg(row.label, row.value), reportFont(9),
                  Qt::AlignLeft | Qt::AlignVCenter, kMuted);
        y += kRowHeight;
    }
    y += 3;
    y += drawQuantityTable(page, kMargin, y, statistics, data) + 4;

    // Curves.
    const double bottom = kPageHeight - kMargin - 2;
    const double radonHeight = std::min(75.0, (bottom - y) * 0.58);
    DrawReportCurve(painter, page.rect(kMargin, y, kContentWidth, radonHeight), radonCurve(data), k, rs);
    y += radonHeight + 2;
    const double smallHeight = bottom - y;
    DrawReportCurve(painter, page.rect(kMargin, y, half + 4, smallHeight),
                    quantityCurve(data, 0, kTemperatureColour), k, rs);
    DrawReportCurve(painter, page.rect(kMargin + half + 4, y, half + 4, smallHeight),
                    quantityCurve(data, 1, kHumidityColour), k, rs);
    drawFooter(page, data, 1, pages, rs);

    if (pages > 1) {
        writer.newPage();
        y = kMargin;
        if (data.generation == 2) {
            page.text(kMargin, y, kContentWidth, 7, MeasurementReport::tr("Autres grandeurs"), reportFont(13, true));
            y += 9;
            const double h = 58;
            for (size_t k2 = 2; k2 < data.series.others.size(); ++k2) {
                const int i = int(k2) - 2;
                const double cx = kMargin + (i % 2) * (half + 8);
                const double cy = y + (i / 2) * (h + 3);
                DrawReportCurve(painter, page.rect(cx, cy, half, h),
                                quantityCurve(data, k2, kOtherColour), k, rs);
            }
            y += 2 * (h + 3) + 4;
        }
        drawDailyMeans(page, y, data, rs);
        drawFooter(page, data, 2, pages, rs);
    }
    if (!painter.end() || !output.commit())
        throw failed();
}
