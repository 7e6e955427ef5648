#include "MonitorLink.h"

#include "HidApi.h"
#include "PortOpenFailure.h"
#include "Regional.h"
#include "ShownText.h"
#include "WireText.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSerialPortInfo>
#include <QTime>
#include <algorithm>

namespace {

QString indexText(int index)
{
    return QString::asprintf("%.2d", index);
}

constexpr quint16 BridgeVendorId = 0x0403;
constexpr quint16 BridgeProductId = 0x6030;
constexpr int BridgeReadBufferSize = 128;

} // namespace

MonitorLink::MonitorLink(AppState &state, QObject *parent)
    : QObject(parent), m_state(state)
{
    m_clock.start();
    m_timerTimeOut.setSingleShot(true);
    m_timerTimeOut.setTimerType(Qt::PreciseTimer);
    connect(&m_timerTimeOut, &QTimer::timeout, this, &MonitorLink::TimerTimeOutTimer);
    m_timerDelay.setSingleShot(true);
    m_timerDelay.setTimerType(Qt::PreciseTimer);
    connect(&m_timerDelay, &QTimer::timeout, this, &MonitorLink::TimerDelayTimer);

    connect(&m_port, &QSerialPort::readyRead, this,
            [this] { ComPortRxChar(int(m_port.bytesAvailable())); });
    connect(&m_port, &QSerialPort::errorOccurred, this, &MonitorLink::onSerialError);
}

MonitorLink::~MonitorLink()
{
    m_trace = nullptr;
    closePort();
    HID_disconnect();
}

// --- Serial transport ---------------------------------------------------------------------

QStringList MonitorLink::SerialPortNames()
{
    QStringList names;
    const QByteArray overridden = qgetenv("VRO_SERIAL_PORTS");
    if (!overridden.isNull() && qEnvironmentVariableIsSet("VRO_SERIAL_PORTS")) {
        for (const QString &entry : QString::fromLocal8Bit(overridden).split(QLatin1Char(','))) {
            const QString name = entry.trimmed();
            if (!name.isEmpty())
                names << name;
        }
    } else {
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
            names << info.systemLocation();
    }
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

void MonitorLink::setSerialPortSource(std::function<QStringList()> source)
{
    m_portSource = std::move(source);
}

void MonitorLink::setPortName(const QString &name)
{
    if (m_port.isOpen())
        closePort();
    m_portName = name;
    m_port.setPortName(name);
}

QString MonitorLink::portName() const
{
    return m_portName;
}

void MonitorLink::openPort()
{
    m_fault = LinkFault::None;
    if (m_port.isOpen())
        return;
    m_port.setBaudRate(QSerialPort::Baud115200);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = m_port.error();
        const PortOpenFailure failure = ClassifyPortOpenFailure(error, PortNodeReadWritable(m_portName));
        const QString reason = failure == PortOpenFailure::Busy
            ? tr("le port est utilisé par un autre programme")
            : failure == PortOpenFailure::NoRights ? tr("accès refusé") : m_port.errorString();
        m_port.clearError();
        throw PortOpenError(tr("Impossible d'ouvrir le port %1 : %2").arg(QuotedExcerpt(m_portName), reason),
                            m_portName, error);
    }
    // DTR and RTS stay off. Pseudo-terminals and some adapters have no modem lines: the
    // refusal is not an error of the link.
    m_port.setDataTerminalReady(false);
    m_port.setRequestToSend(false);
    m_port.clearError();
    trace(LinkEvent::PortOpen, m_portName.toLocal8Bit());
}

void MonitorLink::closePort()
{
    m_timerTimeOut.stop();
    if (!m_port.isOpen())
        return;
    m_port.close();
    m_port.clearError();
    trace(LinkEvent::PortClose, m_portName.toLocal8Bit());
}

bool MonitorLink::isPortOpen() const
{
    return m_port.isOpen();
}

void MonitorLink::onSerialError(QSerialPort::SerialPortError error)
{
    switch (error) {
    // A hang-up shows as a read that fails or returns nothing: the device is gone.
    case QSerialPort::ReadError:
    case QSerialPort::ResourceError:
        setFault(LinkFault::DeviceLost);
        m_port.clearError();
        // Closing inside the error signal is deferred: the port object is still in its handler.
        QTimer::singleShot(0, this, [this] {
            if (m_fault == LinkFault::DeviceLost && m_port.isOpen()) {
                m_port.close();
                m_port.clearError();
            }
        });
        break;
    case QSerialPort::WriteError:
        setFault(LinkFault::WriteFailed);
        m_port.clearError();
        break;
    default:
        break;
    }
}

