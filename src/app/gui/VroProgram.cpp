#include "VroProgram.h"

#include "ChartWindows.h"
#include "Language.h"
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

// The program calls this once before an application object exists and again after loading the
// language, to get the error translated, so the verdict must depend on the arguments alone.
ProgramOptions ParseProgramArguments(const QStringList &arguments)
{
    ProgramOptions options;
    const auto fail = [&options](const QString &error) {
        // Drops what was parsed so far, so that no half-filled simulate, language or file stands
        // beside an error.
        options = ProgramOptions();
        options.error = error;
        return options;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
            continue;
        }
        if (argument == QLatin1String("--version") || argument == QLatin1String("-v")) {
            options.version = true;
            continue;
        }
        // A lone "-" counts as a file name, like a word without a leading dash.
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            if (!options.file.isEmpty())
                return fail(QCoreApplication::translate("VroProgram", "Un seul fichier de mesures à la fois : %1").arg(argument));
            options.file = argument;
            continue;
        }
        QString name = argument;
        QString value;
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        // Only long options split at "=": --language=fr gives the name "--language" and the value
        // "fr", while -x=1 keeps its whole text as name and is refused below.
        const bool inlineValue = argument.startsWith(QLatin1String("--")) && equals > 0;
        if (inlineValue) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        // Tested before a value is taken, so an unknown option does not consume the next word.
        // --help=x ends here too, as it equals neither help spelling.
        if (name != QLatin1String("--simulate") && name != QLatin1String("--language"))
            return fail(QCoreApplication::translate("VroProgram", "Option inconnue : %1").arg(argument));
        if (!inlineValue) {
            if (i + 1 >= arguments.size())
                return fail(QCoreApplication::translate("VroProgram", "L'option %1 attend une valeur.").arg(name));
            // Takes the next word whatever it looks like and moves i past it, so the loop does not
            // read it again: "--language --help" fails on the value "--help".
            value = arguments.at(++i);
        }
        if (name == QLatin1String("--simulate")) {
            if (!ParseSimulateValue(value, &options.simulate))
                return fail(QCoreApplication::translate("VroProgram", "--simulate attend 1, 2 ou auto, pas « %1 ».").arg(value));
        } else if (value == QLatin1String("fr")) {
            options.language = LanguageFrench;
        } else if (value == QLatin1String("en")) {
            options.language = LanguageEnglish;
        } else {
            return fail(QCoreApplication::translate("VroProgram", "--language attend fr ou en, pas « %1 ».").arg(value));
        }
    }
    // Checked after the loop, so the order of the words does not matter; --help and --version
    // together are accepted.
    if ((options.help || options.version)
        && (options.simulate != 0 || options.language != 0 || !options.file.isEmpty()))
        return fail(QCoreApplication::translate("VroProgram", "--help et --version s'emploient seuls."));
    return options;
}

QString ProgramUsage()
{
    // The French text is also the lookup key of its translation: once it is edited, a translation
    // stored under the old text no longer matches and Qt returns the French.
    return QCoreApplication::translate("VroProgram", "Utilisation : vro [--simulate 1|2|auto] [--language fr|en] [FICHIER]\n"
              "Lit, affiche et configure le moniteur radon VRO.\n"
              "\n"
              "  FICHIER           fichier de mesures (.csv, .txt) à afficher en graphiques\n"
              "                    dès le démarrage\n"
              "  --language fr|en  enregistre la langue de l'interface (comme les drapeaux),\n"
              "                    puis démarre dans cette langue\n"
              "  --simulate 1|2    un moniteur simulé de 1re ou 2e génération (démonstration)\n"
              "  --simulate auto   un moniteur simulé seulement si aucun port série ni pont USB\n"
              "                    n'est présent\n"
              "  -h, --help        affiche cette aide\n"
              "  -v, --version     affiche la version\n"
              "\n"
              "Les opérations sans fenêtre (scripts, lectures planifiées) : vro-cli --help.\n");
}

template <typename Window> void VroProgram::Created(const std::unique_ptr<Window> &window)
{
    // The name comes from the Qt meta-object; a window class without Q_OBJECT would be listed
    // under its base class.
    m_creationOrder.append(QString::fromLatin1(window->metaObject()->className()));
}

VroProgram::VroProgram(Settings &settings, const ProgramOptions &options) : m_settings(settings)
{
    Link = std::make_unique<MonitorLink>(State);
    m_simulated = SimulatedGeneration(options.simulate);
    State.SimulatedMonitor = m_simulated != 0;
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
    FormMain->setSimulatedMonitor(m_simulated);
    FormMain->setOperations({Prompt.get(), Link.get(), Charts.get(), ParamWins.get()});
}

// Defined here because deleting through the unique_ptr members needs the complete classes. Members
// are destroyed in reverse order of declaration: helpers, windows, then Link and State.
VroProgram::~VroProgram() = default;
