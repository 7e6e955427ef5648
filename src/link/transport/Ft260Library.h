#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>

class HidApi;

// The calls of the FT260 bridge's vendor library, as the link uses them: open by vendor and
// product id (a zero handle on failure), UART configuration, ordered writes, reads of at most
// N bytes from a receive queue that return within a bounded time, and the queue's count.
// Two backends: the chip's HID reports over a HidApi, or a serial device standing for the
// bridge's UART (systems where the bridge is driven by a kernel tty driver).

using FT_HANDLE = quintptr;

// USB ids of the FT260 bridge.
constexpr quint16 Ft260VendorId = 0x0403;
constexpr quint16 Ft260ProductId = 0x6030;

enum FT260_STATUS : int {
    FT260_OK = 0,
    FT260_INVALID_HANDLE,
    FT260_DEVICE_NOT_FOUND,
    FT260_DEVICE_NOT_OPENED,
    FT260_DEVICE_OPEN_FAIL,
    FT260_DEVICE_CLOSE_FAIL,
    FT260_INCORRECT_INTERFACE,
    FT260_INCORRECT_CHIP_MODE,
    FT260_DEVICE_MANAGER_ERROR,
    FT260_IO_ERROR,
    FT260_INVALID_PARAMETER,
    FT260_NULL_BUFFER_POINTER,
    FT260_BUFFER_SIZE_ERROR,
    FT260_UART_SET_FAIL,
    FT260_OTHER_ERROR,
};

// Flow control codes of FT260_UART_SetFlowControl.
enum : quint8 {
    FT260_UART_XON_XOFF_MODE = 3,
    FT260_UART_NO_FLOW_CTRL_MODE = 4,
};

class Ft260Library {
public:
    virtual ~Ft260Library() = default;

    virtual FT260_STATUS FT260_CreateDeviceList(quint32 *count) = 0;
    virtual FT260_STATUS FT260_OpenByVidPid(quint16 vid, quint16 pid, quint32 index, FT_HANDLE *handle) = 0;
    virtual FT260_STATUS FT260_UART_Init(FT_HANDLE handle) = 0;
    virtual FT260_STATUS FT260_UART_Reset(FT_HANDLE handle) = 0;
    virtual FT260_STATUS FT260_UART_SetBaudRate(FT_HANDLE handle, quint32 baudRate) = 0;
    virtual FT260_STATUS FT260_UART_SetFlowControl(FT_HANDLE handle, quint8 mode) = 0;
    // dataBits 7/8, stopBits 0 one / 2 two, parity 0 none / 1 odd / 2 even / 3 mark / 4 space.
    virtual FT260_STATUS FT260_UART_SetDataCharacteristics(FT_HANDLE handle, quint8 dataBits,
                                                           quint8 stopBits, quint8 parity) = 0;
    virtual FT260_STATUS FT260_UART_SetBreakOff(FT_HANDLE handle) = 0;
    virtual FT260_STATUS FT260_UART_Write(FT_HANDLE handle, const quint8 *buffer, quint32 bufferLength,
                                          quint32 bytesToWrite, quint32 *bytesWritten) = 0;
    virtual FT260_STATUS FT260_UART_Read(FT_HANDLE handle, quint8 *buffer, quint32 bufferLength,
                                         quint32 bytesToRead, quint32 *bytesReturned) = 0;
    virtual FT260_STATUS FT260_UART_GetQueueStatus(FT_HANDLE handle, quint32 *bytesInQueue) = 0;
    virtual FT260_STATUS FT260_Close(FT_HANDLE handle) = 0;

    // Whether the last open failed for lack of access rights (the device exists).
    virtual bool lastOpenPermissionDenied() const { return false; }
    // Whether the device behind the handle disappeared (reads or writes fail for good).
    virtual bool deviceLost(FT_HANDLE handle) const = 0;
};

// The chip's HID reports over hidapi (or an emulator installed in its place).
std::unique_ptr<Ft260Library> MakeHidFt260Library(HidApi &api);
// A serial device (115200 8N1) standing for the bridge's UART.
std::unique_ptr<Ft260Library> MakeTtyFt260Library(const QString &devicePath);
