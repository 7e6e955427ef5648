#include "ReadOutMark.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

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
    QSaveFile note(SimulatedNotePath(measurementFile));
    if (!note.open(QIODevice::WriteOnly))
        return false;
    // Plain ASCII lines: a first line for whoever finds the file, then the serial number.
    const QByteArray text = "Measurements of a simulated VRO monitor (demonstration data).\r\n"
                            + QByteArray(SerialKey) + serialNumber.toUtf8() + "\r\n";
    note.write(text);
    return note.commit();
}

void RemoveSimulatedNote(const QString &measurementFile)
{
    QFile::remove(SimulatedNotePath(measurementFile));
}

ReadOutMark ReadOutMarkOf(const QString &measurementFile)
{
    ReadOutMark mark;
    mark.serialNumber = SerialNumberFromFileName(measurementFile);
    QFile note(SimulatedNotePath(measurementFile));
    if (measurementFile.isEmpty() || !note.open(QIODevice::ReadOnly))
        return mark;
    mark.simulated = true;
    // A note is a few lines; anything longer is not read beyond its start.
    const QList<QByteArray> lines = note.read(4096).split('\n');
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
