#pragma once

#include "MonitorModel.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QString>
#include <functional>
#include <memory>

class MonitorLink;
class PtyPort;
class Ft260Emulator;
class HidApi;

// How a simulated monitor is reached.
enum class SimTransport {
    Auto,   // generation 1: Serial; generation 2: Hid
    Serial, // a pseudo-terminal added to VRO_SERIAL_PORTS
    Hid,    // an emulator of the FT260 reports installed under the link's hidapi calls
    Tty,    // a pseudo-terminal named by VRO_FT260_TTY (the bridge's tty backend)
};

struct SimOptions {
    int generation = 1;
    QString firmware;          // empty: "1.1.0" (generation 1) or "2.0.0" (generation 2)
    int records = 10;
    QString serialNumber = QStringLiteral("100");
    SimTransport transport = SimTransport::Auto;
    // Answers the empty command and "SN" with text (MonitorModel::chatty).
    bool chatty = false;
};

// Scripted faults, applied to commands whose text starts with `command` (empty: every command).
enum class SimFault {
    Silence,      // no answer
    Garbage,      // bytes that mean nothing (with a CR)
    NoCr,         // the answer with its CRs removed
    Endless,      // the endless chunk (64 bytes without CR unless set) every 10 ms until cleared or unplugged
    FewerRecords, // "RM" sends `value` records only
    Slow,         // the answer comes `value` ms late
    Pieces,       // the answer in pieces of `value` bytes, 30 ms apart
    Unplug,       // the device disappears when the command arrives
    ExtraCr,      // one CR more in front of the answer
    LfOnly,       // the answer's line ends as LF alone (CR LF and CR become LF)
    RandomBytes,  // `value` random bytes in place of the answer (a fixed sequence from the attach)
};

// A simulated monitor attached through the program's real transports.
class SimulatedMonitor : public QObject {
    Q_OBJECT
public:
    struct Command {
        QByteArray line; // the command's bytes without CR (empty for a lone CR)
        qint64 atMs;     // arrival, milliseconds since attach
    };

    // Attaches a monitor to link through the transport of its generation.
    static std::unique_ptr<SimulatedMonitor> attach(MonitorLink &link, const SimOptions &options = {});
    // A monitor for demonstrations, owned by link (lives as long as it).
    static SimulatedMonitor *attachDemo(MonitorLink &link, int generation);
    // A monitor on a pseudo-terminal only, for the vro-monitor-sim tool (devicePath()).
    static std::unique_ptr<SimulatedMonitor> onPseudoTerminal(const SimOptions &options);

    ~SimulatedMonitor() override;

    MonitorModel &model() { return m_model; }
    const MonitorModel &model() const { return m_model; }
    int generation() const { return m_model.generation(); }
    // The pseudo-terminal's device path (Serial and Tty transports), else empty.
    QString devicePath() const;
    SimTransport transport() const { return m_transport; }
    // The emulated bridge chip (Hid transport), else nullptr.
    Ft260Emulator *emulator() const { return m_emulator.get(); }

    // Every byte received, and the command lines cut at CR, in order.
    QByteArray received() const { return m_received; }
    QList<Command> commands() const { return m_commands; }
    // Command lines without the empty ones (lone CRs, second CRs).
    QList<QByteArray> commandLines() const;
    void clearLog();

    // Called with each command line as it arrives, before faults and answers apply (a test
    // may set a fault here for this very command or a later one).
    std::function<void(const QByteArray &line)> onCommand;

    void setFault(SimFault fault, const QByteArray &command = {}, int value = 0);
    // The monitor answers `answer` (exact bytes) to commands starting with `command`; faults
    // still apply to it.
    void setAnswer(const QByteArray &command, const QByteArray &answer);
    // What SimFault::Endless sends every 10 ms (for example "\r\n", empty lines without end).
    void setEndlessChunk(const QByteArray &chunk) { m_endlessChunk = chunk; }
    void clearFaults();
    // Sends bytes of its own at once (unsolicited output, answers made by a test).
    void sendRaw(const QByteArray &bytes) { sendNow(bytes); }
    // Unplugs at once.
    void unplug();
    bool unplugged() const { return m_unplugged; }

private:
    struct FaultRule {
        SimFault fault;
        QByteArray command;
        int value;
    };
    SimulatedMonitor(const SimOptions &options, QObject *parent = nullptr);
    void onBytes(const QByteArray &bytes);
    void handleLine(const QByteArray &line);
    QByteArray answerTo(const QByteArray &line);
    void send(const QByteArray &bytes, int delayMs);
    void sendNow(const QByteArray &bytes);
    void startEndless();
    void restoreEnvironment();

    MonitorModel m_model;
    SimTransport m_transport;
    QPointer<MonitorLink> m_link;
    HidApi *m_previousHidApi = nullptr;
    QTimer m_endlessTimer;
    std::unique_ptr<PtyPort> m_pty;
    std::unique_ptr<Ft260Emulator> m_emulator;
    QByteArray m_pending;
    QByteArray m_received;
    QList<Command> m_commands;
    QList<FaultRule> m_faults;
    QList<QPair<QByteArray, QByteArray>> m_answers;
    QElapsedTimer m_clock;
    QByteArray m_endlessChunk;
    quint32 m_randomState = 41;
    bool m_unplugged = false;
    bool m_endless = false;
    QString m_envName;
    QByteArray m_envBefore;
    bool m_envWasSet = false;
};
