#include "ReportPdf.h"

#include "OutputGuard.h"
#include "ShownText.h"
#include "VroError.h"

#include <QBuffer>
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
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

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

// Drawing on the page in millimetres. Without a painter nothing is drawn and the texts are only
// measured, on `device`, the PDF writer whose resolution the drawing uses.
class Page {
public:
    Page(QPainter *p, const QPaintDevice &device, double k) : m_p(p), m_device(device), m_k(k) {}
    Page(QPainter &p, double k) : Page(&p, *p.device(), k) {}
    bool painting() const { return m_p != nullptr; }
    double k() const { return m_k; }
    QPointF pt(double x, double y) const { return {x * m_k, y * m_k}; }
    QRectF rect(double x, double y, double w, double h) const
    {
        return {x * m_k, y * m_k, w * m_k, h * m_k};
    }
    void text(double x, double y, double w, double h, const QString &s, const QFont &font,
              int flags = Qt::AlignLeft | Qt::AlignVCenter, const QColor &colour = kText)
    {
        if (!m_p)
            return;
        m_p->setFont(font);
        m_p->setPen(colour);
        m_p->drawText(rect(x, y, w, h), flags, s);
    }
    // A text wrapped at word boundaries to `w` mm from (x, y) down; returns its height in mm.
    double paragraph(double x, double y, double w, const QString &s, const QFont &font,
                     const QColor &colour = kText, int align = Qt::AlignLeft)
    {
        const double h = wrappedHeight(w, s, font);
        text(x, y, w, h + 1, s, font, align | Qt::AlignTop | Qt::TextWordWrap, colour);
        return h;
    }
    double wrappedHeight(double w, const QString &s, const QFont &font) const
    {
        const QFontMetricsF fm(font, &m_device);
        return fm.boundingRect(QRectF(0, 0, w * m_k, 1e7), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, s)
                   .height()
               / m_k;
    }
    void line(double x1, double y1, double x2, double y2, const QColor &colour, double widthMm = 0.2)
    {
        if (!m_p)
            return;
        m_p->setPen(QPen(colour, widthMm * m_k));
        m_p->drawLine(pt(x1, y1), pt(x2, y2));
    }
    // Width of a text in mm.
    double width(const QString &s, const QFont &font) const
    {
        return QFontMetricsF(font, &m_device).horizontalAdvance(s) / m_k;
    }
    QPainter &painter() { return *m_p; }

private:
    QPainter *m_p;
    const QPaintDevice &m_device;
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

// Every page: program, date of the report and its identifier, "page x of y", and the words
// that mark simulated data.
void drawFooter(Page &page, const ReportData &data, int pageNumber, int pages,
                const RegionalSettings &rs)
{
    const double y = kPageHeight - kMargin + 1;
    page.line(kMargin, y - 0.5, kPageWidth - kMargin, y - 0.5, kRule, 0.15);
    QString left = ReportProgramText() + QStringLiteral(" – ")
                   + MeasurementReport::tr("Rapport établi le %1")
                         .arg(DisplayDateTime(DateTimeToDays(data.reportDate), rs));
    if (!data.reportId.isEmpty())
        left += QStringLiteral(" – ") + MeasurementReport::tr("Rapport n° %1").arg(data.reportId);
    page.text(kMargin, y, kContentWidth * 0.8, 4.5, left, reportFont(8), Qt::AlignLeft | Qt::AlignVCenter,
              kMuted);
    page.text(kMargin, y, kContentWidth, 4.5,
              MeasurementReport::tr("Page %1 sur %2").arg(pageNumber).arg(pages), reportFont(8),
              Qt::AlignRight | Qt::AlignVCenter, kMuted);
    if (data.simulated)
        page.text(kMargin, y + 4.5, kContentWidth, 4.5, SimulatedDataText(), reportFont(8, true),
                  Qt::AlignLeft | Qt::AlignVCenter, kReferenceColour);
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

namespace {

constexpr double kBodyBottom = kPageHeight - kMargin - 2; // lowest text of a page, mm

QString notGiven() { return MeasurementReport::tr("non renseigné"); }
QString orNotGiven(const QString &value)
{
    const QString v = value.trimmed();
    return v.isEmpty() ? notGiven() : v;
}

// A number with at most `decimals` decimals, trailing zeros left out: "2", "2,5", "0,125".
QString plainNumber(double value, int decimals, const RegionalSettings &rs)
{
    QString s = FormatFixed(value, decimals, rs);
    if (decimals > 0 && s.contains(rs.decimalSeparator)) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(rs.decimalSeparator))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString hoursText(double hours, const RegionalSettings &rs)
{
    return MeasurementReport::tr("%1 h").arg(plainNumber(hours, 1, rs));
}

QString radonText(double bq, const ReportData &data, const RegionalSettings &rs)
{
    return FormatRadon(bq, data.unit, rs) + QChar(' ') + RadonUnitSymbol(data.unit);
}

// With one more decimal than the report's figures: uncertainties and limits are small.
QString fineRadonText(double bq, const ReportData &data, const RegionalSettings &rs)
{
    return FormatFixed(RadonFromBq(bq, data.unit), RadonDecimals(data.unit) + 1, rs) + QChar(' ')
           + RadonUnitSymbol(data.unit);
}

QString offsetText(int seconds)
{
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(seconds < 0 ? QChar('-') : QChar('+'))
        .arg(minutes / 60, 2, 10, QChar('0'))
        .arg(minutes % 60, 2, 10, QChar('0'));
}

// A moment of the measurement file, whose clock is the local time of the computer that read the
// monitor: the date-time and the UTC offset of this computer's zone at that moment.
QString momentText(double days, const RegionalSettings &rs)
{
    const QDateTime wall = DaysToDateTime(days);
    QDateTime local(wall.date(), wall.time(), Qt::LocalTime);
    if (!local.isValid()) { // a time the clocks skipped when they went forward: the offset before
        const QDateTime before = wall.addSecs(-3600);
        local = QDateTime(before.date(), before.time(), Qt::LocalTime);
    }
    return MeasurementReport::tr("%1 (%2)").arg(DisplayDateTime(days, rs), offsetText(local.offsetFromUtc()));
}

QString recordMomentText(const QDateTime &when, const RegionalSettings &rs)
{
    return when.isValid() ? DisplayDateTime(DateTimeToDays(when), rs) : notGiven();
}

// Who made an entry of the record, and when (with the UTC offset it was stamped with).
QString stampText(const RecordStamp &stamp, const RegionalSettings &rs)
{
    const QString at = stamp.at.isValid()
                           ? MeasurementReport::tr("%1 (%2)").arg(DisplayDateTime(DateTimeToDays(stamp.at), rs),
                                                                  offsetText(stamp.at.offsetFromUtc()))
                           : QString();
    if (!stamp.by.isEmpty() && !at.isEmpty())
        return MeasurementReport::tr("par %1, le %2").arg(stamp.by, at);
    if (!stamp.by.isEmpty())
        return MeasurementReport::tr("par %1").arg(stamp.by);
    if (!at.isEmpty())
        return MeasurementReport::tr("le %1").arg(at);
    return QString();
}

QString withStamp(const QString &text, const RecordStamp &stamp, const RegionalSettings &rs)
{
    const QString by = stampText(stamp, rs);
    return by.isEmpty() ? text : MeasurementReport::tr("%1 (%2)").arg(text, by);
}

QString purposeText(const QString &value)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("initial"))
        return MeasurementReport::tr("mesure initiale");
    if (v == QLatin1String("follow-up") || v == QLatin1String("followup"))
        return MeasurementReport::tr("mesure de suivi");
    if (v == QLatin1String("post-mitigation"))
        return MeasurementReport::tr("contrôle après travaux de remédiation");
    return orNotGiven(value);
}

QString yesNoText(const QString &value)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("yes") || v == QLatin1String("oui") || v == QLatin1String("true") || v == QLatin1String("1"))
        return MeasurementReport::tr("oui");
    if (v == QLatin1String("no") || v == QLatin1String("non") || v == QLatin1String("false") || v == QLatin1String("0"))
        return MeasurementReport::tr("non");
    return orNotGiven(value);
}

