#pragma once

#include <QIcon>

// The chart windows' pictures, drawn rather than shipped: the printer of ButtonImprimer
// (32 x 32) and the page with a curve and a dashed level of ButtonRapport (24 x 24).
QIcon PrinterIcon();
QIcon ReportIcon();
