#include "NewSeries.h"

#include "AppState.h"
#include "MonitorLink.h"
#include "Prompt.h"
#include "VroError.h"

#include <QCoreApplication>

namespace {

QString keptInMemory()
{
    return QCoreApplication::translate("NewSeries", "L'opération est arrêtée avant l'effacement : les mesures sont toujours dans le VRO.");
}

// Ends the steps as soon as the link broke or refused a command: what follows could not reach
// the monitor, or would leave it half set. `beforeErase`: "SM" was not sent yet.
bool linkBroken(MonitorLink &link, Prompt &prompt, bool beforeErase)
{
    if (!link.linkFailed())
        return false;
    QString text = QCoreApplication::translate("NewSeries", "Erreur de communication avec VRO");
    if (link.fault() == LinkFault::CommandRefused)
        text = link.refusedCommandDetail();
    if (beforeErase)
        text += QStringLiteral("\n") + keptInMemory();
    prompt.message(text, MsgKind::Error, MsgButton::Ok);
    return true;
}

// The number of measurements the monitor holds; -1 when its answer is not a number.
int measurementCount(MonitorLink &link, int generation)
{
    try {
        return generation == 1 ? link.VROLireNmesuresV1() : link.VROLireNmesuresV2();
    } catch (const ConversionError &) {
        return -1;
    }
}

QString questionText(int count)
{
    QString held;
    if (count < 0)
        held = QCoreApplication::translate("NewSeries", "Le VRO n'a pas indiqué combien de mesures il contient.");
    else if (count == 0)
        held = QCoreApplication::translate("NewSeries", "La mémoire du VRO ne contient aucune mesure.");
    else if (count == 1)
        held = QCoreApplication::translate("NewSeries", "La mémoire du VRO contient 1 mesure : elle sera effacée.");
    else
        held = QCoreApplication::translate("NewSeries", "La mémoire du VRO contient %1 mesures : elles seront effacées.").arg(count);
    return held + QStringLiteral("\n") + QCoreApplication::translate("NewSeries", "Effacer la mémoire et régler l'heure ?");
}

void runSteps(Prompt &prompt, MonitorLink &link, int generation)
{
    const bool v1 = generation == 1;
    prompt.status(QCoreApplication::translate("NewSeries", "Réglage de l'horloge..."));
    // The date only after a confirmed time: a clock is never left half set by this program.
    const bool timeSet = v1 ? link.VROEcrireHeureV1() : link.VROEcrireHeureV2();
    if (linkBroken(link, prompt, true))
        return;
    const bool dateSet = timeSet && (v1 ? link.VROEcrireDateV1() : link.VROEcrireDateV2());
    if (linkBroken(link, prompt, true))
        return;
    if (!dateSet) {
        prompt.message(QCoreApplication::translate("NewSeries", "Le VRO n'a pas confirmé la commande %1 (réglage de l'horloge).")
                               .arg(timeSet ? QStringLiteral("SD") : QStringLiteral("ST"))
                           + QStringLiteral("\n") + keptInMemory(),
                       MsgKind::Error, MsgButton::Ok);
        return;
    }

    prompt.status(QCoreApplication::translate("NewSeries", "Effacement des mesures..."));
    const bool erased = v1 ? link.VROEffacerMemoireV1() : link.VROEffacerMemoireV2();
    if (linkBroken(link, prompt, false))
        return;
    // Sent whatever "SM" got back: a monitor that erased without saying so is not left stopped.
    prompt.status(QCoreApplication::translate("NewSeries", "Redémarrage..."));
    const bool restarted = v1 ? link.VRORedemarrerV1() : link.VRORedemarrerV2();
    if (linkBroken(link, prompt, false))
        return;
    if (erased && restarted) {
        prompt.message(QCoreApplication::translate("NewSeries", "OK"), MsgKind::Information, MsgButton::Ok);
        return;
    }
    QStringList lines;
    if (!erased)
        lines << QCoreApplication::translate("NewSeries", "Le VRO n'a pas confirmé l'effacement des mesures (commande SM) : elles sont peut-être "
                    "encore dans sa mémoire.");
    if (!restarted)
        lines << QCoreApplication::translate("NewSeries", "Le VRO n'a pas confirmé le redémarrage (commande SR) : il ne mesure peut-être pas.");
    lines << QCoreApplication::translate("NewSeries", "Vérifier le branchement, puis relancer.");
    prompt.message(lines.join(QStringLiteral("\n")), MsgKind::Error, MsgButton::Ok);
}

// After the identification: the question, naming what will be erased, then the steps.
void confirmAndRun(Prompt &prompt, MonitorLink &link, int generation)
{
    const int count = measurementCount(link, generation);
    if (linkBroken(link, prompt, true))
        return;
    if (prompt.ask(questionText(count), MsgKind::Warning, MsgButton::Yes | MsgButton::No, MsgButton::No) != mrYes)
        return;
    runSteps(prompt, link, generation);
}

} // namespace

void ButtonInitClick(Prompt &prompt, MonitorLink &link, AppState &)
{
    prompt.busy(true);
    prompt.status(QCoreApplication::translate("NewSeries", "Recherche VRO..."));
    try {
        const int generation = link.ChercheSonde();
        if (generation == 1 || generation == 2) {
            prompt.status(QCoreApplication::translate("NewSeries", "Connexion en cours..."));
            if (generation == 1)
                link.openPort();
            const int handshake = generation == 1 ? link.ConnectSondeV1() : link.ConnectSondeV2();
            if (handshake == 0)
                confirmAndRun(prompt, link, generation);
            else
                linkBroken(link, prompt, true);
            // The bridge stays open; the serial port is closed by every ending.
            link.closePort();
        } else {
            QString text = QCoreApplication::translate("NewSeries", "VRO introuvable");
            const QString detail = link.openFailureDetail();
            if (!detail.isEmpty())
                text += QStringLiteral("\n\n") + detail;
            prompt.message(text, MsgKind::Error, MsgButton::Ok);
        }
    } catch (const VroError &error) {
        link.closePort();
        prompt.message(error.message(), MsgKind::Error, MsgButton::Ok);
    }
    prompt.busy(false);
    prompt.status(QString());
}
