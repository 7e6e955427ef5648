#include "BridgeTransport.h"
#include "Ft260Emulator.h"
#include "LinkContext.h"
#include "PtyPort.h"
#include "SerialTransport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One transport behind the Transport interface, with the monitor's end of its line.
struct Line {
    virtual ~Line() = default;
    virtual Transport &transport() = 0;
    // Bytes from the monitor to the program.
    virtual void send(const QByteArray &bytes) = 0;

    LinkContext context;
    QByteArray atMonitor; // bytes from the program, in order
};

struct SerialLine : Line {
    SerialLine()
    {
        pty = PtyPort::open();
        pty->onBytes = [this](const QByteArray &bytes) { atMonitor += bytes; };
        port.setPortName(pty->devicePath());
        port.open();
    }
    Transport &transport() override { return port; }
    void send(const QByteArray &bytes) override { pty->write(bytes); }

    std::unique_ptr<PtyPort> pty;
    SerialTransport port{context};
};

struct BridgeLine : Line {
    BridgeLine()
    {
        chip.onBytes = [this](const QByteArray &bytes) { atMonitor += bytes; };
        bridge.setHidApi(&chip);
        bridge.open();
    }
    Transport &transport() override { return bridge; }
    void send(const QByteArray &bytes) override { chip.deliver(bytes); }

    Ft260Emulator chip;
    BridgeTransport bridge{context};
};

void pumpFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class TransportTest : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        qunsetenv("VRO_FT260_TTY");
        if (QByteArray(GetParam()) == "serial")
            line = std::make_unique<SerialLine>();
        else
            line = std::make_unique<BridgeLine>();
        ASSERT_TRUE(line->transport().isOpen());
    }

    std::unique_ptr<Line> line;
};

} // namespace

TEST_P(TransportTest, BytesGoOutInOrderAndReadsTakeAtMostTheAskedBytes)
{
    Transport &transport = line->transport();
    EXPECT_TRUE(transport.write("RH07\r\r"));
    pumpFor(100);
    EXPECT_EQ(line->atMonitor, "RH07\r\r");

    line->send(QByteArray("0123456789\r\xb5", 12));
    pumpFor(100);
    EXPECT_EQ(transport.read(4), "0123");
    EXPECT_EQ(transport.read(64), QByteArray("456789\r\xb5", 8));
    EXPECT_EQ(transport.read(64), "");
    EXPECT_FALSE(line->context.failed());
}

TEST_P(TransportTest, DiscardedInputIsNotReadAfterwards)
{
    Transport &transport = line->transport();
    line->send("stale answer\r");
    pumpFor(100);
    transport.discardInput();
    line->send("fresh\r");
    pumpFor(100);
    EXPECT_EQ(transport.read(64), "fresh\r");
}

TEST_P(TransportTest, ClosedLineFailsTheLinkOnWrite)
{
    Transport &transport = line->transport();
    int closings = 0;
    QObject listener;
    QObject::connect(&transport, &Transport::closing, &listener, [&] { ++closings; });
    transport.close();
    transport.close(); // closing a closed line is harmless
    EXPECT_EQ(closings, 2);
    EXPECT_FALSE(transport.isOpen());
    EXPECT_FALSE(transport.write("V\r"));
    EXPECT_EQ(line->context.fault(), LinkFault::WriteFailed);
    EXPECT_EQ(transport.read(64), "");
}

TEST_P(TransportTest, OnlyTheSerialPortAnnouncesReceivedBytes)
{
    int announced = 0;
    QObject listener;
    QObject::connect(&line->transport(), &Transport::received, &listener, [&](int count) { announced += count; });
    line->send("12:00:05\r");
    pumpFor(100);
    EXPECT_EQ(announced, QByteArray(GetParam()) == "serial" ? 9 : 0);
}

INSTANTIATE_TEST_SUITE_P(BothTransports, TransportTest, ::testing::Values("serial", "bridge"),
                         [](const auto &info) { return std::string(info.param); });
