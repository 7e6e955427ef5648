#pragma once

#include "HidApi.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>

// An FT260 bridge as hidapi sees it: the HID interfaces of 0x0403/0x6030 that its chip mode
// (the wiring of its DCNF pins) gives, feature report 0xA1 for the UART settings (written) and
// the system status (read: [0xA1, chip mode, ...]), data in reports 0xF0..0xFE (id, length,
// bytes). Bytes the program writes to the UART reach onBytes; deliver() queues bytes as input
// reports of the UART interface.
class Ft260Emulator : public HidApi {
public:
    struct UartSettings {
        quint32 baudRate = 9600;
        int flowControl = -1;
        int dataBits = -1;
        int parity = -1;
        int stopBits = -1;
        int breakOn = -1;
        int resets = 0;
    };

    Ft260Emulator();
    ~Ft260Emulator() override;

    QList<HidDeviceInfo> enumerate(quint16 vendorId, quint16 productId) override;
    std::unique_ptr<HidDevice> open(const QByteArray &path, bool *permissionDenied = nullptr) override;

    void deliver(const QByteArray &bytes);
    void unplug();
    bool unplugged() const;

    // Chip modes: the wirings of the DCNF pins.
    enum ChipMode : int {
        I2cAndUart = 0,    // two interfaces: 0 I2C, 1 UART
        I2cOnly = 1,       // one interface, 0, I2C: no UART
        UartOnly = 2,      // one interface, 0, the UART
        I2cAndUartAlt = 3, // as mode 0
    };
    // The wiring; I2cAndUart unless set.
    void setChipMode(int mode);
    // Whether the system status report can be read (some platforms refuse feature reads).
    void setStatusReadable(bool on);
    // Whether the platform reports interface numbers (-1 otherwise).
    void setReportsInterfaceNumbers(bool on);
    // Opens fail as for a node without access rights.
    void setPermissionDenied(bool on);

    UartSettings settings() const;
    // Output reports that did not follow the data report format.
    int malformedReports() const;
    // Every output report, in order.
    QList<QByteArray> outputReports() const;
    int opens() const;
    // Interfaces opened and not yet closed.
    int openDevices() const;

    std::function<void(const QByteArray &)> onBytes;

    struct State;

private:
    std::shared_ptr<State> m_state;
};
