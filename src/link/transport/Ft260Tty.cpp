#include "Ft260Library.h"

#include <QSerialPort>
#include <map>

// The bridge's UART as a serial device (115200 8N1, no flow control), with the library's
// receive queue semantics: reads take at most the bytes asked for from what has arrived.

namespace {

class TtyFt260 : public Ft260Library {
public:
    explicit TtyFt260(const QString &path) : m_path(path) {}

    FT260_STATUS FT260_CreateDeviceList(quint32 *count) override
    {
        if (count)
            *count = m_path.isEmpty() ? 0 : 1;
        return FT260_OK;
    }

    FT260_STATUS FT260_OpenByVidPid(quint16, quint16, quint32 index, FT_HANDLE *handle) override
    {
        m_permissionDenied = false;
        if (!handle)
            return FT260_NULL_BUFFER_POINTER;
        *handle = 0;
        if (index != 0 || m_path.isEmpty())
            return FT260_DEVICE_NOT_FOUND;
        auto port = std::make_unique<QSerialPort>(m_path);
        port->setBaudRate(115200);
        port->setDataBits(QSerialPort::Data8);
        port->setParity(QSerialPort::NoParity);
        port->setStopBits(QSerialPort::OneStop);
        port->setFlowControl(QSerialPort::NoFlowControl);
        if (!port->open(QIODevice::ReadWrite)) {
            m_permissionDenied = port->error() == QSerialPort::PermissionError;
            return FT260_DEVICE_OPEN_FAIL;
        }
        const FT_HANDLE h = m_nextHandle++;
        m_ports[h] = std::move(port);
        *handle = h;
        return FT260_OK;
    }

    FT260_STATUS FT260_UART_Init(FT_HANDLE handle) override { return port(handle) ? FT260_OK : FT260_INVALID_HANDLE; }
    FT260_STATUS FT260_UART_Reset(FT_HANDLE handle) override
    {
        QSerialPort *p = port(handle);
        if (!p)
            return FT260_INVALID_HANDLE;
        p->clear();
        return FT260_OK;
    }
    FT260_STATUS FT260_UART_SetBaudRate(FT_HANDLE handle, quint32 baudRate) override
    {
        QSerialPort *p = port(handle);
        if (!p)
            return FT260_INVALID_HANDLE;
        return p->setBaudRate(qint32(baudRate)) ? FT260_OK : FT260_UART_SET_FAIL;
    }
    FT260_STATUS FT260_UART_SetFlowControl(FT_HANDLE handle, quint8 mode) override
    {
        QSerialPort *p = port(handle);
        if (!p)
            return FT260_INVALID_HANDLE;
        const QSerialPort::FlowControl flow = mode == 1 ? QSerialPort::HardwareControl
            : mode == FT260_UART_XON_XOFF_MODE        ? QSerialPort::SoftwareControl
                                                      : QSerialPort::NoFlowControl;
        return p->setFlowControl(flow) ? FT260_OK : FT260_UART_SET_FAIL;
    }
    FT260_STATUS FT260_UART_SetDataCharacteristics(FT_HANDLE handle, quint8 dataBits, quint8 stopBits,
                                                   quint8 parity) override
    {
        QSerialPort *p = port(handle);
        if (!p)
            return FT260_INVALID_HANDLE;
        static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                       QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                       QSerialPort::SpaceParity};
        bool ok = p->setDataBits(dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
        ok = p->setStopBits(stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) && ok;
        ok = p->setParity(parity < 5 ? parities[parity] : QSerialPort::NoParity) && ok;
        return ok ? FT260_OK : FT260_UART_SET_FAIL;
    }
    FT260_STATUS FT260_UART_SetBreakOff(FT_HANDLE handle) override
    {
        QSerialPort *p = port(handle);
        if (!p)
            return FT260_INVALID_HANDLE;
        p->setBreakEnabled(false);
        p->clearError();
        return FT260_OK;
    }

