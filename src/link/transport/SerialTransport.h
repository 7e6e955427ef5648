#pragma once

#include "LinkContext.h"
#include "Transport.h"
#include "VroError.h"

#include <QSerialPort>
#include <QString>
#include <QStringList>

// The serial port of a first-generation monitor could not be opened (absent, taken, no rights).
class PortOpenError : public VroError {
public:
    PortOpenError(const QString &message, const QString &portName, QSerialPort::SerialPortError error)
        : VroError(message), m_portName(portName), m_error(error) {}
    const QString &portName() const { return m_portName; }
    QSerialPort::SerialPortError error() const { return m_error; }

private:
    QString m_portName;
    QSerialPort::SerialPortError m_error;
};

// A first-generation monitor's serial port: 115200 8N1, no flow control, DTR and RTS off.
// Received bytes are announced on the UI thread (received); a read or write error fails the
// link, and a port that vanished is closed.
class SerialTransport : public Transport {
    Q_OBJECT
public:
    explicit SerialTransport(LinkContext &context, QObject *parent = nullptr);

    // Ports to search, in order: VRO_SERIAL_PORTS (comma-separated device paths) when set,
    // otherwise the ports the system lists, sorted case-insensitively.
    static QStringList SerialPortNames();

    // Closes an open port first; the next open() uses the name.
    void setPortName(const QString &name);
    QString portName() const { return m_portName; }
    // Opens the named port with the line settings and clears the link's fault; throws
    // PortOpenError when it cannot.
    void open();

    bool isOpen() const override;
    void close() override;
    bool write(const QByteArray &bytes) override;
    QByteArray read(int maxBytes) override;
    void discardInput() override;

private:
    void onError(QSerialPort::SerialPortError error);

    LinkContext &m_context;
    QSerialPort m_port;
    QString m_portName;
};
