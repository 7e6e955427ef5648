#pragma once

#include "AppState.h"
#include "LinkContext.h"
#include "Transport.h"

#include <QObject>
#include <QString>
#include <QTimer>

// The first generation's receive path: received bytes gathered into ResponseBuffer, their CRs
// counted into RecordsReceived, the 2000 ms time-out restarted by every send and arrival, and the
// delay timer. Everything runs on the UI thread, between events.
class ReceiveBufferV1 : public QObject {
    Q_OBJECT
public:
    ReceiveBufferV1(AppState &state, LinkContext &context, Transport &port, QObject *parent = nullptr);

    // Receive handler: appends the waiting bytes to ResponseBuffer, counts their CRs into
    // RecordsReceived, restarts the time-out, sets ResponseComplete once a CR is in the buffer.
    void ComPortRxChar(int count);
    void StartTimeOut(int dureems);
    // The time-out fires once: TimeoutExpired becomes true.
    void TimerTimeOutTimer();
    void TimerDelayTimer();
    // Waits duree ms running the event loop (received bytes are handled meanwhile).
    void Delay(int duree);

    // Before a command goes out: the buffer emptied, the answer not complete.
    void beginAnswer();
    // After it went out: the time-out and the answer's bounds start.
    void answerSent();
    // First-generation wait: until ResponseComplete or TimeoutExpired (or a link fault, or
    // beyondBounds(): TimeoutExpired is then set and the link fails with EndlessAnswer).
    void AttendreReponseV1();
    // MaxAnswerMs since the send, or more than MaxLineBytes since the last CR.
    bool beyondBounds() const;
    // ResponseBuffer cut before its first CR (empty without CR), as text (Latin-1).
    QString ReponseV1() const;

private:
    AppState &m_state;
    LinkContext &m_context;
    Transport &m_port;
    QTimer m_timerTimeOut;
    QTimer m_timerDelay;
    qint64 m_sentAtMs = 0;
    int m_bytesSinceCr = 0;
};