// The protocol was evaluated (a report without it gives the whole series' statistics alone).
bool hasProtocolResult(const ReportData &data)
{
    const ProtocolResult &p = data.protocol;
    return p.protocol != MeasurementProtocol::None || p.hoursUsed > 0 || !p.used.empty()
           || !p.reasons.isEmpty() || std::isfinite(p.mean);
}

QString protocolText(const ReportData &data)
{
    if (!hasProtocolResult(data))
        return MeasurementReport::tr("aucun : la série entière");
    switch (data.protocol.protocol) {
    case MeasurementProtocol::None:
        return MeasurementReport::tr("none : la série entière");
    case MeasurementProtocol::Mah:
        return MeasurementReport::tr("mah : ANSI/AARST MAH, moniteur en continu, court terme (4 premières heures "
                                     "écartées, au moins 48 h contiguës)");
    case MeasurementProtocol::French:
        return MeasurementReport::tr("fr : dépistage réglementaire (du 15 septembre au 30 avril, au moins 2 mois)");
    case MeasurementProtocol::HealthCanada:
        return MeasurementReport::tr("hc : Santé Canada, long terme (au moins 91 jours)");
    }
    return {};
}

// The mean the result gives, Bq/m³: the protocol's, or the whole series' without a protocol;
// NaN without records.
double resultMeanBq(const ReportData &data)
{
    if (hasProtocolResult(data))
        return data.protocol.mean;
    return data.statistics.count > 0 ? data.statistics.radonMean
                                     : std::numeric_limits<double>::quiet_NaN();
}

QString coverageFactorText(double k, const RegionalSettings &rs) { return plainNumber(k, 3, rs); }

// The result line: "mean ± U unit (k = 2)", "< decision threshold", or the mean with its
// uncertainty stated as unknown.
QString resultText(const ReportData &data, const RegionalSettings &rs)
{
    const double mean = resultMeanBq(data);
    const UncertaintyResult &u = data.uncertainty;
    if (!std::isfinite(mean))
        return MeasurementReport::tr("aucun résultat : aucune mesure retenue");
    if (u.known && u.belowDecisionThreshold)
        return MeasurementReport::tr("< %1 (inférieure au seuil de décision)")
            .arg(radonText(u.decisionThreshold, data, rs));
    if (u.known)
        return MeasurementReport::tr("%1 ± %2 %3 (incertitude élargie, k = %4)")
            .arg(FormatRadon(mean, data.unit, rs), FormatRadon(u.U, data.unit, rs), RadonUnitSymbol(data.unit),
                 coverageFactorText(u.k, rs));
    return MeasurementReport::tr("%1, incertitude inconnue").arg(radonText(mean, data, rs));
}

double decisionReferenceBq(const ReportData &data)
{
    return data.decision.outcome == DecisionOutcome::Unknown && data.decision.text.isEmpty()
               ? data.referenceBq
               : data.decision.referenceBq;
}

QString decisionText(const ReportData &data)
{
    if (!data.decision.text.isEmpty())
        return data.decision.text;
    switch (data.decision.outcome) {
    case DecisionOutcome::Below:
        return MeasurementReport::tr("inférieure au niveau de référence");
    case DecisionOutcome::Above:
        return MeasurementReport::tr("supérieure au niveau de référence");
    case DecisionOutcome::CannotExclude:
        return MeasurementReport::tr("le dépassement du niveau de référence ne peut être exclu : prolonger la mesure");
    case DecisionOutcome::Unknown:
        break;
    }
    return data.uncertainty.known ? MeasurementReport::tr("aucune décision donnée")
                                  : MeasurementReport::tr("aucune décision : l'incertitude du résultat est inconnue");
}

QString decisionBasisText(const ReportData &data, const RegionalSettings &rs)
{
    const double mean = resultMeanBq(data), U = data.uncertainty.U;
    const QString reference = radonText(decisionReferenceBq(data), data, rs);
    switch (data.decision.outcome) {
    case DecisionOutcome::Below:
        return MeasurementReport::tr("moyenne + U = %1 < niveau de référence %2")
            .arg(radonText(mean + U, data, rs), reference);
    case DecisionOutcome::Above:
        return MeasurementReport::tr("moyenne − U = %1 > niveau de référence %2")
            .arg(radonText(mean - U, data, rs), reference);
    case DecisionOutcome::CannotExclude:
        return MeasurementReport::tr("le niveau de référence %1 est compris entre moyenne − U = %2 et moyenne + U = %3")
            .arg(reference, radonText(mean - U, data, rs), radonText(mean + U, data, rs));
    case DecisionOutcome::Unknown:
        break;
    }
    if (data.uncertainty.known)
        return MeasurementReport::tr("une décision compare moyenne ± U (k = 2) au niveau de référence %1").arg(reference);
    return MeasurementReport::tr("une décision compare moyenne ± U (k = 2) au niveau de référence %1 ; sans "
                                 "incertitude connue elle n'est pas donnée")
        .arg(reference);
}

