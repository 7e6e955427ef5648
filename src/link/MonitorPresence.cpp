/*
 * Decides which simulated monitor generation, if any, is attached, from the requested mode and
 * from the serial ports and USB bridge found on the computer.
 */
#include "MonitorPresence.h"

#include "Ft260Library.h"
#include "HidApi.h"
#include "MonitorLink.h"

AttachedDevices ListAttachedDevices(HidApi &hid)
{
    AttachedDevices devices;
    devices.serialPorts = MonitorLink::SerialPortNames();
    // A non-empty variable counts as a bridge by itself and skips the HID enumeration.
    devices.bridge = !qEnvironmentVariable("VRO_FT260_TTY").isEmpty()
        || !hid.enumerate(Ft260VendorId, Ft260ProductId).isEmpty();
    return devices;
}

int SimulatedGeneration(int simulate, const AttachedDevices &devices)
{
    switch (simulate) {
    case 1:
    case 2:
        return simulate;
    case SimulateAuto:
        return devices.any() ? 0 : 2;
    default:
        return 0;
    }
}

int SimulatedGeneration(int simulate)
{
    // An explicit 0, 1 or 2 gets an empty device list, since only SimulateAuto looks at it.
    return SimulatedGeneration(simulate,
                               simulate == SimulateAuto ? ListAttachedDevices(SystemHidApi()) : AttachedDevices{});
}

bool ParseSimulateValue(const QString &value, int *simulate)
{
    int result = 0;
    if (value == QLatin1String("1") || value == QLatin1String("2"))
        result = value.toInt();
    else if (value == QLatin1String("auto"))
        result = SimulateAuto;
    else
        return false;
    // The target may be null to check the text only; a refused text leaves it unchanged.
    if (simulate)
        *simulate = result;
    return true;
}
