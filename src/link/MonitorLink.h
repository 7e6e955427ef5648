#pragma once

#include "AppState.h"
#include "BridgeTransport.h"
#include "CommandProtocol.h"
#include "Discovery.h"
#include "LinkContext.h"
#include "LinkWaits.h"
#include "ProtocolLimits.h"
#include "RecordWaits.h"
#include "SerialTransport.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class HidApi;

// The link to a radon monitor, as the operations and windows use it: the serial transport of
// the first generation and the FT260 bridge of the second (transport/), the command protocol
// of both generations with its waits and record reads, and discovery. Lives on the UI thread;
// every wait runs the event loop, so the window keeps painting while the caller's buttons stay
// disabled.
class MonitorLink : public QObject {
    Q_OBJECT
public:
    static constexpr int TimeOutMs = ProtocolLimits::TimeOutMs;
    static constexpr int MaxAnswerMs = ProtocolLimits::MaxAnswerMs;
    static constexpr int MaxLineBytes = ProtocolLimits::MaxLineBytes;
    static constexpr int MaxRecordMs = ProtocolLimits::MaxRecordMs;
    static constexpr int MaxFlushReads = BridgeTransport::MaxFlushReads;
    static constexpr int BridgeWriteBufferSize = BridgeTransport::WriteBufferSize;
    static int MaxParameterValueV2(int index) { return CommandProtocol::MaxParameterValueV2(index); }

    explicit MonitorLink(AppState &state, QObject *parent = nullptr);
    ~MonitorLink() override;

    AppState &state() { return m_state; }

    // --- Serial transport -----------------------------------------------------------------
    static QStringList SerialPortNames() { return SerialTransport::SerialPortNames(); }
    void setSerialPortSource(std::function<QStringList()> source) { m_discovery.setSerialPortSource(std::move(source)); }
    void setPortName(const QString &name) { m_serial.setPortName(name); }
    QString portName() const { return m_serial.portName(); }
    // Opens the named port with the line settings; throws PortOpenError when it cannot.
    void openPort() { m_serial.open(); }
    void closePort() { m_serial.close(); }
    bool isPortOpen() const { return m_serial.isOpen(); }

    // First-generation receive path (ReceiveBufferV1).
    void ComPortRxChar(int count) { receive().ComPortRxChar(count); }
    void StartTimeOut(int dureems) { receive().StartTimeOut(dureems); }
    void TimerTimeOutTimer() { receive().TimerTimeOutTimer(); }
    void TimerDelayTimer() { receive().TimerDelayTimer(); }
    void Delay(int duree) { receive().Delay(duree); }
    void Pause(int ms) { ::Pause(ms); }

    // --- Command protocol (CommandProtocol) -------------------------------------------------
    void EcrireCommandeV1(const QString &commande) { m_protocol.EcrireCommandeV1(commande); }
    void EcrireCommandeV2(const QString &commande) { m_protocol.EcrireCommandeV2(commande); }
    void AttendreReponseV1() { receive().AttendreReponseV1(); }
    QString ReponseV1() const { return m_protocol.receiveV1().ReponseV1(); }

