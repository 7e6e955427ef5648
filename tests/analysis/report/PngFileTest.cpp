#include "PngFile.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A chart's kind of picture: white, grid lines, anti-aliased curves and text.
void drawChart(QImage &image)
{
    image.fill(Qt::white);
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

void fillNoise(QImage &image, bool anyAlpha)
{
    QRandomGenerator random(1234);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32 v = random.generate();
            line[x] = anyAlpha ? v : (v | 0xff000000u);
        }
    }
}

// Smooth ramps and flat areas.
void fillRamps(QImage &image, bool anyAlpha)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = anyAlpha ? (x * 7 + y) & 0xff : 0xff;
            line[x] = y % 50 < 10 ? qRgba(255, 255, 255, alpha)
                                  : qRgba((x + y) & 0xff, (x * y / 7) & 0xff, (y * 3) & 0xff, alpha);
        }
    }
}

// The picture read back: the same size, pixels (compared as 32-bit ARGB, which every format
// here converts to without loss) and resolution.
void expectReadsBack(const QImage &image, const char *name)
{
    const QByteArray bytes = PngFileBytes(image);
    ASSERT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n")) << name;
    QImage read;
    ASSERT_TRUE(read.loadFromData(bytes, "PNG")) << name;
    ASSERT_EQ(read.size(), image.size()) << name;
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32)) << name;
    EXPECT_EQ(read.dotsPerMeterX(), image.dotsPerMeterX()) << name;
    EXPECT_EQ(read.dotsPerMeterY(), image.dotsPerMeterY()) << name;
}

TEST(PngFile, PicturesReadBackWithTheirPixels)
{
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
        {"ramps, translucent", QImage::Format_ARGB32, {333, 97}, [](QImage &i) { fillRamps(i, true); }},
        {"one row", QImage::Format_RGB32, {7000, 1}, [](QImage &i) { fillRamps(i, false); }},
        {"one column", QImage::Format_RGB32, {1, 6000}, [](QImage &i) { fillRamps(i, false); }},
        {"24 bits", QImage::Format_RGB888, {200, 150}, drawChart},
        {"300 dpi", QImage::Format_RGB32, {400, 300}, [](QImage &i) {
             drawChart(i);
             i.setDotsPerMeterX(11811);
             i.setDotsPerMeterY(11811);
         }},
    };
    for (const Case &c : cases) {
        QImage image(c.size, c.format);
        c.fill(image);
        expectReadsBack(image, c.name);
    }
}

TEST(PngFile, NullImageGivesNoBytes)
{
    EXPECT_TRUE(PngFileBytes(QImage()).isEmpty());
}

} // namespace
