#pragma once

#include "AppState.h"
#include "BridgeTransport.h"
#include "CommandProtocol.h"
#include "LinkContext.h"
#include "SerialTransport.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// Which monitor is attached and how: the bridge is tried first, then each serial port in turn,
// with the identification command of the access level ("I" at level 2, "RT" otherwise).
class Discovery : public QObject {
    Q_OBJECT
public:
    Discovery(AppState &state, LinkContext &context, SerialTransport &serial, BridgeTransport &bridge,
              CommandProtocol &protocol, QObject *parent = nullptr);

    // Replaces SerialPortNames() as the list the search walks (tests); empty function: default.
    void setSerialPortSource(std::function<QStringList()> source) { m_portSource = std::move(source); }

    // 0: no monitor; 1: first generation on the serial port's name (port closed); 2: second
    // generation behind the bridge (left open).
    int ChercheSonde();
    // One search for a whole command (vro-cli): while kept, a ChercheSonde after one that found
    // a monitor answers that generation again without searching (the port name is kept, the
    // bridge stays open), so that the identification is not sent once more per search and
    // silent ports are waited for once. A search that found nothing is made again.
    void setKeepDiscovery(bool keep);
    // The identification on the open serial port / the open bridge: 0 identified, -1 not.
    int ConnectSondeV1();
    int ConnectSondeV2();

    // After ChercheSonde: ports that could not be opened for lack of rights, ports held by
    // another program, and a French text naming them with the fix (empty when there were
    // none). The bridge's own access failure is included.
    QStringList permissionDeniedPorts() const { return m_permissionDenied; }
    QStringList busyPorts() const { return m_busyPorts; }
    QString openFailureDetail() const;

private:
    // The search of ChercheSonde: the bridge first, then each serial port.
    int searchMonitor();
    // The empty command, then the identification command, each followed by 200 ms.
    void sendIdentification(int generation, const QString &command);

    AppState &m_state;
    LinkContext &m_context;
    SerialTransport &m_serial;
    BridgeTransport &m_bridge;
    CommandProtocol &m_protocol;
    std::function<QStringList()> m_portSource;
    QStringList m_permissionDenied;
    QStringList m_busyPorts;
    bool m_keepDiscovery = false;
    int m_keptGeneration = 0;
};