void MonitorLink::ComPortRxChar(int count)
{
    const QByteArray data = m_port.read(qMax(count, 0));
    if (data.isEmpty())
        return;
    m_state.RecordsReceived += int(data.count('\r'));
    m_state.ResponseBuffer.append(data);
    const qsizetype lastCr = data.lastIndexOf('\r');
    m_bytesSinceCr = lastCr < 0 ? m_bytesSinceCr + int(data.size()) : int(data.size() - lastCr - 1);
    StartTimeOut(TimeOutMs);
    if (m_state.ResponseBuffer.contains('\r'))
        m_state.ResponseComplete = true;
}

void MonitorLink::StartTimeOut(int dureems)
{
    m_timerTimeOut.stop();
    m_timerTimeOut.setInterval(dureems);
    m_state.TimeoutExpired = false;
    m_timerTimeOut.start();
}

void MonitorLink::TimerTimeOutTimer()
{
    m_timerTimeOut.stop();
    m_state.TimeoutExpired = true;
}

void MonitorLink::TimerDelayTimer()
{
    m_state.DelayElapsed = true;
}

void MonitorLink::pumpUntil(const std::function<bool()> &done)
{
    if (done())
        return;
    // A periodic wake-up keeps the loop checking conditions that no event announces.
    QTimer guard;
    guard.setInterval(20);
    guard.start();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void MonitorLink::Delay(int duree)
{
    m_state.DelayElapsed = false;
    m_timerDelay.setInterval(qMax(duree, 0));
    m_timerDelay.start();
    pumpUntil([this] { return m_state.DelayElapsed; });
    m_timerDelay.stop();
}

void MonitorLink::Pause(int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    bool over = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, [&over] { over = true; });
    timer.start(qMax(ms, 0));
    pumpUntil([&] { return over || elapsed.elapsed() >= ms; });
}

void MonitorLink::setFault(LinkFault fault)
{
    if (m_fault != LinkFault::None || fault == LinkFault::None)
        return;
    m_fault = fault;
    emit faulted(fault);
}

void MonitorLink::setTrace(std::function<void(const LinkEvent &)> trace)
{
    m_trace = std::move(trace);
}

void MonitorLink::trace(LinkEvent::Kind kind, const QByteArray &bytes, int requested)
{
    if (m_trace)
        m_trace(LinkEvent{kind, bytes, requested, m_clock.elapsed()});
}

// --- Command protocol ---------------------------------------------------------------------

bool MonitorLink::refuseUnsendable(QStringView commande)
{
    const qsizetype bad = FirstNonWireChar(commande);
    if (bad < 0)
        return false;
    m_refusal = tr("Commande %1 non envoyée : le VRO ne peut pas recevoir le caractère %2.")
                    .arg(QuotedExcerpt(commande.left(4)), DescribeChar(commande[bad]));
    setFault(LinkFault::CommandRefused);
    return true;
}

int MonitorLink::MaxParameterValueV2(int index)
{
    return BridgeWriteBufferSize - int(QStringLiteral("SH").size() + indexText(index).size()) - 2;
}

void MonitorLink::EcrireCommandeV1(const QString &commande)
{
    m_state.ResponseBuffer.clear();
    m_state.ResponseComplete = false;
    m_bytesSinceCr = 0;
    const bool refused = refuseUnsendable(commande);
    const QByteArray bytes = refused ? QByteArray() : WireBytes(commande) + '\r';
    if (refused) {
        // Nothing goes out; the wait that follows ends on the fault.
    } else if (!m_port.isOpen()) {
        setFault(LinkFault::WriteFailed);
    } else {
        m_port.clear(QSerialPort::AllDirections);
        const qint64 written = m_port.write(bytes);
        // The call returns once the bytes are handed to the system.
        if (written != bytes.size() || (m_port.bytesToWrite() > 0 && !m_port.waitForBytesWritten(1000)))
            setFault(LinkFault::WriteFailed);
    }
    trace(LinkEvent::SerialWrite, bytes);
    m_sentAtMs = m_clock.elapsed();
    StartTimeOut(TimeOutMs);
}

