#include "Ft260Emulator.h"
#include "LinkFixture.h"
#include "PortOpenFailure.h"

#include <QTemporaryDir>
#include <QFile>
#include <QSerialPort>
#include <QTimer>
#include <unistd.h>

namespace {
// Fields of a record of firmware 1.1.0 (the simulated first-generation monitor's layout 2).
constexpr int kLayout2Fields = 6;
} // namespace

// --- Serial receive path ----------------------------------------------------------------------

TEST_F(LinkTest, AnswerInPiecesCompletesOnlyWithTheCr)
{
    auto sim = attach(1);
    openOn(*sim);
    sim->setAnswer("RH01", "1234\r");
    sim->setFault(SimFault::Pieces, "RH01", 2); // "12", "34", CR, 30 ms apart
    state.RecordsReceived = 0;
    link->EcrireCommandeV1("RH01");
    // 15 ms falls between the first piece and the second, which follows 30 ms later, so the buffer
    // holds 12 and no more.
    link->Delay(15);
    EXPECT_EQ(state.ResponseBuffer, "12");
    EXPECT_FALSE(state.ResponseComplete);
    link->AttendreReponseV1();
    EXPECT_TRUE(state.ResponseComplete);
    EXPECT_EQ(state.ResponseBuffer, "1234\r");
    EXPECT_EQ(state.RecordsReceived, 1);
    // The buffer keeps the CR, and ReponseV1 returns the text before it.
    EXPECT_EQ(link->ReponseV1(), "1234");
}

TEST_F(LinkTest, EveryArrivalRestartsTheTimeOut)
{
    auto sim = attach(1);
    openOn(*sim);
    // The simulator stays quiet on X, so the bytes sent by the two timers are the whole answer.
    sim->setFault(SimFault::Silence, "X");
    QTimer::singleShot(1500, sim.get(), [&] { sim->sendRaw("12"); });
    // The two gaps of 1.5 s are shorter than the two-second time-out, but together they are
    // longer. A time-out counted from the command would have expired before the CR came.
    QTimer::singleShot(3000, sim.get(), [&] { sim->sendRaw("34\r"); });
    link->EcrireCommandeV1("X");
    link->AttendreReponseV1();
    EXPECT_TRUE(state.ResponseComplete);
    EXPECT_FALSE(state.TimeoutExpired);
    EXPECT_EQ(state.ResponseBuffer, "1234\r");
}

TEST_F(LinkTest, DelayRunsTheReceiveHandlerMeanwhile)
{
    auto sim = attach(1);
    openOn(*sim);
    QTimer::singleShot(50, sim.get(), [&] { sim->sendRaw("ab"); });
    QElapsedTimer timer;
    timer.start();
    link->Delay(200);
    // One millisecond less than asked allows for rounding between the two timers.
    EXPECT_GE(timer.elapsed(), 199);
    EXPECT_LT(timer.elapsed(), 300);
    EXPECT_EQ(state.ResponseBuffer, "ab");
    EXPECT_TRUE(state.DelayElapsed);
}

TEST_F(LinkTest, EveryCrOfAPieceCountsAsARecord)
{
    auto sim = attach(1);
    openOn(*sim);
    // Three CRs in one answer must give 3, so the count follows the CRs and not the number of
    // arrivals.
    sim->setAnswer("X", "a\rb\rc\r");
    state.RecordsReceived = 0;
    link->EcrireCommandeV1("X");
    link->Delay(100);
    EXPECT_EQ(state.RecordsReceived, 3);
}

TEST_F(LinkTest, StreamedRecordsAreCountedUntilTheAnnouncedNumber)
{
    auto sim = attach(1, SimTransport::Serial, "1.1.0", 3000);
    openOn(*sim);
    state.RecordsReceived = 0;
    link->EcrireCommandeV1("RM");
    EXPECT_EQ(link->AttendreEnregistrementsV1(3000, kLayout2Fields), RecordWait::Complete);
    EXPECT_GE(state.RecordsReceived, 3000);
}

