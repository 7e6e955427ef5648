/*
 * Draws the program's pictures in code, so they are sharp at whatever size is asked for.
 * DrawPicture creates a transparent pixmap for the screen's pixel ratio and hands its painter to
 * one drawing function. The flags fill the given size directly; the other pictures go through
 * ScaleToCanvas first and use fixed coordinates from 0 to 100. The drawing functions set the pens
 * and brushes they need and leave them changed, so each picture starts from a new painter.
 */
#include "Pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace {

const QColor Ink(0x33, 0x3d, 0x4a);
const QColor Accent(0x1f, 0x6f, 0xb2);
const QColor EarthColour(0x8a, 0x5a, 0x2b);
// Equal to Accent at present but separate: a change of Accent does not reach the water triangle or
// the logo.
const QColor WaterColour(0x1f, 0x6f, 0xb2);
const QColor AirColour(0x6f, 0xb7, 0xd9);
const QColor FireColour(0xd9, 0x48, 0x2b);

// Painting happens on a 100 x 100 canvas scaled to the picture's size.
void ScaleToCanvas(QPainter &p, const QSizeF &size)
{
    // The shorter side sets the scale, which keeps the proportions, and the rest is split evenly:
    // at 200 x 100 the canvas is 100 wide and starts at x = 50.
    const qreal side = qMin(size.width(), size.height());
    p.translate((size.width() - side) / 2, (size.height() - side) / 2);
    p.scale(side / 100.0, side / 100.0);
}

QPen Stroke(const QColor &colour, qreal width)
{
    // Round caps and joins soften line ends and corners; the width is in canvas units and grows
    // with the picture.
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawRead(QPainter &p)
{
    // The monitor: a box with a display and a button.
    p.setPen(Stroke(Ink, 4));
    p.setBrush(QColor(0xe8, 0xee, 0xf4));
    p.drawRoundedRect(QRectF(8, 14, 40, 60), 8, 8);
    p.setBrush(QColor(0x9f, 0xd3, 0x9b));
    p.drawRect(QRectF(15, 22, 26, 16));
    p.setBrush(Accent);
    p.drawEllipse(QPointF(28, 56), 6, 6);
    // The arrow towards the list.
    p.setPen(Stroke(Accent, 6));
    p.drawLine(QPointF(52, 44), QPointF(70, 44));
    p.setBrush(Accent);
    p.setPen(Stroke(Accent, 2));
    // The polygon overlaps the end of the shaft at x = 70, so no gap shows between them.
    p.drawPolygon(QPolygonF({QPointF(68, 34), QPointF(80, 44), QPointF(68, 54)}));
    // The list of records.
    p.setPen(Stroke(Ink, 4));
    // Four lines, 14 units apart, at y = 24, 38, 52 and 66.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(84, 24 + 14 * i), QPointF(94, 24 + 14 * i));
}

void DrawRestart(QPainter &p)
{
    p.setPen(Stroke(Accent, 9));
    p.setBrush(Qt::NoBrush);
    const QRectF circle(18, 18, 64, 64);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc runs from 60 to 360 degrees and leaves the upper right open between 0 and 60.
    p.drawArc(circle, 60 * 16, 300 * 16);
    // Arrow head at the start of the arc (60 degrees).
    const QPointF tip(50 + 32 * qCos(qDegreesToRadians(60.0)), 50 - 32 * qSin(qDegreesToRadians(60.0)));
    p.setPen(Stroke(Accent, 2));
    p.setBrush(Accent);
    // The three offsets turn the head to follow the arc; they suit only this start angle.
    p.drawPolygon(QPolygonF({tip + QPointF(-14, -12), tip + QPointF(12, -2), tip + QPointF(-6, 14)}));
    // A clock hand: the monitor is also set to the time.
    p.setPen(Stroke(Ink, 6));
    p.drawLine(QPointF(50, 50), QPointF(50, 34));
    p.drawLine(QPointF(50, 50), QPointF(62, 56));
}

void DrawOpen(QPainter &p)
{
    p.setPen(Stroke(Ink, 4));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(10, 10, 80, 80), 6, 6);
    p.setPen(Stroke(QColor(0x9a, 0xa5, 0xb1), 3));
    p.drawLine(QPointF(20, 78), QPointF(82, 78));
    // The two axes start from the same point (20, 78); the curve is drawn after them and lies on
    // top.
    p.drawLine(QPointF(20, 78), QPointF(20, 18));
    p.setPen(Stroke(FireColour, 5));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(22, 66), QPointF(34, 50), QPointF(46, 58), QPointF(58, 30),
                              QPointF(70, 44), QPointF(82, 26)}));
}

