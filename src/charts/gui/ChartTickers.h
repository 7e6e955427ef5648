#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>
#include <qcustomplot.h>

// Value-axis labels "# ### ##0.###" under the regional decimal separator, on a round step
// (1, 2, 2.5 or 5 times a power of ten, in the unit shown) that keeps them at least 20 % of
// their height apart. With a divisor (Bq/m³ per unit shown) the labels are in the unit shown;
// the values stay as read.
class ValueTicker : public QCPAxisTicker {
public:
    double divisor = 1;
    // Values that are counts (gamma in counts per minute): no step below 1 and none of 2.5 times
    // a power of ten below 10, so that every label is a whole number.
    bool wholeNumbers = false;
    // How many labels fit on the axis with their separation.
    void setMaximumLabels(int count) { m_maximum = std::max(2, count); }

protected:
    double getTickStep(const QCPRange &range) override;
    int getSubTickCount(double tickStep) override;
    QString getTickLabel(double tick, const QLocale &, QChar, int) override;

private:
    int m_maximum = 5;
};

// Time-axis labels in the display form of dates and times, with the fields the distance between
// ticks needs, and the year whenever the visible ticks fall in more than one year
// (TimeTickFormat).
class TimeTicker : public QCPAxisTickerDateTime {
public:
    TimeTicker();

protected:
    double getTickStep(const QCPRange &range) override;
    QVector<QString> createLabelVector(const QVector<double> &ticks, const QLocale &, QChar,
                                       int) override;

private:
    static QDateTime at(double key);
    double m_step = 0;
};