void MonitorLink::EcrireCommandeV2(const QString &commande)
{
    HID_writeUART(commande + QLatin1Char('\r'));
}

void MonitorLink::AttendreReponseV1()
{
    pumpUntil([this] {
        return m_state.ResponseComplete || m_state.TimeoutExpired || linkFailed()
            || m_clock.elapsed() - m_sentAtMs >= MaxAnswerMs || m_bytesSinceCr > MaxLineBytes;
    });
    if (!m_state.ResponseComplete && !m_state.TimeoutExpired) {
        // Ended by a fault or by the bounds: the answer counts as missing.
        if (!linkFailed())
            setFault(LinkFault::EndlessAnswer);
        m_timerTimeOut.stop();
        m_state.TimeoutExpired = true;
    }
}

QString MonitorLink::cutAtCr(const QByteArray &bytes)
{
    const qsizetype cr = bytes.indexOf('\r');
    return cr < 0 ? QString() : QString::fromLatin1(bytes.left(cr));
}

QString MonitorLink::cutAtCr(const QString &text)
{
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    return cr < 0 ? QString() : text.left(cr);
}

QString MonitorLink::ReponseV1() const
{
    return cutAtCr(m_state.ResponseBuffer);
}

int MonitorLink::toInteger(const QString &text)
{
    return StrToInt(text);
}

QString MonitorLink::exchangeV1(const QString &commande, bool cut)
{
    EcrireCommandeV1(commande);
    AttendreReponseV1();
    const QString answer = cut ? ReponseV1() : QString();
    m_answerMissing = !m_state.ResponseComplete || linkFailed();
    Pause(50);
    return answer;
}

QString MonitorLink::exchangeV2(const QString &commande, int readBytes, bool cut, bool pauseAfter)
{
    EcrireCommandeV2(commande);
    Pause(50);
    QString answer;
    m_answerMissing = linkFailed();
    if (readBytes > 0) {
        answer = HID_readResponse(readBytes);
        m_answerMissing = linkFailed() || !answer.contains(QLatin1Char('\r'));
        if (cut)
            answer = cutAtCr(answer);
    }
    if (pauseAfter)
        Pause(50);
    return cut ? answer : QString();
}

QString MonitorLink::VROLireParametreV1(int index)
{
    return exchangeV1(QStringLiteral("RH") + indexText(index), true);
}

QString MonitorLink::VROLireParametreV2(int index)
{
    return exchangeV2(QStringLiteral("RH") + indexText(index), 48, true, false);
}

void MonitorLink::VROEcrireParametreV1(int index, const QString &param)
{
    exchangeV1(QStringLiteral("SH") + indexText(index) + param, false);
}

void MonitorLink::VROEcrireParametreV2(int index, const QString &param)
{
    exchangeV2(QStringLiteral("SH") + indexText(index) + param, 0, false, false);
}

QString MonitorLink::VROLireVersionV1()
{
    return exchangeV1(QStringLiteral("V"), true);
}

QString MonitorLink::VROLireVersionV2()
{
    return exchangeV2(QStringLiteral("V"), 32, true, true);
}

int MonitorLink::VROLireNmesuresV1()
{
    return toInteger(exchangeV1(QStringLiteral("RN"), true));
}

int MonitorLink::VROLireNmesuresV2()
{
    return toInteger(exchangeV2(QStringLiteral("RN"), 64, true, true));
}

void MonitorLink::VROTestSigfoxV1() { exchangeV1(QStringLiteral("SF"), false); }
void MonitorLink::VROTestSigfoxV2() { exchangeV2(QStringLiteral("SF"), 64, false, false); }
void MonitorLink::VROJoinLora() { exchangeV2(QStringLiteral("SOJ"), 64, false, false); }
void MonitorLink::VROTestLora() { exchangeV2(QStringLiteral("SOS"), 64, false, false); }
bool MonitorLink::VROEffacerMemoireV1() { return confirmedV1(QStringLiteral("SM")); }
bool MonitorLink::VROEffacerMemoireV2() { return confirmedV2(QStringLiteral("SM")); }
bool MonitorLink::VRORedemarrerV1() { return confirmedV1(QStringLiteral("SR")); }
bool MonitorLink::VRORedemarrerV2() { return confirmedV2(QStringLiteral("SR")); }

