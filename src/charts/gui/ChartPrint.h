#pragma once

#include <QImage>
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

// Printing of a chart window on one landscape page: the window's picture, maximised and without
// its operating controls, fitted to the page at 90 %, centred, under the title line
// "VROsoft - " + the path of the file shown (the window's caption) and above the maker's web
// address.
//
// Both chart windows call these with themselves and the path of the measurement file they show;
// the controls are found by objectName.

// Shows the print dialog for `printer` (printer choice and its settings); true when confirmed.
using PrintDialogRunner = std::function<bool(QPrinter &printer, QWidget *parent)>;
// Takes the picture of the window's client area with all its visible controls.
using WindowCapture = std::function<QImage(QWidget &window)>;

// The platform's standard print dialog.
bool ExecStandardPrintDialog(QPrinter &printer, QWidget *parent);
// The window as the screen shows it, in device pixels; a null image when it has no pixels.
QImage CaptureWindow(QWidget &window);

// The printer the chart windows print on: one for the program, so that its orientation and the
// choices made in its dialog stay from one print to the next. Created on first use.
QPrinter &CurrentPrinter();

// Job title of every chart print and the start of its title line.
inline constexpr char ChartPrintJobTitle[] = "VROsoft";
// Per cent of the largest size that fits the page.
inline constexpr int ChartPrintReduction = 90;

// Shows (true) or hides (false) the window's operating controls: the six zoom buttons,
// ButtonImprimer, CheckBoxSmooth, CheckBoxFilter, Label1, ButtonRapport, then ButtonSerieEntiere
// and ButtonExporter. Controls the window lacks are skipped; the acquisition chooser, titles and
// averages are not touched.
void ShowControls(QWidget &window, bool affichage);

// Prints `p_tFiche` on one landscape page of `printer`: its picture scaled to `reduction` per cent
// of the largest size that fits the page, `toptext` centred at the top, `bottomtext` at the
// bottom left. The hourglass cursor is shown meanwhile. When the picture cannot be taken or drawn,
// the two texts are still printed, the job ended, the printer's orientation and the cursor
// restored, and the error is thrown on to the caller. A job that cannot start at all
// throws a VroError after restoring the orientation and the cursor.
// A printer set to a PDF file prints into a scratch file; the complete document then replaces
// the file through the output guard (an earlier file stays as it was when it cannot be written
// whole, and a VroError names the file). The file is never `shownFile`, the measurement file the
// window shows, nor anything but a file: refused before the job starts.
void FicheImprime(QWidget &p_tFiche, QPrinter &printer, int reduction, const QString &toptext,
                  const QString &bottomtext, const QString &shownFile,
                  const WindowCapture &capture = CaptureWindow);

// What the print button does: landscape, the dialog (cancel: nothing else happens, false), controls
// hidden, job title "VROsoft", window maximised, the page printed with the maker's web address at
// the bottom, then the window back to its normal state with its controls shown, also when
// printing threw (the error then goes on to the caller). True when a page was printed.
bool PrintChartWindow(QWidget &window, const QString &shownFile, QPrinter &printer,
                      const PrintDialogRunner &dialog = ExecStandardPrintDialog,
                      const WindowCapture &capture = CaptureWindow);
// Same on CurrentPrinter() with the standard dialog.
bool PrintChartWindow(QWidget &window, const QString &shownFile);