void DrawConfigure(QPainter &p)
{
    QPainterPath gear;
    const int teeth = 8;
    // Sixteen steps of 22.5 degrees take turns between the outer radius 44 and the inner 34. Each
    // step adds two points at its own radius, and the next begins at the same angle with the other
    // radius, which draws the side of a tooth.
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal angle = qDegreesToRadians(360.0 * i / (teeth * 2));
        const qreal next = qDegreesToRadians(360.0 * (i + 1) / (teeth * 2));
        const qreal radius = (i % 2 == 0) ? 44 : 34;
        const QPointF a(50 + radius * qCos(angle), 50 + radius * qSin(angle));
        const QPointF b(50 + radius * qCos(next), 50 + radius * qSin(next));
        if (i == 0)
            gear.moveTo(a);
        else
            gear.lineTo(a);
        gear.lineTo(b);
    }
    gear.closeSubpath();
    gear.addEllipse(QPointF(50, 50), 14, 14);
    // With the odd-even rule the inner circle becomes a hole, through which the background shows.
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(Stroke(Ink, 3));
    p.setBrush(QColor(0x8f, 0x9c, 0xaa));
    p.drawPath(gear);
}

void DrawAbout(QPainter &p)
{
    p.setPen(Stroke(Ink, 5));
    p.setBrush(QColor(0xff, 0xd5, 0x4f));
    QPainterPath bulb;
    // The outline is symmetrical about x = 50 (36 and 64, 20 and 80), so a point moved on one side
    // needs its partner moved too. Closing the path draws the straight lower edge at y = 66.
    bulb.moveTo(36, 66);
    bulb.cubicTo(36, 54, 20, 48, 20, 34);
    bulb.cubicTo(20, 16, 34, 6, 50, 6);
    bulb.cubicTo(66, 6, 80, 16, 80, 34);
    bulb.cubicTo(80, 48, 64, 54, 64, 66);
    bulb.closeSubpath();
    p.drawPath(bulb);
    p.setBrush(QColor(0x9a, 0xa5, 0xb1));
    p.drawRoundedRect(QRectF(36, 70, 28, 18), 4, 4);
    p.drawLine(QPointF(42, 94), QPointF(58, 94));
}

// The classical element triangles: pointing up (fire, air) or down (water, earth), air and
// earth crossed by a bar.
void DrawElement(QPainter &p, const QColor &colour, bool up, bool bar)
{
    p.setPen(Stroke(colour, 7));
    p.setBrush(Qt::NoBrush);
    const QPolygonF triangle = up ? QPolygonF({QPointF(50, 10), QPointF(90, 84), QPointF(10, 84)})
                                  : QPolygonF({QPointF(10, 16), QPointF(90, 16), QPointF(50, 90)});
    p.drawPolygon(triangle);
    if (bar) {
        // The heights mirror each other about y = 50, like the triangles. There the sides are
        // about 25 units from the middle, so a bar from 12 to 88 sticks out by some 13 units on
        // both sides.
        const qreal y = up ? 56 : 44;
        p.drawLine(QPointF(12, y), QPointF(88, y));
    }
}

void DrawLogo(QPainter &p)
{
    const QColor quarters[] = {FireColour, AirColour, WaterColour, EarthColour};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(quarters[i]);
        // Each quarter starts 45 degrees off the axes: fire spans 45 to 135 degrees at the top,
        // then counter-clockwise air on the left, water at the bottom and earth on the right.
        p.drawPie(QRectF(4, 4, 92, 92), (45 + 90 * i) * 16, 90 * 16);
    }
    p.setBrush(Qt::white);
    // Covers the middle of the pies, radius 46, and leaves a ring 16 units wide.
    p.drawEllipse(QPointF(50, 50), 30, 30);
    QFont font(QStringLiteral("Calibri"));
    font.setBold(true);
    // A pixel size is scaled with the canvas like the shapes, so the text keeps fitting the disc.
    font.setPixelSize(24);
    p.setFont(font);
    p.setPen(Ink);
    p.drawText(QRectF(20, 20, 60, 60), Qt::AlignCenter, QStringLiteral("VRO"));
}

