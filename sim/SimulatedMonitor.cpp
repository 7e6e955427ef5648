#include "SimulatedMonitor.h"

#include "Ft260Emulator.h"
#include "MonitorLink.h"
#include "PtyPort.h"

#include <QTimer>
#include <stdexcept>

namespace {
const char *const SerialPortsVariable = "VRO_SERIAL_PORTS";
const char *const BridgeTtyVariable = "VRO_FT260_TTY";
// Bytes of an endless answer: no CR ever.
const QByteArray EndlessChunk(64, 'x');
// Garbage answer: control and 8-bit bytes with neither ":" nor the monitor's name.
const QByteArray GarbageAnswer("\x01\xB5#?\x7F~zz\x02\r", 10);
} // namespace

SimulatedMonitor::SimulatedMonitor(const SimOptions &options, QObject *parent)
    : QObject(parent),
      m_model(options.generation, options.firmware, 0),
      m_transport(options.transport)
{
    if (!options.serialNumber.isEmpty())
        m_model.setSerialNumber(options.serialNumber);
    m_model.chatty = options.chatty;
    m_endlessChunk = EndlessChunk;
    m_model.generateRecords(options.records);
    if (m_transport == SimTransport::Auto)
        m_transport = m_model.generation() == 2 ? SimTransport::Hid : SimTransport::Serial;
    m_clock.start();
    m_endlessTimer.setInterval(10);
    connect(&m_endlessTimer, &QTimer::timeout, this, [this] { sendNow(m_endlessChunk); });
}

// Without a link there is nowhere to install an emulator, so a HID choice, including Auto for
// generation 2, becomes Tty. The environment stays untouched here; attach() sets it afterwards.
std::unique_ptr<SimulatedMonitor> SimulatedMonitor::onPseudoTerminal(const SimOptions &options)
{
    std::unique_ptr<SimulatedMonitor> sim(new SimulatedMonitor(options));
    if (sim->m_transport == SimTransport::Hid)
        sim->m_transport = SimTransport::Tty;
    QString error;
    sim->m_pty = PtyPort::open(&error);
    if (!sim->m_pty)
        throw std::runtime_error("pseudo-terminal: " + error.toStdString());
    // The raw pointer stays valid because the monitor owns the port, and moving the unique_ptr
    // does not move the monitor.
    sim->m_pty->onBytes = [s = sim.get()](const QByteArray &bytes) { s->onBytes(bytes); };
    return sim;
}

// Auto is resolved before construction because the transport decides how the monitor is built.
std::unique_ptr<SimulatedMonitor> SimulatedMonitor::attach(MonitorLink &link, const SimOptions &options)
{
    std::unique_ptr<SimulatedMonitor> sim;
    SimTransport transport = options.transport;
    if (transport == SimTransport::Auto)
        transport = options.generation == 2 ? SimTransport::Hid : SimTransport::Serial;

    if (transport == SimTransport::Hid) {
        sim.reset(new SimulatedMonitor(options));
        sim->m_transport = SimTransport::Hid;
        sim->m_emulator = std::make_unique<Ft260Emulator>();
        sim->m_emulator->onBytes = [s = sim.get()](const QByteArray &bytes) { s->onBytes(bytes); };
        // Kept so that the destructor can hand it back to the link.
        sim->m_previousHidApi = link.hidApi();
        link.setHidApi(sim->m_emulator.get());
    } else {
        SimOptions ptyOptions = options;
        ptyOptions.transport = transport;
        sim = onPseudoTerminal(ptyOptions);
        const char *variable = transport == SimTransport::Tty ? BridgeTtyVariable : SerialPortsVariable;
        sim->m_envName = QString::fromLatin1(variable);
        // Recorded separately because qgetenv() returns an empty value both for an unset variable
        // and for an empty one.
        sim->m_envWasSet = qEnvironmentVariableIsSet(variable);
        sim->m_envBefore = qgetenv(variable);
        // The bridge variable holds a single path and is replaced. The serial variable is a
        // comma-separated list, so "/dev/ttyS0" becomes "/dev/ttyS0,/dev/pts/5".
        if (transport == SimTransport::Tty) {
            qputenv(variable, sim->devicePath().toLocal8Bit());
        } else {
            QByteArray list = sim->m_envBefore;
            if (!list.isEmpty())
                list += ',';
            qputenv(variable, list + sim->devicePath().toLocal8Bit());
        }
    }
    sim->m_link = &link;
    return sim;
}