// A label and its value, the value wrapped.
struct Field {
    QString label;
    QString value;
    bool strong = false;
    QColor colour = kText;
};

// The label column: as wide as the widest label, at most 45 % of the width `w`.
double labelColumnWidth(const Page &page, double w, const QList<Field> &fields)
{
    double widest = 0;
    for (const Field &f : fields)
        widest = std::max(widest, page.width(f.label, reportFont(9)));
    return std::min(widest + 3, w * 0.45);
}

// Label and value rows `w` mm wide, the labels `lw` mm wide; returns the height used. Draws
// nothing on a measuring page.
double drawFields(Page &page, double x, double y, double w, const QList<Field> &fields, double lw)
{
    const QFont labelFont = reportFont(9);
    const double vw = w - lw - 1.5;
    double h = 0;
    for (const Field &f : fields) {
        const QFont valueFont = reportFont(9, f.strong);
        const double rowH = std::max(page.wrappedHeight(lw, f.label, labelFont),
                                     page.wrappedHeight(vw, f.value, valueFont))
                            + 1.4;
        page.paragraph(x, y + h + 0.7, lw, f.label, labelFont, kMuted);
        page.paragraph(x + lw + 1.5, y + h + 0.7, vw, f.value, valueFont, f.colour);
        page.line(x, y + h + rowH, x + w, y + h + rowH, kRule, 0.1);
        h += rowH;
    }
    return h;
}

// The hourly data appendix: every record of the series, in columns of records side by side.
struct AppendixColumn {
    QString head;
    double width = 0;
    bool left = false;
};
struct AppendixGeometry {
    bool seconds = false; // a record's time has seconds: the time column shows them
    std::vector<size_t> quantities; // indices in series.others: temperature, humidity, pressure
    bool remarks = false;           // a column saying which records the protocol left out or the filter replaced
    QList<AppendixColumn> columns;
    QString legend;
    double legendHeight = 0;
    double groupWidth = 0;
    int groups = 1;
    int rowsPerPage = 1;
    int pages = 0;
};

constexpr double kAppendixRow = 3.9;
constexpr double kAppendixGap = 6;
constexpr double kAppendixHead = 7.5;
QFont appendixFont(bool bold = false) { return reportFont(8, bold); }

QString quantityCell(const ReportData &data, size_t k, size_t i, const RegionalSettings &rs)
{
    const StatisticsSeries::Column &c = data.series.others[k];
    const int decimals = QuantityDecimals(c.quantity, data.header);
    const double v = c.values[i];
    return decimals == 0 ? QString::number(RoundHalfEven(v)) : FormatFixed(v, decimals, rs);
}

double measuredRadonOf(const ReportData &data, size_t i)
{
    return data.series.measuredRadon.empty() ? data.series.radon[i] : data.series.measuredRadon[i];
}

bool protocolLeftOut(const ReportData &data, size_t i)
{
    return hasProtocolResult(data) && data.protocol.used.size() == data.series.dates.size()
           && !data.protocol.used[i];
}

bool filterReplaced(const ReportData &data, size_t i)
{
    return !data.series.measuredRadon.empty() && data.series.measuredRadon[i] != data.series.radon[i];
}

QString remarkCell(const ReportData &data, size_t i)
{
    QStringList r;
    if (protocolLeftOut(data, i))
        r << MeasurementReport::tr("écartée");
    if (filterReplaced(data, i))
        r << MeasurementReport::tr("filtrée");
    return r.join(QStringLiteral(", "));
}

// Column headings of the appendix, explained in its legend.
QString quantityAbbreviation(Quantity q)
{
    switch (q) {
    case Quantity::Temperature: return MeasurementReport::tr("T");
    case Quantity::Humidity: return MeasurementReport::tr("HR");
    case Quantity::Pressure: return MeasurementReport::tr("P");
    default: return QuantityName(q);
    }
}

QString appendixDateTime(double days, bool seconds, const RegionalSettings &rs)
{
    return seconds ? DisplayDateTime(days, rs)
                   : DisplayDate(days, rs) + QChar(' ')
                         + FormatDatePattern(DecodeDateTime(days), DisplayTimePattern(false, rs), rs);
}

