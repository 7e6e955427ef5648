#pragma once

#include "CurveValues.h"

#include <qcustomplot.h>

#include <vector>

// Chart keys are seconds since 1 January 1970 (UTC), the X values days since 30 December 1899.
double DaysToChartKey(double days);
double ChartKeyToDays(double key);

// A line series drawn straight from a curve's values, which it shares (a chart's own line series
// would hold a copy of every point): the points (days[i], values[i]), days ascending, joined in
// order; the line is broken after each index listed in `gaps` (records missing there) and around
// any value that is not a number. A point left alone between two breaks is drawn as a marker. The key axis is the horizontal one, in chart keys. A smoothed
// curve draws the centred five-point moving average of the values (Lissage), computed as it is
// drawn: it shares the measured curve's values rather than holding its own.
//
// Where more points are visible than the chart has pixels, each pixel column is drawn as the
// vertical stroke between its lowest and highest values, joined to its neighbours: the same
// picture for a fraction of the lines.
class CurvePlottable : public QCPAbstractPlottable {
    Q_OBJECT
public:
    CurvePlottable(QCPAxis *keyAxis, QCPAxis *valueAxis);

    void setCurve(CurveValues days, CurveValues values, std::vector<size_t> gaps);
    void clearCurve();
    void setSmoothed(bool smoothed) { m_smoothed = smoothed; }
    bool smoothed() const { return m_smoothed; }

    bool isEmpty() const { return pointCount() == 0; }
    size_t pointCount() const { return std::min(m_days.size(), m_values.size()); }
    const CurveValues &days() const { return m_days; }
    const CurveValues &values() const { return m_values; }
    // The value drawn at point i: values()[i], or their moving average for a smoothed curve.
    double drawnValue(size_t i) const;
    const std::vector<size_t> &gaps() const { return m_gaps; }

    // Not selectable: the charts take mouse drags as zoom rectangles.
    double selectTest(const QPointF &pos, bool onlySelectable, QVariant *details = nullptr) const override;
    QCPRange getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange &inKeyRange = QCPRange()) const override;

    // What a drawing shows, in pixels: the polylines it strokes (one per unbroken run of visible
    // points) and the markers of points drawn alone (a run of one point, or of one pixel column).
    struct Shapes {
        QList<QPolygonF> lines;
        QList<QPointF> markers;
    };
    Shapes visibleShapes() const;
    QList<QPolygonF> visibleLines() const;
    QList<QPointF> visibleMarkers() const;

protected:
    void draw(QCPPainter *painter) override;
    void drawLegendIcon(QCPPainter *painter, const QRectF &rect) const override;

private:
    template <typename Value>
    Shapes shapesOf(const Value &value) const;

    bool m_smoothed = false;
    // Whether a value is not a number (the line breaks there).
    bool m_anyMissing = false;
    CurveValues m_days;
    CurveValues m_values;
    std::vector<size_t> m_gaps;
};
