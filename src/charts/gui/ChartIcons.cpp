#include "ChartIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <functional>

namespace {

// A transparent square of `size` pixels that `draw` paints, antialiased, starting with a dark
// grey outline `outline` pixels wide over white.
QIcon DrawnIcon(int size, qreal outline, const std::function<void(QPainter &)> &draw)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(60, 60, 60), outline));
        p.setBrush(Qt::white);
        draw(p);
    }
    return QIcon(pm);
}

} // namespace

QIcon ReportIcon()
{
    return DrawnIcon(24, 1.2, [](QPainter &p) {
        p.drawPolygon(QPolygonF({QPointF(5, 2), QPointF(15, 2), QPointF(19, 6), QPointF(19, 22),
                                 QPointF(5, 22)}));
        p.setPen(QPen(QColor(0, 160, 0), 1.5));
        p.drawPolyline(QPolygonF({QPointF(7, 17), QPointF(10, 12), QPointF(13, 15), QPointF(17, 9)}));
        p.setPen(QPen(QColor(200, 30, 30), 1, Qt::DashLine));
        p.drawLine(QPointF(7, 11), QPointF(17, 11));
    });
}

QIcon PrinterIcon()
{
    return DrawnIcon(32, 1.5, [](QPainter &p) {
        p.drawRect(9, 3, 14, 10);
        p.setBrush(QColor(150, 150, 150));
        p.drawRoundedRect(3, 12, 26, 12, 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(8, 20, 16, 9);
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.drawLine(11, 23, 21, 23);
        p.drawLine(11, 26, 19, 26);
    });
}
