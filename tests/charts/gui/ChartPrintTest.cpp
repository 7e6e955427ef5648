#include "ChartPrint.h"

#include "FileLimits.h"
#include "TestSettings.h"
#include "VroError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QHash>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The prefix of a name decides the widget built for it in FakeChartWindow: "CheckBox" gives a
// check box, exactly "Label1" a label, anything else a push button. The tests loop over this same
// list, so a name added here is both created and checked.
const char *const OperatingControlNames[] = {
    "ButtonZoomPlusW1", "ButtonZoomMoinsW1", "ButtonZoomPlusW2", "ButtonZoomMoinsW2",
    "ButtonZoomPlusW3", "ButtonZoomMoinsW3", "ButtonImprimer",   "CheckBoxSmooth",
    "CheckBoxFilter",   "Label1",
};

// A window with the controls of a chart window that printing touches or must leave alone. Its
// caption is not the file it shows (a window whose texts were reloaded): printing names and
// guards the file shown.
class FakeChartWindow : public QWidget {
public:
    QString shownFile = QStringLiteral("/home/user/mesures/VRO_20240102_030405_12345.csv");

    FakeChartWindow()
    {
        setWindowTitle(QStringLiteral("Graphiques"));
        resize(704, 538);
        setStyleSheet(QStringLiteral("background: white"));
        auto *layout = new QVBoxLayout(this);
        for (const char *name : OperatingControlNames) {
            QWidget *control = nullptr;
            const QString objectName = QString::fromLatin1(name);
            if (objectName.startsWith(QLatin1String("CheckBox")))
                control = new QCheckBox(objectName, this);
            else if (objectName == QLatin1String("Label1"))
                control = new QLabel(QStringLiteral("Plage de temps"), this);
            else
                control = new QPushButton(objectName, this);
            control->setObjectName(objectName);
            layout->addWidget(control);
        }
        auto *chooser = new QComboBox(this);
        chooser->setObjectName(QStringLiteral("ComboBoxAcquisitions"));
        chooser->addItem(QStringLiteral("02/01/2024 03:04:05 - 03/01/2024 03:04:05"));
        layout->addWidget(chooser);
        auto *chart = new QLabel(QStringLiteral("Radon (Bq/m³)"), this);
        chart->setObjectName(QStringLiteral("LabelMesureW1"));
        chart->setMinimumHeight(200);
        chart->setStyleSheet(QStringLiteral("background: rgb(158, 213, 228)"));
        layout->addWidget(chart);
    }

    // Returns null for an unknown name, and the tests use the result unchecked, so ask only for
    // names given in the constructor.
    QWidget *control(const char *name) const
    {
        return findChild<QWidget *>(QString::fromLatin1(name));
    }
};

// What a test needs to know of a PDF written by Qt's PDF engine: page count, size of the first
// page, whether an image is drawn, and the drawn text (glyphs mapped back through the fonts'
// ToUnicode tables, concatenated in drawing order).
struct PdfSummary {
    int pages = 0;
    // Width and height stay 0 when no MediaBox is found, which makes the "wider than high" checks
    // fail instead of passing by accident.
    double pageWidth = 0;
    double pageHeight = 0;
    bool hasImage = false;
    QString text;
};

// Returns the contents of the PDF's streams in file order, inflated where they are zlib data and
// as stored otherwise. The search stops at the first stream that has no "endstream".
QList<QByteArray> PdfStreams(const QByteArray &pdf)
{
    QList<QByteArray> streams;
    // The character before "stream" must not be a "d", so that the tail of "endstream" is not
    // taken for the start of another stream.
    static const QRegularExpression start(QStringLiteral("[^d]stream\\r?\\n"));
    qsizetype from = 0;
    for (;;) {
        // Latin-1 turns each byte into exactly one character, so positions matched in the string
        // are also valid byte offsets in `pdf`.
        const QRegularExpressionMatch m = start.match(QString::fromLatin1(pdf), from);
        if (!m.hasMatch())
            break;
        const qsizetype begin = m.capturedEnd();
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0)
            break;
        const QByteArray raw = pdf.mid(begin, end - begin);
        // qUncompress expects the uncompressed length as four big-endian bytes ahead of the zlib
        // data, which PDF streams lack. The length is only an estimate here: 1000 raw bytes give
        // 9024, written 00 00 23 40.
        QByteArray sized(4, '\0');
        const quint32 hint = quint32(raw.size()) * 8 + 1024;
        sized[0] = char(hint >> 24);
        sized[1] = char(hint >> 16);
        sized[2] = char(hint >> 8);
        sized[3] = char(hint);
        const QByteArray inflated = qUncompress(sized + raw);
        // An empty result means the data did not inflate, so an uncompressed stream is kept as it
        // is.
        streams << (inflated.isEmpty() ? raw : inflated);
        from = end;
    }
    return streams;
}

