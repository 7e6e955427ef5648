#include "OpenMeasurementFile.h"

#include "OpenedMeasurements.h"
#include "ChartDisplay.h"
#include "Dataset.h"
#include "MeasurementFile.h"
#include "Prompt.h"
#include "ShownText.h"
#include "VroError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>

void RefuseSeparatorOnlyLines(const MeasurementLines &table, const QString &fichier)
{
    const QChar separator = TableSeparator(table);
    const qsizetype i = table.firstLineConsistingOf(separator, 1);
    if (i >= 0)
        throw VroError(QCoreApplication::translate("OpenMeasurementFile",
                                                   "Ligne %1 du fichier \"%2\" : aucune valeur, "
                                                   "seulement des séparateurs. Supprimer cette "
                                                   "ligne pour ouvrir le fichier.")
                           .arg(i + 1)
                           .arg(ShownPath(fichier)));
}

namespace {

// Shows the table already loaded into state.MeasurementTable when it is of generation `kind`.
bool showIfRecognised(MeasurementsState &state, const QString &fichier, ChartDisplay &charts,
                      MeasurementFileKind kind, const QString &serialNumber = QString())
{
    if (RecognizeMeasurementTable(state.MeasurementTable) != kind)
        return false;
    RefuseSeparatorOnlyLines(state.MeasurementTable, fichier);
    // The one dataset of the opened file, from the table read once; the chart window keeps it.
    auto dataset = std::make_shared<Dataset>(fichier, state.MeasurementTable, MeasurementTableEncoding(state));
    if (fichier == state.ReadOutFile && !state.ReadOutSerialNumber.isEmpty())
        dataset->setReadOutSerialNumber(state.ReadOutSerialNumber);
    if (!serialNumber.isEmpty())
        dataset->setReadOutSerialNumber(serialNumber);
    state.OpenedDataset = std::move(dataset);
    // A display that did not take it (or failed to show it) does not keep it alive.
    const auto forget = qScopeGuard([&state] { state.OpenedDataset.reset(); });
    if (kind == MeasurementFileKind::FirstGeneration) {
        charts.showV1(state, fichier);
    } else {
        state.GammaUnitLabel = GammaUnitLabelForHeader(state.MeasurementTable.first());
        charts.setGammaUnitLabel(state.GammaUnitLabel);
        charts.showV2(state, fichier);
    }
    return true;
}

} // namespace

bool ChargerFichier(MeasurementsState &state, const QString &fichier, ChartDisplay &charts)
{
    LoadMeasurementTable(state, fichier);
    return showIfRecognised(state, fichier, charts, MeasurementFileKind::FirstGeneration);
}

bool ChargerFichierV2(MeasurementsState &state, const QString &fichier, ChartDisplay &charts)
{
    LoadMeasurementTable(state, fichier);
    return showIfRecognised(state, fichier, charts, MeasurementFileKind::SecondGeneration);
}

void ButtonOuvrirClick(Prompt &prompt, MeasurementsState &state, ChartDisplay &charts)
{
    FileRequest request;
    request.filter = QCoreApplication::translate("OpenMeasurementFile", "Fichier csv (séparateur = point-virgule) (*.csv)|*.csv|"
                        "Fichier texte (séparateur = tabulation) (*.txt)|*.txt");
    request.filterIndex = 1;
    request.defaultSuffix = QStringLiteral("txt");
    request.folderKey = QString::fromLatin1(MeasurementFolderKey);
    const QString fichier = prompt.chooseOpenFile(request);
    if (!fichier.isEmpty())
        OuvrirFichier(prompt, state, fichier, charts);
}

void OuvrirFichier(Prompt &prompt, MeasurementsState &state, const QString &fichier, ChartDisplay &charts)
{
    try {
        // The file is read once; each generation's loader would read the same lines again. A
        // large file is read beside, the user interface kept alive meanwhile.
        MeasurementLines lines;
        FileEncoding encoding = FileEncoding::Ansi;
        const auto read = [&] { lines = ReadMeasurementLines(fichier, &encoding); };
        if (QFileInfo(fichier).size() >= kReadBesideBytes)
            prompt.runBeside(QCoreApplication::translate("OpenMeasurementFile", "Lecture du fichier de mesures..."), read);
        else
            read();
        OuvrirTable(prompt, state, fichier, std::move(lines), encoding, charts);
    } catch (const VroError &e) {
        prompt.message(e.message(), MsgKind::Error, MsgButton::Ok);
    }
}

void OuvrirTable(Prompt &prompt, MeasurementsState &state, const QString &name, MeasurementLines table,
                 FileEncoding encoding, ChartDisplay &charts, const QString &serialNumber)
{
    try {
        state.MeasurementTable = std::move(table);
        SetMeasurementTableEncoding(state, encoding);
        if (showIfRecognised(state, name, charts, MeasurementFileKind::FirstGeneration, serialNumber))
            return;
        if (showIfRecognised(state, name, charts, MeasurementFileKind::SecondGeneration, serialNumber))
            return;
        prompt.message(NotMeasurementFileText(state.MeasurementTable), MsgKind::Warning, MsgButton::Ok);
    } catch (const VroError &e) {
        prompt.message(e.message(), MsgKind::Error, MsgButton::Ok);
    }
}
