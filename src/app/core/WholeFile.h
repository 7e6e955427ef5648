#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file at once through a temporary file renamed over the target, so that the
// target holds either its earlier content or all of `bytes`, never a part (OutputGuard::write).
// A target that exists and is not a regular file (a folder, a device, a pipe) is not created.
struct WholeFileWrite {
    enum Outcome { Written, NotCreated, NotWritten };
    Outcome outcome = Written;
    QString error; // the system's reason when not written

    bool ok() const { return outcome == Written; }
};

WholeFileWrite WriteWholeFile(const QString &path, const QByteArray &bytes);
