#include "CliCommands.h"

#include "ArchiveOperations.h"
#include "CliSession.h"
#include "Dataset.h"
#include "MeasurementFile.h"
#include "NewSeries.h"
#include "OpenMeasurementFile.h"
#include "ParamFile.h"
#include "ParamOperations.h"
#include "ReadOut.h"
#include "ShownText.h"
#include "StopSignals.h"
#include "VroError.h" // before MonitorLink.h, which uses it
#include "MonitorLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The parameter windows without widgets: the fields they hold.
class FieldsViewV1 : public ParamViewV1 {
public:
    // Starts from the design defaults; RunParamsWrite replaces them with empty fields before it
    // loads a file.
    ParamFieldsV1 fields = ParamFieldsV1::designDefaults();
    ParamFieldsV1 fieldsV1() const override { return fields; }
    // Keeping what an operation shows is how its result gets out: RunParamsRead stores or lists
    // these fields afterwards.
    void showFieldsV1(const ParamFieldsV1 &shown) override { fields = shown; }
    // There are no controls to enable, so these decisions have no effect here; the commands check
    // the access level themselves.
    void setThresholdsEnabled(bool, bool) override {}
    void setWriteEnabled(bool) override {}
    void setWriteHintShown(bool) override {}
};

class FieldsViewV2 : public ParamViewV2 {
public:
    ParamFieldsV2 fields = ParamFieldsV2::designDefaults();
    ParamFieldsV2 fieldsV2() const override { return fields; }
    void showFieldsV2(const ParamFieldsV2 &shown) override { fields = shown; }
    void setWriteEnabled(bool) override {}
    void setWriteHintShown(bool) override {}
};

// A warning or a refused question counts as failure just like an error. The prompt never clears
// these records, so the answer covers everything since the session began. Texts written with
// note() are not among them.
bool succeeded(const CliSession &session)
{
    return session.prompt.errors().isEmpty() && session.prompt.warnings().isEmpty()
           && !session.prompt.refused();
}

// note() leaves no trace in errors(), so the failure is carried by the returned status alone;
// callers must return it.
int refuse(CliSession &session, const QString &text)
{
    session.prompt.note(text);
    return ExitFailure;
}

// Resolves against the current folder without requiring the file to exist: from /data/run,
// "../a.csv" gives /data/a.csv.
QString absolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(QDir::current(), path).absoluteFilePath());
}

} // namespace

