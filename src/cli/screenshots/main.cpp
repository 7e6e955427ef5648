// vro-screenshots: the pictures of the user guide, taken from the program's own windows drawn
// offscreen with simulated monitors (run by scripts/screenshots; not installed).
//   vro-screenshots OUTPUT_FOLDER [--language 1036|2057]
// Writes main-window.png, main-window-short.png (without the access marker file), about.png,
// params-v1.png, params-v2-user.png, params-v2-factory.png, params-v2-iot.png, chart-v1.png and
// chart-v2.png (with "-en" before ".png" in English).
#include "ChartWindows.h"
#include "CliPrompt.h"
#include "CliSession.h"
#include "Language.h"
#include "ProgramInfo.h"
#include "ReadOut.h"
#include "Settings.h"
#include "SimulatedMonitor.h"
#include "TFormAbout.h"
#include "TFormMain.h"
#include "TFormGraphes.h"
#include "TFormGraphesV2.h"
#include "TFormParam.h"
#include "TFormParamV2.h"
#include "VroError.h" // before MonitorLink.h, which uses it
#include "MonitorLink.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

bool save(QWidget &window, const QDir &folder, const QString &name, const QString &suffix,
          QTextStream &err)
{
    settle();
    const QString path = folder.filePath(name + suffix + QStringLiteral(".png"));
    if (!window.grab().save(path, "PNG")) {
        err << "cannot write " << path << Qt::endl;
        return false;
    }
    err << path << Qt::endl;
    return true;
}

// The offscreen platform's remarks are noise here.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        QTextStream(stderr) << message << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QCoreApplication::setOrganizationName(QString::fromLatin1(ApplicationTitle));
    QTextStream err(stderr);

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        err << "usage: vro-screenshots OUTPUT_FOLDER [--language 1036|2057]" << Qt::endl;
        return 1;
    }
    const QDir folder(QDir(arguments.first()).absolutePath());
    QDir().mkpath(folder.path());
    int language = LanguageFrench;
    const qsizetype option = arguments.indexOf(QStringLiteral("--language"));
    if (option > 0 && option + 1 < arguments.size())
        language = arguments.at(option + 1).toInt();
    QString suffix;
    if (language != LanguageFrench) {
        // The translation of vro-cli, which lies beside this tool in the build tree.
        const QString cli = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vro-cli"));
        if (!LoadLanguageModule(language, cli)) {
            err << "no translation for " << language << " beside " << cli << Qt::endl;
            return 1;
        }
        suffix = QStringLiteral("-en");
    }

    QTemporaryDir work;
    QDir::setCurrent(work.path());
    QTextStream quiet(stderr);
    bool ok = true;

    // The main window with and without the access marker file, and the About dialog.
    {
        Settings settings(QDir(work.path()).filePath(QStringLiteral("settings.ini")));
        settings.SetLanguage(language);
        for (const bool marker : {true, false}) {
            QFile ftwr(QStringLiteral("ftwr"));
            if (marker && !ftwr.open(QIODevice::WriteOnly))
                return 1;
            ftwr.close();
            MeasurementsState state;
            TFormMain form(state, settings);
            form.show();
            ok = save(form, folder, marker ? QStringLiteral("main-window") : QStringLiteral("main-window-short"),
                      suffix, err) && ok;
            ftwr.remove();
        }
        TFormAbout about;
        about.show();
        ok = save(about, folder, QStringLiteral("about"), suffix, err) && ok;
    }

    for (int generation = 1; generation <= 2; ++generation) {
        MeasurementsState state;
        state.AccessLevel = 2;
        MonitorLink link(state);
        SimulatedMonitor::attachDemo(link, generation);
        CliPrompt prompt(quiet, true);

        // The parameter window after "Lire".
        if (generation == 1) {
            TFormParam form(state, link);
            form.setUserPrompt(&prompt);
            form.show();
            form.ButtonLireClick();
            ok = save(form, folder, QStringLiteral("params-v1"), suffix, err) && ok;
        } else {
            TFormParamV2 form(state, link);
            form.setUserPrompt(&prompt);
            form.show();
            form.ButtonLireClick();
            const char *tabs[] = {"params-v2-user", "params-v2-factory", "params-v2-iot"};
            for (int tab = 0; tab < 3; ++tab) {
                form.PageControlTab->setCurrentIndex(tab);
                ok = save(form, folder, QString::fromLatin1(tabs[tab]), suffix, err) && ok;
            }
        }

        // The chart window of a read-out.
        TFormGraphesV2 chartsV2;
        TFormGraphes chartsV1;
        ChartWindows windows(chartsV1, chartsV2);
        prompt.setSaveFile(QStringLiteral("mesures.csv"));
        ButtonLireClick(prompt, link, state, windows);
        QWidget &chart = generation == 1 ? static_cast<QWidget &>(chartsV1) : static_cast<QWidget &>(chartsV2);
        chart.resize(900, 640);
        // The caption shows the file's path; a neutral name reads better in the guide.
        chart.setWindowTitle(QStringLiteral("mesures_100.csv"));
        ok = save(chart, folder, generation == 1 ? QStringLiteral("chart-v1") : QStringLiteral("chart-v2"),
                  suffix, err) && ok;
    }
    return ok ? 0 : 1;
}
