// Every monitor operation against a simulated monitor that misbehaves on one command: it is
// silent, answers garbage, sends bytes without end of line, sends fewer records, is unplugged,
// or answers just before or just after the time-out. Each must end with a message, the window
// idle, the serial port closed and the measurement file already on disk intact.

#include "FaultFixture.h"

#include "NewSeries.h"
#include "ParamOperations.h"
#include "ReadOut.h"

#include <QDir>
#include <tuple>
#include <vector>

namespace {

enum class Op { ReadOut, NewSeries, ReadParams, WriteParams, Sigfox, LoraJoin };

struct OperationCase {
    const char *name;
    Op op;
    int generation;
    QByteArray command; // the command that meets the fault
};

struct FaultCase {
    const char *name;
    SimFault fault;
    int value;
    int generation; // 0: both
};

const OperationCase kOperations[] = {
    {"ReadOutV1", Op::ReadOut, 1, "RM"},
    {"ReadOutV2", Op::ReadOut, 2, "RM"},
    {"NewSeriesV1", Op::NewSeries, 1, "SM"},
    {"NewSeriesV2", Op::NewSeries, 2, "SM"},
    {"ReadParamsV1", Op::ReadParams, 1, "RH03"},
    {"ReadParamsV2", Op::ReadParams, 2, "RH03"},
    {"ReadModemKeysV2", Op::ReadParams, 2, "RJ"},
    {"WriteParamsV1", Op::WriteParams, 1, "SH03"},
    {"WriteParamsV2", Op::WriteParams, 2, "SH03"},
    {"SigfoxTestV1", Op::Sigfox, 1, "SF"},
    {"SigfoxTestV2", Op::Sigfox, 2, "SF"},
    {"LoraJoinV2", Op::LoraJoin, 2, "SOJ"},
};

// First generation: the time-out is 2000 ms after the send. Second generation: the answer is
// read 50 ms after the send.
const FaultCase kFaults[] = {
    {"Silence", SimFault::Silence, 0, 0},
    {"Garbage", SimFault::Garbage, 0, 0},
    {"EndlessWithoutCr", SimFault::Endless, 0, 0},
    {"Unplugged", SimFault::Unplug, 0, 0},
    {"SlowUnderTimeOut", SimFault::Slow, 1700, 1},
    {"SlowOverTimeOut", SimFault::Slow, 2300, 1},
    {"SlowUnderPause", SimFault::Slow, 20, 2},
    {"SlowOverPause", SimFault::Slow, 150, 2},
};

// A measurement file of an earlier read-out under the final name the read-out will use.
const QByteArray kEarlierFile =
    "Heure/Date (VRO2);Num\xe9ro de mesure;Radon (Bq/m\xb3)\r\n01/01/2024 00:00;1;10\r\n";

using Case = std::tuple<OperationCase, FaultCase>;

class MonitorFault : public FaultTest, public ::testing::WithParamInterface<Case> {
protected:
    bool run(const OperationCase &c)
    {
        switch (c.op) {
        case Op::ReadOut:
            prompt.saveFiles << path(QStringLiteral("mesures.csv"));
            ButtonLireClick(prompt, *link, state, charts);
            return true;
        case Op::NewSeries:
            ButtonInitClick(prompt, *link, state);
            return true;
        case Op::ReadParams:
            return c.generation == 1 ? ReadParametersV1(prompt, *link, state, viewV1)
                                     : ReadParametersV2(prompt, *link, state, viewV2);
        case Op::WriteParams:
            return c.generation == 1 ? WriteParametersV1(prompt, *link, state, viewV1)
                                     : WriteParametersV2(prompt, *link, state, viewV2);
        case Op::Sigfox:
            return c.generation == 1 ? TestSigfoxV1(prompt, *link, state, viewV1)
                                     : SendModemMessageV2(prompt, *link, state, viewV2, ModemMessage::SigfoxTest);
        case Op::LoraJoin:
            return SendModemMessageV2(prompt, *link, state, viewV2, ModemMessage::LoraJoin);
        }
        return false;
    }
};

TEST_P(MonitorFault, EndsWithAMessageIdleAndNothingDamaged)
{
    const auto &[operation, fault] = GetParam();

    const QString finalName = path(QStringLiteral("mesures_100.csv"));
    writeAll(finalName, kEarlierFile);
    attach(operation.generation).setFault(fault.fault, operation.command, fault.value);

    const bool reportedOk = run(operation);
    (void)reportedOk;

    expectIdle();
    EXPECT_FALSE(prompt.messages.isEmpty()) << "ended without telling the user";
    // A monitor that is gone, or that streams bytes the link gave up on, is a failure.
    const bool linkGone = fault.fault == SimFault::Unplug
                          || (fault.fault == SimFault::Endless && operation.generation == 1);
    if (linkGone) {
        ASSERT_FALSE(prompt.messages.isEmpty());
        EXPECT_NE(prompt.messages.last().kind, MsgKind::Information)
            << "failure reported as success: " << qPrintable(shownMessages());
    }

    // The file already on disk is either left as it was or replaced by a complete measurement
    // file; no temporary file is left behind.
    const QByteArray now = readAll(finalName);
    if (now != kEarlierFile) {
        const QStringList lines = ReadMeasurementFile(finalName);
        EXPECT_NE(RecognizeMeasurementTable(lines), MeasurementFileKind::NotMeasurement);
        EXPECT_TRUE(now.endsWith("\r\n"));
    }
    // A measurement record stands beside a file that a read-out wrote, never beside the earlier one.
    const QString record = QStringLiteral("mesures_100.csv.record.json");
    if (QFile::exists(path(record))) {
        EXPECT_NE(now, kEarlierFile);
    }
    for (const QString &entry : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(entry == QLatin1String("mesures_100.csv") || entry == QLatin1String("mesures_100_brut.txt")
                    || entry == record)
            << "unexpected file left: " << qPrintable(entry);
}

std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// Every operation with every fault of its generation (the time-out cases belong to one).
std::vector<Case> operationFaults()
{
    std::vector<Case> cases;
    for (const OperationCase &operation : kOperations)
        for (const FaultCase &fault : kFaults)
            if (fault.generation == 0 || fault.generation == operation.generation)
                cases.emplace_back(operation, fault);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Operations, MonitorFault, ::testing::ValuesIn(operationFaults()), caseName);

// The read-out of a monitor that sends fewer records than it announced keeps what arrived and
// says how many of how many.
class FewerRecords : public FaultTest, public ::testing::WithParamInterface<int> {};

TEST_P(FewerRecords, ReadOutKeepsWhatArrivedAndSaysSo)
{
    attach(GetParam(), 6).setFault(SimFault::FewerRecords, "RM", 2);
    prompt.saveFiles << path(QStringLiteral("mesures.csv"));
    ButtonLireClick(prompt, *link, state, charts);

    expectIdle();
    ASSERT_TRUE(anyMessageOfKind({MsgKind::Warning, MsgKind::Error})) << qPrintable(shownMessages());
    const QStringList saved = ReadMeasurementFile(path(QStringLiteral("mesures_100.csv")));
    EXPECT_EQ(saved.size(), 3) << "header and the two records received";
}

INSTANTIATE_TEST_SUITE_P(Generations, FewerRecords, ::testing::Values(1, 2));

} // namespace
