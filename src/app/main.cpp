#include "ProgramInfo.h"
#include "Settings.h"
#include "TFormMain.h"
#include "VroProgram.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setOrganizationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(VersionText).mid(1));
    // The main window's close ends the program, whatever other window is still open.
    QApplication::setQuitOnLastWindowClosed(false);

    Settings settings;
    VroProgram program(settings);
    QObject::connect(program.FormMain.get(), &TFormMain::closed, &app, &QApplication::quit);
    program.FormMain->show();
    return app.exec();
}