AppendixGeometry appendixGeometry(const ReportData &data, const Page &page, const RegionalSettings &rs)
{
    AppendixGeometry g;
    const size_t n = data.series.dates.size();
    for (size_t k = 0; k < data.series.others.size(); ++k) {
        const Quantity q = data.series.others[k].quantity;
        if (q == Quantity::Temperature || q == Quantity::Humidity || q == Quantity::Pressure)
            g.quantities.push_back(k);
    }
    g.remarks = hasProtocolResult(data) || FilterReplacedCount(data.series) > 0;
    for (size_t i = 0; i < n && !g.seconds; ++i)
        g.seconds = DecodeDateTime(data.series.dates[i]).second != 0;
    const QFont body = appendixFont(), head = appendixFont(true);
    auto headWidth = [&](const QString &h) {
        double w = 0;
        for (const QString &line : h.split(QChar('\n')))
            w = std::max(w, page.width(line, head));
        return w;
    };
    // Widths from the widest texts: the first and last date-times and one with wide digits, the
    // lowest and highest values.
    double dateWidth = headWidth(MeasurementReport::tr("Date et heure"));
    for (double d : {n ? data.series.dates.front() : 0.0, n ? data.series.dates.back() : 0.0, 69398.99998})
        dateWidth = std::max(dateWidth, page.width(appendixDateTime(d, g.seconds, rs), body));
    g.columns << AppendixColumn{MeasurementReport::tr("Date et heure"), dateWidth + 2, true};
    auto valueWidth = [&](const QString &h, const QStringList &samples) {
        double w = headWidth(h);
        for (const QString &s : samples)
            w = std::max(w, page.width(s, body));
        return w + 2.5;
    };
    QStringList radon{FormatRadon(0, data.unit, rs)};
    if (n) {
        std::vector<double> measured(n);
        for (size_t i = 0; i < n; ++i)
            measured[i] = measuredRadonOf(data, i);
        const auto [lo, hi] = std::minmax_element(measured.begin(), measured.end());
        radon << FormatRadon(*lo, data.unit, rs) << FormatRadon(*hi, data.unit, rs);
    }
    const QString radonHead = MeasurementReport::tr("Radon\n%1").arg(RadonUnitSymbol(data.unit));
    g.columns << AppendixColumn{radonHead, valueWidth(radonHead, radon)};
    for (size_t k : g.quantities) {
        const StatisticsSeries::Column &c = data.series.others[k];
        const QString unit = QuantityUnit(c.quantity, data.header);
        const QString h = quantityAbbreviation(c.quantity) + (unit.isEmpty() ? QString() : QChar('\n') + unit);
        QStringList samples;
        if (n) {
            const auto [lo, hi] = std::minmax_element(c.values.begin(), c.values.end());
            samples << quantityCell(data, k, size_t(lo - c.values.begin()), rs)
                    << quantityCell(data, k, size_t(hi - c.values.begin()), rs);
        }
        g.columns << AppendixColumn{h, valueWidth(h, samples)};
    }
    if (g.remarks) {
        QStringList remarks;
        for (size_t i = 0; i < n; ++i)
            if (!remarks.contains(remarkCell(data, i)))
                remarks << remarkCell(data, i);
        const QString h = MeasurementReport::tr("Remarque");
        g.columns << AppendixColumn{h, valueWidth(h, remarks), true};
    }
    for (const AppendixColumn &c : g.columns)
        g.groupWidth += c.width;
    g.groups = std::clamp(int((kContentWidth + kAppendixGap) / (g.groupWidth + kAppendixGap)), 1, 3);

    QStringList legend;
    legend << MeasurementReport::tr("Chaque enregistrement du fichier, à l'heure locale du fichier ; radon tel que "
                                    "mesuré, en %1.")
                  .arg(RadonUnitSymbol(data.unit));
    QStringList names;
    for (size_t k : g.quantities)
        names << MeasurementReport::tr("%1 : %2").arg(quantityAbbreviation(data.series.others[k].quantity),
                                                      QuantityName(data.series.others[k].quantity).toLower());
    if (!names.isEmpty())
        legend << names.join(QStringLiteral(", ")) + QChar('.');
    if (hasProtocolResult(data))
        legend << MeasurementReport::tr("« écartée » : mesure que le protocole ne retient pas.");
    if (FilterReplacedCount(data.series) > 0)
        legend << MeasurementReport::tr("« filtrée » : valeur remplacée sur les courbes et dans les statistiques "
                                        "par le filtre des parasites.");
    g.legend = legend.join(QChar(' '));
    g.legendHeight = page.wrappedHeight(kContentWidth, g.legend, reportFont(8)) + 1.5;
    const double top = kMargin + 8 + g.legendHeight + kAppendixHead;
    g.rowsPerPage = std::max(1, int((kBodyBottom - top) / kAppendixRow));
    const size_t perPage = size_t(g.rowsPerPage) * size_t(g.groups);
    g.pages = int((n + perPage - 1) / perPage);
    return g;
}

// Lays the report out page after page; without a writer it only counts the pages:
//   the identification of the measurement, its result and interpretation, the conditions,
//   notes, exclusions, interference, advisories, limitations and the signature (as many pages
//   as they take); the series' statistics and curves (one or two pages); the hourly data.
class ReportLayout {
public:
    ReportLayout(const ReportData &data, const RegionalSettings &rs, QPdfWriter &device,
                 QPainter *painter, int pages)
        : m_data(data), m_rs(rs), m_writer(painter ? &device : nullptr),
          m_page(painter, device, kResolution / 25.4), m_measure(nullptr, device, kResolution / 25.4),
          m_pages(pages)
    {
    }

    int layOut()
    {
        m_y = kMargin;
        identification();
        result();
        circumstances();
        closing();
        nextPage(false);
        statisticsPages();
        appendix();
        drawFooter(m_page, m_data, m_pageNumber, m_pages, m_rs);
        return m_pageNumber;
    }

private:
    const ReportData &m_data;
    const RegionalSettings &m_rs;
    QPdfWriter *m_writer; // null while counting
    Page m_page;
    Page m_measure;
    int m_pages;
    int m_pageNumber = 1;
    double m_y = kMargin;

    void nextPage(bool continued)
    {
        drawFooter(m_page, m_data, m_pageNumber, m_pages, m_rs);
        if (m_writer)
            m_writer->newPage();
        ++m_pageNumber;
        m_y = kMargin;
        if (continued) {
            m_page.text(kMargin, m_y, kContentWidth, 5, MeasurementReport::tr("Rapport de mesure du radon (suite)"),
                        reportFont(9, true), Qt::AlignLeft | Qt::AlignVCenter, kMuted);
            m_y += 7;
        }
    }
    // A new page unless `height` mm still fit on this one.
    void room(double height)
    {
        if (m_y + height > kBodyBottom)
            nextPage(true);
    }
    void heading(const QString &text, double keepWithNext = 6)
    {
        m_y += 2;
        room(7 + keepWithNext);
        m_page.text(kMargin, m_y, kContentWidth, 6, text, reportFont(11, true));
        m_y += 6.5;
        m_page.line(kMargin, m_y - 0.5, kPageWidth - kMargin, m_y - 0.5, kMuted, 0.2);
        m_y += 0.5;
    }
    void paragraph(const QString &text, const QFont &font = reportFont(9), const QColor &colour = kText,
                   double indent = 0)
    {
        const double h = m_measure.wrappedHeight(kContentWidth - indent, text, font);
        room(h + 1);
        m_page.paragraph(kMargin + indent, m_y, kContentWidth - indent, text, font, colour);
        m_y += h + 1;
    }
    // Items with a bullet, their lines aligned after it.
    void bullets(const QStringList &items, const QColor &colour = kText)
    {
        const QFont font = reportFont(9);
        for (const QString &item : items) {
            const double h = m_measure.wrappedHeight(kContentWidth - 5, item, font);
            room(h + 1);
            m_page.text(kMargin + 1, m_y, 4, 4, QStringLiteral("•"), font, Qt::AlignLeft | Qt::AlignTop, colour);
            m_page.paragraph(kMargin + 5, m_y, kContentWidth - 5, item, font, colour);
            m_y += h + 1;
        }
    }
    void fields(const QList<Field> &rows)
    {
        // One label width for the sections across the page, wider where a label needs it.
        const double lw = std::max(45.0, labelColumnWidth(m_measure, kContentWidth, rows));
        for (const Field &f : rows) {
            room(drawFields(m_measure, kMargin, m_y, kContentWidth, {f}, lw));
            m_y += drawFields(m_page, kMargin, m_y, kContentWidth, {f}, lw);
        }
    }
    // Two blocks of fields side by side, kept on one page.
    void fieldColumns(const QString &leftHeading, const QList<Field> &left, const QString &rightHeading,
                      const QList<Field> &right)
    {
        const double half = (kContentWidth - 8) / 2;
        const double lw = labelColumnWidth(m_measure, half, left + right);
        const double h = 7 + std::max(drawFields(m_measure, kMargin, 0, half, left, lw),
                                      drawFields(m_measure, kMargin, 0, half, right, lw));
        m_y += 2;
        room(h);
        for (const auto &[x, title, rows] : {std::tuple{kMargin, leftHeading, left},
                                             std::tuple{kMargin + half + 8, rightHeading, right}}) {
            m_page.text(x, m_y, half, 6, title, reportFont(11, true));
            m_page.line(x, m_y + 6, x + half, m_y + 6, kMuted, 0.2);
            drawFields(m_page, x, m_y + 7, half, rows, lw);
        }
        m_y += h;
    }

