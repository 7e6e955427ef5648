#include "ProgramInfo.h"
#include "Settings.h"
#include "TFormMain.h"
#include "VroProgram.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setOrganizationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(VersionText).mid(1));
    // Closing the main window ends the program, whatever other window is still open.
    QApplication::setQuitOnLastWindowClosed(false);

    const ProgramOptions options = ParseProgramArguments(QApplication::arguments().mid(1));
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << "vro: " << options.error << "\nusage: vro [--simulate 1|2|auto]\n";
        return 2;
    }

    Settings settings;
    VroProgram program(settings, options);
    QObject::connect(program.FormMain.get(), &TFormMain::closed, &app, &QApplication::quit);
    program.FormMain->show();
    return app.exec();
}
