#include "ChartCommand.h"

#include "ChartPrint.h"
#include "ChartWindows.h"
#include "CliSession.h"
#include "OpenMeasurementFile.h"
#include "TFormGraphes.h"
#include "TFormGraphesV2.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>

namespace {

// The chart windows report drawing errors in a message box. Offscreen nobody can close it: each
// box is noted and closed as soon as it shows.
class MessageBoxCatcher : public QObject {
public:
    MessageBoxCatcher() { qApp->installEventFilter(this); }
    ~MessageBoxCatcher() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                texts.append(box->text());
                QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

int fail(CliPrompt &prompt, const QString &text)
{
    prompt.note(text);
    return ExitFailure;
}

QString absolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(QDir::current(), path).absoluteFilePath());
}

} // namespace

int RunChart(CliSession &session, const CliArguments &arguments)
{
    CliPrompt &prompt = session.prompt;
    MessageBoxCatcher catcher;
    TFormGraphesV2 formV2;
    TFormGraphes formV1;
    ChartWindows windows(formV1, formV2);
    RecordingChartDisplay charts(&windows);

    prompt.setOpenFile(arguments.file);
    ButtonOuvrirClick(prompt, session.state, charts);
    prompt.finish();
    if (charts.shownGeneration() == 0)
        return ExitFailure;

    ChartWindowBase &window = charts.shownGeneration() == 1 ? static_cast<ChartWindowBase &>(formV1)
                                                            : static_cast<ChartWindowBase &>(formV2);
    if (arguments.size.isValid())
        window.resize(arguments.size);
    settle();

    const int entries = window.ComboBoxAcquisitions->count();
    if (arguments.acquisition > entries)
        return fail(prompt, QCoreApplication::translate("VroCli", "Le fichier ne compte que %n série(s).",
                                                        nullptr, entries));
    if (arguments.acquisition > 1) {
        window.ComboBoxAcquisitions->setCurrentIndex(arguments.acquisition - 1);
        if (charts.shownGeneration() == 1)
            formV1.ComboBoxAcquisitionsChange();
        else
            formV2.ComboBoxAcquisitionsChange();
    }
    if (!arguments.filter && window.CheckBoxFilter->isChecked())
        window.CheckBoxFilter->click();
    if (!arguments.smooth && window.CheckBoxSmooth->isChecked())
        window.CheckBoxSmooth->click();
    settle();
    if (!catcher.texts.isEmpty()) {
        for (const QString &text : catcher.texts)
            prompt.note(text);
        return ExitFailure;
    }

    if (!arguments.png.isEmpty()) {
        const QString target = absolutePath(arguments.png);
        if (!window.grab().save(target, "PNG"))
            return fail(prompt, QCoreApplication::translate("VroCli", "Impossible d'enregistrer l'image %1").arg(QDir::toNativeSeparators(target)));
    } else if (!arguments.pdf.isEmpty()) {
        const QString target = absolutePath(arguments.pdf);
        QFile::remove(target);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        try {
            ButtonImprimerClick(window, printer, [](QPrinter &, QWidget *) { return true; });
        } catch (const std::exception &) {
            QFile::remove(target);
            throw;
        }
        if (!QFileInfo(target).isFile() || QFileInfo(target).size() == 0)
            return fail(prompt, QCoreApplication::translate("VroCli", "Impossible d'enregistrer le fichier %1").arg(QDir::toNativeSeparators(target)));
    }

    for (int n = 1; n <= 3; ++n) {
        const QWidget *title = charts.shownGeneration() == 1
                                   ? static_cast<const QWidget *>(formV1.LabelMesureW[n - 1])
                                   : static_cast<const QWidget *>(formV2.ButtonW[n - 1]);
        session.out << title->property("text").toString() << QChar('\t')
                    << window.AvgW[n - 1]->text() << Qt::endl;
    }
    return ExitSuccess;
}
