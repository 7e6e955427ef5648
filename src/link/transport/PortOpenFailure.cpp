#include "PortOpenFailure.h"

#include <QFile>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

PortOpenFailure ClassifyPortOpenFailure(QSerialPort::SerialPortError error, bool nodeReadWritable)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return PortOpenFailure::Missing;
    case QSerialPort::PermissionError:
        return nodeReadWritable ? PortOpenFailure::Busy : PortOpenFailure::NoRights;
    case QSerialPort::OpenError: // already open in this program
        return PortOpenFailure::Busy;
    default:
        return PortOpenFailure::Other;
    }
}

bool PortNodeReadWritable(const QString &portName)
{
#ifdef Q_OS_UNIX
    // Short names ("ttyUSB0") are device nodes under /dev, as the serial library takes them.
    const QString node = portName.startsWith(QLatin1Char('/')) ? portName : QStringLiteral("/dev/") + portName;
    const QByteArray path = QFile::encodeName(node);
    if (!QFile::exists(node))
        return true;
    return ::access(path.constData(), R_OK | W_OK) == 0;
#else
    Q_UNUSED(portName);
    return true;
#endif
}
