#include "ParamSession.h"

#include "MonitorLink.h"

#include <QCoreApplication>

ParamSession::ParamSession(Prompt &prompt, MonitorLink &link, int generation)
    : m_prompt(prompt), m_link(link), m_generation(generation)
{
}

bool ParamSession::connect(NoAnswer noAnswer)
{
    m_prompt.busy(true);
    m_prompt.status(QCoreApplication::translate("ParamSession", "Recherche VRO..."));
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
    if (m_closed)
        return;
    m_closed = true;
    if (m_portOpened)
        m_link.closePort();
    m_prompt.status(QString());
    m_prompt.busy(false);
}
