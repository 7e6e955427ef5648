#pragma once

#include "AppState.h"
#include "VroError.h"
#include "Ft260Library.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class HidApi;

// The serial port of a first-generation monitor could not be opened (absent, taken, no rights).
class PortOpenError : public VroError {
public:
    PortOpenError(const QString &message, const QString &portName, QSerialPort::SerialPortError error)
        : VroError(message), m_portName(portName), m_error(error) {}
    const QString &portName() const { return m_portName; }
    QSerialPort::SerialPortError error() const { return m_error; }

private:
    QString m_portName;
    QSerialPort::SerialPortError m_error;
};

// Why the link stopped working during an operation. Cleared by openPort() and HID_connect().
enum class LinkFault {
    None,
    WriteFailed,   // bytes could not be handed to the port or the bridge
    DeviceLost,    // the port or the bridge disappeared (unplugged)
    EndlessAnswer, // bytes kept arriving without an end of line beyond the bounds below
    CommandRefused, // a command held a character the monitor cannot take: nothing of it sent
};

// How the wait for downloaded records ended.
enum class RecordWait {
    Complete,  // every record asked for arrived
    Silent,    // 2000 ms without any received byte
    Overflow,  // more than MaxLineBytes arrived without a line end: not records
    Deadline,  // bytes kept arriving past the time the records asked for may take
    LinkLost,  // write failure or device lost
    Cancelled, // the caller asked to stop
};

// A downloaded line is a record when it holds at least recordFields tab-separated non-empty
// fields (with recordFields 1 or less: any non-empty line). Other text (an acknowledgement, an
// error answer, noise) is not a record.
bool IsRecordLine(QByteArrayView line, int recordFields);

// One exchange on the wire, for tests and diagnostics.
struct LinkEvent {
    enum Kind { SerialWrite, BridgeWrite, BridgeRead, BridgeFlush, PortOpen, PortClose, BridgeOpen };
    Kind kind;
    QByteArray bytes;   // bytes written (traced once written) or read
    int requested = 0;  // bytes asked for by a bridge read
    qint64 atMs = 0;    // milliseconds since the link was created
};

// The link to a radon monitor: the command protocol of both generations, the serial transport
// of the first generation (QSerialPort, 115200 8N1, no flow control), the FT260 USB bridge of
// the second generation, and discovery. Lives on the UI thread; every wait runs the event loop,
// so the window keeps painting while the caller's buttons stay disabled.
class MonitorLink : public QObject {
    Q_OBJECT
public:
    // Time-out of a first-generation answer: 2000 ms after the send or the last received bytes.
    static constexpr int TimeOutMs = 2000;
    // A first-generation answer wait also ends this long after the send, whatever keeps arriving
    // (a device that streams bytes without ever sending a CR).
    static constexpr int MaxAnswerMs = 10000;
    // No answer or record line is longer; more bytes without a CR end the waits.
    static constexpr int MaxLineBytes = 4096;
    // Longest an honest monitor takes over one record line: a line of MaxLineBytes takes 356 ms
    // at 115200 baud 8N1, the rest is the monitor's own memory read. A record wait ends
    // TimeOutMs plus this for each record it waits for after it began, whatever keeps arriving.
    static constexpr int MaxRecordMs = 500;
    // HID_FlushUART stops after this many 64-byte reads even if bytes keep arriving.
    static constexpr int MaxFlushReads = 64;
    // The bridge write buffer: a command and its CR must fit (31 characters + CR).
    static constexpr int BridgeWriteBufferSize = 32;
    // Longest value "SH" + index can carry to a second-generation monitor: the command, its
    // CR and the bridge's CR within BridgeWriteBufferSize.
    static int MaxParameterValueV2(int index);

    explicit MonitorLink(AppState &state, QObject *parent = nullptr);
    ~MonitorLink() override;

    AppState &state() { return m_state; }

    // --- Serial transport -----------------------------------------------------------------
    // Ports to search, in order: VRO_SERIAL_PORTS (comma-separated device paths) when set,
    // otherwise the ports the system lists, sorted case-insensitively.
    static QStringList SerialPortNames();
    // Replaces SerialPortNames() as the list discovery walks (tests); empty function: default.
    void setSerialPortSource(std::function<QStringList()> source);
    void setPortName(const QString &name);
    QString portName() const;
    // Opens the named port with the line settings; throws PortOpenError when it cannot.
    void openPort();
    // Closes the port; closing a closed port is harmless.
    void closePort();
    bool isPortOpen() const;