bool MonitorLink::HoldsConfirmation(const QByteArray &answer)
{
    for (QByteArray line : answer.split('\r')) {
        line.replace('\n', QByteArray());
        line.replace('>', QByteArray());
        if (line.trimmed() == "OK")
            return true;
    }
    return false;
}

bool MonitorLink::confirmedV1(const QString &commande)
{
    exchangeV1(commande, false);
    // The wait ends at the first CR: after an empty line in front, "OK" may still be on its way.
    const auto beyondBounds = [this] {
        return m_clock.elapsed() - m_sentAtMs >= MaxAnswerMs || m_bytesSinceCr > MaxLineBytes;
    };
    pumpUntil([&] {
        return HoldsConfirmation(m_state.ResponseBuffer) || m_state.TimeoutExpired || linkFailed() || beyondBounds();
    });
    const bool confirmed = HoldsConfirmation(m_state.ResponseBuffer);
    if (!confirmed && !m_state.TimeoutExpired && beyondBounds())
        setFault(LinkFault::EndlessAnswer);
    return confirmed && !linkFailed();
}

bool MonitorLink::confirmedV2(const QString &commande)
{
    EcrireCommandeV2(commande);
    if (linkFailed())
        return false;
    const qint64 sentAt = m_clock.elapsed();
    Pause(50);
    QByteArray answer = HID_readResponse(64).toLatin1();
    qint64 lastByteAt = answer.isEmpty() ? sentAt : m_clock.elapsed();
    while (!HoldsConfirmation(answer) && !linkFailed()) {
        const qint64 now = m_clock.elapsed();
        if (now - lastByteAt >= TimeOutMs)
            break;
        if (now - sentAt >= MaxAnswerMs || answer.size() > MaxLineBytes) {
            // Bytes keep coming and none of them is the confirmation, as AttendreReponseV1 ends.
            setFault(LinkFault::EndlessAnswer);
            break;
        }
        Pause(20);
        const QByteArray more = HID_readResponse(64).toLatin1();
        if (!more.isEmpty()) {
            answer += more;
            lastByteAt = m_clock.elapsed();
        }
    }
    return !linkFailed() && HoldsConfirmation(answer);
}

namespace {

// "hh:nn:ss" and "dd/mm/yy" with the separators the monitor can take.
QString clockTimeText()
{
    const QTime now = QTime::currentTime();
    const QChar sep = ClockTimeSeparator();
    return QString::asprintf("%02d", now.hour()) + sep + QString::asprintf("%02d", now.minute()) + sep
        + QString::asprintf("%02d", now.second());
}

QString clockDateText()
{
    const QDate today = QDate::currentDate();
    const QChar sep = ClockDateSeparator();
    return QString::asprintf("%02d", today.day()) + sep + QString::asprintf("%02d", today.month()) + sep
        + QString::asprintf("%02d", today.year() % 100);
}

} // namespace

bool MonitorLink::VROEcrireHeureV1() { return confirmedV1(QStringLiteral("ST") + clockTimeText()); }
bool MonitorLink::VROEcrireHeureV2() { return confirmedV2(QStringLiteral("ST") + clockTimeText()); }
bool MonitorLink::VROEcrireDateV1() { return confirmedV1(QStringLiteral("SD") + clockDateText()); }
bool MonitorLink::VROEcrireDateV2() { return confirmedV2(QStringLiteral("SD") + clockDateText()); }
bool MonitorLink::VROEcrireHorlogeV1() { return VROEcrireHeureV1() && VROEcrireDateV1(); }
bool MonitorLink::VROEcrireHorlogeV2() { return VROEcrireHeureV2() && VROEcrireDateV2(); }

QString MonitorLink::VROLireModemKey(int index)
{
    HID_writeUART(QStringLiteral("RJ") + QString::number(index) + QLatin1Char('\r'));
    Pause(500);
    return HID_readResponse(64);
}

void MonitorLink::VROEcrireModemMode(const QString &modemMode)
{
    HID_writeUART(QStringLiteral("SJ") + modemMode + QLatin1Char('\r'));
    Pause(1000);
    HID_FlushUART();
}

