#include "ChartPrint.h"

#include "ChartPrintGeometry.h"
#include "OutputGuard.h"
#include "Settings.h"
#include "VroError.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

#include <exception>
#include <memory>

namespace {

// The operating controls, in the order they are shown and hidden.
const char *const OperatingControls[] = {
    "ButtonZoomPlusW1", "ButtonZoomMoinsW1", "ButtonZoomPlusW2", "ButtonZoomMoinsW2",
    "ButtonZoomPlusW3", "ButtonZoomMoinsW3", "ButtonImprimer",   "CheckBoxSmooth",
    "CheckBoxFilter",   "Label1",           "ButtonRapport",
    // Below the panels: whole series and export.
    "ButtonSerieEntiere", "ButtonExporter",
};

// Lets the window take its new size and hidden controls before its picture is taken.
void SettleWindow()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Draws `text` with the top-left corner of its line box at `topLeft`.
void DrawTextAt(QPainter &painter, QPoint topLeft, const QString &text)
{
    painter.drawText(topLeft.x(), topLeft.y() + painter.fontMetrics().ascent(), text);
}

// Hourglass cursor for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Puts the printer's orientation back when the job is over.
class OrientationRestorer {
public:
    explicit OrientationRestorer(QPrinter &printer)
        : m_printer(printer), m_orientation(printer.pageLayout().orientation())
    {
    }
    ~OrientationRestorer() { m_printer.setPageOrientation(m_orientation); }
    OrientationRestorer(const OrientationRestorer &) = delete;
    OrientationRestorer &operator=(const OrientationRestorer &) = delete;

private:
    QPrinter &m_printer;
    QPageLayout::Orientation m_orientation;
};

// A page printed to a PDF file goes to a scratch file first: the printer writes straight to its
// file and reports no write error. The whole document, told by its end marker, then replaces the
// target through the output guard, so that a failed print (full disk) keeps an earlier file.
// The target is checked before the job starts: never the measurement file the window shows,
// never anything but a file.
class PrintedFile {
public:
    PrintedFile(QPrinter &printer, const QString &shownFile) : m_printer(printer)
    {
        if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
            return;
        m_target = printer.outputFileName();
        const OutputGuard output(m_target);
        // Replacing an existing file was asked by the print dialog (or --yes).
        const QString refusal = output.refusalFor({shownFile}, true);
        if (!refusal.isEmpty())
            throw VroError(refusal);
        m_scratch = std::make_unique<QTemporaryDir>();
        if (!m_scratch->isValid())
            throw VroError(cannotSave(m_scratch->errorString()));
        printer.setOutputFileName(m_scratch->filePath(QStringLiteral("page.pdf")));
    }
    ~PrintedFile()
    {
        if (!m_target.isEmpty())
            m_printer.setOutputFileName(m_target);
    }
    PrintedFile(const PrintedFile &) = delete;
    PrintedFile &operator=(const PrintedFile &) = delete;

    // The printed document into its file, after the job ended; throws VroError naming the file.
    void finish()
    {
        if (m_target.isEmpty())
            return;
        QFile scratch(m_printer.outputFileName());
        QByteArray bytes;
        if (scratch.open(QIODevice::ReadOnly))
            bytes = scratch.readAll();
        if (!bytes.trimmed().endsWith("%%EOF"))
            throw VroError(cannotSave(QCoreApplication::translate(
                "ChartPrint", "la page n'a pas pu être écrite entièrement (disque plein ?)")));
        OutputGuard output(m_target);
        if (!output.write(bytes))
            throw VroError(cannotSave(output.errorString()));
    }

private:
    QString cannotSave(const QString &reason) const
    {
        return QCoreApplication::translate("ChartPrint", "Impossible d'enregistrer le fichier %1")
                   .arg(QDir::toNativeSeparators(OutputGuard(m_target).path()))
               + QStringLiteral(" : ") + reason;
    }

