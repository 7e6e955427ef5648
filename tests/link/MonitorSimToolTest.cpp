/*
 * Runs the simulator as a separate program and finds it by the device path it prints, so discovery
 * and commands are tested between two processes. The path reaches the link through an environment
 * variable, one for serial ports and another for the bridge.
 */
#include "LinkFixture.h"

#include <QProcess>

namespace {

// Starts vro-monitor-sim and returns the device path it prints.
QString startTool(QProcess &process, const QStringList &arguments)
{
    process.start(QStringLiteral(VRO_MONITOR_SIM), arguments);
    // An empty path reports either failure, and the caller's check for /dev/ then stops the test.
    if (!process.waitForStarted(5000) || !process.waitForReadyRead(5000))
        return {};
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

void stopTool(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(3000))
        process.kill();
    // Waits for the end after a kill too, so the QProcess is not destroyed while its program runs.
    process.waitForFinished(1000);
}

} // namespace

TEST_F(LinkTest, MonitorSimToolServesBothGenerationsOnAPseudoTerminal)
{
    struct Case {
        int generation;
        const char *variable;
        int found;
    };
    for (const Case c : {Case{1, "VRO_SERIAL_PORTS", 1}, Case{2, "VRO_FT260_TTY", 2}}) {
        SCOPED_TRACE(c.generation);
        QProcess tool;
        const QString path = startTool(tool, {"--generation", QString::number(c.generation), "--firmware",
                                              c.generation == 1 ? "1.0.9" : "2.0.1", "--records", "7"});
        ASSERT_TRUE(path.startsWith("/dev/")) << path.toStdString();
        qputenv(c.variable, path.toLocal8Bit());
        EXPECT_EQ(link->ChercheSonde(), c.found);
        if (c.generation == 1) {
            // Discovery closes a serial port after finding the monitor, but leaves the bridge
            // connected.
            link->openPort();
            EXPECT_EQ(link->VROLireVersionV1(), "1.0.9");
            EXPECT_EQ(link->VROLireNmesuresV1(), 7);
            link->closePort();
        } else {
            EXPECT_EQ(link->VROLireVersionV2(), "2.0.1");
            EXPECT_EQ(link->VROLireNmesuresV2(), 7);
            link->HID_disconnect();
        }
        qunsetenv(c.variable);
        stopTool(tool);
    }
}
