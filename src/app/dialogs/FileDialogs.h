#pragma once

#include "Prompt.h"

#include <QString>
#include <QStringList>

class QWidget;

// "Caption (*.csv)|*.csv|Caption (*.txt)|*.txt" as the name filters of a Qt file dialog;
// a caption that does not show its patterns gets them added in parentheses.
QStringList NameFiltersFromPairs(const QString &filter);

// The save (save = true) or open dialog for the request; the empty text when cancelled.
// A name typed without extension takes the one of the chosen filter, else the default suffix.
QString RunFileDialog(QWidget *parent, const FileRequest &request, bool save);