PdfSummary SummarisePdf(const QByteArray &pdf)
{
    PdfSummary summary;
    // The newline in the pattern keeps the "/Type /Pages" tree node from being counted as a page.
    summary.pages = int(pdf.count("/Type /Page\n"));
    summary.hasImage = pdf.contains("/Subtype /Image");
    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(pdf));
    if (box.hasMatch()) {
        summary.pageWidth = box.captured(1).toDouble();
        summary.pageHeight = box.captured(2).toDouble();
    }

    // Glyph tables are gathered from all streams before any text is decoded, since a table may be
    // stored after the page content that uses it.
    const QList<QByteArray> streams = PdfStreams(pdf);
    // Glyph -> character, from "<first> <last> [<u1> <u2> ...]" ranges and "<g> <u>" pairs.
    QHash<uint, QChar> glyphs;
    // For example "<0003> <0005> [<0041> <0042> <0043>]" maps glyph 3 to A, 4 to B and 5 to C: the
    // first code starts the count and each bracketed value takes the next glyph.
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]{4})> <([0-9A-Fa-f]{4})> \\[([^\\]]*)\\]"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    for (const QByteArray &stream : streams) {
        if (!stream.contains("beginbfrange"))
            continue;
        auto ranges = range.globalMatch(QString::fromLatin1(stream));
        while (ranges.hasNext()) {
            const QRegularExpressionMatch r = ranges.next();
            uint glyph = r.captured(1).toUInt(nullptr, 16);
            auto codes = hex.globalMatch(r.captured(3));
            while (codes.hasNext())
                glyphs.insert(glyph++, QChar(char16_t(codes.next().captured(1).toUInt(nullptr, 16))));
        }
    }
    static const QRegularExpression shown(QStringLiteral("<([0-9A-Fa-f]+)> Tj"));
    for (const QByteArray &stream : streams) {
        auto runs = shown.globalMatch(QString::fromLatin1(stream));
        while (runs.hasNext()) {
            const QString codes = runs.next().captured(1);
            // Each glyph takes four hex digits, so with the mapping above "00030004" reads as
            // "AB". A glyph without a mapping becomes "?", and an incomplete group at the end is
            // dropped.
            for (qsizetype i = 0; i + 4 <= codes.size(); i += 4) {
                const QChar c = glyphs.value(codes.mid(i, 4).toUInt(nullptr, 16), QChar('?'));
                // Qt's PDF engine maps the blank glyph to a tab.
                summary.text += (c == QChar('\t')) ? QChar(' ') : c;
            }
        }
        // The line break keeps the text of two streams from joining into a match that was never
        // drawn.
        summary.text += QChar('\n');
    }
    return summary;
}

class ChartPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Settings go to this test's own empty folder, so an address stored by one test cannot
        // reach another. The path must be set before the QSettings objects that should use it are
        // created.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        m_pdf = m_dir.filePath(QStringLiteral("page.pdf"));
    }
    void TearDown() override
    {
        // Back to the tests' own store: the user's is never written.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, TestSettingsFolder());
    }

    // Plays a user who accepts the dialog: it notes the printer's orientation on entry, counts the
    // call and redirects the output to m_pdf. The callback holds the fixture's `this`, so it must
    // not outlive the test.
    PrintDialogRunner PdfDialog()
    {
        return [this](QPrinter &printer, QWidget *) {
            m_orientationAtDialog = printer.pageLayout().orientation();
            ++m_dialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_pdf);
            return true;
        };
    }

    // An unreadable file gives empty bytes, which SummarisePdf reports as zero pages.
    QByteArray Pdf() const
    {
        QFile file(m_pdf);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    QTemporaryDir m_dir;
    QString m_pdf;
    int m_dialogs = 0;
    // Starts as Portrait so that the Landscape check fails if the dialog was never reached.
    QPageLayout::Orientation m_orientationAtDialog = QPageLayout::Portrait;
};