    QString field(const char *key) const { return m_data.record.field(QString::fromLatin1(key)); }

    void identification()
    {
        const ReportData &d = m_data;
        m_page.text(kMargin, m_y, kContentWidth, 9, MeasurementReport::tr("Rapport de mesure du radon"),
                    reportFont(18, true));
        if (!d.reportId.isEmpty())
            m_page.text(kMargin, m_y, kContentWidth, 9, MeasurementReport::tr("Rapport n° %1").arg(d.reportId),
                        reportFont(10, true), Qt::AlignRight | Qt::AlignVCenter);
        m_y += 10;
        if (d.simulated) {
            paragraph(SimulatedDataText() + QStringLiteral(" : ")
                          + MeasurementReport::tr("moniteur de démonstration, ces valeurs ne sont pas des mesures."),
                      reportFont(11, true), kReferenceColour);
        }
        if (!d.hasRecord)
            paragraph(MeasurementReport::tr("Aucune fiche de mesure n'accompagne ce fichier : les rubriques qu'elle "
                                            "renseigne sont indiquées « non renseigné »."),
                      reportFont(8.5), kMuted);

        const MonitorIdentity &m = d.record.monitor;
        const int generation = m.generation > 0 ? m.generation : d.generation;
        const QString serial = !m.serialNumber.isEmpty() ? m.serialNumber
                               : !d.serialNumber.isEmpty() ? d.serialNumber
                                                           : MeasurementReport::tr("inconnu");
        const QList<Field> who{
            {MeasurementReport::tr("Société"), orNotGiven(field("company"))},
            {MeasurementReport::tr("Opérateur"), orNotGiven(field("operator"))},
            {MeasurementReport::tr("N° de certification"), orNotGiven(field("certification"))},
            {MeasurementReport::tr("Client"), orNotGiven(field("client"))},
            {MeasurementReport::tr("Adresse du site"), orNotGiven(field("site"))},
            {MeasurementReport::tr("Emplacement"), orNotGiven(field("location"))},
            {MeasurementReport::tr("Objet de la mesure"), purposeText(field("purpose"))},
            {MeasurementReport::tr("Protocole"), protocolText(d)},
        };
        const std::optional<double> coefficient = d.calibration.coefficient ? d.calibration.coefficient : m.coefficient();
        const std::optional<double> background = d.calibration.background ? d.calibration.background : m.background();
        QString origin;
        if (d.calibration.source == QLatin1String("arguments"))
            origin = MeasurementReport::tr("donné à la commande");
        else if (d.calibration.source == QLatin1String("record") || (!d.calibration.coefficient && coefficient))
            origin = MeasurementReport::tr("lu dans le moniteur");
        auto withOrigin = [&](const QString &v) {
            return origin.isEmpty() ? v : MeasurementReport::tr("%1 (%2)").arg(v, origin);
        };
        QList<Field> monitor{
            {MeasurementReport::tr("Moniteur"),
             generation == 1 ? MeasurementReport::tr("VRO (1re génération)") : MeasurementReport::tr("VRO 2 (2e génération)")},
            {MeasurementReport::tr("N° de série"), serial},
            {MeasurementReport::tr("Micrologiciel"), orNotGiven(m.firmware)},
            {MeasurementReport::tr("Date d'étalonnage"),
             d.calibrationDate.isValid() ? DisplayDate(DateTimeToDays(QDateTime(d.calibrationDate, QTime(0, 0))), m_rs)
                                         : notGiven()},
            {MeasurementReport::tr("Coefficient d'étalonnage"),
             coefficient ? withOrigin(MeasurementReport::tr("%1 Bq/m³ par coup/h").arg(plainNumber(*coefficient, 4, m_rs)))
                         : notGiven()},
            {MeasurementReport::tr("Bruit de fond"),
             background ? withOrigin(MeasurementReport::tr("%1 coup(s)/h").arg(plainNumber(*background, 4, m_rs)))
                        : notGiven()},
            {MeasurementReport::tr("Incertitude d'étalonnage"),
             d.calibration.relativeUncertainty
                 ? MeasurementReport::tr("%1 % (k = 1)").arg(plainNumber(*d.calibration.relativeUncertainty * 100, 2, m_rs))
                 : notGiven()},
        };
        fieldColumns(MeasurementReport::tr("Intervenant et lieu"), who, MeasurementReport::tr("Moniteur et étalonnage"),
                     monitor);

        // The period.
        const SeriesStatistics &st = d.statistics;
        QString duration, acquisition;
        for (const ReportRow &row : ReportIdentityRows(d, ReportStyle::People, m_rs)) {
            if (row.key == QLatin1String("duration"))
                duration = row.value;
            else if (row.key == QLatin1String("acquisition"))
                acquisition = row.value;
        }
        const bool protocol = hasProtocolResult(d);
        QList<Field> when{
            {MeasurementReport::tr("Début"), st.count ? momentText(st.first, m_rs) : notGiven()},
            {MeasurementReport::tr("Fin"), st.count ? momentText(st.last, m_rs) : notGiven()},
            {MeasurementReport::tr("Fuseau horaire"),
             MeasurementReport::tr("heure locale du fichier ; décalage UTC du fuseau de cet ordinateur (%1)")
                 .arg(QString::fromUtf8(QTimeZone::systemTimeZoneId()))},
            {MeasurementReport::tr("Durée"), duration},
            {MeasurementReport::tr("Intervalle de mesure"),
             MeasurementReport::tr("%1 min").arg(plainNumber(UsualPeriodMinutes(d.series.dates), 1, m_rs))},
        };
        QList<Field> what{
            {MeasurementReport::tr("Fichier"), QFileInfo(d.filePath).fileName()},
            {MeasurementReport::tr("Série"), acquisition},
            {MeasurementReport::tr("Nombre de mesures"), QString::number(st.count)},
            {MeasurementReport::tr("Heures retenues"),
             hoursText(protocol ? d.protocol.hoursUsed : st.coveredMinutes / 60, m_rs)},
            {MeasurementReport::tr("Heures écartées"),
             protocol ? hoursText(d.protocol.hoursDiscarded, m_rs) : MeasurementReport::tr("aucune (pas de protocole)")},
        };
        fieldColumns(MeasurementReport::tr("Période de mesure"), when, MeasurementReport::tr("Données"), what);
        if (!d.fileSha256.isEmpty())
            paragraph(MeasurementReport::tr("Empreinte SHA-256 du fichier de mesures : %1").arg(d.fileSha256),
                      reportFont(8), kMuted);
        if (protocol && !d.protocol.discarded.isEmpty()) {
            m_y += 1.5;
            paragraph(MeasurementReport::tr("Heures écartées et motifs :"), reportFont(9, true));
            QStringList spans;
            for (const DiscardedSpan &s : d.protocol.discarded)
                spans << MeasurementReport::tr("%1 – %2 (%3) : %4")
                             .arg(DisplayDateTime(s.from, m_rs), DisplayDateTime(s.to, m_rs), hoursText(s.hours, m_rs),
                                  orNotGiven(s.reason));
            bullets(spans);
        }
    }

