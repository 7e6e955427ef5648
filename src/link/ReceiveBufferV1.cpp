#include "ReceiveBufferV1.h"

#include "LinkWaits.h"
#include "ProtocolLimits.h"

ReceiveBufferV1::ReceiveBufferV1(AppState &state, LinkContext &context, Transport &port, QObject *parent)
    : QObject(parent), m_state(state), m_context(context), m_port(port)
{
    m_timerTimeOut.setSingleShot(true);
    m_timerTimeOut.setTimerType(Qt::PreciseTimer);
    connect(&m_timerTimeOut, &QTimer::timeout, this, &ReceiveBufferV1::TimerTimeOutTimer);
    m_timerDelay.setSingleShot(true);
    m_timerDelay.setTimerType(Qt::PreciseTimer);
    connect(&m_timerDelay, &QTimer::timeout, this, &ReceiveBufferV1::TimerDelayTimer);
    connect(&m_port, &Transport::received, this, &ReceiveBufferV1::ComPortRxChar);
    connect(&m_port, &Transport::closing, &m_timerTimeOut, &QTimer::stop);
}

void ReceiveBufferV1::ComPortRxChar(int count)
{
    const QByteArray data = m_port.read(count);
    if (data.isEmpty())
        return;
    m_state.RecordsReceived += int(data.count('\r'));
    m_state.ResponseBuffer.append(data);
    const qsizetype lastCr = data.lastIndexOf('\r');
    m_bytesSinceCr = lastCr < 0 ? m_bytesSinceCr + int(data.size()) : int(data.size() - lastCr - 1);
    StartTimeOut(ProtocolLimits::TimeOutMs);
    if (m_state.ResponseBuffer.contains('\r'))
        m_state.ResponseComplete = true;
}

void ReceiveBufferV1::StartTimeOut(int dureems)
{
    m_timerTimeOut.stop();
    m_timerTimeOut.setInterval(dureems);
    m_state.TimeoutExpired = false;
    m_timerTimeOut.start();
}

void ReceiveBufferV1::TimerTimeOutTimer()
{
    m_timerTimeOut.stop();
    m_state.TimeoutExpired = true;
}

void ReceiveBufferV1::TimerDelayTimer()
{
    m_state.DelayElapsed = true;
}

void ReceiveBufferV1::Delay(int duree)
{
    m_state.DelayElapsed = false;
    m_timerDelay.setInterval(qMax(duree, 0));
    m_timerDelay.start();
    PumpUntil([this] { return m_state.DelayElapsed; });
    m_timerDelay.stop();
}

void ReceiveBufferV1::beginAnswer()
{
    m_state.ResponseBuffer.clear();
    m_state.ResponseComplete = false;
    m_bytesSinceCr = 0;
}

void ReceiveBufferV1::answerSent()
{
    m_sentAtMs = m_context.elapsedMs();
    StartTimeOut(ProtocolLimits::TimeOutMs);
}

bool ReceiveBufferV1::beyondBounds() const
{
    return m_context.elapsedMs() - m_sentAtMs >= ProtocolLimits::MaxAnswerMs
        || m_bytesSinceCr > ProtocolLimits::MaxLineBytes;
}

void ReceiveBufferV1::AttendreReponseV1()
{
    PumpUntil([this] {
        return m_state.ResponseComplete || m_state.TimeoutExpired || m_context.failed() || beyondBounds();
    });
    if (!m_state.ResponseComplete && !m_state.TimeoutExpired) {
        // Ended by a fault or by the bounds: the answer counts as missing.
        if (!m_context.failed())
            m_context.setFault(LinkFault::EndlessAnswer);
        m_timerTimeOut.stop();
        m_state.TimeoutExpired = true;
    }
}

QString ReceiveBufferV1::ReponseV1() const
{
    const qsizetype cr = m_state.ResponseBuffer.indexOf('\r');
    return cr < 0 ? QString() : QString::fromLatin1(m_state.ResponseBuffer.left(cr));
}