TEST_F(ChartPrintTest, PrintsOneLandscapePageWithTitleAndAddressAndRestoresTheWindow)
{
    FakeChartWindow window;
    window.showMaximized(); // maximised before printing: normal afterwards
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);

    bool controlsHiddenWhileCaptured = false;
    bool chooserVisibleWhileCaptured = false;
    bool maximisedWhileCaptured = false;
    QString jobTitle;
    const WindowCapture capture = [&](QWidget &w) {
        controlsHiddenWhileCaptured = true;
        for (const char *name : OperatingControlNames)
            controlsHiddenWhileCaptured &= !window.control(name)->isVisible();
        chooserVisibleWhileCaptured = window.control("ComboBoxAcquisitions")->isVisible();
        maximisedWhileCaptured = w.isMaximized();
        jobTitle = printer.docName();
        return CaptureWindow(w);
    };

    ASSERT_TRUE(PrintChartWindow(window, window.shownFile, printer, PdfDialog(), capture));

    EXPECT_EQ(m_dialogs, 1);
    EXPECT_EQ(m_orientationAtDialog, QPageLayout::Landscape);
    EXPECT_TRUE(controlsHiddenWhileCaptured);
    EXPECT_TRUE(chooserVisibleWhileCaptured);
    EXPECT_TRUE(maximisedWhileCaptured);
    EXPECT_EQ(jobTitle, QStringLiteral("VROsoft"));

    const PdfSummary pdf = SummarisePdf(Pdf());
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_GT(pdf.pageWidth, pdf.pageHeight) << "landscape page";
    EXPECT_TRUE(pdf.hasImage);
    // The file's name, not its place on this computer; no address while none is set.
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("VROsoft - VRO_20240102_030405_12345.csv")))
        << pdf.text.toStdString();
    EXPECT_FALSE(pdf.text.contains(QStringLiteral("/home/user"))) << pdf.text.toStdString();
    EXPECT_FALSE(pdf.text.contains(QStringLiteral("http"))) << pdf.text.toStdString();

    EXPECT_FALSE(window.isMaximized());
    for (const char *name : OperatingControlNames)
        EXPECT_TRUE(window.control(name)->isVisible()) << name;
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ChartPrintTest, PictureReachesThePageWithItsPixelsUnchanged)
{
    // Sharp one-pixel edges, the kind a lossy compression smears (axis label text).
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255 - x));
    FakeChartWindow window;
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_TRUE(PrintChartWindow(window, window.shownFile, printer, PdfDialog(), [&](QWidget &) { return picture; }));

    const QByteArray pdf = Pdf();
    EXPECT_FALSE(pdf.contains("/DCTDecode")) << "no JPEG in the page";
    QByteArray expected;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb rgb = picture.pixel(x, y);
            expected.append(char(qRed(rgb))).append(char(qGreen(rgb))).append(char(qBlue(rgb)));
        }
    bool found = false;
    for (const QByteArray &stream : PdfStreams(pdf))
        found |= stream == expected;
    EXPECT_TRUE(found) << "the picture's RGB pixels are one of the page's streams";
}

TEST_F(ChartPrintTest, BottomLineIsTheMakerAddressFromTheSettings)
{
    QSettings(QStringLiteral("VRO"), QStringLiteral("VRO"))
        .setValue(QStringLiteral("VRO/MakerWebAddress"), QStringLiteral("https://vro.example.net"));
    FakeChartWindow window;
    window.show();
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_TRUE(PrintChartWindow(window, window.shownFile, printer, PdfDialog()));
    EXPECT_TRUE(SummarisePdf(Pdf()).text.contains(QStringLiteral("https://vro.example.net")));
}

// Before: the printed page of a simulated monitor's file looked like measurements.
TEST_F(ChartPrintTest, HeaderCarriesTheCaptionsMarkOfSimulatedData)
{
    FakeChartWindow window;
    window.setWindowTitle(window.shownFile + QStringLiteral(" – SIMULATED DATA (demo)"));
    window.show();
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_TRUE(PrintChartWindow(window, window.shownFile, printer, PdfDialog()));
    EXPECT_TRUE(SummarisePdf(Pdf()).text.contains(QStringLiteral("VRO_20240102_030405_12345.csv – SIMULATED DATA (demo)")))
        << SummarisePdf(Pdf()).text.toStdString();
}

