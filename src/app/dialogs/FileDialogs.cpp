/*
 * Runs the open and save dialogs described by a FileRequest. RunFileDialog picks the mode, and the
 * shared implementation turns the filter pairs into Qt filters, asks StartFolder where to begin
 * and keeps the default suffix in step with the chosen filter. After an accepted dialog,
 * RememberFolder stores the folder in Settings, where StartFolder finds it for the next request
 * with the same key.
 */
#include "FileDialogs.h"

#include "Settings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QObject>

namespace {

// The extension of the first concrete pattern of a name filter ("*.csv" -> "csv"), if any.
QString SuffixOfFilter(const QString &nameFilter)
{
    // The last pair of parentheses holds the patterns, since the caption may contain others: "Data
    // (old) (*.csv *.txt)" gives "csv".
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = nameFilter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return QString();
    const QStringList patterns =
        nameFilter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &pattern : patterns) {
        if (!pattern.startsWith(QLatin1String("*.")))
            continue;
        const QString suffix = pattern.mid(2);
        // A suffix with a wildcard cannot complete a typed name, so "*.*" is passed over and the
        // next pattern is tried.
        if (!suffix.isEmpty() && !suffix.contains(QLatin1Char('*')) && !suffix.contains(QLatin1Char('?')))
            return suffix;
    }
    return QString();
}

QString CleanSuffix(QString suffix)
{
    // Accepts "*.csv", ".csv" and "csv" alike; each gives "csv".
    while (suffix.startsWith(QLatin1Char('*')) || suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    return suffix;
}

QString RunFileDialogImpl(QWidget *parent, const FileRequest &request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.title, StartFolder(request));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = NameFiltersFromPairs(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1; a value out of range leaves the dialog's own selection.
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    }
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A name typed without extension takes the one of the chosen filter, else the default.
    const QString fallback = CleanSuffix(request.defaultSuffix);
    auto applySuffix = [&dialog, fallback](const QString &nameFilter) {
        const QString suffix = SuffixOfFilter(nameFilter);
        dialog.setDefaultSuffix(suffix.isEmpty() ? fallback : suffix);
    };
    // filterSelected only reports later choices by the user, so the suffix of the initial filter
    // is set by hand.
    applySuffix(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, applySuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString chosen = dialog.selectedFiles().value(0);
    RememberFolder(request, chosen);
    return chosen;
}

} // namespace

QStringList NameFiltersFromPairs(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Takes a caption and its patterns per step; a last caption without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString caption = parts.at(i).trimmed();
        QString patterns = parts.at(i + 1).trimmed();
        // Qt separates patterns by spaces: "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (caption.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            result.append(caption);
        else
            result.append(caption + QLatin1String(" (") + patterns + QLatin1Char(')'));
    }
    return result;
}

QString StartFolder(const FileRequest &request)
{
    if (!request.directory.isEmpty() || request.folderKey.isEmpty())
        return request.directory;
    // The proposed name brings its own folder, so the remembered one must not compete with it.
    if (QFileInfo(request.fileName).isAbsolute())
        return QString();
    const QString last = Settings().LastFolder(request.folderKey);
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QString();
}

void RememberFolder(const FileRequest &request, const QString &chosen)
{
    if (request.folderKey.isEmpty() || chosen.isEmpty())
        return;
    Settings settings;
    settings.SetLastFolder(request.folderKey, QFileInfo(chosen).absolutePath());
    // Written at once, since each dialog reads the folder through a new Settings object.
    settings.Sync();
}

QString RunFileDialog(QWidget *parent, const FileRequest &request, bool save)
{
    return RunFileDialogImpl(parent, request, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
}
