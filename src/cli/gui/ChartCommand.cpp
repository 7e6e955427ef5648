#include "ChartCommand.h"

#include "ChartPrint.h"
#include "CliCommands.h"
#include "CliSession.h"
#include "MeasurementFile.h"
#include "OpenMeasurementFile.h"
#include "PngFile.h"
#include "TFormGraphes.h"
#include "TFormGraphesV2.h"
#include "Windows1252.h"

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
#include <QSaveFile>
#include <QTemporaryDir>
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
    void showV1(AppState &state, const QString &fichier) override { v1().showTable(state, fichier); }
    void showV2(AppState &state, const QString &fichier) override { v2().showTable(state, fichier); }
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

// The kind of measurement file `path` is, told by its first line alone (read as Windows-1252: a
// file with a byte-order mark is not told).
MeasurementFileKind KindOfFirstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return MeasurementFileKind::NotMeasurement;
    QByteArray start = file.read(4096);
    for (const char end : {'\r', '\n'})
        if (const qsizetype at = start.indexOf(end); at >= 0)
            start.truncate(at);
    return RecognizeMeasurementTable(MeasurementLines(QStringList{DecodeWindows1252(start)}));
}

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

// Writes through a temporary file renamed over the target, so that a failed write (full disk)
// leaves an existing file as it was. Returns the reason of a failure, or the empty text.
QString saveAtomically(const QString &target, const QByteArray &bytes)
{
    QSaveFile file(target);
    // Unbuffered: a write cut short reports the bytes that reached the disk.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string();
        file.cancelWriting();
        return reason;
    }
    return file.commit() ? QString() : file.errorString();
}

// The printed page as PDF bytes. The printer writes only to a named file: a scratch file, whose
// end marker shows that the whole document was written.
QByteArray printedPdf(ChartWindowBase &window, QString *error)
{
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        *error = scratch.errorString();
        return {};
    }
    const QString path = scratch.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PrintChartWindow(window, printer, [](QPrinter &, QWidget *) { return true; });
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!bytes.trimmed().endsWith("%%EOF")) {
        *error = QCoreApplication::translate("VroCli", "la page n'a pas pu être écrite entièrement "
                                                       "(disque plein ?)");
        return {};
    }
    return bytes;
}

} // namespace

int RunChart(CliSession &session, const CliArguments &arguments)
{
    CliPrompt &prompt = session.prompt;
    MessageBoxCatcher catcher;
    OnDemandChartWindows windows;
    RecordingChartDisplay charts(&windows);

    // The picture never replaces the measurement file, and another file only with --yes.
    const QString output = !arguments.png.isEmpty() ? arguments.png : arguments.pdf;
    const QString target = output.isEmpty() ? QString() : absolutePath(output);
    if (!target.isEmpty()) {
        const QString input = QFileInfo(absolutePath(arguments.file)).canonicalFilePath();
        const QFileInfo existing(target);
        if (existing.exists() && existing.canonicalFilePath() == input)
            return fail(prompt, QCoreApplication::translate("VroCli", "%1 est le fichier de mesures : choisir "
                                                                      "un autre nom pour l'image.")
                                    .arg(QDir::toNativeSeparators(target)));
        if (existing.exists() && !arguments.yes)
            return fail(prompt, QCoreApplication::translate("VroCli", "Le fichier %1 existe déjà ; ajouter --yes pour le remplacer.")
                                    .arg(QDir::toNativeSeparators(target)));
    }

    prompt.setOpenFile(arguments.file);
    // A large file is read on another thread: meanwhile this one builds the window its first line
    // calls for (the file is refused later if the rest does not match).
    switch (KindOfFirstLine(arguments.file)) {
    case MeasurementFileKind::FirstGeneration:
        prompt.setWorkHere([&windows] { windows.v1(); });
        break;
    case MeasurementFileKind::SecondGeneration:
        prompt.setWorkHere([&windows] { windows.v2(); });
        break;
    default:
        break;
    }
    ButtonOuvrirClick(prompt, session.state, charts);
    prompt.setWorkHere({});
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
        QByteArray bytes;
        QString error;
        if (!arguments.png.isEmpty()) {
            bytes = PngFileBytes(window.grab().toImage());
            if (bytes.isEmpty())
                error = QCoreApplication::translate("VroCli", "l'image n'a pas pu être produite");
        } else {
            bytes = printedPdf(window, &error);
        }
        if (error.isEmpty())
            error = saveAtomically(target, bytes);
        if (!error.isEmpty())
            return fail(prompt, QCoreApplication::translate("VroCli", "Impossible d'enregistrer le fichier %1")
                                        .arg(QDir::toNativeSeparators(target))
                                    + QStringLiteral(" : ") + error);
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
