#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QScrollArea;
class QWidget;

// Moves a window (its frame) to the centre of the available area of a screen: the screen of
// `screenOwner` when given, otherwise the window's own screen (the primary screen before it
// has one). Windows and message boxes are centred on the screen, never on another window. A
// frame larger than the area is kept with its title bar and left edge inside it.
void CentreOnScreen(QWidget *window, const QWidget *screenOwner = nullptr);

// Centres `dialog` on the screen of its owning window each time it is shown (Qt first places a
// dialog over its owner).
void CentreOnScreenWhenShown(QWidget *dialog);

// The area a window's frame may take: the available geometry (less panels and docks) of the
// window's screen, or of the primary screen before it has one.
QRect AvailableScreenArea(const QWidget *window);

// What the window manager adds around a window (title bar and borders): the real margins once
// the window has been shown with them, otherwise an estimate that leaves room for a title bar.
QMargins WindowFrameMargins(const QWidget *window);

// Client size of a window whose content (`content`, shown in a scroll area) and `fixedPart`
// (rows outside the scroll area, such as a status line) take `content` + `fixedPart`: that size
// when the frame fits in `available`; otherwise as large as fits, with room for the scroll bar
// (`scrollBarExtent` wide) that the clipped direction needs.
QSize ClientSizeFitting(const QSize &content, const QSize &fixedPart, const QRect &available,
                        const QMargins &frame, int scrollBarExtent);

// A frameless scroll area showing `content` at its own size, scroll bars only when needed. The
// window keeps it filling the part of its client area reserved for the content.
QScrollArea *ScreenFittingArea(QWidget *window, QWidget *content);

// Keeps a window that shows its content in `area` within its screen: each time it is shown,
// when its screen changes and once the window manager has told the real frame margins, the
// window takes ClientSizeFitting (fixed size) and is centred with CentreOnScreen. `fixedPart`:
// the size of what the window shows outside the area.
void FitToScreenWhenShown(QWidget *window, QScrollArea *area, const QSize &fixedPart = QSize(0, 0));

// The same fit at once (after the content changed size while shown).
void FitToScreen(QWidget *window, QScrollArea *area, const QSize &fixedPart = QSize(0, 0));