bool IsRecordLine(QByteArrayView line, int recordFields)
{
    int fields = 0;
    bool inField = false;
    for (const char c : line) {
        if (c == '\t') {
            inField = false;
        } else if (!inField) {
            inField = true;
            if (++fields >= recordFields)
                return true;
        }
    }
    return fields >= qMax(recordFields, 1);
}

RecordWait MonitorLink::AttendreEnregistrementsV1(int count, int recordFields, const std::function<bool()> &onPump)
{
    const qint64 deadline = m_clock.elapsed() + TimeOutMs + qint64(qMax(count, 0)) * MaxRecordMs;
    QTimer guard;
    guard.setInterval(20);
    guard.start();
    // The receive handler counts CRs; records are counted here as record lines instead.
    qsizetype scanned = 0;
    qsizetype lineStart = 0;
    int records = 0;
    const auto countRecords = [&] {
        const QByteArray &buffer = m_state.ResponseBuffer;
        for (; scanned < buffer.size(); ++scanned) {
            const char c = buffer.at(scanned);
            if (c == '\r' || c == '\n') {
                if (IsRecordLine(QByteArrayView(buffer).sliced(lineStart, scanned - lineStart), recordFields))
                    ++records;
                lineStart = scanned + 1;
            }
        }
        m_state.RecordsReceived = records;
    };
    for (;;) {
        countRecords();
        if (records >= count)
            return RecordWait::Complete;
        if (linkFailed())
            return RecordWait::LinkLost;
        if (scanned - lineStart > MaxLineBytes) {
            setFault(LinkFault::EndlessAnswer);
            return RecordWait::Overflow;
        }
        if (m_state.TimeoutExpired)
            return RecordWait::Silent;
        if (m_clock.elapsed() >= deadline)
            return RecordWait::Deadline;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        countRecords();
        if (onPump && !onPump())
            return RecordWait::Cancelled;
    }
}

namespace {

// Prompts and LFs out; every complete line (empty ones skipped) moved from pending to lines.
// Returns whether one of them is a record.
bool takeLines(QByteArray &pending, QList<QByteArray> &lines, int recordFields)
{
    pending.replace('>', QByteArray());
    pending.replace('\n', QByteArray());
    bool record = false;
    qsizetype start = 0;
    for (qsizetype cr = pending.indexOf('\r'); cr >= 0; cr = pending.indexOf('\r', start)) {
        if (cr > start) {
            const QByteArray line = pending.sliced(start, cr - start);
            record = record || IsRecordLine(line, recordFields);
            lines << line;
        }
        start = cr + 1;
    }
    pending.remove(0, start);
    return record;
}

// Pause between two reads of the bridge while a record answer is incomplete (ms).
constexpr int RecordReadPauseMs = 10;
// A record answer is read in reads of this many bytes.
constexpr int RecordReadBytes = 64;

} // namespace

RecordWait MonitorLink::LireEnregistrementV2(QByteArray &pending, QList<QByteArray> &lines, int recordFields,
                                             const std::function<bool()> &onPump)
{
    QElapsedTimer silence;
    silence.start();
    QElapsedTimer exchange;
    exchange.start();
    for (;;) {
        if (linkFailed())
            return RecordWait::LinkLost;
        if (onPump && !onPump())
            return RecordWait::Cancelled;
        const QString bytes = HID_readResponse(RecordReadBytes);
        if (!bytes.isEmpty()) {
            pending.append(bytes.toLatin1());
            silence.restart();
        }
        if (takeLines(pending, lines, recordFields))
            return RecordWait::Complete;
        if (linkFailed())
            return RecordWait::LinkLost;
        if (pending.size() > MaxLineBytes) {
            setFault(LinkFault::EndlessAnswer);
            return RecordWait::Overflow;
        }
        if (silence.elapsed() >= TimeOutMs)
            return RecordWait::Silent;
        if (exchange.elapsed() >= TimeOutMs + MaxRecordMs)
            return RecordWait::Deadline;
        if (bytes.isEmpty())
            Pause(RecordReadPauseMs);
    }
}

// --- USB bridge ---------------------------------------------------------------------------

void MonitorLink::setHidApi(HidApi *api)
{
    m_hidApi = api;
}

HidApi *MonitorLink::hidApi() const
{
    return m_hidApi;
}