TEST_F(LinkTest, FewerRecordsEndTheRecordWaitAfterSilence)
{
    auto sim = attach(1, SimTransport::Serial, "1.1.0", 10);
    sim->setFault(SimFault::FewerRecords, "RM", 4);
    openOn(*sim);
    state.RecordsReceived = 0;
    QElapsedTimer timer;
    timer.start();
    link->EcrireCommandeV1("RM");
    EXPECT_EQ(link->AttendreEnregistrementsV1(10, kLayout2Fields), RecordWait::Silent);
    EXPECT_EQ(state.RecordsReceived, 4);
    EXPECT_LT(timer.elapsed(), 2500);
}

TEST_F(LinkTest, EndlessBytesWithoutCrEndTheWaits)
{
    auto sim = attach(1);
    openOn(*sim);
    sim->setFault(SimFault::Endless, "RH");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(link->VROLireParametreV1(1), "");
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(link->fault(), LinkFault::EndlessAnswer);

    sim->clearFaults();
    link->closePort();
    link->openPort();
    sim->setFault(SimFault::Endless, "RM");
    link->EcrireCommandeV1("RM");
    EXPECT_EQ(link->AttendreEnregistrementsV1(5, kLayout2Fields), RecordWait::Overflow);
}

TEST_F(LinkTest, UnpluggedSerialMonitorFailsTheLinkQuickly)
{
    auto sim = attach(1);
    openOn(*sim);
    sim->setFault(SimFault::Unplug, "RH");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(link->VROLireParametreV1(1), "");
    EXPECT_TRUE(link->linkFailed());
    // Less than the two-second time-out: the loss is noticed at once instead of being waited out
    // as a missing answer.
    EXPECT_LT(timer.elapsed(), 1500);
    link->VROLireParametreV1(2); // writing to a vanished device is not silent
    EXPECT_TRUE(link->linkFailed());
    link->closePort();
}

// --- Port list and discovery ------------------------------------------------------------------

TEST_F(LinkTest, PortListFromTheVariableIsSortedCaseInsensitively)
{
    // Names are compared character by character, so ttyUSB10 comes before ttyUSB2. Ignoring case
    // puts com10 between COM1 and COM3, where a comparison by code would put it last. The blank
    // after the first comma is dropped.
    qputenv("VRO_SERIAL_PORTS", "/dev/ttyUSB2, /dev/ttyUSB10,COM3,com10,COM1");
    EXPECT_EQ(MonitorLink::SerialPortNames(),
              QStringList({"/dev/ttyUSB10", "/dev/ttyUSB2", "COM1", "com10", "COM3"}));
}

TEST_F(LinkTest, NoBridgeAndNoPortFindsNothingAtOnce)
{
    // An unplugged emulator takes the place of the HID layer, so a real chip on the test machine
    // cannot be found.
    Ft260Emulator absent;
    absent.unplug();
    link->setHidApi(&absent);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(link->ChercheSonde(), 0);
    EXPECT_LT(timer.elapsed(), 200);
    // Finding no device is not a failure to open one, so there is nothing to explain.
    EXPECT_EQ(link->openFailureDetail(), "");
}

TEST_F(LinkTest, FirstGenerationFoundByAccessLevelCommand)
{
    auto sim = attach(1);
    state.AccessLevel = 0;
    EXPECT_EQ(link->ChercheSonde(), 1);
    EXPECT_EQ(link->portName(), sim->devicePath());
    // The search leaves the port name set but the port closed, and the caller opens it for its own
    // work.
    EXPECT_FALSE(link->isPortOpen());
    EXPECT_EQ(sim->commandLines(), QList<QByteArray>({"RT"}));
    // An empty command, a lone CR, goes ahead of the identification. At access level 0 that is RT,
    // at level 2 it is I.
    EXPECT_EQ(sim->received(), "\rRT\r");

    sim->clearLog();
    state.AccessLevel = 2;
    EXPECT_EQ(link->ChercheSonde(), 1);
    EXPECT_EQ(sim->received(), "\rI\r");
}