    FT260_STATUS FT260_UART_Write(FT_HANDLE handle, const quint8 *buffer, quint32 bufferLength,
                                  quint32 bytesToWrite, quint32 *bytesWritten) override
    {
        if (bytesWritten)
            *bytesWritten = 0;
        QSerialPort *p = port(handle);
        if (!p)
            return FT260_INVALID_HANDLE;
        if (!buffer)
            return FT260_NULL_BUFFER_POINTER;
        if (bytesToWrite > bufferLength)
            return FT260_BUFFER_SIZE_ERROR;
        const qint64 n = p->write(reinterpret_cast<const char *>(buffer), qint64(bytesToWrite));
        if (n < 0 || (p->bytesToWrite() > 0 && !p->waitForBytesWritten(1000))) {
            noteLoss(handle, *p);
            return FT260_IO_ERROR;
        }
        if (bytesWritten)
            *bytesWritten = quint32(n);
        return quint32(n) == bytesToWrite ? FT260_OK : FT260_IO_ERROR;
    }

    FT260_STATUS FT260_UART_Read(FT_HANDLE handle, quint8 *buffer, quint32 bufferLength,
                                 quint32 bytesToRead, quint32 *bytesReturned) override
    {
        if (bytesReturned)
            *bytesReturned = 0;
        QSerialPort *p = port(handle);
        if (!p)
            return FT260_INVALID_HANDLE;
        if (!buffer)
            return FT260_NULL_BUFFER_POINTER;
        takeWaiting(handle, *p);
        const qint64 n = p->read(reinterpret_cast<char *>(buffer), qMin(bytesToRead, bufferLength));
        if (bytesReturned)
            *bytesReturned = quint32(qMax<qint64>(n, 0));
        return n < 0 ? FT260_IO_ERROR : FT260_OK;
    }

    FT260_STATUS FT260_UART_GetQueueStatus(FT_HANDLE handle, quint32 *bytesInQueue) override
    {
        if (bytesInQueue)
            *bytesInQueue = 0;
        QSerialPort *p = port(handle);
        if (!p)
            return FT260_INVALID_HANDLE;
        takeWaiting(handle, *p);
        if (bytesInQueue)
            *bytesInQueue = quint32(p->bytesAvailable());
        return FT260_OK;
    }

    FT260_STATUS FT260_Close(FT_HANDLE handle) override
    {
        m_lost.erase(handle);
        return m_ports.erase(handle) ? FT260_OK : FT260_INVALID_HANDLE;
    }

    bool lastOpenPermissionDenied() const override { return m_permissionDenied; }
    bool deviceLost(FT_HANDLE handle) const override
    {
        return m_ports.find(handle) == m_ports.end() || m_lost.count(handle) != 0;
    }

private:
    QSerialPort *port(FT_HANDLE handle)
    {
        const auto it = m_ports.find(handle);
        return it == m_ports.end() ? nullptr : it->second.get();
    }

    // Bytes that reached the system but not yet the port object are taken without waiting.
    void takeWaiting(FT_HANDLE handle, QSerialPort &p)
    {
        if (m_lost.count(handle))
            return;
        if (!p.waitForReadyRead(0))
            noteLoss(handle, p);
    }

    void noteLoss(FT_HANDLE handle, QSerialPort &p)
    {
        // A hang-up shows as a failing read or a resource error.
        if (p.error() == QSerialPort::ResourceError || p.error() == QSerialPort::ReadError || !p.isOpen())
            m_lost.insert({handle, true});
        p.clearError();
    }

    QString m_path;
    std::map<FT_HANDLE, std::unique_ptr<QSerialPort>> m_ports;
    std::map<FT_HANDLE, bool> m_lost;
    FT_HANDLE m_nextHandle = 1;
    bool m_permissionDenied = false;
};

} // namespace

std::unique_ptr<Ft260Library> MakeTtyFt260Library(const QString &devicePath)
{
    return std::make_unique<TtyFt260>(devicePath);
}