TEST_F(ChartPrintTest, CancelledDialogPrintsNothingAndLeavesTheWindowAlone)
{
    FakeChartWindow window;
    window.show();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    int captures = 0;
    const bool printed = PrintChartWindow(
        window, window.shownFile, printer, [](QPrinter &, QWidget *) { return false; },
        [&](QWidget &w) {
            ++captures;
            return CaptureWindow(w);
        });

    EXPECT_FALSE(printed);
    EXPECT_EQ(captures, 0);
    EXPECT_FALSE(QFile::exists(m_pdf));
    EXPECT_FALSE(window.isMaximized());
    for (const char *name : OperatingControlNames)
        EXPECT_TRUE(window.control(name)->isVisible()) << name;
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(ChartPrintTest, CaptureFailureStillPrintsTheTextsAndRestoresEverything)
{
    FakeChartWindow window;
    window.show();
    QPrinter printer(QPrinter::HighResolution);
    const WindowCapture failing = [](QWidget &) -> QImage {
        throw VroError(QStringLiteral("capture refusée"));
    };

    EXPECT_THROW(PrintChartWindow(window, window.shownFile, printer, PdfDialog(), failing), VroError);

    const PdfSummary pdf = SummarisePdf(Pdf());
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_GT(pdf.pageWidth, pdf.pageHeight);
    EXPECT_FALSE(pdf.hasImage);
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("VROsoft - VRO_20240102_030405_12345.csv")));
    EXPECT_FALSE(window.isMaximized());
    for (const char *name : OperatingControlNames)
        EXPECT_TRUE(window.control(name)->isVisible()) << name;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Before: the printer wrote straight into the chosen file, so a full disk left a truncated PDF in
// place of the earlier file and the print was taken for done.
TEST_F(ChartPrintTest, PrintToAFileWrittenWholeOrNotAtAll)
{
    FakeChartWindow window;
    window.show();
    const QByteArray earlier = "earlier";
    QFile file(m_pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(earlier);
    file.close();
    QPrinter printer(QPrinter::HighResolution);
    {
        FileSizeLimit full(4096);
        EXPECT_THROW(PrintChartWindow(window, window.shownFile, printer, PdfDialog()), VroError);
    }
    EXPECT_EQ(Pdf(), earlier);
    EXPECT_EQ(printer.outputFileName(), m_pdf) << "the dialog keeps showing the chosen file";
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("page.pdf")})
        << "temporary file left behind";

    // A printer whose own file could not be written stays unable to write (its PDF stream keeps
    // the failure): the next print is on another printer.
    QPrinter other(QPrinter::HighResolution);
    ASSERT_TRUE(PrintChartWindow(window, window.shownFile, other, PdfDialog()));
    EXPECT_EQ(SummarisePdf(Pdf()).pages, 1);

    // Never over the measurement file the window shows.
    window.shownFile = m_pdf;
    const QByteArray printed = Pdf();
    int captures = 0;
    try {
        PrintChartWindow(window, window.shownFile, other, PdfDialog(), [&](QWidget &w) {
            ++captures;
            return CaptureWindow(w);
        });
        ADD_FAILURE() << "printed over the file shown";
    } catch (const VroError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("est le fichier de mesures lu"))) << e.message().toStdString();
    }
    EXPECT_EQ(captures, 0);
    EXPECT_EQ(Pdf(), printed);
}

TEST_F(ChartPrintTest, PageRoutineRestoresTheOrientationItFoundAndReportsAnEmptyPicture)
{
    FakeChartWindow window;
    window.show();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_pdf);
    printer.setPageOrientation(QPageLayout::Portrait);

    Qt::CursorShape cursorWhileCapturing = Qt::ArrowCursor;
    const WindowCapture empty = [&](QWidget &) {
        if (const QCursor *cursor = QGuiApplication::overrideCursor())
            cursorWhileCapturing = cursor->shape();
        return QImage();
    };
    EXPECT_THROW(FicheImprime(window, printer, 90, QStringLiteral("haut"),
                              QStringLiteral("bas"), window.shownFile, empty),
                 VroError);

    EXPECT_EQ(cursorWhileCapturing, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    const PdfSummary pdf = SummarisePdf(Pdf());
    EXPECT_GT(pdf.pageWidth, pdf.pageHeight);
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("haut")));
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("bas")));
}

TEST_F(ChartPrintTest, ShowControlsTouchesOnlyTheOperatingControls)
{
    FakeChartWindow window;
    // Children of a window that is not shown report themselves as not visible, so without this the
    // hidden checks would pass whatever ShowControls did.
    window.show();
    ShowControls(window, false);
    for (const char *name : OperatingControlNames)
        EXPECT_FALSE(window.control(name)->isVisible()) << name;
    EXPECT_TRUE(window.control("ComboBoxAcquisitions")->isVisible());
    EXPECT_TRUE(window.control("LabelMesureW1")->isVisible());
    ShowControls(window, true);
    for (const char *name : OperatingControlNames)
        EXPECT_TRUE(window.control(name)->isVisible()) << name;
}

} // namespace