// vro-cli searches once per command: the operation's own search reuses the result.
TEST_F(LinkTest, KeptDiscoverySearchesOnceForBothGenerations)
{
    for (const int generation : {1, 2}) {
        auto sim = attach(generation);
        link->setKeepDiscovery(true);
        EXPECT_EQ(link->ChercheSonde(), generation);
        EXPECT_EQ(link->ChercheSonde(), generation);
        // A single RT in the log after two searches shows that the second one sent nothing.
        EXPECT_EQ(sim->commandLines(), QList<QByteArray>({"RT"})) << generation;
        if (generation == 1)
            link->openPort(); // on the port found
        EXPECT_EQ(generation == 1 ? link->ConnectSondeV1() : link->ConnectSondeV2(), 0);
        link->closePort();
        // Keeping is switched off before the simulator goes, so the next generation is not
        // answered with this result.
        link->setKeepDiscovery(false);
        sim.reset();
    }
}

TEST_F(LinkTest, KeptDiscoverySearchesAgainAfterFindingNothing)
{
    link->setKeepDiscovery(true);
    Ft260Emulator absent;
    absent.unplug();
    link->setHidApi(&absent);
    EXPECT_EQ(link->ChercheSonde(), 0);
    link->setHidApi(nullptr);
    auto sim = attach(1);
    // A kept result of 0 would hide the monitor plugged in since, so only a successful search may
    // be reused.
    EXPECT_EQ(link->ChercheSonde(), 1);
}

TEST_F(LinkTest, MonitorThatDoesNotAnswerTheLevelTwoCommandIsNotFound)
{
    auto sim = attach(1);
    sim->setFault(SimFault::Silence, "I");
    state.AccessLevel = 2;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(link->ChercheSonde(), 0);
    EXPECT_GE(timer.elapsed(), 2000);
    EXPECT_LT(timer.elapsed(), 2700);
}

TEST_F(LinkTest, GarbageIdentificationIsNotAMonitor)
{
    auto sim = attach(1);
    // An answer arrives in time here, so its content must be what rules the monitor out.
    sim->setFault(SimFault::Garbage, "RT");
    EXPECT_EQ(link->ChercheSonde(), 0);
}

TEST_F(LinkTest, PortsAreTriedInSortedOrderAndTheFirstAnsweringIsKept)
{
    auto a = attach(1);
    auto b = attach(1);
    // The system picks the pseudo-terminal names, so the expected winner is worked out with the
    // same comparison that sorts the ports.
    const QString first = QString::compare(a->devicePath(), b->devicePath(), Qt::CaseInsensitive) < 0
        ? a->devicePath() : b->devicePath();
    EXPECT_EQ(link->ChercheSonde(), 1);
    EXPECT_EQ(link->portName(), first);
    // The search stops at the first monitor that answers, and the other one receives no byte.
    EXPECT_EQ((first == a->devicePath() ? b : a)->received(), "");
}

TEST_F(LinkTest, EntryIsCutAtItsFirstNulAndUnopenablePortsAreSkipped)
{
    auto sim = attach(1);
    link->setSerialPortSource([&] {
        // The first entry does not exist and must be passed over. The second is a real path
        // followed by NUL and leftover text.
        return QStringList({"/dev/vro-absent-port", sim->devicePath() + QChar(0) + "garbage"});
    });
    EXPECT_EQ(link->ChercheSonde(), 1);
    EXPECT_EQ(link->portName(), sim->devicePath());
    // A missing port is not reported as one lacking rights.
    EXPECT_EQ(link->permissionDeniedPorts(), QStringList());
}

TEST_F(LinkTest, SilentBridgeHidesAFirstGenerationMonitor)
{
    auto v1 = attach(1);
    auto v2 = attach(2);
    // No command is named, so the monitor ignores the identification as well.
    v2->setFault(SimFault::Silence);
    EXPECT_EQ(link->ChercheSonde(), 0);
    EXPECT_EQ(v1->received(), ""); // the serial ports are not searched
    // The bridge opened and was asked, with two CRs after the empty command and after RT. That is
    // enough to end the search without a result.
    EXPECT_EQ(v2->received(), "\r\rRT\r\r");
}

