#include "CommandProtocol.h"

#include "LinkWaits.h"
#include "ProtocolLimits.h"
#include "Regional.h"
#include "ShownText.h"
#include "WireText.h"

#include <QCoreApplication>
#include <QTime>

using namespace ProtocolLimits;

namespace {

QString indexText(int index)
{
    return QString::asprintf("%.2d", index);
}

QString cutAtCr(const QString &text)
{
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    return cr < 0 ? QString() : text.left(cr);
}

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

CommandProtocol::CommandProtocol(AppState &state, LinkContext &context, Transport &serial,
                                 BridgeTransport &bridge, QObject *parent)
    : QObject(parent), m_state(state), m_context(context), m_serial(serial), m_bridge(bridge),
      m_receive(state, context, serial)
{
}

bool CommandProtocol::refuseUnsendable(QStringView commande)
{
    const qsizetype bad = FirstNonWireChar(commande);
    if (bad < 0)
        return false;
    m_refusal = QCoreApplication::translate("MonitorLink",
                                            "Commande %1 non envoyée : le VRO ne peut pas recevoir le caractère %2.")
                    .arg(QuotedExcerpt(commande.left(4)), DescribeChar(commande[bad]));
    m_context.setFault(LinkFault::CommandRefused);
    return true;
}

int CommandProtocol::MaxParameterValueV2(int index)
{
    return BridgeTransport::WriteBufferSize - int(QStringLiteral("SH").size() + indexText(index).size()) - 2;
}

// --- Send primitives ------------------------------------------------------------------------

void CommandProtocol::EcrireCommandeV1(const QString &commande)
{
    m_receive.beginAnswer();
    if (refuseUnsendable(commande)) {
        // Nothing goes out; the wait that follows ends on the fault.
        m_context.trace(LinkEvent::SerialWrite, {});
    } else {
        m_serial.discardInput();
        m_serial.write(WireBytes(commande) + '\r');
    }
    m_receive.answerSent();
}

void CommandProtocol::EcrireCommandeV2(const QString &commande)
{
    HID_writeUART(commande + QLatin1Char('\r'));
}

int CommandProtocol::HID_writeUART(const QString &commande)
{
    const QStringView text = commande.endsWith(QLatin1Char('\r')) ? QStringView(commande).chopped(1)
                                                                  : QStringView(commande);
    if (refuseUnsendable(text)) {
        m_context.trace(LinkEvent::BridgeWrite, {});
        return FT260_INVALID_PARAMETER;
    }
    return m_bridge.writeUart(WireBytes(commande) + '\r');
}

QString CommandProtocol::HID_readResponse(int nBytes)
{
    return QString::fromLatin1(m_bridge.read(nBytes));
}

// --- Exchanges ------------------------------------------------------------------------------

QString CommandProtocol::exchangeV1(const QString &commande, bool cut)
{
    EcrireCommandeV1(commande);
    m_receive.AttendreReponseV1();
    const QString answer = cut ? m_receive.ReponseV1() : QString();
    m_answerMissing = !m_state.ResponseComplete || m_context.failed();
    Pause(50);
    return answer;
}

QString CommandProtocol::exchangeV2(const QString &commande, int readBytes, bool cut, bool pauseAfter)
{
    EcrireCommandeV2(commande);
    Pause(50);
    QString answer;
    m_answerMissing = m_context.failed();
    if (readBytes > 0) {
        answer = HID_readResponse(readBytes);
        m_answerMissing = m_context.failed() || !answer.contains(QLatin1Char('\r'));
        if (cut)
            answer = cutAtCr(answer);
    }
    if (pauseAfter)
        Pause(50);
    return cut ? answer : QString();
}

bool CommandProtocol::HoldsConfirmation(const QByteArray &answer)
{
    for (QByteArray line : answer.split('\r')) {
        line.replace('\n', QByteArray());
        line.replace('>', QByteArray());
        if (line.trimmed() == "OK")
            return true;
    }
    return false;
}

bool CommandProtocol::confirmedV1(const QString &commande)
{
    exchangeV1(commande, false);
    // The wait ends at the first CR: after an empty line in front, "OK" may still be on its way.
    PumpUntil([&] {
        return HoldsConfirmation(m_state.ResponseBuffer) || m_state.TimeoutExpired || m_context.failed()
            || m_receive.beyondBounds();
    });
    const bool confirmed = HoldsConfirmation(m_state.ResponseBuffer);
    if (!confirmed && !m_state.TimeoutExpired && m_receive.beyondBounds())
        m_context.setFault(LinkFault::EndlessAnswer);
    return confirmed && !m_context.failed();
}

bool CommandProtocol::confirmedV2(const QString &commande)
{
    EcrireCommandeV2(commande);
    if (m_context.failed())
        return false;
    const qint64 sentAt = m_context.elapsedMs();
    Pause(50);
    QByteArray answer = m_bridge.read(64);
    qint64 lastByteAt = answer.isEmpty() ? sentAt : m_context.elapsedMs();
    while (!HoldsConfirmation(answer) && !m_context.failed()) {
        const qint64 now = m_context.elapsedMs();
        if (now - lastByteAt >= TimeOutMs)
            break;
        if (now - sentAt >= MaxAnswerMs || answer.size() > MaxLineBytes) {
            // Bytes keep coming and none of them is the confirmation, as AttendreReponseV1 ends.
            m_context.setFault(LinkFault::EndlessAnswer);
            break;
        }
        Pause(20);
        const QByteArray more = m_bridge.read(64);
        if (!more.isEmpty()) {
            answer += more;
            lastByteAt = m_context.elapsedMs();
        }
    }
    return !m_context.failed() && HoldsConfirmation(answer);
}

// --- Commands -------------------------------------------------------------------------------

QString CommandProtocol::VROLireParametreV1(int index)
{
    return exchangeV1(QStringLiteral("RH") + indexText(index), true);
}

QString CommandProtocol::VROLireParametreV2(int index)
{
    return exchangeV2(QStringLiteral("RH") + indexText(index), 48, true, false);
}

void CommandProtocol::VROEcrireParametreV1(int index, const QString &param)
{
    exchangeV1(QStringLiteral("SH") + indexText(index) + param, false);
}

void CommandProtocol::VROEcrireParametreV2(int index, const QString &param)
{
    exchangeV2(QStringLiteral("SH") + indexText(index) + param, 0, false, false);
}

QString CommandProtocol::VROLireVersionV1()
{
    return exchangeV1(QStringLiteral("V"), true);
}

QString CommandProtocol::VROLireVersionV2()
{
    return exchangeV2(QStringLiteral("V"), 32, true, true);
}

int CommandProtocol::VROLireNmesuresV1()
{
    return StrToInt(exchangeV1(QStringLiteral("RN"), true));
}

int CommandProtocol::VROLireNmesuresV2()
{
    return StrToInt(exchangeV2(QStringLiteral("RN"), 64, true, true));
}

void CommandProtocol::VROTestSigfoxV1() { exchangeV1(QStringLiteral("SF"), false); }
void CommandProtocol::VROTestSigfoxV2() { exchangeV2(QStringLiteral("SF"), 64, false, false); }
void CommandProtocol::VROJoinLora() { exchangeV2(QStringLiteral("SOJ"), 64, false, false); }
void CommandProtocol::VROTestLora() { exchangeV2(QStringLiteral("SOS"), 64, false, false); }
bool CommandProtocol::VROEffacerMemoireV1() { return confirmedV1(QStringLiteral("SM")); }
bool CommandProtocol::VROEffacerMemoireV2() { return confirmedV2(QStringLiteral("SM")); }
bool CommandProtocol::VRORedemarrerV1() { return confirmedV1(QStringLiteral("SR")); }
bool CommandProtocol::VRORedemarrerV2() { return confirmedV2(QStringLiteral("SR")); }
bool CommandProtocol::VROEcrireHeureV1() { return confirmedV1(QStringLiteral("ST") + clockTimeText()); }
bool CommandProtocol::VROEcrireHeureV2() { return confirmedV2(QStringLiteral("ST") + clockTimeText()); }
bool CommandProtocol::VROEcrireDateV1() { return confirmedV1(QStringLiteral("SD") + clockDateText()); }
bool CommandProtocol::VROEcrireDateV2() { return confirmedV2(QStringLiteral("SD") + clockDateText()); }
bool CommandProtocol::VROEcrireHorlogeV1() { return VROEcrireHeureV1() && VROEcrireDateV1(); }
bool CommandProtocol::VROEcrireHorlogeV2() { return VROEcrireHeureV2() && VROEcrireDateV2(); }

QString CommandProtocol::VROLireModemKey(int index)
{
    HID_writeUART(QStringLiteral("RJ") + QString::number(index) + QLatin1Char('\r'));
    Pause(500);
    return HID_readResponse(64);
}

void CommandProtocol::VROEcrireModemMode(const QString &modemMode)
{
    HID_writeUART(QStringLiteral("SJ") + modemMode + QLatin1Char('\r'));
    Pause(1000);
    m_bridge.discardInput();
}
