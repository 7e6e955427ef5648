#include "ArchiveCommand.h"

#include "Archive.h"
#include "ArchiveExport.h"
#include "ArchiveOperations.h"
#include "CliCommands.h"
#include "CliSession.h"
#include "OutputGuard.h"
#include "ReadOutMark.h"
#include "VroError.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace {

ArchiveAddress addressOf(CliSession &session, const CliArguments &arguments)
{
    return ChosenArchiveAddress(arguments.archive, session.settings.ArchiveAddress());
}

bool succeeded(const CliSession &session)
{
    return session.prompt.errors().isEmpty() && session.prompt.warnings().isEmpty();
}

} // namespace

int RunArchiveAdd(CliSession &session, const CliArguments &arguments)
{
    const ArchiveAddress address = addressOf(session, arguments);
    const bool added = AddFilesToArchive(session.prompt, address, arguments.files, arguments.serial);
    return added && succeeded(session) ? ExitSuccess : ExitFailure;
}

int RunArchiveList(CliSession &session, const CliArguments &arguments)
{
    const ArchiveAddress address = addressOf(session, arguments);
    const QList<Archive::MonitorSummary> monitors = Archive::open(address, session.prompt, false)->monitors();
    if (arguments.json) {
        QJsonArray list;
        for (const Archive::MonitorSummary &m : monitors)
            list.append(QJsonObject{{"serial", m.serial},
                                    {"generation", m.generation},
                                    {"first", IsoTimeOf(m.first)},
                                    {"last", IsoTimeOf(m.last)},
                                    {"count", m.count},
                                    {"conflicts", m.conflicts},
                                    {"sites", QJsonArray::fromStringList(m.sites)},
                                    {"simulated", m.simulated}});
        session.out << JsonText({{"archive", address.shown()}, {"monitors", list}}) << Qt::flush;
        return ExitSuccess;
    }
    for (const Archive::MonitorSummary &m : monitors) {
        QStringList fields{m.serial, IsoTimeOf(m.first), IsoTimeOf(m.last),
                           QCoreApplication::translate("VroCli", "%1 mesures").arg(m.count)};
        if (m.conflicts > 0)
            fields.append(QCoreApplication::translate("VroCli", "%1 conflits").arg(m.conflicts));
        if (!m.sites.isEmpty())
            fields.append(QCoreApplication::translate("VroCli", "sites : %1").arg(m.sites.join(QStringLiteral(", "))));
        if (m.simulated)
            fields.append(SimulatedDataText());
        session.out << fields.join(QLatin1Char('\t')) << Qt::endl;
    }
    return ExitSuccess;
}

int RunArchiveExport(CliSession &session, const CliArguments &arguments)
{
    ExportFormat format = ExportFormat::Csv;
    ParseExportFormat(arguments.format, &format);
    qint64 from = std::numeric_limits<qint64>::min();
    qint64 to = std::numeric_limits<qint64>::max();
    for (const auto &[text, end, target] : {std::tuple{arguments.from, false, &from}, std::tuple{arguments.to, true, &to}})
        if (!text.isEmpty() && !ParseArchiveTime(text, end, target)) {
            session.prompt.note(QCoreApplication::translate("VroCli", "Date incorrecte : %1 (attendu : 2024-03-01 ou "
                                                                      "2024-03-01T10:00:00).")
                                    .arg(text));
            return ExitUsage;
        }
    std::unique_ptr<OutputGuard> output;
    if (!arguments.out.isEmpty()) {
        output = std::make_unique<OutputGuard>(arguments.out);
        const QString refusal = output->refusalFor({}, arguments.yes);
        if (!refusal.isEmpty()) {
            session.prompt.note(refusal);
            return ExitFailure;
        }
    }
    const ArchiveAddress address = addressOf(session, arguments);
    size_t count = 0;
    const QByteArray bytes = Archive::open(address, session.prompt, false)->exportRecords(format, arguments.serial, from, to, &count);
    if (count == 0)
        session.prompt.note(QCoreApplication::translate("VroCli", "Aucune mesure du moniteur %1 dans l'archive %2 "
                                                                  "pour cette période.")
                                .arg(arguments.serial, address.shown()));
    if (!output) {
        session.out.flush();
        QFile stdoutFile;
        if (!stdoutFile.open(stdout, QIODevice::WriteOnly) || stdoutFile.write(bytes) != bytes.size())
            return ExitFailure;
        return ExitSuccess;
    }
    if (!output->write(bytes)) {
        session.prompt.note(QCoreApplication::translate("VroCli", "Impossible d'écrire %1 : %2")
                                .arg(QDir::toNativeSeparators(output->path()), output->errorString()));
        return ExitFailure;
    }
    session.out << QDir::toNativeSeparators(output->path()) << Qt::endl;
    return ExitSuccess;
}
