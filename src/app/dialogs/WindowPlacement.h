#pragma once

class QWidget;

// Moves a window (its frame) to the centre of the available area of a screen: the screen of
// `screenOwner` when given, otherwise the window's own screen (the primary screen before it
// has one). Windows and message boxes are centred on the screen, never on another window.
void CentreOnScreen(QWidget *window, const QWidget *screenOwner = nullptr);

// Centres `dialog` on the screen of its owning window each time it is shown (Qt first places a
// dialog over its owner).
void CentreOnScreenWhenShown(QWidget *dialog);
