#pragma once

#include "CliArguments.h"

class CliSession;

// The measurement report without windows: the statistics of one acquisition of a measurement file
// printed as "name<TAB>value<TAB>unit" lines (or one JSON object with --json) and, with --pdf,
// the PDF report written. The unit and the reference level come from the program's settings
// unless --unit / --reference give them (the reference in the chosen unit). Writing the PDF needs
// a QGuiApplication.
int RunReport(CliSession &session, const CliArguments &arguments);
