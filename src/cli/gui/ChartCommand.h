#pragma once

#include "CliArguments.h"

class CliSession;

// "Visualiser" without a screen: the file opened in the chart window of its generation, drawn
// offscreen, the chosen acquisition taken as the chooser takes it, the filter and smoothing
// switched off as their boxes would be, the picture written (PNG of the window, or the printed
// page as PDF) and the three panels' titles and averages printed, one "title<TAB>average" line
// each. Needs a QApplication.
int RunChart(CliSession &session, const CliArguments &arguments);