    void result()
    {
        const ReportData &d = m_data;
        const UncertaintyResult &u = d.uncertainty;
        heading(MeasurementReport::tr("Résultat"), 14);
        paragraph(MeasurementReport::tr("Concentration moyenne en radon : %1").arg(resultText(d, m_rs)),
                  reportFont(13, true));
        QList<Field> rows;
        const bool protocol = hasProtocolResult(d);
        rows << Field{MeasurementReport::tr("Moyenne"),
                      protocol ? MeasurementReport::tr("pondérée par la durée de chaque mesure, sur les mesures retenues "
                                                       "par le protocole, telles que mesurées")
                               : MeasurementReport::tr("pondérée par la durée de chaque mesure, sur la série entière")};
        if (protocol)
            rows << Field{MeasurementReport::tr("Validité du protocole"),
                          d.protocol.valid ? MeasurementReport::tr("valide")
                                           : MeasurementReport::tr("non valide : %1")
                                                 .arg(d.protocol.reasons.isEmpty()
                                                          ? notGiven()
                                                          : d.protocol.reasons.join(QStringLiteral(" ; "))),
                          !d.protocol.valid, d.protocol.valid ? kText : kReferenceColour};
        if (u.known) {
            rows << Field{MeasurementReport::tr("Incertitude-type u (k = 1)"), fineRadonText(u.u, d, m_rs)}
                 << Field{MeasurementReport::tr("Incertitude élargie U (k = %1)").arg(coverageFactorText(u.k, m_rs)),
                          fineRadonText(u.U, d, m_rs)}
                 << Field{MeasurementReport::tr("Seuil de décision (k = %1)").arg(FormatFixed(DecisionCoverage, 3, m_rs)), fineRadonText(u.decisionThreshold, d, m_rs)}
                 << Field{MeasurementReport::tr("Limite de détection"), fineRadonText(u.detectionLimit, d, m_rs)}
                 << Field{MeasurementReport::tr("Comptage"),
                          MeasurementReport::tr("%1 coups en %2").arg(plainNumber(u.counts, 0, m_rs), hoursText(u.hours, m_rs))};
        } else {
            rows << Field{MeasurementReport::tr("Incertitude"),
                          MeasurementReport::tr("inconnue : sans le coefficient d'étalonnage et le bruit de fond du "
                                                "moniteur, elle n'est pas estimée")};
        }
        fields(rows);

        heading(MeasurementReport::tr("Interprétation (avis, et non résultat de mesure)"), 12);
        fields({
            {MeasurementReport::tr("Décision"), decisionText(d), true},
            {MeasurementReport::tr("Fondement"), decisionBasisText(d, m_rs)},
            {MeasurementReport::tr("Niveau de référence"), radonText(decisionReferenceBq(d), d, m_rs)},
            {MeasurementReport::tr("Origine du niveau"), orNotGiven(d.decision.referenceOrigin)},
        });
    }

    void circumstances()
    {
        const ReportData &d = m_data;
        heading(MeasurementReport::tr("Conditions de mesure"));
        fields({
            {MeasurementReport::tr("Bâtiment"), orNotGiven(field("conditions"))},
            {MeasurementReport::tr("Chauffage et ventilation"), orNotGiven(field("heating"))},
            {MeasurementReport::tr("Système de remédiation"), orNotGiven(field("mitigation"))},
            {MeasurementReport::tr("En fonctionnement"), yesNoText(field("mitigation_running"))},
            {MeasurementReport::tr("Commentaires"), orNotGiven(field("comments"))},
        });

        heading(MeasurementReport::tr("Notes"));
        QStringList notes;
        for (const RecordNote &n : d.record.notes)
            notes << withStamp(MeasurementReport::tr("%1 : %2").arg(recordMomentText(n.when, m_rs), n.text), n.stamp, m_rs);
        if (notes.isEmpty())
            paragraph(MeasurementReport::tr("Aucune"), reportFont(9), kMuted);
        bullets(notes);

        heading(MeasurementReport::tr("Périodes exclues"));
        if (d.record.exclusions.isEmpty())
            paragraph(MeasurementReport::tr("Aucune"), reportFont(9), kMuted);
        for (const RecordExclusion &e : d.record.exclusions) {
            QString text = withStamp(MeasurementReport::tr("%1 – %2 : %3")
                                         .arg(recordMomentText(e.from, m_rs), recordMomentText(e.to, m_rs),
                                              orNotGiven(e.reason)),
                                     e.stamp, m_rs);
            if (e.withdrawn)
                text += QStringLiteral(" — ")
                        + withStamp(MeasurementReport::tr("retirée : %1").arg(orNotGiven(e.withdrawnReason)),
                                    e.withdrawnStamp, m_rs);
            bullets({text}, e.withdrawn ? kMuted : kText);
        }

        heading(MeasurementReport::tr("Interférences et interruptions observées"));
        QStringList flags;
        for (const InterferenceFlag &f : d.interference)
            flags << MeasurementReport::tr("%1 – %2 : %3")
                         .arg(DisplayDateTime(f.from, m_rs), DisplayDateTime(f.to, m_rs), f.description);
        if (flags.isEmpty())
            paragraph(MeasurementReport::tr("Aucune signalée"), reportFont(9), kMuted);
        bullets(flags);
    }