SimulatedMonitor *SimulatedMonitor::attachDemo(MonitorLink &link, int generation)
{
    SimOptions options;
    options.generation = generation == 2 ? 2 : 1;
    options.records = 50;
    // Ownership passes from the unique_ptr to the link as QObject parent, so the caller must not
    // delete the result.
    SimulatedMonitor *sim = attach(link, options).release();
    sim->setParent(&link);
    return sim;
}

// The previous HidApi returns only if the link still uses this emulator; one installed later is
// left in place. m_link is a QPointer and reads as null if the link is already gone.
SimulatedMonitor::~SimulatedMonitor()
{
    m_endlessTimer.stop();
    restoreEnvironment();
    if (m_emulator && m_link && m_link->hidApi() == m_emulator.get())
        m_link->setHidApi(m_previousHidApi);
}

// Needs m_pty for the device path, which remains known after unplug(). Changes made to the
// variable by others in the meantime are kept.
void SimulatedMonitor::restoreEnvironment()
{
    if (m_envName.isEmpty())
        return;
    const QByteArray name = m_envName.toLatin1();
    if (m_transport == SimTransport::Tty) {
        // A different value means that someone else has set the variable since, so it is left
        // alone.
        if (qgetenv(name.constData()) == devicePath().toLocal8Bit()) {
            if (m_envWasSet)
                qputenv(name.constData(), m_envBefore);
            else
                qunsetenv(name.constData());
        }
    } else {
        QList<QByteArray> entries = qgetenv(name.constData()).split(',');
        entries.removeAll(devicePath().toLocal8Bit());
        // Splitting an empty value yields one empty entry, which would keep the list from counting
        // as empty.
        entries.removeAll(QByteArray());
        if (entries.isEmpty() && !m_envWasSet)
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), entries.join(','));
    }
    // Makes a second call do nothing.
    m_envName.clear();
}

QString SimulatedMonitor::devicePath() const
{
    return m_pty ? m_pty->devicePath() : QString();
}

QList<QByteArray> SimulatedMonitor::commandLines() const
{
    QList<QByteArray> lines;
    for (const Command &command : m_commands)
        if (!command.line.isEmpty())
            lines << command.line;
    return lines;
}

// An unfinished line in m_pending survives and is completed by the next bytes.
void SimulatedMonitor::clearLog()
{
    m_received.clear();
    m_commands.clear();
}

// Rules add up, and handleLine() lets the last matching one win. FewerRecords acts through the
// model's limit instead, whatever command is given.
void SimulatedMonitor::setFault(SimFault fault, const QByteArray &command, int value)
{
    m_faults << FaultRule{fault, command, value};
    if (fault == SimFault::FewerRecords)
        m_model.recordLimit = value;
}

void SimulatedMonitor::setAnswer(const QByteArray &command, const QByteArray &answer)
{
    // Placed in front because answerTo() takes the first match, so the newest script wins.
    m_answers.prepend({command, answer});
}

// The model runs even if a script replaces its answer, so the command still takes effect: a
// scripted reply to "SM" does erase the records.
QByteArray SimulatedMonitor::answerTo(const QByteArray &line)
{
    const QByteArray modelAnswer = m_model.answer(line);
    for (const auto &scripted : m_answers)
        if (line.startsWith(scripted.first))
            return scripted.second;
    return modelAnswer;
}

// Answers set with setAnswer() stay in force.
void SimulatedMonitor::clearFaults()
{
    m_faults.clear();
    m_model.recordLimit = -1;
    m_endless = false;
    m_endlessTimer.stop();
}

void SimulatedMonitor::unplug()
{
    // Set first, so that delayed answers still waiting in timers are dropped by sendNow().
    m_unplugged = true;
    m_endlessTimer.stop();
    if (m_pty)
        m_pty->close();
    if (m_emulator)
        m_emulator->unplug();
}

