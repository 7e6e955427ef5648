#include "Discovery.h"

#include "PortOpenFailure.h"

#include <QCoreApplication>

Discovery::Discovery(AppState &state, LinkContext &context, SerialTransport &serial, BridgeTransport &bridge,
                     CommandProtocol &protocol, QObject *parent)
    : QObject(parent), m_state(state), m_context(context), m_serial(serial), m_bridge(bridge),
      m_protocol(protocol)
{
}

void Discovery::setKeepDiscovery(bool keep)
{
    m_keepDiscovery = keep;
    m_keptGeneration = 0;
}

int Discovery::ChercheSonde()
{
    if (m_keepDiscovery && m_keptGeneration != 0)
        return m_keptGeneration;
    const int generation = searchMonitor();
    if (m_keepDiscovery)
        m_keptGeneration = generation;
    return generation;
}

int Discovery::searchMonitor()
{
    m_permissionDenied.clear();
    m_busyPorts.clear();
    if (m_bridge.open() == 0)
        return ConnectSondeV2() == 0 ? 2 : 0;

    const QStringList ports = m_portSource ? m_portSource() : SerialTransport::SerialPortNames();
    for (QString entry : ports) {
        const qsizetype nul = entry.indexOf(QChar(0));
        if (nul >= 0)
            entry.truncate(nul);
        m_serial.setPortName(entry);
        try {
            m_serial.open();
            const int answer = ConnectSondeV1();
            m_serial.close();
            if (answer == 0)
                return 1;
        } catch (const PortOpenError &error) {
            m_serial.close();
            switch (ClassifyPortOpenFailure(error.error(), PortNodeReadWritable(entry))) {
            case PortOpenFailure::NoRights:
                m_permissionDenied << entry;
                break;
            case PortOpenFailure::Busy:
                m_busyPorts << entry;
                break;
            default:
                break;
            }
        }
    }
    return 0;
}

namespace {

// The identification command of an access level and the text its answer must hold.
struct Identification {
    QString command;
    QByteArray expected;
};

Identification IdentificationFor(int accessLevel)
{
    if (accessLevel == 2)
        return {QStringLiteral("I"), QByteArrayLiteral("VRO")};
    return {QStringLiteral("RT"), QByteArrayLiteral(":")};
}

} // namespace

void Discovery::sendIdentification(int generation, const QString &command)
{
    ReceiveBufferV1 &receive = m_protocol.receiveV1();
    for (const QString &text : {QString(), command}) {
        if (generation == 1)
            m_protocol.EcrireCommandeV1(text);
        else
            m_protocol.EcrireCommandeV2(text);
        receive.Delay(200);
    }
}

int Discovery::ConnectSondeV1()
{
    const Identification identification = IdentificationFor(m_state.AccessLevel);
    sendIdentification(1, identification.command);
    m_protocol.receiveV1().AttendreReponseV1();
    if (m_state.TimeoutExpired || m_context.failed())
        return -1;
    return m_state.ResponseBuffer.contains(identification.expected) ? 0 : -1;
}

int Discovery::ConnectSondeV2()
{
    const Identification identification = IdentificationFor(m_state.AccessLevel);
    sendIdentification(2, identification.command);
    const QByteArray answer = m_bridge.read(48);
    if (m_context.failed())
        return -1;
    return answer.contains(identification.expected) ? 0 : -1;
}

QString Discovery::openFailureDetail() const
{
    QStringList lines;
    if (!m_busyPorts.isEmpty())
        lines << QCoreApplication::translate("MonitorLink",
                                             "Le port %1 est utilisé par un autre programme : fermez ce programme, "
                                             "puis recommencez.")
                     .arg(m_busyPorts.join(QStringLiteral(", ")));
    if (!m_permissionDenied.isEmpty())
        lines << QCoreApplication::translate("MonitorLink",
                                             "Accès refusé au port %1 : ajoutez votre compte au groupe « dialout » "
                                             "(sudo usermod -aG dialout $USER ; « uucp » sur certains systèmes), "
                                             "puis ouvrez une nouvelle session.")
                     .arg(m_permissionDenied.join(QStringLiteral(", ")));
    if (m_bridge.permissionDenied())
        lines << QCoreApplication::translate("MonitorLink",
                                             "Accès refusé au pont USB du VRO 2 : installez la règle udev fournie avec "
                                             "le programme, ajoutez votre compte au groupe « plugdev » "
                                             "(sudo usermod -aG plugdev $USER), ouvrez une nouvelle session, puis "
                                             "rebranchez le moniteur.");
    return lines.join(QLatin1Char('\n'));
}
