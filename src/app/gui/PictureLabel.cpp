/*
 * Emits clicked when the left button is released inside the label; releasing outside cancels.
 */
#include "PictureLabel.h"

#include <QMouseEvent>

void PictureLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