void DrawMakerLogo(QPainter &p)
{
    QPolygonF hexagon;
    for (int i = 0; i < 6; ++i) {
        // The offset of -90 degrees puts the first corner at the top, at (50, 4).
        const qreal angle = qDegreesToRadians(60.0 * i - 90);
        hexagon << QPointF(50 + 46 * qCos(angle), 50 + 46 * qSin(angle));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Accent);
    p.drawPolygon(hexagon);
    // Three rising bars: a measuring instrument.
    p.setBrush(Qt::white);
    // The bars share the lower edge y = 72 (52 + 20, 40 + 32, 28 + 44); a new height needs a new
    // top as well.
    p.drawRect(QRectF(28, 52, 10, 20));
    p.drawRect(QRectF(45, 40, 10, 32));
    p.drawRect(QRectF(62, 28, 10, 44));
}

void DrawFlagEn(QPainter &p, const QSizeF &size)
{
    // Width and height scale separately, so a size that is not 2:1 stretches the flag instead of
    // leaving margins.
    p.scale(size.width() / 60.0, size.height() / 30.0);
    p.fillRect(QRectF(0, 0, 60, 30), QColor(0x01, 0x21, 0x69));
    // The order of painting matters: the red diagonals lie on the white ones, and the upright
    // cross covers both. Its white bands go first and are 10 wide, so the red ones of 6 leave a
    // border of 2 on each side.
    p.setPen(QPen(Qt::white, 6));
    p.drawLine(QPointF(0, 0), QPointF(60, 30));
    p.drawLine(QPointF(60, 0), QPointF(0, 30));
    p.setPen(QPen(QColor(0xc8, 0x10, 0x2e), 2));
    p.drawLine(QPointF(0, 0), QPointF(60, 30));
    p.drawLine(QPointF(60, 0), QPointF(0, 30));
    p.fillRect(QRectF(25, 0, 10, 30), Qt::white);
    p.fillRect(QRectF(0, 10, 60, 10), Qt::white);
    p.fillRect(QRectF(27, 0, 6, 30), QColor(0xc8, 0x10, 0x2e));
    p.fillRect(QRectF(0, 12, 60, 6), QColor(0xc8, 0x10, 0x2e));
}

void DrawFlagFr(QPainter &p, const QSizeF &size)
{
    const qreal third = size.width() / 3;
    p.fillRect(QRectF(0, 0, third, size.height()), QColor(0x00, 0x23, 0x95));
    p.fillRect(QRectF(third, 0, third, size.height()), Qt::white);
    // The last band takes the remaining width, so that rounding of the third leaves no gap at the
    // right edge.
    p.fillRect(QRectF(2 * third, 0, size.width() - 2 * third, size.height()), QColor(0xed, 0x29, 0x39));
    // Width 0 gives a cosmetic pen, one pixel wide at any scale. The grey outline keeps the white
    // band visible on a white background.
    p.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), 0));
    p.setBrush(Qt::NoBrush);
    // Drawn half a unit in on the right and bottom, where the line would otherwise fall on the
    // edge of the pixmap.
    p.drawRect(QRectF(0, 0, size.width(), size.height()).adjusted(0, 0, -0.5, -0.5));
}

} // namespace

QPixmap DrawPicture(Picture picture, const QSize &size)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // Sized in device pixels: 32 x 32 at a ratio of 1.5 gives 48 x 48. With the ratio set before
    // the painter opens, drawing still uses the coordinates of `size`.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, and the pictures do not cover all of it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF area(size);
    // The flags leave before ScaleToCanvas, which would confine them to a centred square.
    switch (picture) {
    case Picture::FlagEn:
        DrawFlagEn(p, area);
        return pixmap;
    case Picture::FlagFr:
        DrawFlagFr(p, area);
        return pixmap;
    default:
        break;
    }
    ScaleToCanvas(p, area);
    switch (picture) {
    case Picture::Read: DrawRead(p); break;
    case Picture::Restart: DrawRestart(p); break;
    case Picture::Open: DrawOpen(p); break;
    case Picture::Configure: DrawConfigure(p); break;
    case Picture::About: DrawAbout(p); break;
    case Picture::Logo: DrawLogo(p); break;
    case Picture::MakerLogo: DrawMakerLogo(p); break;
    case Picture::Earth: DrawElement(p, EarthColour, false, true); break;
    case Picture::Water: DrawElement(p, WaterColour, false, false); break;
    case Picture::Air: DrawElement(p, AirColour, true, true); break;
    case Picture::Fire: DrawElement(p, FireColour, true, false); break;
    // Already handled above; listed so that the switch names them too.
    case Picture::FlagEn:
    case Picture::FlagFr: break;
    }
    return pixmap;
}
