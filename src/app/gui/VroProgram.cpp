#include "VroProgram.h"

#include "ChartWindows.h"
#include "MonitorLink.h"
#include "MonitorPresence.h"
#include "ParamWindows.h"
#include "Settings.h"
#include "SimulatedMonitor.h"
#include "TFormAbout.h"
#include "TFormGraphes.h"
#include "TFormGraphesV2.h"
#include "TFormMain.h"
#include "TFormParam.h"
#include "TFormParamV2.h"
#include "WidgetPrompt.h"

#include <QCoreApplication>

ProgramOptions ParseProgramArguments(const QStringList &arguments)
{
    ProgramOptions options;
    const QString simulateOption = QStringLiteral("--simulate");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        QString value;
        if (argument == simulateOption) {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("--simulate needs 1, 2 or auto");
                return options;
            }
            value = arguments.at(++i);
        } else if (argument.startsWith(simulateOption + QLatin1Char('='))) {
            value = argument.mid(simulateOption.size() + 1);
        } else {
            options.error = QStringLiteral("unknown argument: %1").arg(argument);
            return options;
        }
        if (!ParseSimulateValue(value, &options.simulate)) {
            options.error = QStringLiteral("--simulate needs 1, 2 or auto, not '%1'").arg(value);
            return options;
        }
    }
    return options;
}

template <typename Window> void VroProgram::Created(const std::unique_ptr<Window> &window)
{
    m_creationOrder.append(QString::fromLatin1(window->metaObject()->className()));
}

VroProgram::VroProgram(Settings &settings, const ProgramOptions &options) : m_settings(settings)
{
    Link = std::make_unique<MonitorLink>(State);
    m_simulated = SimulatedGeneration(options.simulate);
    if (m_simulated != 0)
        SimulatedMonitor::attachDemo(*Link, m_simulated);

    // 1. The main window; its creation handler runs before any other window exists.
    FormMain = std::make_unique<TFormMain>(State, m_settings);
    Created(FormMain);
    // 2.
    FormParamV2 = std::make_unique<TFormParamV2>(State, *Link);
    Created(FormParamV2);
    // 3.
    FormAbout = std::make_unique<TFormAbout>();
    Created(FormAbout);
    // 4.
    FormParam = std::make_unique<TFormParam>(State, *Link);
    Created(FormParam);
    // 5.
    FormGraphesV2 = std::make_unique<TFormGraphesV2>();
    Created(FormGraphesV2);
    // 6.
    FormGraphes = std::make_unique<TFormGraphes>();
    Created(FormGraphes);

    Charts = std::make_unique<ChartWindows>(*FormGraphes, *FormGraphesV2);
    ParamWins = std::make_unique<ParamWindows>(*FormParam, *FormParamV2, FormMain.get());
    Prompt = std::make_unique<WidgetPrompt>(*FormMain);
    FormMain->setAboutForm(FormAbout.get());
    FormMain->setSimulatedMonitor(m_simulated != 0);
    FormMain->setOperations({Prompt.get(), Link.get(), Charts.get(), ParamWins.get()});
}

VroProgram::~VroProgram() = default;