    // Receive handler: appends the waiting bytes to ResponseBuffer, counts their CRs into
    // RecordsReceived, restarts the time-out, sets ResponseComplete once a CR is in the buffer.
    void ComPortRxChar(int count);
    void StartTimeOut(int dureems);
    // The time-out fires once: TimeoutExpired becomes true.
    void TimerTimeOutTimer();
    void TimerDelayTimer();
    // Waits duree ms running the event loop (received bytes are handled meanwhile).
    void Delay(int duree);
    // A fixed pause of the protocol (the "pause n" of the command table), run in the event loop.
    void Pause(int ms);

    // --- Command protocol -----------------------------------------------------------------
    // Both send primitives refuse a command holding a character the monitor cannot take
    // (IsWireChar): nothing of it is sent and the link fails with CommandRefused.
    void EcrireCommandeV1(const QString &commande);
    void EcrireCommandeV2(const QString &commande);
    // First-generation wait: until ResponseComplete or TimeoutExpired (or a link fault, or
    // MaxAnswerMs / MaxLineBytes for a device that never sends a CR: TimeoutExpired is then set).
    void AttendreReponseV1();
    // ResponseBuffer cut before its first CR (empty without CR), as text (Latin-1).
    QString ReponseV1() const;

    QString VROLireParametreV1(int index);
    QString VROLireParametreV2(int index);
    void VROEcrireParametreV1(int index, const QString &param);
    void VROEcrireParametreV2(int index, const QString &param);
    QString VROLireVersionV1();
    QString VROLireVersionV2();
    // Throws ConversionError "'<text>' n'est pas une valeur entière correcte".
    int VROLireNmesuresV1();
    int VROLireNmesuresV2();
    void VROTestSigfoxV1();
    void VROTestSigfoxV2();
    void VROJoinLora();
    void VROTestLora();
    // "SM", "SR", "ST" + time, "SD" + date: true when the monitor confirmed the command with
    // "OK" (HoldsConfirmation). The exchange is the documented one; when "OK" is not in the
    // answer taken, the link waits on for it until TimeOutMs pass without a byte, so a slow
    // monitor is not taken for a silent one; bytes that keep coming without it beyond
    // MaxAnswerMs or MaxLineBytes fail the link with EndlessAnswer. A refused command is not
    // confirmed and nothing is read for it.
    bool VROEffacerMemoireV1();
    bool VROEffacerMemoireV2();
    bool VRORedemarrerV1();
    bool VRORedemarrerV2();
    // "ST" + the current time "hh:nn:ss" and "SD" + the current date "dd/mm/yy", with
    // ClockTimeSeparator and ClockDateSeparator.
    bool VROEcrireHeureV1();
    bool VROEcrireHeureV2();
    bool VROEcrireDateV1();
    bool VROEcrireDateV2();
    // "ST" + time then "SD" + date, the time taken first; "SD" is not sent when "ST" was not
    // confirmed, so that the clock is never left half set by this program.
    bool VROEcrireHorlogeV1();
    bool VROEcrireHorlogeV2();
    // "OK" on a line of its own, prompts (">") and blanks aside: how the monitor confirms a
    // command that sets or erases something.
    static bool HoldsConfirmation(const QByteArray &answer);
    QString VROLireModemKey(int index);
    void VROEcrireModemMode(const QString &modemMode);

    // Whether the answer of the last command exchanged (with an answer taken) was missing: no
    // CR before the time-out or in the bytes read, or the link failed.
    bool answerMissing() const { return m_answerMissing; }

    // Read-out support (first generation): after EcrireCommandeV1("RM"), waits until count
    // records (IsRecordLine with recordFields) are in ResponseBuffer, 2000 ms of silence,
    // MaxLineBytes without a line end, TimeOutMs + count x MaxRecordMs after the wait began
    // (Deadline), or a link fault. Lines end with CR or LF: extra CRs or LFs, LF-only line ends
    // and lines that are not records neither add nor cost a record. RecordsReceived holds the
    // records counted so far. onPump runs after each batch of events (progress display); false
    // stops the wait.
    RecordWait AttendreEnregistrementsV1(int count, int recordFields, const std::function<bool()> &onPump = {});
    // Read-out support (second generation): the answer to one "RM", after its send and pause.
    // Reads the bridge at least once, then again every few ms until a record line (IsRecordLine
    // with recordFields) is complete, 2000 ms pass without any byte, more than MaxLineBytes wait
    // without a CR, TimeOutMs + MaxRecordMs pass (Deadline), or the link fails. Prompts (">")
    // and LFs are removed from `pending` as bytes arrive; every complete line, record or other
    // text, is taken out without its CR and appended to `lines` in the order it came; empty
    // lines are skipped. What follows the last CR stays in `pending`: the start of the next
    // answer or, on any ending but Complete, a line cut short. onPump runs before each read;
    // false stops the wait.
    RecordWait LireEnregistrementV2(QByteArray &pending, QList<QByteArray> &lines, int recordFields,
                                    const std::function<bool()> &onPump = {});

