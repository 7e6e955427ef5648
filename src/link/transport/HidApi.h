#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <memory>

// The part of a HID library the bridge layer uses (hidapi's calls). The system's hidapi sits
// behind SystemHidApi(); an emulator of the bridge chip can take its place.

struct HidDeviceInfo {
    QByteArray path;
    quint16 vendorId = 0;
    quint16 productId = 0;
    int interfaceNumber = -1; // -1 when the platform does not report it
};

class HidDevice {
public:
    virtual ~HidDevice() = default;
    // Output report, report id first. Returns the bytes written or -1.
    virtual int write(const QByteArray &report) = 0;
    // One input report (report id first) into buffer; waits at most timeoutMs (0: do not wait,
    // -1: block). Returns the length, 0 when none came, -1 on error (device gone).
    virtual int readTimeout(quint8 *buffer, int length, int timeoutMs) = 0;
    // Feature report, report id first. Returns the bytes written or -1.
    virtual int sendFeatureReport(const QByteArray &report) = 0;
    // Reads the feature report whose id is buffer[0] into buffer (report id first). Returns the
    // length read, or -1 when the report cannot be read.
    virtual int getFeatureReport(quint8 *buffer, int length)
    {
        Q_UNUSED(buffer);
        Q_UNUSED(length);
        return -1;
    }
};

class HidApi {
public:
    virtual ~HidApi() = default;
    virtual QList<HidDeviceInfo> enumerate(quint16 vendorId, quint16 productId) = 0;
    // nullptr when the device cannot be opened; permissionDenied tells whether rights were
    // missing (when the platform says so).
    virtual std::unique_ptr<HidDevice> open(const QByteArray &path, bool *permissionDenied = nullptr) = 0;
};

// hidapi (hidraw backend on Linux).
HidApi &SystemHidApi();
