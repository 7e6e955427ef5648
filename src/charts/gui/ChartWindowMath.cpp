#include "ChartWindowMath.h"

#include <algorithm>
#include <cmath>

QString AverageText(QuantityRule rule, double mean)
{
    if (rule == QuantityRule::Temperature)
        return FormatFixed(mean, 1);
    if (rule == QuantityRule::DoseRate)
        return FormatFixed(mean, 2);
    // Pressure and the others grouped as the value axis beside them: "1 013" between "1 010"
    // and "1 015" (the radon box shows the radon unit's own form).
    if (rule == QuantityRule::Generic)
        return ValueAxisLabel(double(RoundHalfEven(mean)));
    return QString::number(RoundHalfEven(mean));
}

double ValueZoomStep(double range)
{
    const double fifth = 0.2 * range;
    const double rounded = double(RoundHalfEven(fifth));
    if (rounded != 0 || !(fifth > 0))
        return rounded;
    const double unit = std::pow(10.0, std::floor(std::log10(fifth)));
    return std::round(fifth / unit) * unit;
}

ValueAxis ZoomOutV1(int panel, ValueAxis a)
{
    if (panel == 1) {
        if (a.max < 50000)
            a.max = 2 * a.max;
        return a;
    }
    const double r = a.max - a.min;
    if (r <= 50) {
        const double s = ValueZoomStep(r);
        a.max += s;
        a.min -= s;
    }
    return a;
}

ValueAxis ZoomInV1(int panel, ValueAxis a)
{
    if (panel == 1) {
        if (a.max > 10)
            a.max = double(RoundHalfEven(a.max / 2));
        return a;
    }
    const double r = a.max - a.min;
    if (r >= 10) {
        const double s = ValueZoomStep(r);
        a.max -= s;
        a.min += s;
    }
    return a;
}

ValueAxis ZoomOutV2(const QString &q, ValueAxis a)
{
    if (q.contains(QLatin1String("Radon"))) {
        a.max = a.max < 50000 ? 2 * a.max : 100000;
        return a;
    }
    if (q.contains(QLatin1String("IAQ"))) {
        a.max = a.max < 250 ? 2 * a.max : 500;
        return a;
    }
    if (q.contains(QLatin1String("Batt"))) {
        a.max = a.max < 3 ? 2 * a.max : 5;
        return a;
    }
    const double s = ValueZoomStep(a.max - a.min);
    const struct {
        const char *keyword;
        double limit;
    } rules[] = {{"Temp", 60}, {"Hum", 100}, {"Press", 1200}, {"Gamma", 100000}};
    for (const auto &rule : rules) {
        if (!q.contains(QLatin1String(rule.keyword)))
            continue;
        if (a.max < rule.limit)
            a.max += s;
        if (a.min > s)
            a.min -= s;
    }
    return a;
}

ValueAxis ZoomInV2(const QString &q, ValueAxis a, double smallest, double largest)
{
    if (q.contains(QLatin1String("Radon"))) {
        a.max = a.max <= 10 ? 5 : double(RoundHalfEven(a.max / 2));
        return a;
    }
    if (q.contains(QLatin1String("IAQ"))) {
        a.max = a.max <= 100 ? 50 : double(RoundHalfEven(a.max / 2));
        return a;
    }
    if (q.contains(QLatin1String("Batt"))) {
        a.max = a.max <= 9 ? 5 : double(RoundHalfEven(a.max / 2));
        return a;
    }
    const double s = ValueZoomStep(a.max - a.min);
    if (a.max > s + largest)
        a.max -= s;
    if (a.min < smallest - s)
        a.min += s;
    return a;
}

QString ValueAxisLabel(double value, const RegionalSettings &rs)
{
    const qint64 scaled = std::llround(std::fabs(value) * 1000.0);
    const QString digits = QString::number(scaled / 1000);
    QString out;
    if (value < 0 && scaled != 0)
        out += QChar('-');
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QChar(' ');
        out += digits.at(i);
    }
    qint64 fraction = scaled % 1000;
    if (fraction != 0) {
        QString decimals = QStringLiteral("%1").arg(fraction, 3, 10, QChar('0'));
        while (decimals.endsWith(QChar('0')))
            decimals.chop(1);
        out += rs.decimalSeparator + decimals;
    }
    return out;
}

size_t NearestIndex(std::span<const double> x, double key)
{
    const auto after = std::lower_bound(x.begin(), x.end(), key);
    if (after == x.begin())
        return 0;
    if (after == x.end())
        return x.size() - 1;
    const auto before = after - 1;
    return size_t((key - *before <= *after - key ? before : after) - x.begin());
}

QString UnitOfCaption(const QString &caption)
{
    const qsizetype close = caption.lastIndexOf(QLatin1Char(')'));
    const qsizetype open = close < 0 ? -1 : caption.lastIndexOf(QLatin1Char('('), close);
    if (open < 0)
        return QString();
    return caption.mid(open + 1, close - open - 1).trimmed();
}

QString PointValueText(double value, const QString &unit, const RegionalSettings &rs)
{
    const QString text = ValueAxisLabel(value, rs);
    return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

QString TimeTickFormat(double stepSeconds, bool severalYears, const RegionalSettings &rs)
{
    constexpr double minute = 60, day = 86400;
    const QString fullDate = DisplayDatePattern(rs);
    if (stepSeconds >= 365 * day)
        return QStringLiteral("yyyy");
    if (stepSeconds >= 28 * day)
        return WithoutDateField(fullDate, QLatin1Char('d'));
    const QString date = severalYears ? fullDate : WithoutDateField(fullDate, QLatin1Char('y'));
    if (stepSeconds >= day)
        return date;
    return date + QLatin1Char(' ') + DisplayTimePattern(stepSeconds < minute, rs);
}