    // --- USB bridge -----------------------------------------------------------------------
    // 0: bridge open and configured; -1: no bridge. VRO_FT260_TTY, when set, names a serial
    // device that stands for the bridge's UART (115200 8N1) in place of the HID device.
    int HID_connect();
    // Writes commande and one CR; returns the library status (FT260_OK on success).
    // commande may end with the protocol's first CR; any other character the monitor cannot
    // take refuses it (CommandRefused). A text that would not fit the write buffer is not sent
    // at all either (FT260_INVALID_PARAMETER) and counts as a write failure.
    int HID_writeUART(const QString &commande);
    // Up to nBytes (at most 128) from the receive queue, one character per byte.
    QString HID_readResponse(int nBytes);
    // Reads and drops what waits in the receive queue (at most MaxFlushReads reads).
    void HID_FlushUART();
    void HID_disconnect();

    // The HID library under the bridge layer; by default the system's hidapi. Tests and the
    // simulated monitors install an emulator of the chip. nullptr restores the default.
    void setHidApi(HidApi *api);
    HidApi *hidApi() const;

    // --- Discovery ------------------------------------------------------------------------
    // 0: no monitor; 1: first generation on portName() (port closed); 2: second generation
    // behind the bridge (left open).
    int ChercheSonde();
    // One search for a whole command (vro-cli): while kept, a ChercheSonde after one that found
    // a monitor answers that generation again without searching (the port name is kept, the
    // bridge stays open), so that the identification is not sent once more per search and
    // silent ports are waited for once. A search that found nothing is made again.
    void setKeepDiscovery(bool keep);
    int ConnectSondeV1();
    int ConnectSondeV2();
    // After ChercheSonde: ports that could not be opened for lack of rights, ports held by
    // another program, and a French text naming them with the fix (empty when there were
    // none). The bridge's own access failure is included.
    QStringList permissionDeniedPorts() const { return m_permissionDenied; }
    QStringList busyPorts() const { return m_busyPorts; }
    QString openFailureDetail() const;

    // --- Faults ---------------------------------------------------------------------------
    LinkFault fault() const { return m_fault; }
    bool linkFailed() const { return m_fault != LinkFault::None; }
    void clearFault() { m_fault = LinkFault::None; }
    // After CommandRefused: which character of which command (for the message).
    QString refusedCommandDetail() const { return m_refusal; }

    // Every write, read, open and close, for tests (no-op when unset).
    void setTrace(std::function<void(const LinkEvent &)> trace);
    qint64 elapsedMs() const { return m_clock.elapsed(); }

signals:
    // The link failed (write failure, device lost, endless answer).
    void faulted(LinkFault fault);

private:
    // The search of ChercheSonde: the bridge first, then each serial port.
    int searchMonitor();
    void onSerialError(QSerialPort::SerialPortError error);
    void setFault(LinkFault fault);
    void trace(LinkEvent::Kind kind, const QByteArray &bytes, int requested = 0);
    void pumpUntil(const std::function<bool()> &done);
    QString exchangeV1(const QString &commande, bool cut);
    QString exchangeV2(const QString &commande, int readBytes, bool cut, bool pauseAfter);
    bool confirmedV1(const QString &commande);
    bool confirmedV2(const QString &commande);
    static QString cutAtCr(const QString &text);
    static QString cutAtCr(const QByteArray &bytes);
    static int toInteger(const QString &text);
    bool refuseUnsendable(QStringView commande);

    AppState &m_state;
    QSerialPort m_port;
    QString m_portName;
    QTimer m_timerTimeOut;
    QTimer m_timerDelay;
    QElapsedTimer m_clock;
    qint64 m_sentAtMs = 0;
    int m_bytesSinceCr = 0;
    bool m_answerMissing = false;
    LinkFault m_fault = LinkFault::None;
    QString m_refusal;
    QStringList m_permissionDenied;
    QStringList m_busyPorts;
    bool m_bridgePermissionDenied = false;
    bool m_keepDiscovery = false;
    int m_keptGeneration = 0;

    HidApi *m_hidApi = nullptr;
    std::unique_ptr<Ft260Library> m_ft260;
    FT_HANDLE hFT = 0;

    std::function<void(const LinkEvent &)> m_trace;
    std::function<QStringList()> m_portSource;
};
