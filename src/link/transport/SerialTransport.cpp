#include "SerialTransport.h"

#include "PortOpenFailure.h"
#include "ShownText.h"

#include <QCoreApplication>
#include <QSerialPortInfo>
#include <QTimer>
#include <algorithm>

SerialTransport::SerialTransport(LinkContext &context, QObject *parent)
    : Transport(parent), m_context(context)
{
    connect(&m_port, &QSerialPort::readyRead, this, [this] { emit received(int(m_port.bytesAvailable())); });
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialTransport::onError);
}

QStringList SerialTransport::SerialPortNames()
{
    QStringList names;
    const QByteArray overridden = qgetenv("VRO_SERIAL_PORTS");
    if (!overridden.isNull() && qEnvironmentVariableIsSet("VRO_SERIAL_PORTS")) {
        for (const QString &entry : QString::fromLocal8Bit(overridden).split(QLatin1Char(','))) {
            const QString name = entry.trimmed();
            if (!name.isEmpty())
                names << name;
        }
    } else {
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
            names << info.systemLocation();
    }
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

void SerialTransport::setPortName(const QString &name)
{
    if (m_port.isOpen())
        close();
    m_portName = name;
    m_port.setPortName(name);
}

void SerialTransport::open()
{
    m_context.clearFault();
    if (m_port.isOpen())
        return;
    m_port.setBaudRate(QSerialPort::Baud115200);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = m_port.error();
        const PortOpenFailure failure = ClassifyPortOpenFailure(error, PortNodeReadWritable(m_portName));
        const QString reason = failure == PortOpenFailure::Busy
            ? QCoreApplication::translate("MonitorLink", "le port est utilisé par un autre programme")
            : failure == PortOpenFailure::NoRights ? QCoreApplication::translate("MonitorLink", "accès refusé")
                                                   : m_port.errorString();
        m_port.clearError();
        throw PortOpenError(QCoreApplication::translate("MonitorLink", "Impossible d'ouvrir le port %1 : %2")
                                .arg(QuotedExcerpt(m_portName), reason),
                            m_portName, error);
    }
    // DTR and RTS stay off. Pseudo-terminals and some adapters have no modem lines: the
    // refusal is not an error of the link.
    m_port.setDataTerminalReady(false);
    m_port.setRequestToSend(false);
    m_port.clearError();
    m_context.trace(LinkEvent::PortOpen, m_portName.toLocal8Bit());
}

bool SerialTransport::isOpen() const
{
    return m_port.isOpen();
}

void SerialTransport::close()
{
    emit closing();
    if (!m_port.isOpen())
        return;
    m_port.close();
    m_port.clearError();
    m_context.trace(LinkEvent::PortClose, m_portName.toLocal8Bit());
}

bool SerialTransport::write(const QByteArray &bytes)
{
    bool written = false;
    if (!m_port.isOpen()) {
        m_context.setFault(LinkFault::WriteFailed);
    } else {
        // The call returns once the bytes are handed to the system.
        written = m_port.write(bytes) == bytes.size()
            && (m_port.bytesToWrite() == 0 || m_port.waitForBytesWritten(1000));
        if (!written)
            m_context.setFault(LinkFault::WriteFailed);
    }
    m_context.trace(LinkEvent::SerialWrite, bytes);
    return written;
}

QByteArray SerialTransport::read(int maxBytes)
{
    if (!m_port.isOpen())
        return {};
    return m_port.read(qMax(maxBytes, 0));
}

void SerialTransport::discardInput()
{
    if (m_port.isOpen())
        m_port.clear(QSerialPort::AllDirections);
}

void SerialTransport::onError(QSerialPort::SerialPortError error)
{
    switch (error) {
    // A hang-up shows as a read that fails or returns nothing: the device is gone.
    case QSerialPort::ReadError:
    case QSerialPort::ResourceError:
        m_context.setFault(LinkFault::DeviceLost);
        m_port.clearError();
        // Closing inside the error signal is deferred: the port object is still in its handler.
        QTimer::singleShot(0, this, [this] {
            if (m_context.fault() == LinkFault::DeviceLost && m_port.isOpen()) {
                m_port.close();
                m_port.clearError();
            }
        });
        break;
    case QSerialPort::WriteError:
        m_context.setFault(LinkFault::WriteFailed);
        m_port.clearError();
        break;
    default:
        break;
    }
}