TEST_F(LinkTest, SecondGenerationFoundThroughTheEmulatedChip)
{
    auto sim = attach(2);
    EXPECT_EQ(link->ChercheSonde(), 2);
    const Ft260Emulator::UartSettings s = sim->emulator()->settings();
    EXPECT_EQ(s.baudRate, 115200u);
    EXPECT_EQ(s.flowControl, 4);
    EXPECT_EQ(s.dataBits, 8);
    EXPECT_EQ(s.parity, 0);
    EXPECT_EQ(s.stopBits, 0);
    EXPECT_EQ(s.breakOn, 0);
    // Connecting resets the UART once.
    EXPECT_EQ(s.resets, 1);
    // Reports: id 0xF0 + (n - 1) / 4, length, bytes.
    const QList<QByteArray> reports = sim->emulator()->outputReports();
    // With 2 and 4 bytes, (n - 1) / 4 is 0 both times, hence 0xF0 twice. A fifth byte would give
    // 0xF1. The size check guards the indexing below.
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0], QByteArray("\xF0\x02\r\r", 4));
    EXPECT_EQ(reports[1], QByteArray("\xF0\x04RT\r\r", 6));
    // A second discovery replaces the handle: only the new one stays open.
    EXPECT_EQ(link->ChercheSonde(), 2);
    // A count of 2 would mean that the first handle had leaked.
    EXPECT_EQ(sim->emulator()->openDevices(), 1);
    state.AccessLevel = 2;
    EXPECT_EQ(link->ChercheSonde(), 2);
}

// The chip mode (DCNF wiring) decides which HID interface is the UART: read from the system
// status report, or guessed from the entries when the report cannot be read.
TEST_F(LinkTest, BridgeUartIsFoundOnEachWiring)
{
    struct Case {
        const char *wiring;
        int chipMode;
        bool statusReadable;
        bool numbered;
        int found;
    };
    const Case cases[] = {
        {"UART only: one interface, 0", Ft260Emulator::UartOnly, true, true, 2},
        {"I2C + UART, mode 0", Ft260Emulator::I2cAndUart, true, true, 2},
        {"I2C + UART, mode 3", Ft260Emulator::I2cAndUartAlt, true, true, 2},
        {"I2C + UART without interface numbers", Ft260Emulator::I2cAndUart, true, false, 2},
        {"I2C only: no UART", Ft260Emulator::I2cOnly, true, true, 0},
        {"UART only, status unreadable: the single entry", Ft260Emulator::UartOnly, false, true, 2},
        {"I2C + UART, status unreadable: interface 1", Ft260Emulator::I2cAndUart, false, true, 2},
        {"I2C + UART, status unreadable, no numbers", Ft260Emulator::I2cAndUart, false, false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wiring);
        auto sim = attach(2);
        Ft260Emulator &chip = *sim->emulator();
        // The chip is set up before the search, since its mode, status report and interface
        // numbers are what the search goes by.
        chip.setChipMode(c.chipMode);
        chip.setStatusReadable(c.statusReadable);
        chip.setReportsInterfaceNumbers(c.numbered);
        EXPECT_EQ(link->ChercheSonde(), c.found);
        if (c.found == 2) {
            // The UART got the settings and the identification, in data reports it accepted.
            EXPECT_EQ(chip.settings().baudRate, 115200u);
            EXPECT_EQ(chip.malformedReports(), 0);
            EXPECT_EQ(sim->commandLines(), QList<QByteArray>({"RT"}));
        } else {
            EXPECT_EQ(link->HID_connect(), -1);
            EXPECT_EQ(chip.outputReports(), QList<QByteArray>());
            // A chip without a UART is not a refused access, so no advice about rights is given.
            EXPECT_EQ(link->openFailureDetail(), "");
        }
        link->HID_disconnect();
        // Checked per wiring, so a handle left open is blamed on the row that left it.
        EXPECT_EQ(chip.openDevices(), 0);
    }
}

TEST_F(LinkTest, SecondGenerationFoundThroughTheTtyBackend)
{
    auto sim = attach(2, SimTransport::Tty);
    EXPECT_EQ(link->ChercheSonde(), 2);
    EXPECT_EQ(link->VROLireVersionV2(), "2.0.0");
    // The identification comes earlier in the same log, so only its last three bytes are compared.
    EXPECT_EQ(sim->received().right(3), "V\r\r");
}

