#include "ChartPrintGeometry.h"

#include <cstdlib>

qint64 MulDivRounded(qint64 a, qint64 b, qint64 c)
{
    const qint64 product = a * b;
    const bool negative = (product < 0) != (c < 0);
    const qint64 n = std::llabs(product);
    const qint64 d = std::llabs(c);
    // Magnitude rounded half up: (2n + d) / 2d.
    const qint64 rounded = (2 * n + d) / (2 * d);
    return negative ? -rounded : rounded;
}

qint64 DivRoundHalfEven(qint64 numerator, qint64 denominator)
{
    qint64 q = numerator / denominator;
    qint64 r = numerator % denominator;
    if (r < 0) { // floor division
        r += denominator;
        --q;
    }
    const qint64 twice = 2 * r;
    if (twice > denominator || (twice == denominator && (q % 2 != 0)))
        ++q;
    return q;
}

ChartPageLayout ComputeChartPageLayout(QSize page, QSize bitmapSize, int reduction,
                                       int topTextWidth)
{
    const qint64 pw = page.width();
    const qint64 ph = page.height();
    const qint64 bw = bitmapSize.width();
    const qint64 bh = bitmapSize.height();

    ChartPageLayout layout;
    if (bw > 0 && bh > 0 && pw > 0 && ph > 0) {
        // BW / BH > PW / PH, compared exactly.
        qint64 fittedWidth;
        qint64 fittedHeight;
        if (bw * ph > pw * bh) {
            fittedWidth = pw;
            fittedHeight = MulDivRounded(bh, pw, bw);
        } else {
            fittedWidth = MulDivRounded(bw, ph, bh);
            fittedHeight = ph;
        }
        const qint64 w = DivRoundHalfEven(reduction * fittedWidth, 100);
        const qint64 h = DivRoundHalfEven(reduction * fittedHeight, 100);
        const qint64 x = DivRoundHalfEven(pw - w, 2);
        const qint64 y = DivRoundHalfEven(ph - h, 2);
        layout.picture = QRect(int(x), int(y), int(w), int(h));
    }

    const qint64 margin = DivRoundHalfEven(ph, 50);
    layout.topText = QPoint(int(DivRoundHalfEven(pw - topTextWidth, 2)), int(margin));
    layout.bottomText = QPoint(int(DivRoundHalfEven(pw, 50)), int(ph - 3 * margin));
    return layout;
}