// A line may arrive in parts: "R" and then "T\r" make one command "RT". "RT\r\r" makes "RT" and an
// empty line; both are logged, but only the first is answered.
void SimulatedMonitor::onBytes(const QByteArray &bytes)
{
    if (m_unplugged)
        return;
    m_received += bytes;
    m_pending += bytes;
    for (qsizetype cr = m_pending.indexOf('\r'); cr >= 0; cr = m_pending.indexOf('\r')) {
        const QByteArray line = m_pending.left(cr);
        m_pending.remove(0, cr + 1);
        m_commands << Command{line, m_clock.elapsed()};
        handleLine(line);
        // The command or its handler may have unplugged the monitor, and what follows in the
        // buffer must then go unread.
        if (m_unplugged)
            return;
    }
}

void SimulatedMonitor::handleLine(const QByteArray &line)
{
    if (line.isEmpty()) {
        // The wake-up CR and the second CR of second-generation commands: a chatty monitor answers.
        send(m_model.answer(line), 0);
        return;
    }
    if (onCommand) {
        onCommand(line);
        if (m_unplugged)
            return;
    }
    const FaultRule *rule = nullptr;
    for (const FaultRule &candidate : m_faults)
        if (line.startsWith(candidate.command) && candidate.fault != SimFault::FewerRecords)
            rule = &candidate;
    if (!rule) {
        send(answerTo(line), 0);
        return;
    }
    switch (rule->fault) {
    case SimFault::Unplug:
        unplug();
        return;
    case SimFault::Silence:
        return;
    case SimFault::Garbage:
        answerTo(line);
        send(GarbageAnswer, 0);
        return;
    case SimFault::NoCr: {
        QByteArray answer = answerTo(line);
        answer.replace('\r', QByteArray());
        send(answer, 0);
        return;
    }
    case SimFault::Endless:
        answerTo(line);
        startEndless();
        return;
    case SimFault::Slow:
        send(answerTo(line), rule->value);
        return;
    case SimFault::Pieces: {
        const QByteArray answer = answerTo(line);
        const int size = qMax(1, rule->value);
        for (qsizetype at = 0, i = 0; at < answer.size(); at += size, ++i)
            send(answer.mid(at, size), int(30 * i));
        return;
    }
    case SimFault::ExtraCr:
        send('\r' + answerTo(line), 0);
        return;
    case SimFault::LfOnly: {
        QByteArray answer = answerTo(line);
        answer.replace("\r\n", "\n");
        answer.replace('\r', '\n');
        send(answer, 0);
        return;
    }
    case SimFault::RandomBytes: {
        answerTo(line);
        QByteArray bytes(qMax(0, rule->value), Qt::Uninitialized);
        for (char &b : bytes) {
            // xorshift32: the same bytes on every run.
            m_randomState ^= m_randomState << 13;
            m_randomState ^= m_randomState >> 17;
            m_randomState ^= m_randomState << 5;
            b = char(m_randomState >> 24);
        }
        send(bytes, 0);
        return;
    }
    case SimFault::FewerRecords:
        break;
    }
    send(answerTo(line), 0);
}

// The timer is bound to this object, so destroying the monitor cancels the bytes still waiting. An
// immediate answer to a later command can overtake a delayed one.
void SimulatedMonitor::send(const QByteArray &bytes, int delayMs)
{
    if (bytes.isEmpty())
        return;
    if (delayMs <= 0) {
        sendNow(bytes);
        return;
    }
    QTimer::singleShot(delayMs, this, [this, bytes] { sendNow(bytes); });
}

void SimulatedMonitor::sendNow(const QByteArray &bytes)
{
    // Checked here too because a delayed answer may fall due after the unplugging.
    if (m_unplugged)
        return;
    if (m_pty)
        m_pty->write(bytes);
    else if (m_emulator)
        m_emulator->deliver(bytes);
}

// The first chunk leaves after one timer interval, and the stream runs until clearFaults(),
// unplug() or destruction.
void SimulatedMonitor::startEndless()
{
    m_endless = true;
    m_endlessTimer.start();
}
