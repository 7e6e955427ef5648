#pragma once

#include <QColor>
#include <QFont>

class QCustomPlot;

// Height of a panel's header strip and the light blue at its top (white at its bottom).
inline constexpr int kStripHeight = 34;
inline const QColor kStripColour(158, 213, 228);

// The chart windows' font: Calibri at `pixels` pixels.
QFont CalibriFont(int pixels);

// Asks for a replot of `chart` when control returns to the event loop, unless the chart is
// replotted before (a resize replots at once). QCustomPlot's own queued replot would draw a
// chart that a resize just drew a second time: a window opened on a million points drew each
// of its curves twice.
void QueueReplot(QCustomPlot *chart);
