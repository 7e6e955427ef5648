#include "ChartTickers.h"

#include "ChartWindowMath.h"
#include "CurvePlottable.h"
#include "Regional.h"

#include <algorithm>
#include <cmath>

double ValueTicker::getTickStep(const QCPRange &range)
{
    const double least = range.size() / divisor / double(m_maximum - 1);
    if (!(least > 0))
        return divisor;
    const double magnitude = std::pow(10.0, std::floor(std::log10(least)));
    for (double mantissa : {1.0, 2.0, 2.5, 5.0}) {
        const double step = mantissa * magnitude;
        if (wholeNumbers && (step < 1 || std::abs(step - std::round(step)) > 1e-9))
            continue;
        if (step >= least * (1 - 1e-9))
            return step * divisor;
    }
    return std::max(wholeNumbers ? 1.0 : 0.0, 10 * magnitude) * divisor;
}

int ValueTicker::getSubTickCount(double tickStep)
{
    const double shown = tickStep / divisor;
    const double mantissa = shown / std::pow(10.0, std::floor(std::log10(shown)));
    return std::abs(mantissa - 2) < 0.1 ? 1 : 4;
}

QString ValueTicker::getTickLabel(double tick, const QLocale &, QChar, int)
{
    return ValueAxisLabel(tick / divisor);
}

TimeTicker::TimeTicker()
{
    setDateTimeSpec(Qt::UTC);
}

double TimeTicker::getTickStep(const QCPRange &range)
{
    m_step = QCPAxisTickerDateTime::getTickStep(range);
    return m_step;
}

QVector<QString> TimeTicker::createLabelVector(const QVector<double> &ticks, const QLocale &, QChar,
                                               int)
{
    QVector<QString> labels;
    labels.reserve(ticks.size());
    if (ticks.isEmpty())
        return labels;
    const bool severalYears = at(ticks.first()).date().year() != at(ticks.last()).date().year();
    const QString format = TimeTickFormat(m_step, severalYears);
    for (double tick : ticks)
        labels.append(FormatDatePattern(DecodeDateTime(ChartKeyToDays(tick)), format));
    return labels;
}

QDateTime TimeTicker::at(double key)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(key * 1000.0)), Qt::UTC);
}