int MonitorLink::HID_connect()
{
    m_fault = LinkFault::None;
    m_bridgePermissionDenied = false;
    // An earlier handle is released first: nothing uses it again.
    HID_disconnect();
    const QString ttyPath = qEnvironmentVariable("VRO_FT260_TTY");
    m_ft260 = ttyPath.isEmpty() ? MakeHidFt260Library(m_hidApi ? *m_hidApi : SystemHidApi())
                                : MakeTtyFt260Library(ttyPath);
    quint32 count = 0;
    m_ft260->FT260_CreateDeviceList(&count);
    hFT = 0;
    m_ft260->FT260_OpenByVidPid(BridgeVendorId, BridgeProductId, 0, &hFT);
    if (hFT == 0) {
        m_bridgePermissionDenied = m_ft260->lastOpenPermissionDenied();
        return -1;
    }
    m_ft260->FT260_UART_Init(hFT);
    m_ft260->FT260_UART_Reset(hFT);
    m_ft260->FT260_UART_SetBaudRate(hFT, 115200);
    m_ft260->FT260_UART_SetFlowControl(hFT, FT260_UART_NO_FLOW_CTRL_MODE);
    m_ft260->FT260_UART_SetDataCharacteristics(hFT, 8, 0, 0);
    m_ft260->FT260_UART_SetBreakOff(hFT);
    trace(LinkEvent::BridgeOpen, ttyPath.toLocal8Bit());
    return 0;
}

int MonitorLink::HID_writeUART(const QString &commande)
{
    const QStringView text = commande.endsWith(QLatin1Char('\r')) ? QStringView(commande).chopped(1)
                                                                  : QStringView(commande);
    if (refuseUnsendable(text)) {
        trace(LinkEvent::BridgeWrite, {});
        return FT260_INVALID_PARAMETER;
    }
    const QByteArray bytes = WireBytes(commande) + '\r';
    if (bytes.size() > BridgeWriteBufferSize) {
        trace(LinkEvent::BridgeWrite, {});
        // Not sent at all: a cut command could set a wrong value.
        setFault(LinkFault::WriteFailed);
        return FT260_INVALID_PARAMETER;
    }
    if (!m_ft260 || hFT == 0) {
        trace(LinkEvent::BridgeWrite, {});
        setFault(LinkFault::WriteFailed);
        return FT260_INVALID_HANDLE;
    }
    quint32 written = 0;
    const FT260_STATUS status =
        m_ft260->FT260_UART_Write(hFT, reinterpret_cast<const quint8 *>(bytes.constData()),
                                  quint32(bytes.size()), quint32(bytes.size()), &written);
    trace(LinkEvent::BridgeWrite, bytes.left(int(written)));
    if (m_ft260->deviceLost(hFT))
        setFault(LinkFault::DeviceLost);
    else if (status != FT260_OK || written != quint32(bytes.size()))
        setFault(LinkFault::WriteFailed);
    return status;
}

QString MonitorLink::HID_readResponse(int nBytes)
{
    nBytes = qBound(0, nBytes, BridgeReadBufferSize);
    if (!m_ft260 || hFT == 0) {
        trace(LinkEvent::BridgeRead, {}, nBytes);
        return {};
    }
    quint8 buffer[BridgeReadBufferSize] = {};
    quint32 count = 0;
    m_ft260->FT260_UART_Read(hFT, buffer, BridgeReadBufferSize, quint32(nBytes), &count);
    if (m_ft260->deviceLost(hFT))
        setFault(LinkFault::DeviceLost);
    count = qMin<quint32>(count, quint32(nBytes));
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), int(count));
    trace(LinkEvent::BridgeRead, bytes, nBytes);
    return QString::fromLatin1(bytes);
}

void MonitorLink::HID_FlushUART()
{
    if (!m_ft260 || hFT == 0)
        return;
    QByteArray dropped;
    quint32 waiting = 0;
    m_ft260->FT260_UART_GetQueueStatus(hFT, &waiting);
    for (int reads = 0; waiting != 0 && reads < MaxFlushReads; ++reads) {
        quint8 buffer[BridgeReadBufferSize];
        quint32 count = 0;
        m_ft260->FT260_UART_Read(hFT, buffer, BridgeReadBufferSize, 64, &count);
        dropped.append(reinterpret_cast<const char *>(buffer), int(qMin<quint32>(count, 64)));
        if (m_ft260->deviceLost(hFT)) {
            setFault(LinkFault::DeviceLost);
            break;
        }
        m_ft260->FT260_UART_GetQueueStatus(hFT, &waiting);
    }
    trace(LinkEvent::BridgeFlush, dropped);
}

