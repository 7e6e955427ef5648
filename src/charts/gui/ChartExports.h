#pragma once

#include <QString>

class QWidget;

// The report's file, asked in a save dialog over `parent` from the `proposed` path; ".pdf" is
// added to a name without extension. Empty when the user cancels.
QString ChooseReportFile(QWidget &parent, const QString &proposed);
