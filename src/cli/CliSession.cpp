#include "CliSession.h"

#include "Language.h"
#include "MonitorPresence.h"
#include "VroError.h" // before MonitorLink.h, which uses it
#include "MonitorLink.h"
#include "SimulatedMonitor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Said on standard error by every command that uses the simulated monitor: its measurements are
// made up, a script must not take them for real ones.
QString simulatedMonitorNote()
{
    return QCoreApplication::translate("VroCli", "Moniteur simulé (démonstration) : ses mesures sont inventées.");
}

} // namespace

CliSession::CliSession(QTextStream &outStream, QTextStream &errStream, bool assumeYes, int simulate)
    : prompt(errStream, assumeYes), out(outStream), err(errStream), m_simulate(simulate)
{
    // The translation named after vro-cli, beside it or in the installed data folder.
    ApplyStartLanguage(state, settings);
    state.WorkingDir = WithTrailingSeparator(QDir::currentPath());
    access = DecideAccessLevel(QDir::currentPath(),
                               AccessPhrases{settings.AccessPhraseLevel1(), settings.AccessPhraseLevel2()});
    state.AccessLevel = access.level;
}

CliSession::~CliSession()
{
    // The simulated monitor belongs to the link and goes with it.
    m_link.reset();
}

MonitorLink &CliSession::link()
{
    if (!m_link) {
        m_link = std::make_unique<MonitorLink>(state);
        // One search per command: findMonitor() searches, the operation reuses what it found.
        m_link->setKeepDiscovery(true);
        const int generation = SimulatedGeneration(m_simulate);
        if (generation != 0) {
            SimulatedMonitor::attachDemo(*m_link, generation);
            state.SimulatedMonitor = true;
            prompt.note(simulatedMonitorNote());
        }
    }
    return *m_link;
}

int CliSession::findMonitor()
{
    prompt.status(QCoreApplication::translate("VroCli", "Recherche VRO..."));
    const int generation = link().ChercheSonde();
    if (generation == 1 || generation == 2)
        return generation;
    QString text = QCoreApplication::translate("VroCli", "VRO introuvable");
    const QString detail = link().openFailureDetail();
    if (!detail.isEmpty())
        text += QChar('\n') + detail;
    prompt.note(text);
    return 0;
}

void RecordingChartDisplay::showV1(MeasurementsState &state, const QString &fichier)
{
    if (m_windows)
        m_windows->showV1(state, fichier);
    m_generation = 1;
    m_file = fichier;
}

void RecordingChartDisplay::showV2(MeasurementsState &state, const QString &fichier)
{
    if (m_windows)
        m_windows->showV2(state, fichier);
    m_generation = 2;
    m_file = fichier;
}

void RecordingChartDisplay::clearV1Series()
{
    if (m_windows)
        m_windows->clearV1Series();
}

void RecordingChartDisplay::setGammaUnitLabel(const QString &unitLabel)
{
    if (m_windows)
        m_windows->setGammaUnitLabel(unitLabel);
}