TEST_F(LinkTest, AccessRefusedIsNamedInTheDetail)
{
    Ft260Emulator locked;
    locked.setPermissionDenied(true);
    link->setHidApi(&locked);
    EXPECT_EQ(link->ChercheSonde(), 0);
    const QString detail = link->openFailureDetail();
    EXPECT_TRUE(detail.contains("udev"));
    EXPECT_TRUE(detail.contains("« plugdev »"));
    EXPECT_TRUE(detail.contains("usermod -aG plugdev"));
    // The advice must fit the device: plugdev is named for the bridge, dialout for serial ports.
    EXPECT_FALSE(detail.contains("dialout"));
}

TEST_F(LinkTest, PortHeldByAnotherProgramIsToldApartFromMissingRights)
{
    auto sim = attach(1);
    QSerialPort holder(sim->devicePath()); // another program's hold: lock file and exclusive tty
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    EXPECT_EQ(link->ChercheSonde(), 0);
    // The held port must land in the busy list and not among those lacking rights, because joining
    // a group would not help.
    EXPECT_EQ(link->busyPorts(), QStringList({sim->devicePath()}));
    EXPECT_EQ(link->permissionDeniedPorts(), QStringList());
    const QString detail = link->openFailureDetail();
    EXPECT_TRUE(detail.contains(sim->devicePath() + " est utilisé par un autre programme")) << detail.toStdString();
    EXPECT_FALSE(detail.contains("dialout"));

    // An operation that opens the port itself says the same.
    link->setPortName(sim->devicePath());
    // Caught by hand, because the message must give the same reason as the discovery detail.
    try {
        link->openPort();
        ADD_FAILURE() << "the held port opened";
    } catch (const PortOpenError &error) {
        EXPECT_TRUE(error.message().contains("utilisé par un autre programme")) << error.message().toStdString();
    }

    holder.close();
    EXPECT_EQ(link->ChercheSonde(), 1);
    // The lists describe the latest search, so a port that has been released no longer counts as
    // busy.
    EXPECT_EQ(link->busyPorts(), QStringList());
}

TEST(PortOpenFailureTest, SerialErrorAndNodeRightsGiveTheReason)
{
    // QSerialPort gives PermissionError both for missing rights and for a port already held, so
    // the rights on the node decide between them.
    struct Case {
        QSerialPort::SerialPortError error;
        bool nodeReadWritable;
        PortOpenFailure reason;
    };
    const Case cases[] = {
        {QSerialPort::PermissionError, false, PortOpenFailure::NoRights},
        {QSerialPort::PermissionError, true, PortOpenFailure::Busy}, // lock file or EBUSY
        {QSerialPort::OpenError, true, PortOpenFailure::Busy},
        {QSerialPort::DeviceNotFoundError, true, PortOpenFailure::Missing},
        {QSerialPort::ResourceError, true, PortOpenFailure::Other},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClassifyPortOpenFailure(c.error, c.nodeReadWritable), c.reason) << int(c.error);
}

TEST_F(LinkTest, MissingRightsNameTheGroupAndHowToJoinIt)
{
    // A node the account may not open (root opens every node: the classification above
    // covers that case).
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An ordinary file is enough to stand for the node, because opening it already fails on its
    // rights.
    QFile node(dir.filePath("vro-no-rights-node"));
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    node.setPermissions({});
    // Removing the rights does not stop root, for whom access() still succeeds, and the failure
    // could then not be provoked.
    if (::access(QFile::encodeName(node.fileName()).constData(), W_OK) == 0)
        GTEST_SKIP() << "the test account bypasses file rights";
    link->setSerialPortSource([&] { return QStringList{node.fileName()}; });
    EXPECT_EQ(link->ChercheSonde(), 0);
    EXPECT_EQ(link->permissionDeniedPorts(), QStringList({node.fileName()}));
    const QString detail = link->openFailureDetail();
    EXPECT_TRUE(detail.contains("« dialout »"));
    EXPECT_TRUE(detail.contains("usermod -aG dialout"));
    EXPECT_FALSE(detail.contains("autre programme"));
}