void MonitorLink::HID_disconnect()
{
    if (m_ft260 && hFT != 0)
        m_ft260->FT260_Close(hFT);
    hFT = 0;
}

// --- Discovery ----------------------------------------------------------------------------

void MonitorLink::setKeepDiscovery(bool keep)
{
    m_keepDiscovery = keep;
    m_keptGeneration = 0;
}

int MonitorLink::ChercheSonde()
{
    if (m_keepDiscovery && m_keptGeneration != 0)
        return m_keptGeneration;
    const int generation = searchMonitor();
    if (m_keepDiscovery)
        m_keptGeneration = generation;
    return generation;
}

int MonitorLink::searchMonitor()
{
    m_permissionDenied.clear();
    m_busyPorts.clear();
    if (HID_connect() == 0)
        return ConnectSondeV2() == 0 ? 2 : 0;

    const QStringList ports = m_portSource ? m_portSource() : SerialPortNames();
    for (QString entry : ports) {
        const qsizetype nul = entry.indexOf(QChar(0));
        if (nul >= 0)
            entry.truncate(nul);
        setPortName(entry);
        try {
            openPort();
            const int answer = ConnectSondeV1();
            closePort();
            if (answer == 0)
                return 1;
        } catch (const PortOpenError &error) {
            closePort();
            switch (ClassifyPortOpenFailure(error.error(), PortNodeReadWritable(entry))) {
            case PortOpenFailure::NoRights:
                m_permissionDenied << entry;
                break;
            case PortOpenFailure::Busy:
                m_busyPorts << entry;
                break;
            default:
                break;
            }
        }
    }
    return 0;
}

int MonitorLink::ConnectSondeV1()
{
    const bool level2 = m_state.AccessLevel == 2;
    const QString command = level2 ? QStringLiteral("I") : QStringLiteral("RT");
    const QByteArray expected = level2 ? QByteArrayLiteral("VRO") : QByteArrayLiteral(":");
    EcrireCommandeV1(QString());
    Delay(200);
    EcrireCommandeV1(command);
    Delay(200);
    AttendreReponseV1();
    if (m_state.TimeoutExpired || linkFailed())
        return -1;
    return m_state.ResponseBuffer.contains(expected) ? 0 : -1;
}

int MonitorLink::ConnectSondeV2()
{
    const bool level2 = m_state.AccessLevel == 2;
    const QString command = level2 ? QStringLiteral("I") : QStringLiteral("RT");
    const QString expected = level2 ? QStringLiteral("VRO") : QStringLiteral(":");
    EcrireCommandeV2(QString());
    Delay(200);
    EcrireCommandeV2(command);
    Delay(200);
    const QString answer = HID_readResponse(48);
    if (linkFailed())
        return -1;
    return answer.contains(expected) ? 0 : -1;
}

QString MonitorLink::openFailureDetail() const
{
    QStringList lines;
    if (!m_busyPorts.isEmpty())
        lines << tr("Le port %1 est utilisé par un autre programme : fermez ce programme, "
                    "puis recommencez.")
                     .arg(m_busyPorts.join(QStringLiteral(", ")));
    if (!m_permissionDenied.isEmpty())
        lines << tr("Accès refusé au port %1 : ajoutez votre compte au groupe « dialout » "
                    "(sudo usermod -aG dialout $USER ; « uucp » sur certains systèmes), "
                    "puis ouvrez une nouvelle session.")
                     .arg(m_permissionDenied.join(QStringLiteral(", ")));
    if (m_bridgePermissionDenied)
        lines << tr("Accès refusé au pont USB du VRO 2 : installez la règle udev fournie avec "
                    "le programme, ajoutez votre compte au groupe « plugdev » "
                    "(sudo usermod -aG plugdev $USER), ouvrez une nouvelle session, puis "
                    "rebranchez le moniteur.");
    return lines.join(QLatin1Char('\n'));
}