    QString VROLireParametreV1(int index) { return m_protocol.VROLireParametreV1(index); }
    QString VROLireParametreV2(int index) { return m_protocol.VROLireParametreV2(index); }
    void VROEcrireParametreV1(int index, const QString &param) { m_protocol.VROEcrireParametreV1(index, param); }
    void VROEcrireParametreV2(int index, const QString &param) { m_protocol.VROEcrireParametreV2(index, param); }
    QString VROLireVersionV1() { return m_protocol.VROLireVersionV1(); }
    QString VROLireVersionV2() { return m_protocol.VROLireVersionV2(); }
    int VROLireNmesuresV1() { return m_protocol.VROLireNmesuresV1(); }
    int VROLireNmesuresV2() { return m_protocol.VROLireNmesuresV2(); }
    void VROTestSigfoxV1() { m_protocol.VROTestSigfoxV1(); }
    void VROTestSigfoxV2() { m_protocol.VROTestSigfoxV2(); }
    void VROJoinLora() { m_protocol.VROJoinLora(); }
    void VROTestLora() { m_protocol.VROTestLora(); }
    bool VROEffacerMemoireV1() { return m_protocol.VROEffacerMemoireV1(); }
    bool VROEffacerMemoireV2() { return m_protocol.VROEffacerMemoireV2(); }
    bool VRORedemarrerV1() { return m_protocol.VRORedemarrerV1(); }
    bool VRORedemarrerV2() { return m_protocol.VRORedemarrerV2(); }
    bool VROEcrireHeureV1() { return m_protocol.VROEcrireHeureV1(); }
    bool VROEcrireHeureV2() { return m_protocol.VROEcrireHeureV2(); }
    bool VROEcrireDateV1() { return m_protocol.VROEcrireDateV1(); }
    bool VROEcrireDateV2() { return m_protocol.VROEcrireDateV2(); }
    bool VROEcrireHorlogeV1() { return m_protocol.VROEcrireHorlogeV1(); }
    bool VROEcrireHorlogeV2() { return m_protocol.VROEcrireHorlogeV2(); }
    static bool HoldsConfirmation(const QByteArray &answer) { return CommandProtocol::HoldsConfirmation(answer); }
    QString VROLireModemKey(int index) { return m_protocol.VROLireModemKey(index); }
    void VROEcrireModemMode(const QString &modemMode) { m_protocol.VROEcrireModemMode(modemMode); }
    bool answerMissing() const { return m_protocol.answerMissing(); }

    // Read-out support (RecordWaits.h).
    RecordWait AttendreEnregistrementsV1(int count, int recordFields, const std::function<bool()> &onPump = {})
    {
        return ::AttendreEnregistrementsV1(m_state, m_context, count, recordFields, onPump);
    }
    RecordWait LireEnregistrementV2(QByteArray &pending, QList<QByteArray> &lines, int recordFields,
                                    const std::function<bool()> &onPump = {})
    {
        return ::LireEnregistrementV2(m_bridge, m_context, pending, lines, recordFields, onPump);
    }

    // --- USB bridge -----------------------------------------------------------------------
    int HID_connect() { return m_bridge.open(); }
    int HID_writeUART(const QString &commande) { return m_protocol.HID_writeUART(commande); }
    QString HID_readResponse(int nBytes) { return m_protocol.HID_readResponse(nBytes); }
    void HID_FlushUART() { m_bridge.discardInput(); }
    void HID_disconnect() { m_bridge.close(); }
    void setHidApi(HidApi *api) { m_bridge.setHidApi(api); }
    HidApi *hidApi() const { return m_bridge.hidApi(); }

    // --- Discovery (Discovery) --------------------------------------------------------------
    int ChercheSonde() { return m_discovery.ChercheSonde(); }
    void setKeepDiscovery(bool keep) { m_discovery.setKeepDiscovery(keep); }
    int ConnectSondeV1() { return m_discovery.ConnectSondeV1(); }
    int ConnectSondeV2() { return m_discovery.ConnectSondeV2(); }
    QStringList permissionDeniedPorts() const { return m_discovery.permissionDeniedPorts(); }
    QStringList busyPorts() const { return m_discovery.busyPorts(); }
    QString openFailureDetail() const { return m_discovery.openFailureDetail(); }

    // --- Faults ---------------------------------------------------------------------------
    LinkFault fault() const { return m_context.fault(); }
    bool linkFailed() const { return m_context.failed(); }
    void clearFault() { m_context.clearFault(); }
    QString refusedCommandDetail() const { return m_protocol.refusedCommandDetail(); }

    // Every write, read, open and close, for tests (no-op when unset).
    void setTrace(std::function<void(const LinkEvent &)> trace) { m_context.setTrace(std::move(trace)); }
    qint64 elapsedMs() const { return m_context.elapsedMs(); }

signals:
    // The link failed (write failure, device lost, endless answer, refused command).
    void faulted(LinkFault fault);

private:
    ReceiveBufferV1 &receive() { return m_protocol.receiveV1(); }

    AppState &m_state;
    LinkContext m_context;
    SerialTransport m_serial;
    BridgeTransport m_bridge;
    CommandProtocol m_protocol;
    Discovery m_discovery;
};
