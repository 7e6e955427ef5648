#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

QScreen *ScreenOf(const QWidget *window)
{
    QScreen *screen = window ? window->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Room for a title bar and thin borders while the window manager has not told its margins.
constexpr QMargins EstimatedFrame(4, 30, 4, 4);

// Below this a window is of no use; a screen smaller than that is not fitted further.
constexpr QSize SmallestClient(160, 120);

} // namespace

QRect AvailableScreenArea(const QWidget *window)
{
    QScreen *screen = ScreenOf(window);
    return screen ? screen->availableGeometry() : QRect();
}

QMargins WindowFrameMargins(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    const QMargins margins = handle ? handle->frameMargins() : QMargins();
    return margins.isNull() ? EstimatedFrame : margins;
}

void CentreOnScreen(QWidget *window, const QWidget *screenOwner)
{
    const QRect available = AvailableScreenArea(screenOwner ? screenOwner : window);
    if (available.isEmpty())
        return;
    QRect frame = QRect(QPoint(0, 0), window->size()).marginsAdded(WindowFrameMargins(window));
    frame.moveCenter(available.center());
    // The title bar and the left edge stay reachable when the frame is larger than the area.
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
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

QSize ClientSizeFitting(const QSize &content, const QSize &fixedPart, const QRect &available,
                        const QMargins &frame, int scrollBarExtent)
{
    const QSize whole = content + fixedPart;
    if (available.isEmpty())
        return whole;
    const QSize room = available.marginsRemoved(frame).size().expandedTo(SmallestClient);
    bool vertical = whole.height() > room.height();
    const bool horizontal = whole.width() + (vertical ? scrollBarExtent : 0) > room.width();
    if (horizontal && !vertical)
        vertical = whole.height() + scrollBarExtent > room.height();
    const QSize wanted(whole.width() + (vertical ? scrollBarExtent : 0),
                       whole.height() + (horizontal ? scrollBarExtent : 0));
    return wanted.boundedTo(room);
}

QScrollArea *ScreenFittingArea(QWidget *window, QWidget *content)
{
    auto *area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("ScreenFittingArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content's own background shows through; nothing of the area's.
    area->setBackgroundRole(content->backgroundRole());
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(content);
    return area;
}

void FitToScreen(QWidget *window, QScrollArea *area, const QSize &fixedPart)
{
    QWidget *content = area->widget();
    if (!content)
        return;
    if (content->layout())
        content->layout()->activate();
    const int scrollBar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                     area->verticalScrollBar());
    const QSize client = ClientSizeFitting(content->size(), fixedPart, AvailableScreenArea(window),
                                           WindowFrameMargins(window), scrollBar);
    window->setFixedSize(client);
    // The window's own rows take their places now, not only when it is first shown.
    if (window->layout())
        window->layout()->activate();
    CentreOnScreen(window);
}

namespace {

class ScreenFitting : public QObject {
public:
    ScreenFitting(QWidget *window, QScrollArea *area, const QSize &fixedPart)
        : QObject(window), m_window(window), m_area(area), m_fixedPart(fixedPart)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            switch (event->type()) {
            case QEvent::Show:
                fit();
                // The window manager tells its frame margins a moment after mapping.
                QTimer::singleShot(250, this, [this] { fitWhenMarginsChanged(); });
                break;
            case QEvent::Move:
                fitWhenMarginsChanged();
                break;
            case QEvent::ScreenChangeInternal:
                fit();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        if (!m_area || m_fitting)
            return;
        m_fitting = true;
        m_margins = WindowFrameMargins(m_window);
        FitToScreen(m_window, m_area, m_fixedPart);
        m_fitting = false;
    }
    void fitWhenMarginsChanged()
    {
        if (m_window->isVisible() && WindowFrameMargins(m_window) != m_margins)
            fit();
    }

    QWidget *m_window;
    QPointer<QScrollArea> m_area;
    QSize m_fixedPart;
    QMargins m_margins;
    bool m_fitting = false;
};

} // namespace

void FitToScreenWhenShown(QWidget *window, QScrollArea *area, const QSize &fixedPart)
{
    window->installEventFilter(new ScreenFitting(window, area, fixedPart));
}
