#pragma once

#include "AppState.h"
#include "BridgeTransport.h"
#include "LinkContext.h"
#include "ReceiveBufferV1.h"
#include "Transport.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringView>

// The monitor's commands for both generations: how each is built and sent, how long the link
// waits and which answer it takes. First generation: send on the serial port, wait for a CR
// or the time-out (ReceiveBufferV1). Second generation: send through the bridge, sleep a fixed
// time, read a fixed number of bytes.
class CommandProtocol : public QObject {
    Q_OBJECT
public:
    CommandProtocol(AppState &state, LinkContext &context, Transport &serial, BridgeTransport &bridge,
                    QObject *parent = nullptr);

    ReceiveBufferV1 &receiveV1() { return m_receive; }
    const ReceiveBufferV1 &receiveV1() const { return m_receive; }

    // Longest value "SH" + index can carry to a second-generation monitor: the command, its
    // CR and the bridge's CR within the bridge's write buffer.
    static int MaxParameterValueV2(int index);

    // Both send primitives refuse a command holding a character the monitor cannot take
    // (IsWireChar): nothing of it is sent and the link fails with CommandRefused.
    void EcrireCommandeV1(const QString &commande);
    void EcrireCommandeV2(const QString &commande);
    // Writes commande and one CR through the bridge; returns the library status (FT260_OK on
    // success). commande may end with the protocol's first CR; any other character the monitor
    // cannot take refuses it (CommandRefused). A text that would not fit the write buffer is not
    // sent at all either (FT260_INVALID_PARAMETER) and counts as a write failure.
    int HID_writeUART(const QString &commande);
    // Up to nBytes (at most 128) from the bridge's receive queue, one character per byte.
    QString HID_readResponse(int nBytes);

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
    // After CommandRefused: which character of which command (for the message).
    QString refusedCommandDetail() const { return m_refusal; }

private:
    QString exchangeV1(const QString &commande, bool cut);
    QString exchangeV2(const QString &commande, int readBytes, bool cut, bool pauseAfter);
    bool confirmedV1(const QString &commande);
    bool confirmedV2(const QString &commande);
    bool refuseUnsendable(QStringView commande);

    AppState &m_state;
    LinkContext &m_context;
    Transport &m_serial;
    BridgeTransport &m_bridge;
    ReceiveBufferV1 m_receive;
    bool m_answerMissing = false;
    QString m_refusal;
};
