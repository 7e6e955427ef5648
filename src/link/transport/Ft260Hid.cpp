#include "Ft260Library.h"
#include "HidApi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

// FT260 UART over the chip's HID reports.
// Feature report 0xA1 read back is the system status (byte 1: chip mode); written, it is the
// system settings and carries the UART requests; data travels in interrupt
// reports 0xF0..0xFE: id 0xF0 + (n - 1) / 4, one length byte n, then n bytes (n <= 60).

namespace {

constexpr quint8 SystemSettingsReport = 0xA1;
constexpr quint8 RequestUartReset = 0x40;
constexpr quint8 RequestBaudRate = 0x42;
constexpr quint8 RequestDataBits = 0x43;
constexpr quint8 RequestParity = 0x44;
constexpr quint8 RequestStopBits = 0x45;
constexpr quint8 RequestBreak = 0x46;
constexpr quint8 RequestUartMode = 0x03;
constexpr quint8 FirstDataReport = 0xF0;
constexpr quint8 LastDataReport = 0xFE;
constexpr int MaxPayload = 60;
constexpr quint8 SystemStatusReport = 0xA1;
constexpr int ChipModeI2cAndUart = 0;
constexpr int ChipModeI2cOnly = 1;
constexpr int ChipModeUartOnly = 2;
constexpr int ChipModeI2cAndUartAlt = 3;
// With I2C and UART both enabled, the UART is the chip's second HID interface.
constexpr int UartInterfaceOfTwo = 1;
// Input reports taken per queue refill; bounds the time spent when bytes pour in.
constexpr int MaxReportsPerRefill = 1024;

class HidFt260 : public Ft260Library {
public:
    explicit HidFt260(HidApi &api) : m_api(api) {}

    FT260_STATUS FT260_CreateDeviceList(quint32 *count) override
    {
        // Every interface of every chip, as the vendor library counts them.
        if (count)
            *count = quint32(m_api.enumerate(Ft260VendorId, Ft260ProductId).size());
        return FT260_OK;
    }

    FT260_STATUS FT260_OpenByVidPid(quint16 vid, quint16 pid, quint32 index, FT_HANDLE *handle) override
    {
        m_permissionDenied = false;
        if (!handle)
            return FT260_NULL_BUFFER_POINTER;
        *handle = 0;
        std::vector<Entry> uarts = uartEntries(m_api.enumerate(vid, pid));
        if (index >= quint32(uarts.size()))
            return FT260_DEVICE_NOT_FOUND;
        Entry &uart = uarts.at(index);
        if (!uart.device)
            uart.device = m_api.open(uart.info.path, &uart.denied);
        if (!uart.device) {
            m_permissionDenied = uart.denied;
            return FT260_DEVICE_OPEN_FAIL;
        }
        const FT_HANDLE h = m_nextHandle++;
        m_devices[h].hid = std::move(uart.device);
        *handle = h;
        return FT260_OK;
    }

    FT260_STATUS FT260_UART_Init(FT_HANDLE handle) override
    {
        return device(handle) ? FT260_OK : FT260_INVALID_HANDLE;
    }
    FT260_STATUS FT260_UART_Reset(FT_HANDLE handle) override
    {
        return feature(handle, {RequestUartReset});
    }
    FT260_STATUS FT260_UART_SetBaudRate(FT_HANDLE handle, quint32 baudRate) override
    {
        return feature(handle, {RequestBaudRate, quint8(baudRate), quint8(baudRate >> 8),
                                quint8(baudRate >> 16), quint8(baudRate >> 24)});
    }
    FT260_STATUS FT260_UART_SetFlowControl(FT_HANDLE handle, quint8 mode) override
    {
        return feature(handle, {RequestUartMode, mode});
    }
    FT260_STATUS FT260_UART_SetDataCharacteristics(FT_HANDLE handle, quint8 dataBits, quint8 stopBits,
                                                   quint8 parity) override
    {
        FT260_STATUS status = feature(handle, {RequestDataBits, dataBits});
        if (status == FT260_OK)
            status = feature(handle, {RequestStopBits, stopBits});
        if (status == FT260_OK)
            status = feature(handle, {RequestParity, parity});
        return status;
    }
    FT260_STATUS FT260_UART_SetBreakOff(FT_HANDLE handle) override
    {
        return feature(handle, {RequestBreak, 0});
    }

    FT260_STATUS FT260_UART_Write(FT_HANDLE handle, const quint8 *buffer, quint32 bufferLength,
                                  quint32 bytesToWrite, quint32 *bytesWritten) override
    {
        if (bytesWritten)
            *bytesWritten = 0;
        Device *dev = device(handle);
        if (!dev)
            return FT260_INVALID_HANDLE;
        if (!buffer)
            return FT260_NULL_BUFFER_POINTER;
        if (bytesToWrite > bufferLength)
            return FT260_BUFFER_SIZE_ERROR;
        quint32 done = 0;
        while (done < bytesToWrite) {
            const int n = int(qMin<quint32>(bytesToWrite - done, MaxPayload));
            QByteArray report;
            report.append(char(FirstDataReport + (n - 1) / 4));
            report.append(char(n));
            report.append(reinterpret_cast<const char *>(buffer + done), n);
            if (dev->hid->write(report) < 0) {
                dev->lost = true;
                break;
            }
            done += quint32(n);
        }
        if (bytesWritten)
            *bytesWritten = done;
        return done == bytesToWrite ? FT260_OK : FT260_IO_ERROR;
    }

