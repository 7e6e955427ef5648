#include "ReportCommand.h"

#include "CliPrompt.h"
#include "CliSession.h"
#include "Dataset.h"
#include "MeasurementReport.h"
#include "OutputGuard.h"
#include "ReportPdf.h"
#include "Settings.h"
#include "VroError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString absolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(QDir::current(), path).absoluteFilePath());
}

} // namespace

int RunReport(CliSession &session, const CliArguments &arguments)
{
    RadonSettings settings = ReadRadonSettings();
    if (!arguments.unit.isEmpty())
        settings.unit = RadonUnitFromKey(arguments.unit).value_or(settings.unit);
    if (arguments.reference > 0)
        settings.referenceBq = RadonToBq(arguments.reference, settings.unit);

    const QString path = absolutePath(arguments.file);
    // The PDF never replaces the measurement file, nor anything but a file, and another file
    // only with --yes: settled before the file is read.
    if (!arguments.pdf.isEmpty()) {
        const QString refusal = CliOutputRefusal(arguments.pdf, {path}, arguments.yes);
        if (!refusal.isEmpty()) {
            session.prompt.note(refusal);
            return ExitFailure;
        }
    }
    const std::shared_ptr<const Dataset> dataset = Dataset::read(path);
    const int count = ReportAcquisitionCount(*dataset);
    if (arguments.acquisition > count) {
        session.prompt.note(QCoreApplication::translate("VroCli", "Le fichier ne compte que %n série(s).",
                                                        nullptr, count));
        return ExitFailure;
    }
    const Settings calibrations;
    ReportOptions options;
    options.protocol = ProtocolFromName(arguments.protocol).value_or(MeasurementProtocol::None);
    options.calibration.coefficient = arguments.coefficient;
    options.calibration.background = arguments.background;
    options.calibration.relativeUncertainty = arguments.calibrationUncertainty;
    options.settings = &calibrations;
    options.fileSha256 = !arguments.pdf.isEmpty();
    const ReportData data = BuildReportData(*dataset, arguments.acquisition - 1, arguments.filter,
                                            settings, QDateTime::currentDateTime(), options);

    if (!arguments.pdf.isEmpty())
        WriteReportPdf(data, OutputGuard(arguments.pdf).path());
    session.out << (arguments.json ? ReportJson(data) : ReportTabText(data)) << Qt::flush;
    return ExitSuccess;
}
