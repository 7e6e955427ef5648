#pragma once

#include "Prompt.h"

#include <QString>
#include <QStringList>

class QWidget;

// "Caption (*.csv)|*.csv|Caption (*.txt)|*.txt" as the name filters of a Qt file dialog;
// a caption that does not show its patterns gets them added in parentheses.
QStringList NameFiltersFromPairs(const QString &filter);

// The folder a dialog for `request` starts in: request.directory when given; otherwise, for a
// request of a kind (folderKey), the folder last used for that kind when it still exists;
// otherwise empty (the dialog's own choice). A proposed name with a folder keeps its folder.
QString StartFolder(const FileRequest &request);
// Remembers the folder of `chosen` for the request's kind (nothing without folderKey).
void RememberFolder(const FileRequest &request, const QString &chosen);

// The save (save = true) or open dialog for the request; the empty text when cancelled.
// A name typed without extension takes the one of the chosen filter, else the default suffix.
// It starts in StartFolder(request) and remembers the folder of the file chosen.
QString RunFileDialog(QWidget *parent, const FileRequest &request, bool save);
