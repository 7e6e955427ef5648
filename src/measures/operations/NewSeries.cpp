/*
 * Sets the clock of the attached monitor, erases its measurements and restarts it, once the user
 * has agreed. ButtonInitClick handles the search, the connection and the busy state, while
 * runSteps sends the three commands in order. Link failures are looked up with linkBroken after
 * each command; those thrown as VroError end in the handler of ButtonInitClick.
 */
#include "NewSeries.h"

#include "AppState.h"
#include "MonitorLink.h"
#include "Prompt.h"
#include "VroError.h"

#include <QCoreApplication>

namespace {

// Ends the steps as soon as the link broke: what follows could not reach the monitor.
bool linkBroken(MonitorLink &link, Prompt &prompt)
{
    if (!link.linkFailed())
        return false;
    prompt.message(QCoreApplication::translate("NewSeries", "Erreur de communication avec VRO"), MsgKind::Error, MsgButton::Ok);
    return true;
}

void runSteps(Prompt &prompt, MonitorLink &link, int generation)
{
    const bool v1 = generation == 1;
    // The clock comes before the erasure, so a link that breaks on this first command leaves the
    // stored measurements alone.
    prompt.status(QCoreApplication::translate("NewSeries", "Réglage de l'horloge..."));
    v1 ? link.VROEcrireHorlogeV1() : link.VROEcrireHorlogeV2();
    if (linkBroken(link, prompt))
        return;
    prompt.status(QCoreApplication::translate("NewSeries", "Effacement des mesures..."));
    v1 ? link.VROEffacerMemoireV1() : link.VROEffacerMemoireV2();
    if (linkBroken(link, prompt))
        return;
    prompt.status(QCoreApplication::translate("NewSeries", "Redémarrage..."));
    v1 ? link.VRORedemarrerV1() : link.VRORedemarrerV2();
    if (linkBroken(link, prompt))
        return;
    prompt.message(QCoreApplication::translate("NewSeries", "OK"), MsgKind::Information, MsgButton::Ok);
}

} // namespace

void ButtonInitClick(Prompt &prompt, MonitorLink &link, AppState &)
{
    // Any answer but Yes leaves here, before the port is touched or the busy state begins.
    if (prompt.message(QCoreApplication::translate("NewSeries", "Effacer la mémoire et régler l'heure ?"), MsgKind::Warning,
                       MsgButton::Yes | MsgButton::Cancel)
        != mrYes)
        return;

    prompt.busy(true);
    prompt.status(QCoreApplication::translate("NewSeries", "Recherche VRO..."));
    try {
        const int generation = link.ChercheSonde();
        if (generation == 1) {
            prompt.status(QCoreApplication::translate("NewSeries", "Connexion en cours..."));
            // Generation 1 needs its port opened after the search; generation 2 keeps the
            // connection that the search opened.
            link.openPort();
            if (link.ConnectSondeV1() == 0)
                runSteps(prompt, link, 1);
            else
                linkBroken(link, prompt);
            link.closePort();
        } else if (generation == 2) {
            prompt.status(QCoreApplication::translate("NewSeries", "Connexion en cours..."));
            if (link.ConnectSondeV2() == 0)
                runSteps(prompt, link, 2);
            else
                linkBroken(link, prompt);
            link.closePort();
        } else {
            QString text = QCoreApplication::translate("NewSeries", "VRO introuvable");
            const QString detail = link.openFailureDetail();
            if (!detail.isEmpty())
                text += QStringLiteral("\n\n") + detail;
            prompt.message(text, MsgKind::Error, MsgButton::Ok);
        }
    } catch (const VroError &error) {
        // A throw skips the closePort calls above, so the port is closed here, before the message
        // waits for the user.
        link.closePort();
        prompt.message(error.message(), MsgKind::Error, MsgButton::Ok);
    }
    prompt.busy(false);
    prompt.status(QString());
}
