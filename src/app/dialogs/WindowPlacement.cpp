/*
 * Centres windows on a screen, either at once or through an event filter that does so at each show
 * event.
 */
#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget *window, const QWidget *screenOwner)
{
    const QWidget *owner = screenOwner ? screenOwner : window;
    QScreen *screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    // Moves the frame without resizing it: 400 x 300 in an area of 1920 x 1040 at the origin lands
    // at (760, 370).
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

namespace {

class ScreenCentring : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // The filter is only installed on widgets, so the cast holds.
            auto *dialog = static_cast<QWidget *>(watched);
            CentreOnScreen(dialog, dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void CentreOnScreenWhenShown(QWidget *dialog)
{
    // As a child of the dialog, the filter is deleted with it.
    dialog->installEventFilter(new ScreenCentring(dialog));
}
