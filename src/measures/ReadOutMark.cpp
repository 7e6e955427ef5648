#include "ReadOutMark.h"

#include "WholeFile.h"
#include "WholeFileRead.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const char SerialKey[] = "serial=";

} // namespace

QString SerialNumberFromFileName(const QString &path)
{
    const QString base = QFileInfo(path).completeBaseName();
    static const QRegularExpression proposed(QStringLiteral("^VRO_\\d{8}_\\d{6}$"));
    const qsizetype underscore = base.lastIndexOf(QChar('_'));
    if (underscore < 0 || proposed.match(base).hasMatch())
        return QString();
    return base.mid(underscore + 1);
}

QString SimulatedNotePath(const QString &measurementFile)
{
    return measurementFile + QStringLiteral(".simulated");
}

bool WriteSimulatedNote(const QString &measurementFile, const QString &serialNumber)
{
    // Plain ASCII lines: a first line for whoever finds the file, then the serial number.
    const QByteArray text = "Measurements of a simulated VRO monitor (demonstration data).\r\n"
                            + QByteArray(SerialKey) + serialNumber.toUtf8() + "\r\n";
    return WriteWholeFile(SimulatedNotePath(measurementFile), text).ok();
}

void RemoveSimulatedNote(const QString &measurementFile)
{
    QFile::remove(SimulatedNotePath(measurementFile));
}

ReadOutMark ReadOutMarkOf(const QString &measurementFile)
{
    ReadOutMark mark;
    mark.serialNumber = SerialNumberFromFileName(measurementFile);
    if (measurementFile.isEmpty())
        return mark;
    // Only a regular file is a note (ReadWholeFile does not wait on a pipe). A note is a few
    // lines: a longer one still marks the data, its serial number is not looked for.
    const WholeFileRead note = ReadWholeFile(SimulatedNotePath(measurementFile), 4096);
    if (!note.ok() && note.outcome != WholeFileRead::TooLarge)
        return mark;
    mark.simulated = true;
    const QList<QByteArray> lines = note.bytes.split('\n');
    for (const QByteArray &line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith(SerialKey) && trimmed.size() > qsizetype(sizeof SerialKey - 1))
            mark.serialNumber = QString::fromUtf8(trimmed.mid(sizeof SerialKey - 1));
    }
    return mark;
}

QString SimulatedDataText()
{
    return QCoreApplication::translate("ReadOutMark", "DONNÉES SIMULÉES (démonstration)");
}
