#include "WholeFile.h"

#include <QSaveFile>

WholeFileWrite WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered: a write cut short by a full disk or a file-size limit reports the bytes that
    // went to the disk; a buffered write would report them all and commit a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {WholeFileWrite::NotCreated, file.errorString()};
    if (file.write(bytes) != bytes.size()) {
        const QString reason =
            file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string();
        file.cancelWriting();
        return {WholeFileWrite::NotWritten, reason};
    }
    if (!file.commit())
        return {WholeFileWrite::NotWritten, file.errorString()};
    return {};
}
