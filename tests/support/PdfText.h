#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The text of a PDF as a reader copying it would get it (pdftotext of poppler-utils, which
// scripts/setup-deps installs); empty when it cannot be read.
inline QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