// --- Bridge layer -----------------------------------------------------------------------------

TEST_F(LinkTest, BridgeReadTakesAtMostTheAskedBytesFromTheQueue)
{
    auto sim = attach(2);
    ASSERT_EQ(link->HID_connect(), 0);
    sim->emulator()->deliver(QByteArray("0123456789", 10));
    // Fewer bytes than asked are returned as they are, without waiting for the rest.
    EXPECT_EQ(link->HID_readResponse(48), "0123456789");
    // 101 bytes are queued: the first read takes 64, the second the remaining 37 and the third
    // finds nothing. The byte 0xB5 comes back as the character with the same code.
    sim->emulator()->deliver(QByteArray(100, 'a') + QByteArray("\xB5", 1));
    EXPECT_EQ(link->HID_readResponse(64), QString(64, 'a'));
    const QString rest = link->HID_readResponse(64);
    EXPECT_EQ(rest, QString(36, 'a') + QChar(0xB5));
    EXPECT_EQ(link->HID_readResponse(32), "");
}

TEST_F(LinkTest, BridgeWritesEmptyTextAsOneCrAndRefusesTooLongTexts)
{
    auto sim = attach(2);
    ASSERT_EQ(link->HID_connect(), 0);
    EXPECT_EQ(link->HID_writeUART(""), FT260_OK);
    EXPECT_EQ(link->HID_writeUART("V\r"), FT260_OK);
    // One CR is added to the text given, so an empty text becomes a CR and V with its own CR ends
    // in two. That is how second-generation commands get both of theirs.
    EXPECT_EQ(sim->received(), "\rV\r\r");
    EXPECT_FALSE(link->linkFailed());
    // 32 characters and the CR make 33 bytes, one too many. The text is refused whole, and the log
    // stays as it was.
    EXPECT_EQ(link->HID_writeUART(QString(32, 'A')), FT260_INVALID_PARAMETER);
    EXPECT_EQ(sim->received(), "\rV\r\r");
    EXPECT_EQ(link->fault(), LinkFault::WriteFailed);
    link->clearFault();
    EXPECT_EQ(link->HID_writeUART(QString(31, 'A')), FT260_OK); // 31 characters and the CR fit
}

TEST_F(LinkTest, FlushOfAnEmptyQueueReadsNothingAndAnEndlessQueueIsBounded)
{
    auto sim = attach(2);
    ASSERT_EQ(link->HID_connect(), 0);
    link->HID_FlushUART();
    EXPECT_TRUE(eventsOf(LinkEvent::BridgeRead).isEmpty());
    // An empty flush is still traced, which makes the next one number 1 in the list.
    EXPECT_EQ(eventsOf(LinkEvent::BridgeFlush).value(0).bytes, "");

    // Queues 500 bytes more than MaxFlushReads reads of 64 can take, so the flush has to stop at
    // its limit with data left over.
    sim->emulator()->deliver(QByteArray(64 * MonitorLink::MaxFlushReads + 500, 'z'));
    link->HID_FlushUART();
    EXPECT_EQ(eventsOf(LinkEvent::BridgeFlush).value(1).bytes.size(), 64 * MonitorLink::MaxFlushReads);
}

TEST_F(LinkTest, UnpluggedBridgeFailsTheLink)
{
    for (SimTransport transport : {SimTransport::Hid, SimTransport::Tty}) {
        SCOPED_TRACE(int(transport));
        auto sim = attach(2, transport);
        ASSERT_EQ(link->HID_connect(), 0);
        // The device disappears on the erase command itself, in the middle of an exchange.
        sim->setFault(SimFault::Unplug, "SM");
        link->VROEffacerMemoireV2();
        EXPECT_EQ(link->fault(), LinkFault::DeviceLost);
        link->VRORedemarrerV2();
        // A later command on the lost device must not make the link look sound again.
        EXPECT_TRUE(link->linkFailed());
        if (transport == SimTransport::Hid) {
            EXPECT_EQ(link->HID_connect(), -1);
        }
        link->HID_disconnect();
    }
}
