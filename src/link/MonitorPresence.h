#pragma once

#include <QString>
#include <QStringList>

class HidApi;

// What the computer shows of monitors that may be attached, before any is asked: the serial
// ports listed and the FT260 bridges (0403:6030) enumerated. Used to decide whether the demo
// monitor may stand in for a real one.
struct AttachedDevices {
    QStringList serialPorts; // MonitorLink::SerialPortNames()
    bool bridge = false;     // a 0403:6030 HID entry, or VRO_FT260_TTY naming a device

    bool any() const { return bridge || !serialPorts.isEmpty(); }
};

AttachedDevices ListAttachedDevices(HidApi &hid);

// Value of --simulate: the demo monitor only when nothing is attached.
constexpr int SimulateAuto = -1;

// The generation of the simulated monitor to attach: 0 (none, the monitors attached to the
// computer are used), 1 or 2. simulate is 0, 1, 2 or SimulateAuto; SimulateAuto gives a
// second-generation demo monitor when no serial port is listed and no bridge enumerated, else 0.
int SimulatedGeneration(int simulate, const AttachedDevices &devices);
// The same on this computer: the devices are listed (system hidapi) only for SimulateAuto.
int SimulatedGeneration(int simulate);

// "1", "2" or "auto" as a --simulate value; false for anything else.
bool ParseSimulateValue(const QString &value, int *simulate);
