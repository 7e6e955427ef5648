#include "SpanMarks.h"

#include <algorithm>
#include <cmath>

SpanMarks::SpanMarks(QCustomPlot *chart) : QCPLayerable(chart)
{
    setLayer(chart->currentLayer());
}

void SpanMarks::setSpans(std::vector<Span> spans)
{
    m_spans = std::move(spans);
    m_longest = 0;
    for (const Span &s : m_spans)
        m_longest = std::max(m_longest, s.to - s.from);
}

void SpanMarks::applyDefaultAntialiasingHint(QCPPainter *painter) const
{
    applyAntialiasingHint(painter, false, QCP::aeOther);
}

QRect SpanMarks::clipRect() const
{
    return mParentPlot->axisRect()->rect();
}

void SpanMarks::draw(QCPPainter *painter)
{
    if (m_spans.empty())
        return;
    const QCPAxis *axis = mParentPlot->xAxis;
    const QCPRange range = axis->range();
    const QRect area = clipRect();
    auto first = std::lower_bound(m_spans.begin(), m_spans.end(), range.lower - m_longest,
                                  [](const Span &s, double key) { return s.from < key; });
    // Spans that meet on the screen are drawn as one band: a whole series may hold thousands
    // within a few hundred pixels.
    int bandLeft = 0;
    int bandRight = -1;
    QColor bandColour;
    const auto drawBand = [&] {
        if (bandRight < bandLeft)
            return;
        const QRect band(bandLeft, area.top(), bandRight - bandLeft, area.height());
        QColor fill = bandColour;
        fill.setAlpha(50);
        painter->fillRect(band, fill);
        painter->setPen(QPen(bandColour, 2));
        painter->drawLine(band.topLeft(), band.bottomLeft());
        painter->drawLine(band.topRight(), band.bottomRight());
    };
    for (auto it = first; it != m_spans.end() && it->from <= range.upper; ++it) {
        if (it->to < range.lower)
            continue;
        const double a = axis->coordToPixel(it->from);
        const double b = axis->coordToPixel(it->to);
        const int left = int(std::floor(std::min(a, b)));
        const int right = std::max(int(std::ceil(std::max(a, b))), left + 2);
        if (left <= bandRight + 1 && it->colour == bandColour) {
            bandRight = std::max(bandRight, right);
            continue;
        }
        drawBand();
        bandLeft = left;
        bandRight = right;
        bandColour = it->colour;
    }
    drawBand();
}