    void closing()
    {
        heading(MeasurementReport::tr("Recommandations"));
        bullets({MeasurementReport::tr("Refaire la mesure au moins tous les 5 ans, et au moins tous les 2 ans après des "
                                       "travaux de remédiation."),
                 MeasurementReport::tr("Refaire la mesure après des travaux qui modifient le bâtiment, son chauffage ou "
                                       "sa ventilation.")});
        heading(MeasurementReport::tr("Limites"));
        bullets({MeasurementReport::tr("Le résultat vaut pour l'emplacement et la période mesurés : la concentration en "
                                       "radon varie d'une pièce à l'autre, du jour à la nuit, avec la saison et le "
                                       "temps qu'il fait."),
                 MeasurementReport::tr("L'incertitude tient compte du comptage et de l'étalonnage du moniteur, non de la "
                                       "variation du radon dans le temps."),
                 MeasurementReport::tr("L'interprétation est un avis fondé sur le niveau de référence indiqué.")});

        // Signature: name, date, signature, kept together.
        const double h = 28;
        m_y += 3;
        room(h);
        m_page.text(kMargin, m_y, kContentWidth, 6, MeasurementReport::tr("Signature"), reportFont(11, true));
        const double top = m_y + 8, w = (kContentWidth - 8) / 3;
        const QString cells[3] = {MeasurementReport::tr("Nom : %1").arg(field("operator")),
                                  MeasurementReport::tr("Date :"), MeasurementReport::tr("Signature :")};
        for (int i = 0; i < 3; ++i) {
            const double x = kMargin + i * (w + 4);
            m_page.text(x, top, w, 5, cells[i], reportFont(9), Qt::AlignLeft | Qt::AlignVCenter);
            m_page.line(x, top + 18, x + w, top + 18, kMuted, 0.2);
        }
        m_y += h;
    }

    void statisticsPages();
    void appendix();
};

void ReportLayout::statisticsPages()
{
    const ReportData &data = m_data;
    const RegionalSettings &rs = m_rs;
    const bool second = hasSecondPage(data);
    if (!m_writer) {
        if (second)
            nextPage(false);
        return;
    }
    Page &page = m_page;
    QPainter &painter = page.painter();
    const double k = page.k();

    // Monitor and series.
    double y = kMargin;
    page.text(kMargin, y, kContentWidth, 9, MeasurementReport::tr("Statistiques et courbes de la série"),
              reportFont(16, true));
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
        if (row.key == QLatin1String("mean") || row.key == QLatin1String("filter_replaced")
            || row.key == QLatin1String("simulated"))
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

    if (second) {
        nextPage(false);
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
    }
}

void ReportLayout::appendix()
{
    const ReportData &d = m_data;
    const AppendixGeometry g = appendixGeometry(d, m_measure, m_rs);
    const size_t n = d.series.dates.size();
    const size_t perPage = size_t(g.rowsPerPage) * size_t(g.groups);
    const QFont body = appendixFont(), head = appendixFont(true);
    // Texts aligned left after the first column stand off the figures before them.
    const auto inset = [&g](const AppendixColumn &c) { return c.left && &c != &g.columns.first() ? 1.5 : 0.0; };
    for (int p = 0; p < g.pages; ++p) {
        nextPage(false);
        if (!m_writer)
            continue;
        double y = kMargin;
        m_page.text(kMargin, y, kContentWidth, 7,
                    p == 0 ? MeasurementReport::tr("Annexe : données horaires (%n mesure(s))", nullptr, int(n))
                           : MeasurementReport::tr("Annexe : données horaires (suite)"),
                    reportFont(12, true));
        y += 8;
        m_page.paragraph(kMargin, y, kContentWidth, g.legend, reportFont(8), kMuted);
        y += g.legendHeight;
        const size_t first = size_t(p) * perPage;
        for (int group = 0; group < g.groups; ++group) {
            const size_t from = first + size_t(group) * size_t(g.rowsPerPage);
            if (from >= n)
                break;
            double x = kMargin + group * (g.groupWidth + kAppendixGap);
            double cx = x;
            for (const AppendixColumn &c : g.columns) {
                m_page.text(cx + inset(c), y, c.width - 1.5, kAppendixHead, c.head, head,
                            (c.left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom);
                cx += c.width;
            }
            const double top = y + kAppendixHead + 0.5;
            m_page.line(x, top, x + g.groupWidth, top, kMuted, 0.2);
            const size_t to = std::min(n, from + size_t(g.rowsPerPage));
            for (size_t i = from; i < to; ++i) {
                const double ry = top + double(i - from) * kAppendixRow;
                QStringList cells{appendixDateTime(d.series.dates[i], g.seconds, m_rs),
                                  FormatRadon(measuredRadonOf(d, i), d.unit, m_rs)};
                for (size_t k : g.quantities)
                    cells << quantityCell(d, k, i, m_rs);
                if (g.remarks)
                    cells << remarkCell(d, i);
                cx = x;
                for (qsizetype c = 0; c < g.columns.size(); ++c) {
                    const AppendixColumn &col = g.columns[c];
                    m_page.text(cx + inset(col), ry, col.width - 1.5, kAppendixRow, cells[c], body,
                                (col.left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                                protocolLeftOut(d, i) ? kMuted : kText);
                    cx += col.width;
                }
                if ((i - from) % 6 == 5)
                    m_page.line(x, ry + kAppendixRow, x + g.groupWidth, ry + kAppendixRow, kRule, 0.1);
            }
        }
    }
}

// The document's metadata (XMP): what the document information dictionary holds (title, creator
// tool, producer, creation date, which PDF/A-1 wants equal in both), the PDF/A-1b identification,
// and what ties the report to its data: the report's identifier (dc:identifier, and
// xmpMM:DocumentID derived from it) and the SHA-256 of the measurement file (dc:source), both
// also in dc:description. Only the schemas PDF/A-1 predefines are used. The packet is padded to
// `length` bytes (0: the natural length and 200 bytes of padding), so that a packet written
// with another date of the same or a shorter length can take its place in the file.
struct PdfMetadata {
    QString title;
    QString creator;
    QString author;
    QString reportId;
    QString fileName;
    QString fileSha256;
    QUuid documentId; // null without a report identifier
};

const char *const kDatePlaceholder = "0000-00-00T00:00:00+00:00";

QByteArray xmpPacket(const PdfMetadata &m, const QString &date, qsizetype length)
{
    auto esc = [](const QString &s) { return s.toHtmlEscaped().toUtf8(); };
    QByteArray x;
    x += "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
         " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
         "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
         "   <dc:format>application/pdf</dc:format>\n";
    x += "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + esc(m.title) + "</rdf:li></rdf:Alt></dc:title>\n";
    if (!m.author.isEmpty())
        x += "   <dc:creator><rdf:Seq><rdf:li>" + esc(m.author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    QStringList description;
    if (!m.reportId.isEmpty()) {
        x += "   <dc:identifier>" + esc(m.reportId) + "</dc:identifier>\n";
        description << MeasurementReport::tr("Rapport n° %1").arg(m.reportId);
    }
    if (!m.fileSha256.isEmpty()) {
        x += "   <dc:source>sha256:" + esc(m.fileSha256) + "</dc:source>\n";
        description << MeasurementReport::tr("fichier de mesures %1, SHA-256 %2").arg(m.fileName, m.fileSha256);
    }
    if (!description.isEmpty())
        x += "   <dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + esc(description.join(QStringLiteral(" ; ")))
             + "</rdf:li></rdf:Alt></dc:description>\n";
    x += "  </rdf:Description>\n";
    const QByteArray d = date.toLatin1();
    x += "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:CreatorTool=\""
         + esc(m.creator) + "\" xmp:CreateDate=\"" + d + "\" xmp:ModifyDate=\"" + d + "\" xmp:MetadataDate=\"" + d
         + "\"/>\n";
    x += "  <rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" pdf:Producer=\""
         + esc(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())) + "\"/>\n";
    if (!m.documentId.isNull())
        x += "  <rdf:Description rdf:about=\"\" xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\" xmpMM:DocumentID=\"uuid:"
             + m.documentId.toByteArray(QUuid::WithoutBraces) + "\"/>\n";
    x += "  <rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" pdfaid:part=\"1\" "
         "pdfaid:conformance=\"B\"/>\n"
         " </rdf:RDF>\n"
         "</x:xmpmeta>\n";
    const QByteArray end = "<?xpacket end=\"w\"?>";
    const qsizetype padding = length > 0 ? length - x.size() - end.size() : 200;
    x += QByteArray(std::max<qsizetype>(padding, 0), ' ');
    return x + end;
}

// The XMP date of the PDF's creation date "(D:YYYYMMDDHHmmSS" followed by "Z" or "+HH'mm'").
QString creationDateOf(const QByteArray &pdf)
{
    static const QRegularExpression re(QStringLiteral("/CreationDate \\(D:(\\d{4})(\\d\\d)(\\d\\d)(\\d\\d)(\\d\\d)(\\d\\d)"
                                                      "(Z|[+-]\\d\\d'\\d\\d')?"));
    const qsizetype end = pdf.indexOf("endobj");
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(pdf.left(end < 0 ? 4096 : end)));
    if (!m.hasMatch())
        return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    QString zone = m.captured(7);
    if (zone.isEmpty())
        zone = QStringLiteral("Z");
    else if (zone != QLatin1String("Z"))
        zone = zone.left(3) + QChar(':') + zone.mid(4, 2);
    return QStringLiteral("%1-%2-%3T%4:%5:%6").arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4),
                                                     m.captured(5), m.captured(6))
           + zone;
}