    QPrinter &m_printer;
    QString m_target;
    std::unique_ptr<QTemporaryDir> m_scratch;
};

} // namespace

bool ExecStandardPrintDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QImage CaptureWindow(QWidget &window)
{
    return window.grab().toImage();
}

QPrinter &CurrentPrinter()
{
    // Released with the application object, while the platform's print support still exists.
    static QPrinter *printer = nullptr;
    if (!printer) {
        printer = new QPrinter(QPrinter::HighResolution);
        qAddPostRoutine([] {
            delete printer;
            printer = nullptr;
        });
    }
    return *printer;
}

void ShowControls(QWidget &window, bool affichage)
{
    for (const char *name : OperatingControls) {
        if (QWidget *control = window.findChild<QWidget *>(QString::fromLatin1(name)))
            control->setVisible(affichage);
    }
}

void FicheImprime(QWidget &p_tFiche, QPrinter &printer, int reduction, const QString &toptext,
                  const QString &bottomtext, const QString &shownFile, const WindowCapture &capture)
{
    WaitCursor waitCursor;
    OrientationRestorer orientation(printer);
    printer.setPageOrientation(QPageLayout::Landscape);

    PrintedFile file(printer, shownFile);
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw VroError(QCoreApplication::translate(
            "ChartPrint", "L'impression n'a pas pu commencer sur l'imprimante choisie."));
    }
    const QSize page(printer.width(), printer.height());
    const int topTextWidth = painter.fontMetrics().horizontalAdvance(toptext);

    std::exception_ptr failure;
    ChartPageLayout layout = ComputeChartPageLayout(page, QSize(), reduction, topTextWidth);
    try {
        QImage picture = capture(p_tFiche);
        if (picture.isNull()) {
            throw VroError(QCoreApplication::translate(
                "ChartPrint", "L'image de la fenêtre n'a pas pu être capturée."));
        }
        // Device-independent RGB pixels, drawn stretched without smoothing. A PDF keeps them
        // as they are (lossless compression): JPEG blurs the axis labels.
        picture = picture.convertToFormat(QImage::Format_RGB32);
        layout = ComputeChartPageLayout(page, picture.size(), reduction, topTextWidth);
        painter.setRenderHint(QPainter::LosslessImageRendering);
        painter.drawImage(layout.picture, picture);
    } catch (...) {
        failure = std::current_exception();
    }

    DrawTextAt(painter, layout.topText, toptext);
    DrawTextAt(painter, layout.bottomText, bottomtext);
    painter.end();
    file.finish();

    if (failure)
        std::rethrow_exception(failure);
}

bool PrintChartWindow(QWidget &window, const QString &shownFile, QPrinter &printer,
                      const PrintDialogRunner &dialog, const WindowCapture &capture)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!dialog(printer, &window))
        return false;

    ShowControls(window, false);
    printer.setDocName(QString::fromLatin1(ChartPrintJobTitle));
    window.showMaximized();
    SettleWindow();

    // The file's name, not where it lies on this computer; the window's own words follow it (the
    // mark of simulated data).
    QString topText = QString::fromLatin1(ChartPrintJobTitle) + QStringLiteral(" - ")
                      + QFileInfo(shownFile).fileName();
    if (const QString caption = window.windowTitle(); caption.startsWith(shownFile) && caption != shownFile)
        topText += caption.mid(shownFile.size());
    // Whatever happens while printing, the window goes back to its normal state with its
    // controls visible.
    struct WindowRestorer {
        QWidget &window;
        ~WindowRestorer()
        {
            window.showNormal();
            ShowControls(window, true);
        }
    } restorer{window};

    FicheImprime(window, printer, ChartPrintReduction, topText, Settings().MakerWebAddress(),
                 shownFile, capture);

    for (QWidget *topLevel : QApplication::topLevelWidgets())
        topLevel->update();
    return true;
}

bool PrintChartWindow(QWidget &window, const QString &shownFile)
{
    return PrintChartWindow(window, shownFile, CurrentPrinter());
}
