#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a chart window's picture and its two texts go on the printed page, all in printer pixels
// of the printable area.
struct ChartPageLayout {
    // The window picture after fitting, reduction and centring; empty when the picture has no
    // pixels.
    QRect picture;
    // Top-left corners of the two texts (their top edge, not their baseline). The top text's x
    // is negative when it is wider than the page.
    QPoint topText;
    QPoint bottomText;
};

// The picture (bitmapSize) is fitted to the page keeping its proportions, reduced to `reduction`
// per cent and centred; the top text is centred at 2 % of the page height from the top, the
// bottom text sits 2 % of the page width from the left and 6 % of the page height above the
// bottom edge.
//
// Rounding is that of the printing routine the layout comes from: the fit is a
// multiply-then-divide of integers rounded to the nearest (halves away from zero); the reduction,
// the centring and the text positions round to the nearest with exact halves to the even
// neighbour.
ChartPageLayout ComputeChartPageLayout(QSize page, QSize bitmapSize, int reduction,
                                       int topTextWidth);

// a * b / c rounded to the nearest integer, halves away from zero (c != 0).
qint64 MulDivRounded(qint64 a, qint64 b, qint64 c);
// numerator / denominator rounded to the nearest integer, halves to the even neighbour
// (denominator > 0).
qint64 DivRoundHalfEven(qint64 numerator, qint64 denominator);
