#include "BridgeTransport.h"

#include "HidApi.h"

BridgeTransport::BridgeTransport(LinkContext &context, QObject *parent)
    : Transport(parent), m_context(context)
{
}

BridgeTransport::~BridgeTransport()
{
    release();
}

int BridgeTransport::open()
{
    m_context.clearFault();
    m_permissionDenied = false;
    // An earlier handle is released first: nothing uses it again.
    release();
    const QString ttyPath = qEnvironmentVariable("VRO_FT260_TTY");
    m_ft260 = ttyPath.isEmpty() ? MakeHidFt260Library(m_hidApi ? *m_hidApi : SystemHidApi())
                                : MakeTtyFt260Library(ttyPath);
    quint32 count = 0;
    m_ft260->FT260_CreateDeviceList(&count);
    hFT = 0;
    m_ft260->FT260_OpenByVidPid(Ft260VendorId, Ft260ProductId, 0, &hFT);
    if (hFT == 0) {
        m_permissionDenied = m_ft260->lastOpenPermissionDenied();
        return -1;
    }
    m_ft260->FT260_UART_Init(hFT);
    m_ft260->FT260_UART_Reset(hFT);
    m_ft260->FT260_UART_SetBaudRate(hFT, 115200);
    m_ft260->FT260_UART_SetFlowControl(hFT, FT260_UART_NO_FLOW_CTRL_MODE);
    m_ft260->FT260_UART_SetDataCharacteristics(hFT, 8, 0, 0);
    m_ft260->FT260_UART_SetBreakOff(hFT);
    m_context.trace(LinkEvent::BridgeOpen, ttyPath.toLocal8Bit());
    return 0;
}

FT260_STATUS BridgeTransport::writeUart(const QByteArray &bytes)
{
    if (bytes.size() > WriteBufferSize) {
        m_context.trace(LinkEvent::BridgeWrite, {});
        m_context.setFault(LinkFault::WriteFailed);
        return FT260_INVALID_PARAMETER;
    }
    if (!isOpen()) {
        m_context.trace(LinkEvent::BridgeWrite, {});
        m_context.setFault(LinkFault::WriteFailed);
        return FT260_INVALID_HANDLE;
    }
    quint32 written = 0;
    const FT260_STATUS status =
        m_ft260->FT260_UART_Write(hFT, reinterpret_cast<const quint8 *>(bytes.constData()),
                                  quint32(bytes.size()), quint32(bytes.size()), &written);
    m_context.trace(LinkEvent::BridgeWrite, bytes.left(int(written)));
    if (m_ft260->deviceLost(hFT))
        m_context.setFault(LinkFault::DeviceLost);
    else if (status != FT260_OK || written != quint32(bytes.size()))
        m_context.setFault(LinkFault::WriteFailed);
    return status;
}

QByteArray BridgeTransport::read(int maxBytes)
{
    maxBytes = qBound(0, maxBytes, ReadBufferSize);
    if (!isOpen()) {
        m_context.trace(LinkEvent::BridgeRead, {}, maxBytes);
        return {};
    }
    quint8 buffer[ReadBufferSize] = {};
    quint32 count = 0;
    m_ft260->FT260_UART_Read(hFT, buffer, ReadBufferSize, quint32(maxBytes), &count);
    if (m_ft260->deviceLost(hFT))
        m_context.setFault(LinkFault::DeviceLost);
    count = qMin<quint32>(count, quint32(maxBytes));
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), int(count));
    m_context.trace(LinkEvent::BridgeRead, bytes, maxBytes);
    return bytes;
}

void BridgeTransport::discardInput()
{
    if (!isOpen())
        return;
    QByteArray dropped;
    quint32 waiting = 0;
    m_ft260->FT260_UART_GetQueueStatus(hFT, &waiting);
    for (int reads = 0; waiting != 0 && reads < MaxFlushReads; ++reads) {
        quint8 buffer[ReadBufferSize];
        quint32 count = 0;
        m_ft260->FT260_UART_Read(hFT, buffer, ReadBufferSize, 64, &count);
        dropped.append(reinterpret_cast<const char *>(buffer), int(qMin<quint32>(count, 64)));
        if (m_ft260->deviceLost(hFT)) {
            m_context.setFault(LinkFault::DeviceLost);
            break;
        }
        m_ft260->FT260_UART_GetQueueStatus(hFT, &waiting);
    }
    m_context.trace(LinkEvent::BridgeFlush, dropped);
}

void BridgeTransport::close()
{
    emit closing();
    release();
}

void BridgeTransport::release()
{
    if (m_ft260 && hFT != 0)
        m_ft260->FT260_Close(hFT);
    hFT = 0;
}
