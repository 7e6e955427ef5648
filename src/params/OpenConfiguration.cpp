/*
 * Looks for a monitor and opens the parameter window of the generation found. Without a monitor,
 * access level 2 lets the user pick the generation, and other levels get an error message. The
 * branches share the prompt's busy state and status line, set before the search and cleared once
 * at the end, so a branch must not return early.
 */
#include "OpenConfiguration.h"

#include "MonitorLink.h"

#include <QCoreApplication>

void OpenConfiguration(Prompt &prompt, MonitorLink &link, AppState &state,
                       ConfigurationWindows &windows)
{
    prompt.busy(true);
    prompt.status(QCoreApplication::translate("TFormMain", "Recherche VRO..."));
    const int generation = link.ChercheSonde();
    if (generation == 1) {
        prompt.status(QCoreApplication::translate("TFormMain", "Connexion en cours..."));
        try {
            link.openPort();
            // The window opens without a read; it opens the port for each of its own operations.
            if (link.ConnectSondeV1() == 0) {
                windows.showParamWindowV1();
                windows.disableMainWindow();
            }
        } catch (const PortOpenError &e) {
            prompt.message(e.message(), MsgKind::Error, MsgButton::Ok);
        }
        // Reached after a successful connection, a refused one and a caught PortOpenError alike,
        // so the port isn't left open behind the window.
        link.closePort();
    } else if (generation == 2) {
        // Below or above level 2 the read runs before the window is shown; level 2 gets the window
        // without it.
        if (state.AccessLevel != 2)
            windows.readParamWindowV2();
        windows.showParamWindowV2();
    } else if (state.AccessLevel == 2) {
        const int answer = prompt.message(QCoreApplication::translate("TFormMain", "VRO introuvable. Quel type d'appareil ?"),
                                          MsgKind::Error, MsgButton::Yes | MsgButton::No,
                                          QString(),
                                          {QStringLiteral("V1"), QStringLiteral("V2")});
        // The Yes button is captioned V1; any answer other than mrYes opens the V2 window.
        if (answer == mrYes)
            windows.showParamWindowV1();
        else
            windows.showParamWindowV2();
        windows.disableMainWindow();
    } else {
        QString text = QCoreApplication::translate("TFormMain", "VRO introuvable");
        const QString detail = link.openFailureDetail();
        if (!detail.isEmpty())
            text += QLatin1Char('\n') + detail;
        prompt.message(text, MsgKind::Error, MsgButton::Ok);
    }
    prompt.busy(false);
    prompt.status(QString());
}
