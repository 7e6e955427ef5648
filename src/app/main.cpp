#include "OpenedMeasurements.h"
#include "Language.h"
#include "ProgramInfo.h"
#include "Settings.h"
#include "ShownText.h"
#include "TFormMain.h"
#include "VroProgram.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <memory>

namespace {

void NameApplication()
{
    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QCoreApplication::setOrganizationName(QString::fromLatin1(ApplicationTitle));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(VersionText).mid(1));
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words.append(QString::fromLocal8Bit(argv[i]));
    const ProgramOptions options = ParseProgramArguments(words);

    // Help, version and usage errors need no display: answered before any window exists, in
    // the interface language.
    if (options.help || options.version || !options.error.isEmpty()) {
        QCoreApplication app(argc, argv);
        NameApplication();
        Settings settings;
        MeasurementsState state;
        ApplyStartLanguage(state, settings);
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (options.version) {
            out << VersionNotice(QStringLiteral("vro")) << Qt::flush;
            return 0;
        }
        if (options.help) {
            out << ProgramUsage() << Qt::flush;
            return 0;
        }
        // The error is said again now that the language is loaded.
        err << "vro: " << ShownMessage(ParseProgramArguments(words).error) << Qt::endl
            << QCoreApplication::translate("VroProgram", "Aide : vro --help") << Qt::endl;
        return 64;
    }

    QApplication app(argc, argv);
    NameApplication();
    // Closing the main window ends the program, whatever other window is still open.
    QApplication::setQuitOnLastWindowClosed(false);

    Settings settings;
    // --language stores the choice as the flag buttons do; the start below reads it.
    if (options.language != 0) {
        settings.SetLanguage(options.language);
        settings.Sync();
    }
    VroProgram program(settings, options);
    QObject::connect(program.FormMain.get(), &TFormMain::closed, &app, &QApplication::quit);
    program.FormMain->show();
    if (!options.file.isEmpty())
        program.FormMain->OuvrirFichier(QDir::current().absoluteFilePath(options.file));
    return app.exec();
}
