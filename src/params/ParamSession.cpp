/*
 * Carries one exchange with the monitor from search to closing. The read and write loops pass each
 * parameter to MonitorLink without checking it, and reportOutcome() asks at the end whether the
 * link failed. m_generation selects the V1 or V2 commands, while m_portOpened and m_closed let
 * close() undo what was done, and only once.
 */
#include "ParamSession.h"

#include "MonitorLink.h"
#include "ParamFields.h"

#include <QCoreApplication>

ParamSession::ParamSession(Prompt &prompt, MonitorLink &link, int generation)
    : m_prompt(prompt), m_link(link), m_generation(generation)
{
}

// A failed connect() leaves the busy state on; the caller's close() or the destructor ends it.
bool ParamSession::connect(NoAnswer noAnswer)
{
    m_prompt.busy(true);
    m_prompt.status(QCoreApplication::translate("ParamSession", "Recherche VRO..."));
    // The search result is compared with the generation wanted, so a monitor of the other
    // generation is also told as not found.
    if (m_link.ChercheSonde() != m_generation) {
        notFound();
        return false;
    }
    m_prompt.status(QCoreApplication::translate("ParamSession", "Connexion en cours..."));
    int identified = -1;
    if (m_generation == 1) {
        try {
            m_link.openPort();
        } catch (const PortOpenError &e) {
            m_prompt.message(e.message(), MsgKind::Error, MsgButton::Ok);
            return false;
        }
        // Set only after openPort() returned without throwing, yet before the identification, so
        // that a monitor that does not answer still gets its port closed.
        m_portOpened = true;
        identified = m_link.ConnectSondeV1();
    } else {
        identified = m_link.ConnectSondeV2();
    }
    if (identified != 0) {
        if (noAnswer == NoAnswer::NotFound)
            notFound();
        else
            communicationError();
        return false;
    }
    return true;
}

bool ParamSession::linkLost() const { return m_link.linkFailed(); }

QMap<int, QString> ParamSession::readParameters(std::span<const int> order)
{
    constexpr int kMaxThresholdAnswer = 24;
    QMap<int, QString> answers;
    for (int index : order) {
        QString answer = m_generation == 1 ? m_link.VROLireParametreV1(index)
                                           : m_link.VROLireParametreV2(index);
        if ((index == ParamIndex::SeuilChauffage || index == ParamIndex::SeuilHumidite)
            && answer.size() > kMaxThresholdAnswer)
            answer = QStringLiteral("0");
        answers[index] = answer;
    }
    return answers;
}

void ParamSession::writeParameters(std::span<const int> order, const QMap<int, QString> &values)
{
    // An index absent from values is not skipped: value() yields an empty text, and that is sent.
    for (int index : order) {
        if (m_generation == 1)
            m_link.VROEcrireParametreV1(index, values.value(index));
        else
            m_link.VROEcrireParametreV2(index, values.value(index));
    }
}

bool ParamSession::reportOutcome(const QString &done)
{
    if (linkLost()) {
        communicationError();
        return false;
    }
    m_prompt.message(done, MsgKind::Information, MsgButton::Ok);
    return true;
}

void ParamSession::communicationError()
{
    m_prompt.message(QCoreApplication::translate("ParamSession", "Erreur de communication avec VRO"),
                     MsgKind::Error, MsgButton::Ok);
}

void ParamSession::notFound()
{
    QString text = QCoreApplication::translate("ParamSession", "VRO introuvable");
    const QString detail = m_link.openFailureDetail();
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    m_prompt.message(text, MsgKind::Error, MsgButton::Ok);
}

void ParamSession::close()
{
    // Handlers close explicitly and the destructor calls again; without this test the second call
    // would clear a status line and busy state that may belong to a later operation.
    if (m_closed)
        return;
    m_closed = true;
    if (m_portOpened)
        m_link.closePort();
    m_prompt.status(QString());
    m_prompt.busy(false);
}