// The written PDF with its metadata's dates made equal to the document information dictionary's
// and the first element of the trailer's /ID set to the document identifier: both rewritten in
// place, at the same length, so that every offset of the file stays right.
void finishPdf(QByteArray &pdf, const PdfMetadata &m, const QByteArray &packet)
{
    const qsizetype at = pdf.indexOf(packet);
    if (at >= 0)
        pdf.replace(at, packet.size(), xmpPacket(m, creationDateOf(pdf), packet.size()));
    if (m.documentId.isNull())
        return;
    static const QRegularExpression id(QStringLiteral("/ID \\[ ?<([0-9A-Fa-f]{32})>"));
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    if (trailer < 0)
        return;
    const QRegularExpressionMatch match = id.match(QString::fromLatin1(pdf.mid(trailer)));
    if (match.hasMatch())
        pdf.replace(trailer + match.capturedStart(1), 32, m.documentId.toRfc4122().toHex());
}

QString pdfTitle(const ReportData &data)
{
    const QString title = MeasurementReport::tr("Rapport de mesure du radon");
    return data.reportId.isEmpty() ? title : MeasurementReport::tr("%1 n° %2").arg(title, data.reportId);
}

// Name-based identifiers of reports: the same report identifier always gives the same document
// identifier.
const QUuid kReportIdNamespace(QStringLiteral("{6f3c1d2e-8a4b-5c6d-9e0f-1a2b3c4d5e6f}"));

int countPages(const ReportData &data, const RegionalSettings &rs)
{
    QBuffer none;
    QPdfWriter device(&none);
    device.setResolution(kResolution);
    return ReportLayout(data, rs, device, nullptr, 0).layOut();
}

} // namespace

int ReportPageCount(const ReportData &data, const RegionalSettings &rs) { return countPages(data, rs); }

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
    PdfMetadata meta;
    meta.title = pdfTitle(data);
    meta.creator = ReportProgramText();
    meta.author = data.record.field(QStringLiteral("operator"));
    meta.reportId = data.reportId;
    meta.fileName = QFileInfo(data.filePath).fileName();
    meta.fileSha256 = data.fileSha256;
    if (!data.reportId.isEmpty())
        meta.documentId = QUuid::createUuidV5(kReportIdNamespace, data.reportId);
    const QByteArray packet = xmpPacket(meta, QString::fromLatin1(kDatePlaceholder), 0);

    // The whole document in memory first: its metadata are completed once Qt has written it.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                         QPageLayout::Millimeter));
        writer.setTitle(meta.title);
        writer.setCreator(meta.creator);
        writer.setDocumentXmpMetadata(packet);
        const int pages = countPages(data, rs);
        QPainter painter;
        if (!painter.begin(&writer))
            throw failed();
        ReportLayout(data, rs, writer, &painter, pages).layOut();
        if (!painter.end())
            throw failed();
    }
    finishPdf(pdf, meta, packet);
    if (device->write(pdf) != pdf.size() || !output.commit())
        throw failed();
}
