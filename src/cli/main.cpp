// vro-cli: the operations of the VRO program from a terminal or a script.
#include "ArchiveCommand.h"
#include "ChartCommand.h"
#include "CliArguments.h"
#include "CliCommands.h"
#include "CliSession.h"
#include "ProgramInfo.h"
#include "RecordCommand.h"
#include "ReportCommand.h"
#include "VroError.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>
#include <memory>

namespace {

// The offscreen platform's remarks ("does not support raise()", no runtime directory) are not
// the user's business; errors still reach standard error.
void quietOffscreenMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        const QByteArray text = message.toLocal8Bit();
        std::fprintf(stderr, "%s\n", text.constData());
    }
}

int run(CliSession &session, const CliArguments &arguments)
{
    switch (arguments.command) {
    case CliCommand::Read:
        return RunRead(session, arguments);
    case CliCommand::Restart:
        return RunRestart(session, arguments);
    case CliCommand::ParamsRead:
        return RunParamsRead(session, arguments);
    case CliCommand::ParamsWrite:
        return RunParamsWrite(session, arguments);
    case CliCommand::Acquisitions:
        return RunAcquisitions(session, arguments);
    case CliCommand::Chart:
        return RunChart(session, arguments);
    case CliCommand::Report:
        return RunReport(session, arguments);
    case CliCommand::Record:
        return RunRecord(session, arguments);
    case CliCommand::ArchiveAdd:
        return RunArchiveAdd(session, arguments);
    case CliCommand::ArchiveList:
        return RunArchiveList(session, arguments);
    case CliCommand::ArchiveExport:
        return RunArchiveExport(session, arguments);
    default:
        return ExitFailure;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words.append(QString::fromLocal8Bit(argv[i]));
    const CliArguments arguments = ParseCliArguments(words);

    // Only the chart command draws windows, and the report its PDF, always offscreen; the others
    // need no display.
    std::unique_ptr<QCoreApplication> app;
    if (arguments.command == CliCommand::Chart) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quietOffscreenMessages);
        app = std::make_unique<QApplication>(argc, argv);
    } else if (arguments.command == CliCommand::Report && !arguments.pdf.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quietOffscreenMessages);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The windowed program's settings store.
    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QCoreApplication::setOrganizationName(QString::fromLatin1(ApplicationTitle));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(VersionText).mid(1));

    QTextStream out(stdout);
    QTextStream err(stderr);
    CliSession session(out, err, arguments.yes, arguments.needsMonitor() ? arguments.simulate : 0);
    session.prompt.setQuiet(arguments.quiet);
    session.prompt.setTerminal(isatty(fileno(stderr)) != 0);
    QTextStream in(stdin);
    if (isatty(fileno(stdin)) != 0 && isatty(fileno(stderr)) != 0)
        session.prompt.setAnswers(&in);

    if (!arguments.error.isEmpty()) {
        // Parsed again now that the session has loaded the interface language.
        session.prompt.note(ParseCliArguments(words).error);
        session.prompt.note(QCoreApplication::translate("VroCli", "Aide : vro-cli --help"));
        return ExitUsage;
    }
    if (arguments.command == CliCommand::Help) {
        out << CliUsage() << Qt::flush;
        return ExitSuccess;
    }
    if (arguments.command == CliCommand::Version) {
        out << VersionNotice(QStringLiteral("vro-cli")) << Qt::flush;
        return ExitSuccess;
    }

    int status = ExitFailure;
    try {
        status = run(session, arguments);
    } catch (const VroError &e) {
        session.prompt.note(e.message());
    } catch (const std::exception &e) {
        session.prompt.note(QString::fromLocal8Bit(e.what()));
    }
    session.prompt.finish();
    out.flush();
    err.flush();
    return status;
}
