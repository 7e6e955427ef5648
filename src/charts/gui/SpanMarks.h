#pragma once

#include <QColor>
#include <qcustomplot.h>

#include <vector>

// Time spans marked across a chart's whole height (a translucent band with edges), all drawn by
// one layerable: a series may hold thousands of them, which as one item each would cost the
// chart's construction and every replot far more than the curves.
class SpanMarks : public QCPLayerable {
public:
    struct Span {
        double from = 0; // chart keys (seconds)
        double to = 0;
        QColor colour;
    };

    explicit SpanMarks(QCustomPlot *chart);
    // Spans in ascending order of their start.
    void setSpans(std::vector<Span> spans);
    size_t count() const { return m_spans.size(); }

protected:
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override;
    QRect clipRect() const override;
    void draw(QCPPainter *painter) override;

private:
    std::vector<Span> m_spans;
    double m_longest = 0; // the longest span, to find the first that reaches the visible range
};