    FT260_STATUS FT260_UART_Read(FT_HANDLE handle, quint8 *buffer, quint32 bufferLength,
                                 quint32 bytesToRead, quint32 *bytesReturned) override
    {
        if (bytesReturned)
            *bytesReturned = 0;
        Device *dev = device(handle);
        if (!dev)
            return FT260_INVALID_HANDLE;
        if (!buffer)
            return FT260_NULL_BUFFER_POINTER;
        refill(*dev);
        const quint32 n = std::min({bytesToRead, bufferLength, quint32(dev->queue.size())});
        memcpy(buffer, dev->queue.constData(), n);
        dev->queue.remove(0, n);
        if (bytesReturned)
            *bytesReturned = n;
        return dev->lost && n == 0 ? FT260_IO_ERROR : FT260_OK;
    }

    FT260_STATUS FT260_UART_GetQueueStatus(FT_HANDLE handle, quint32 *bytesInQueue) override
    {
        Device *dev = device(handle);
        if (bytesInQueue)
            *bytesInQueue = 0;
        if (!dev)
            return FT260_INVALID_HANDLE;
        refill(*dev);
        if (bytesInQueue)
            *bytesInQueue = quint32(dev->queue.size());
        return FT260_OK;
    }

    FT260_STATUS FT260_Close(FT_HANDLE handle) override
    {
        return m_devices.erase(handle) ? FT260_OK : FT260_INVALID_HANDLE;
    }

    bool lastOpenPermissionDenied() const override { return m_permissionDenied; }
    bool deviceLost(FT_HANDLE handle) const override
    {
        const auto it = m_devices.find(handle);
        return it == m_devices.end() || it->second.lost;
    }

private:
    struct Device {
        std::unique_ptr<HidDevice> hid;
        QByteArray queue;
        bool lost = false;
    };

    // One HID interface of the chip, opened to read its system status when it can be.
    struct Entry {
        HidDeviceInfo info;
        std::unique_ptr<HidDevice> device;
        int chipMode = -1; // -1: the status could not be read
        bool denied = false;
    };

    // The chip mode from the system status report: [0xA1, chip_mode, clock_ctl, ...].
    static int readChipMode(HidDevice &device)
    {
        quint8 status[64] = {SystemStatusReport};
        const int length = device.getFeatureReport(status, int(sizeof status));
        if (length < 2 || status[0] != SystemStatusReport || status[1] > ChipModeI2cAndUartAlt)
            return -1;
        return status[1];
    }

    // The UART interfaces among the entries, in enumeration order. The chip mode (DCNF pins)
    // decides how many interfaces a chip shows: modes 0 and 3 give I2C as interface 0 and the
    // UART as interface 1; mode 2 gives the UART alone as interface 0; mode 1 has no UART.
    // Entries whose status cannot be read count as the UART when they are the only entry, else
    // when they are interface 1.
    std::vector<Entry> uartEntries(const QList<HidDeviceInfo> &list)
    {
        bool numbered = false;
        for (const HidDeviceInfo &info : list)
            numbered = numbered || info.interfaceNumber >= 0;
        std::vector<Entry> uarts;
        for (int i = 0; i < list.size(); ++i) {
            Entry entry{list.at(i), m_api.open(list.at(i).path, nullptr)};
            if (entry.device)
                entry.chipMode = readChipMode(*entry.device);
            // Without interface numbers each two-interface chip shows I2C first, then the UART.
            const bool secondInterface =
                numbered ? entry.info.interfaceNumber == UartInterfaceOfTwo : i % 2 == 1;
            bool uart = false;
            switch (entry.chipMode) {
            case ChipModeUartOnly:
                uart = true;
                break;
            case ChipModeI2cOnly:
                break;
            case ChipModeI2cAndUart:
            case ChipModeI2cAndUartAlt:
                uart = secondInterface;
                break;
            default: // status unknown
                uart = list.size() == 1 || secondInterface;
                break;
            }
            if (uart)
                uarts.push_back(std::move(entry));
        }
        return uarts;
    }

    Device *device(FT_HANDLE handle)
    {
        const auto it = m_devices.find(handle);
        return it == m_devices.end() ? nullptr : &it->second;
    }

    FT260_STATUS feature(FT_HANDLE handle, std::initializer_list<quint8> request)
    {
        Device *dev = device(handle);
        if (!dev)
            return FT260_INVALID_HANDLE;
        QByteArray report;
        report.append(char(SystemSettingsReport));
        for (quint8 b : request)
            report.append(char(b));
        if (dev->hid->sendFeatureReport(report) < 0)
            return FT260_UART_SET_FAIL;
        return FT260_OK;
    }

    // Takes every input report already waiting into the receive queue, without waiting.
    static void refill(Device &dev)
    {
        if (dev.lost)
            return;
        quint8 report[64];
        for (int i = 0; i < MaxReportsPerRefill; ++i) {
            const int length = dev.hid->readTimeout(report, int(sizeof report), 0);
            if (length < 0) {
                dev.lost = true;
                return;
            }
            if (length == 0)
                return;
            if (length < 2 || report[0] < FirstDataReport || report[0] > LastDataReport)
                continue; // status reports are not data
            const int n = qMin(int(report[1]), length - 2);
            dev.queue.append(reinterpret_cast<const char *>(report + 2), n);
        }
    }

    HidApi &m_api;
    std::map<FT_HANDLE, Device> m_devices;
    FT_HANDLE m_nextHandle = 1;
    bool m_permissionDenied = false;
};

} // namespace

std::unique_ptr<Ft260Library> MakeHidFt260Library(HidApi &api)
{
    return std::make_unique<HidFt260>(api);
}
