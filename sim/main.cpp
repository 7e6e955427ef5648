// vro-monitor-sim: a simulated radon monitor on a pseudo-terminal.
//   vro-monitor-sim --generation 1|2 [--firmware 1.1.0] [--records 50] [--serial 100] [--chatty]
//                   [--silent COMMAND]...
// Prints the device path. A first-generation monitor is found by the program through
// VRO_SERIAL_PORTS=<path>; a second-generation one through VRO_FT260_TTY=<path>.
#include "SimulatedMonitor.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vro-monitor-sim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated radon monitor on a pseudo-terminal"));
    parser.addHelpOption();
    QCommandLineOption generation(QStringList{QStringLiteral("g"), QStringLiteral("generation")},
                                  QStringLiteral("Monitor generation, 1 or 2."), QStringLiteral("n"),
                                  QStringLiteral("1"));
    QCommandLineOption firmware(QStringList{QStringLiteral("f"), QStringLiteral("firmware")},
                                QStringLiteral("Firmware version."), QStringLiteral("version"));
    QCommandLineOption records(QStringList{QStringLiteral("r"), QStringLiteral("records")},
                               QStringLiteral("Stored measurements."), QStringLiteral("count"),
                               QStringLiteral("50"));
    QCommandLineOption serial(QStringList{QStringLiteral("s"), QStringLiteral("serial")},
                              QStringLiteral("Serial number (parameter 00)."), QStringLiteral("number"),
                              QStringLiteral("100"));
    QCommandLineOption silent(QStringLiteral("silent"),
                              QStringLiteral("Commands starting with this text get no answer (repeatable)."),
                              QStringLiteral("command"));
    QCommandLineOption chatty(QStringLiteral("chatty"),
                              QStringLiteral("Answers the empty command with \"?\" and \"SN\" with \"OK\"."));
    parser.addOptions({generation, firmware, records, serial, silent, chatty});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    bool ok = false;
    SimOptions options;
    options.generation = parser.value(generation).toInt(&ok);
    if (!ok || (options.generation != 1 && options.generation != 2)) {
        err << "--generation must be 1 or 2\n";
        return 2;
    }
    options.firmware = parser.value(firmware);
    options.records = parser.value(records).toInt(&ok);
    if (!ok || options.records < 0) {
        err << "--records must be a count\n";
        return 2;
    }
    options.serialNumber = parser.value(serial);
    options.chatty = parser.isSet(chatty);
    options.transport = options.generation == 2 ? SimTransport::Tty : SimTransport::Serial;

    std::unique_ptr<SimulatedMonitor> sim;
    try {
        sim = SimulatedMonitor::onPseudoTerminal(options);
    } catch (const std::exception &e) {
        err << e.what() << "\n";
        return 1;
    }
    for (const QString &command : parser.values(silent))
        sim->setFault(SimFault::Silence, command.toLatin1());
    out << sim->devicePath() << "\n";
    out << (options.generation == 2 ? "VRO_FT260_TTY=" : "VRO_SERIAL_PORTS=") << sim->devicePath() << "\n";
    out.flush();
    // Runs until interrupted; the pseudo-terminal goes with the process.
    return app.exec();
}
