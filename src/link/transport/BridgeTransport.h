#pragma once

#include "Ft260Library.h"
#include "LinkContext.h"
#include "Transport.h"

#include <memory>

class HidApi;

// The UART behind the FT260 bridge of a second-generation monitor, through the chip's vendor
// library calls (Ft260Library: the HID reports over hidapi, or a tty standing for the UART).
// Configured 115200 8N1 without flow control on every open.
class BridgeTransport : public Transport {
    Q_OBJECT
public:
    // The bridge write buffer: a command and its CR must fit (31 characters + CR).
    static constexpr int WriteBufferSize = 32;
    // At most this many bytes come back from one read.
    static constexpr int ReadBufferSize = 128;
    // discardInput() stops after this many 64-byte reads even if bytes keep arriving.
    static constexpr int MaxFlushReads = 64;

    explicit BridgeTransport(LinkContext &context, QObject *parent = nullptr);
    ~BridgeTransport() override;

    // The HID library under the bridge layer; by default the system's hidapi. Tests and the
    // simulated monitors install an emulator of the chip. nullptr restores the default.
    void setHidApi(HidApi *api) { m_hidApi = api; }
    HidApi *hidApi() const { return m_hidApi; }

    // Clears the link's fault, releases an earlier handle and opens the first bridge
    // (0403:6030). 0: open and configured; -1: no bridge. VRO_FT260_TTY, when set, names a
    // serial device that stands for the bridge's UART in place of the HID device.
    int open();
    // Whether the last open() failed for lack of access rights to a bridge that is there.
    bool permissionDenied() const { return m_permissionDenied; }

    // The library status of the write. Bytes that would not fit the write buffer are not sent
    // at all (FT260_INVALID_PARAMETER): a cut command could set a wrong value.
    FT260_STATUS writeUart(const QByteArray &bytes);

    bool isOpen() const override { return m_ft260 && hFT != 0; }
    void close() override;
    bool write(const QByteArray &bytes) override { return writeUart(bytes) == FT260_OK; }
    // One read of the receive queue, at most maxBytes (bounded by ReadBufferSize).
    QByteArray read(int maxBytes) override;
    // Reads and drops what waits in the receive queue, at most MaxFlushReads reads.
    void discardInput() override;

private:
    // FT260_Close on the handle, if any.
    void release();

    LinkContext &m_context;
    HidApi *m_hidApi = nullptr;
    std::unique_ptr<Ft260Library> m_ft260;
    FT_HANDLE hFT = 0;
    bool m_permissionDenied = false;
};
