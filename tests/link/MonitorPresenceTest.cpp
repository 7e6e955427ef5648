// Whether the demo monitor may stand in for a real one: only when the computer shows no serial
// port and no FT260 bridge.

#include "Ft260Emulator.h"
#include "LinkFixture.h"
#include "MonitorPresence.h"

TEST(SimulationChoice, AutoSimulatesOnlyWhenNothingIsAttached)
{
    // An expected generation of 0 means no simulation. A request for 1 or 2 wins over attached
    // devices, while auto gives 2 if the port list is empty and no bridge is there.
    struct Case {
        const char *what;
        int simulate;
        QStringList ports;
        bool bridge;
        int generation;
    };
    const Case cases[] = {
        {"auto, nothing attached", SimulateAuto, {}, false, 2},
        {"auto, a serial port listed", SimulateAuto, {"/dev/ttyUSB0"}, false, 0},
        {"auto, a bridge enumerated", SimulateAuto, {}, true, 0},
        {"auto, both", SimulateAuto, {"/dev/ttyACM0"}, true, 0},
        {"never", 0, {}, false, 0},
        {"first generation asked, whatever is attached", 1, {"/dev/ttyUSB0"}, true, 1},
        {"second generation asked", 2, {}, false, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SimulatedGeneration(c.simulate, AttachedDevices{c.ports, c.bridge}), c.generation) << c.what;
}

TEST(SimulationChoice, SimulateValues)
{
    // Starts at a value none of the accepted texts gives, so the first check proves that the
    // parser wrote its result.
    int simulate = 7;
    EXPECT_TRUE(ParseSimulateValue("auto", &simulate));
    EXPECT_EQ(simulate, SimulateAuto);
    EXPECT_TRUE(ParseSimulateValue("2", &simulate));
    EXPECT_EQ(simulate, 2);
    for (const char *wrong : {"0", "3", "", "AUTO", "yes"})
        EXPECT_FALSE(ParseSimulateValue(wrong, &simulate)) << wrong;
    // A refused text leaves the output as it was, here the 2 parsed before.
    EXPECT_EQ(simulate, 2);
}

TEST_F(LinkTest, AttachedDevicesAreTheListedPortsAndAnyEnumeratedBridge)
{
    Ft260Emulator chip;
    // Unplugged, the chip enumerates nothing, and the fixture has emptied the port list.
    chip.unplug();
    AttachedDevices devices = ListAttachedDevices(chip);
    EXPECT_EQ(devices.serialPorts, QStringList());
    EXPECT_FALSE(devices.bridge);

    // A chip without a UART is still a bridge plugged in: no demo monitor in its place.
    Ft260Emulator i2cOnly;
    i2cOnly.setChipMode(Ft260Emulator::I2cOnly);
    EXPECT_TRUE(ListAttachedDevices(i2cOnly).bridge);

    qputenv("VRO_FT260_TTY", "/dev/ttyFT0");
    // The variable alone counts as a bridge, even with the chip unplugged.
    EXPECT_TRUE(ListAttachedDevices(chip).bridge);
    qunsetenv("VRO_FT260_TTY");

    qputenv("VRO_SERIAL_PORTS", "/dev/ttyUSB1,/dev/ttyUSB0");
    devices = ListAttachedDevices(chip);
    EXPECT_EQ(devices.serialPorts, QStringList({"/dev/ttyUSB0", "/dev/ttyUSB1"}));
    // The ports alone rule out the demo monitor, since the variable naming a bridge has been unset
    // again.
    EXPECT_EQ(SimulatedGeneration(SimulateAuto, devices), 0);
}