QString JsonText(const QJsonObject &object)
{
    // The indented form already ends its last line, which is why callers follow it with Qt::flush
    // and not Qt::endl.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

int RunRead(CliSession &session, const CliArguments &arguments)
{
    session.prompt.setSaveFile(arguments.out);
    if (session.findMonitor() == 0)
        return ExitNoMonitor;
    RecordingChartDisplay charts;
    // Set by the read-out once the monitor has said how many measurements it holds.
    session.state.MeasurementCount = -1;
    // Ctrl+C or SIGTERM during the download stops it; the records received are saved.
    InstallStopSignals();
    ArchiveReadOut archive(arguments.archive, session.settings.ArchiveAddress());
    ButtonLireClick(session.prompt, session.link(), session.state, charts, &archive);
    session.prompt.finish();
    if (charts.shownFile().isEmpty())
        return session.state.MeasurementCount == 0 ? ExitNothingToRead : ExitFailure;
    session.out << QDir::toNativeSeparators(charts.shownFile()) << Qt::endl;
    // A shortened or stopped download, or one kept elsewhere than asked, is saved but reported
    // as a failure, so that a script does not go on to erase the monitor.
    return succeeded(session) ? ExitSuccess : ExitFailure;
}

int RunRestart(CliSession &session, const CliArguments &arguments)
{
    // On a terminal the operation asks, naming the measurements it would erase.
    if (!arguments.yes && !session.prompt.asksOnTerminal())
        return refuse(session, QCoreApplication::translate("VroCli", "Relancer règle l'horloge et efface la mémoire du VRO : "
                                  "ajouter --yes pour confirmer."));
    if (session.findMonitor() == 0)
        return ExitNoMonitor;
    ButtonInitClick(session.prompt, session.link(), session.state);
    return succeeded(session) ? ExitSuccess : ExitFailure;
}

int RunParamsRead(CliSession &session, const CliArguments &arguments)
{
    if (!session.access.markerPresent)
        return refuse(session, QCoreApplication::translate("VroCli", "Les paramètres ne sont accessibles qu'avec le fichier d'accès "
                                  "\"ftwr\" dans le dossier courant."));
    // Level 2 is needed only to save a file; listing the parameters needs just the marker.
    if (!arguments.save.isEmpty() && session.state.AccessLevel != 2)
        return refuse(session, QCoreApplication::translate("VroCli", "Enregistrer un fichier de paramètres demande le niveau "
                                  "d'accès 2."));
    const int generation = session.findMonitor();
    if (generation == 0)
        return ExitNoMonitor;

    CliPrompt &prompt = session.prompt;
    // The same link findMonitor() used; it keeps what the search found, so the operation does not
    // search again.
    MonitorLink &link = session.link();
    FieldsViewV1 v1;
    FieldsViewV2 v2;
    // The generation picks the view that gets filled; the other keeps its defaults and must not be
    // used below.
    const bool read = generation == 1 ? ReadParametersV1(prompt, link, session.state, v1)
                                      : ReadParametersV2(prompt, link, session.state, v2);
    if (!read)
        return ExitFailure;

    if (!arguments.save.isEmpty()) {
        // The extension is settled before the prompt gets the name, so the path printed below is
        // the one handed over here.
        const QString target = absolutePath(WithParamFileExtension(arguments.save));
        prompt.setSaveFile(target);
        const bool saved = generation == 1 ? SaveParamFileV1(prompt, v1) : SaveParamFileV2(prompt, v2);
        if (!saved)
            return ExitFailure;
        if (arguments.json)
            session.out << JsonText({{"generation", generation},
                                     {"file", QDir::toNativeSeparators(target)}})
                        << Qt::flush;
        else
            session.out << QDir::toNativeSeparators(target) << Qt::endl;
        return ExitSuccess;
    }

    // Without --save, the fields are turned into the text of a parameter file and its lines become
    // the output.
    ProfileFile file;
    if (generation == 1)
        StoreParamsV1(file, v1.fields);
    else
        StoreParamsV2(file, v2.fields);
    const QString header = QChar('[') + ParamFileSection + QChar(']');
    QJsonObject parameters;
    for (const QString &line : SplitLines(file.text())) {
        // Dropping the section header and blank lines leaves only the KEY=value lines.
        if (line.isEmpty() || line == header)
            continue;
        // Splits at the first equals sign only: "A=b=c" gives key "A" and value "b=c". Values stay
        // strings in the JSON.
        if (arguments.json)
            parameters.insert(line.section(QChar('='), 0, 0), line.section(QChar('='), 1));
        else
            session.out << line << Qt::endl;
    }
    if (arguments.json)
        session.out << JsonText({{"generation", generation}, {"parameters", parameters}}) << Qt::flush;
    return ExitSuccess;
}

int RunParamsWrite(CliSession &session, const CliArguments &arguments)
{
    if (!arguments.yes)
        return refuse(session, QCoreApplication::translate("VroCli", "Ecrire les paramètres dans l'instrument : ajouter --yes pour "
                                  "confirmer."));
    if (session.state.AccessLevel != 2)
        return refuse(session, QCoreApplication::translate("VroCli", "Ecrire un fichier de paramètres demande le niveau d'accès 2 "
                                  "(fichier \"ftwr\" du dossier courant)."));
    const QString path = absolutePath(arguments.file);
    const QString shownPath = ShownPath(path);
    if (!QFileInfo::exists(path))
        return refuse(session, QCoreApplication::translate("VroCli", "Fichier introuvable : %1").arg(shownPath));
    // Only a complete file of the monitor's generation is written: a key left out would be
    // written as its default (an empty text), blanking that parameter in the monitor.
    ProfileFile file;
    if (!file.load(path))
        return refuse(session, QCoreApplication::translate("VroCli", "Impossible de lire le fichier %1 : %2")
                                   .arg(shownPath, file.errorString()));
    if (!file.hasSection(ParamFileSection))
        return refuse(session, QCoreApplication::translate("VroCli", "%1 n'est pas un fichier de paramètres : "
                                                                     "section [%2] absente. Rien n'a été écrit.")
                                   .arg(shownPath, ParamFileSection));
    const int generation = session.findMonitor();
    if (generation == 0)
        return ExitNoMonitor;
    const QStringList problems = generation == 1 ? ParamFileProblemsV1(file) : ParamFileProblemsV2(file);
    if (!problems.isEmpty())
        return refuse(session, QCoreApplication::translate("VroCli", "%1 ne convient pas au moniteur (génération "
                                                                     "%2), rien n'a été écrit :")
                                       .arg(shownPath)
                                       .arg(generation)
                                   + QStringLiteral("\n  ") + problems.join(QStringLiteral("\n  ")));

    // At level 2 the window opens with empty fields; "Charger" then sets every one of them.
    CliPrompt &prompt = session.prompt;
    prompt.setOpenFile(path);
    MonitorLink &link = session.link();
    bool ok;
    if (generation == 1) {
        FieldsViewV1 view;
        view.fields = ParamFieldsV1();
        EraseConsent erase;
        erase.ask = arguments.erase;
        erase.refusalHint =
            QCoreApplication::translate("VroCli", "Ajouter --erase pour accepter l'effacement.");
        ok = LoadParamFileV1(prompt, view)
             && WriteParametersV1(prompt, link, session.state, view, erase);
    } else {
        FieldsViewV2 view;
        view.fields = ParamFieldsV2();
        ok = LoadParamFileV2(prompt, view) && WriteParametersV2(prompt, link, session.state, view);
    }
    return ok && succeeded(session) ? ExitSuccess : ExitFailure;
}

int RunAcquisitions(CliSession &session, const CliArguments &arguments)
{
    const QString path = absolutePath(arguments.file);
    const std::shared_ptr<const Dataset> dataset = Dataset::read(path);
    const MeasurementFileKind kind = dataset->kind();
    if (kind == MeasurementFileKind::NotMeasurement)
        return refuse(session, NotMeasurementFileText(dataset->table()));
    RefuseSeparatorOnlyLines(dataset->table(), path);
    session.state.AcquisitionStarts = dataset->acquisitionStarts();
    const QStringList &entries = dataset->acquisitionEntries();
    if (!arguments.json) {
        for (const QString &entry : entries)
            session.out << entry << Qt::endl;
        return ExitSuccess;
    }
    // Line numbers of the file (the header is line 0), from the first to the last line of each
    // series.
    const QList<int> &starts = session.state.AcquisitionStarts;
    QJsonArray series;
    for (qsizetype i = 0; i < entries.size() && i < starts.size(); ++i) {
        const int last = i + 1 < starts.size() ? starts.at(i + 1) - 1 : dataset->lineCount() - 1;
        series.append(QJsonObject{{"number", int(i + 1)},
                                  {"label", entries.at(i)},
                                  {"first_line", starts.at(i)},
                                  {"last_line", last}});
    }
    session.out << JsonText({{"file", QDir::toNativeSeparators(path)},
                             {"generation", kind == MeasurementFileKind::FirstGeneration ? 1 : 2},
                             {"acquisitions", series}})
                << Qt::flush;
    return ExitSuccess;
}
