#include "ChartCommand.h"

#include "ChartPrint.h"
#include "CliCommands.h"
#include "CliPrompt.h"
#include "CliSession.h"
#include "OpenMeasurementFile.h"
#include "OutputGuard.h"
#include "PngFile.h"
#include "TFormGraphes.h"
#include "TFormGraphesV2.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <memory>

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

// The chart display of the command: only the window of the file's generation is built, when the
// file calls for it (a window costs its construction, its plots' first drawing and its teardown).
// Nobody sees the window: it is drawn into the picture or the document alone, not onto its
// offscreen surface as well (its updates are turned on again just before).
class OnDemandChartWindows : public ChartDisplay {
public:
    void showV1(MeasurementsState &state, const QString &fichier) override { v1().showTable(state, fichier); }
    void showV2(MeasurementsState &state, const QString &fichier) override { v2().showTable(state, fichier); }
    void clearV1Series() override { v1().clearSeries(); }
    void setGammaUnitLabel(const QString &unitLabel) override { v2().setGammaUnitLabel(unitLabel); }

    TFormGraphes &v1()
    {
        if (!m_v1) {
            m_v1 = std::make_unique<TFormGraphes>();
            m_v1->setUpdatesEnabled(false);
        }
        return *m_v1;
    }
    TFormGraphesV2 &v2()
    {
        if (!m_v2) {
            m_v2 = std::make_unique<TFormGraphesV2>();
            m_v2->setUpdatesEnabled(false);
        }
        return *m_v2;
    }

private:
    std::unique_ptr<TFormGraphesV2> m_v2;
    std::unique_ptr<TFormGraphes> m_v1;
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

// The printed page as a PDF file: the printer writes it through the output guard.
void printPdf(ChartWindowBase &window, const QString &target)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target);
    PrintChartWindow(window, window.shownFile(), printer, [](QPrinter &, QWidget *) { return true; });
}

} // namespace

int RunChart(CliSession &session, const CliArguments &arguments)
{
    CliPrompt &prompt = session.prompt;
    MessageBoxCatcher catcher;
    OnDemandChartWindows windows;
    RecordingChartDisplay charts(&windows);

    // The picture never replaces the measurement file, nor anything but a file, and another file
    // only with --yes.
    const QString output = !arguments.png.isEmpty() ? arguments.png : arguments.pdf;
    const QString target = output.isEmpty() ? QString() : absolutePath(output);
    if (!target.isEmpty()) {
        const QString refusal = CliOutputRefusal(target, {arguments.file}, arguments.yes);
        if (!refusal.isEmpty())
            return fail(prompt, refusal);
    }

    prompt.setOpenFile(arguments.file);
    ButtonOuvrirClick(prompt, session.state, charts);
    prompt.finish();
    if (charts.shownGeneration() == 0)
        return ExitFailure;

    ChartWindowBase &window = charts.shownGeneration() == 1 ? static_cast<ChartWindowBase &>(windows.v1())
                                                            : static_cast<ChartWindowBase &>(windows.v2());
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
            windows.v1().ComboBoxAcquisitionsChange();
        else
            windows.v2().ComboBoxAcquisitionsChange();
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

    if (!output.isEmpty()) {
        window.setUpdatesEnabled(true);
        if (!arguments.pdf.isEmpty()) {
            // Throws, naming the file, when the page cannot be written whole.
            printPdf(window, target);
        } else {
            const QByteArray bytes = PngFileBytes(window.grab().toImage());
            OutputGuard file(target);
            QString error;
            if (bytes.isEmpty())
                error = QCoreApplication::translate("VroCli", "l'image n'a pas pu être produite");
            else if (!file.write(bytes))
                error = file.errorString();
            if (!error.isEmpty())
                return fail(prompt, QCoreApplication::translate("VroCli", "Impossible d'enregistrer le fichier %1")
                                            .arg(QDir::toNativeSeparators(target))
                                        + QStringLiteral(" : ") + error);
        }
    }

    QJsonArray averages;
    for (int n = 1; n <= 3; ++n) {
        const QWidget *title = charts.shownGeneration() == 1
                                   ? static_cast<const QWidget *>(windows.v1().LabelMesureW[n - 1])
                                   : static_cast<const QWidget *>(windows.v2().ButtonW[n - 1]);
        const QString titleText = title->property("text").toString();
        if (arguments.json)
            averages.append(QJsonObject{{"title", titleText}, {"average", window.AvgW[n - 1]->text()}});
        else
            session.out << titleText << QChar('\t') << window.AvgW[n - 1]->text() << Qt::endl;
    }
    if (arguments.json) {
        QJsonObject result{{"file", QDir::toNativeSeparators(absolutePath(arguments.file))},
                           {"generation", charts.shownGeneration()},
                           {"acquisition", arguments.acquisition},
                           {"averages", averages}};
        const QString picture = !arguments.png.isEmpty() ? arguments.png : arguments.pdf;
        if (!picture.isEmpty())
            result.insert(QStringLiteral("output"), QDir::toNativeSeparators(absolutePath(picture)));
        session.out << JsonText(result) << Qt::flush;
    }
    return ExitSuccess;
}
