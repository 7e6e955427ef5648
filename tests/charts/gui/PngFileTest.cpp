/*
 * Checks that PngFileBytes encodes an image to exactly the bytes QImage::save writes. Each case
 * fills an image, encodes it both ways and compares the results, so the expected bytes come from
 * the Qt in use and not from stored files. The pictures vary in content, size, pixel format and
 * metadata, since these steer the choice of row filters, the compression window and the extra
 * chunks of the file.
 */
#include "PngFile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Encodes through an in-memory buffer that writes straight into bytes.
QByteArray savedByQt(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT and not ASSERT, because a fatal check can only be used in a function returning void.
    // After a failure the caller may get an empty array.
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

// A chart's kind of picture: white, grid lines, anti-aliased curves and text.
void drawChart(QImage &image)
{
    // A newly made QImage has undefined pixels, so the whole area is filled before anything is
    // drawn on it.
    image.fill(Qt::white);
    // The painter ends when the function returns, so the image is free to be saved afterwards.
    QPainter painter(&image);
    painter.setPen(QColor(220, 220, 220));
    for (int x = 0; x < image.width(); x += 37)
        painter.drawLine(x, 0, x, image.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 30, 30), 1.5));
    QPolygonF curve;
    for (int x = 0; x < image.width(); ++x)
        curve << QPointF(x, image.height() / 2.0 + image.height() / 3.0 * std::sin(x / 23.0) * std::cos(x / 301.0));
    painter.drawPolyline(curve);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(10, 10, image.width() - 20, 40), QStringLiteral("Radon (Bq/m³) 1 234,5"));
}

// The seed is fixed, so each run gets the same noise. Rows are written as 32-bit pixels, so the
// image must have a 32-bit format.
void fillNoise(QImage &image, bool anyAlpha)
{
    QRandomGenerator random(1234);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32 v = random.generate();
            // Without translucency the top byte is forced to 0xff, the value Qt expects there in
            // RGB32.
            line[x] = anyAlpha ? v : (v | 0xff000000u);
        }
    }
}

// Smooth ramps and flat areas, where Sub, Up, Average and Paeth each win some rows.
void fillRamps(QImage &image, bool anyAlpha)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha grows by 7 per pixel and 1 per row and wraps at 256: x = 36, y = 5 gives 257,
            // hence 1.
            const int alpha = anyAlpha ? (x * 7 + y) & 0xff : 0xff;
            // The first 10 rows of every 50 are plain white; the rest are ramps that wrap at 256
            // at a different pace for each colour.
            line[x] = y % 50 < 10 ? qRgba(255, 255, 255, alpha)
                                  : qRgba((x + y) & 0xff, (x * y / 7) & 0xff, (y * 3) & 0xff, alpha);
        }
    }
}

TEST(PngFile, PicturesAreTheBytesQtWrites)
{
    // The size decides some cases. An opaque picture of 64 by 85 has 85 rows of 1 filter byte and
    // 64 * 3 colour bytes, 16405 in all and just over 16384; one of 40 by 40 has only 4840.
    struct Case {
        const char *name;
        QImage::Format format;
        QSize size;
        std::function<void(QImage &)> fill;
    } cases[] = {
        {"chart", QImage::Format_RGB32, {872, 612}, drawChart},
        {"chart with alpha channel", QImage::Format_ARGB32, {300, 200}, drawChart},
        {"noise", QImage::Format_RGB32, {257, 131}, [](QImage &i) { fillNoise(i, false); }},
        {"noise, translucent", QImage::Format_ARGB32, {129, 67}, [](QImage &i) { fillNoise(i, true); }},
        {"ramps", QImage::Format_RGB32, {640, 480}, [](QImage &i) { fillRamps(i, false); }},
        {"ramps, translucent", QImage::Format_ARGB32, {333, 97}, [](QImage &i) { fillRamps(i, true); }},
        {"all white, long runs", QImage::Format_RGB32, {1600, 1200}, [](QImage &i) { i.fill(Qt::white); }},
        // libpng leaves out the filters reading a row above or a pixel to the left.
        {"one row", QImage::Format_RGB32, {7000, 1}, [](QImage &i) { fillRamps(i, false); }},
        {"one row halving from pixel to pixel", QImage::Format_RGB32, {6000, 1}, [](QImage &i) {
             for (int x = 0; x < i.width(); ++x) {
                 // Gives 255, 127, 63, 31, 15, 7, 3, 1 and then 255 again.
                 const int v = 255 >> (x % 8); // Average would predict it best
                 i.setPixel(x, 0, qRgb(v, v, v));
             }
         }},
        {"one column", QImage::Format_RGB32, {1, 6000}, [](QImage &i) { fillRamps(i, false); }},
        {"one column of noise", QImage::Format_ARGB32, {1, 5000}, [](QImage &i) { fillNoise(i, true); }},
        // At most 16 kB of rows: zlib's narrower window.
        {"small", QImage::Format_RGB32, {40, 40}, [](QImage &i) { fillRamps(i, false); }},
        {"just above 16 kB", QImage::Format_RGB32, {64, 85}, [](QImage &i) { fillNoise(i, false); }},
        // Formats Qt converts before writing.
        {"premultiplied", QImage::Format_ARGB32_Premultiplied, {200, 150}, [](QImage &i) { fillRamps(i, true); }},
        {"24 bits", QImage::Format_RGB888, {200, 150}, [](QImage &i) { i.fill(Qt::darkCyan); }},
    };
    for (const Case &c : cases) {
        // The pixels are undefined until fill has run, so each fill function has to set all of
        // them.
        QImage image(c.size, c.format);
        c.fill(image);
        const QByteArray expected = savedByQt(image);
        // Stops here if Qt wrote nothing; otherwise two empty arrays would count as equal.
        ASSERT_FALSE(expected.isEmpty()) << c.name;
        EXPECT_EQ(PngFileBytes(image), expected) << c.name;
    }
}

TEST(PngFile, ResolutionTextAndColourSpaceAreWrittenAsQtDoes)
{
    QImage base(400, 300, QImage::Format_RGB32);
    drawChart(base);
    // Each change touches one kind of metadata and leaves the pixels alone. 300 dpi is 300 /
    // 0.0254, about 11811 dots per metre.
    struct Case {
        const char *name;
        std::function<void(QImage &)> change;
    } cases[] = {
        {"no resolution", [](QImage &i) { i.setDotsPerMeterX(0); i.setDotsPerMeterY(0); }},
        {"300 dpi", [](QImage &i) { i.setDotsPerMeterX(11811); i.setDotsPerMeterY(11811); }},
        {"only a horizontal resolution", [](QImage &i) { i.setDotsPerMeterX(5000); i.setDotsPerMeterY(0); }},
        {"a text", [](QImage &i) { i.setText(QStringLiteral("Description"), QStringLiteral("Radon")); }},
        {"a colour space", [](QImage &i) { i.setColorSpace(QColorSpace::SRgb); }},
        {"an offset", [](QImage &i) { i.setOffset(QPoint(3, 4)); }},
    };
    for (const Case &c : cases) {
        // Each case starts from a deep copy, so no change carries over to the next case.
        QImage image = base.copy();
        c.change(image);
        EXPECT_EQ(PngFileBytes(image), savedByQt(image)) << c.name;
    }
}

// A null image has no pixels or size to describe; the result must be empty, not a file with only a
// header.
TEST(PngFile, NullImageGivesNoBytes)
{
    EXPECT_TRUE(PngFileBytes(QImage()).isEmpty());
}

} // namespace
