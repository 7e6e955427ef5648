#include "OpenedMeasurements.h"
#include "ChartTickers.h"
#include "ChartWindows.h"
#include "FileLimits.h"
#include "MeasurementFile.h"
#include "MeasurementReport.h"
#include "ReadOutMark.h"
#include "Regional.h"
#include "Statistics.h"
#include "TFormGraphes.h"
#include "TFormGraphesV2.h"
#include "VroError.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <limits>
#include <gtest/gtest.h>
#include <numeric>
#include <qcustomplot.h>

namespace {

const QString kDataDir = QStringLiteral(VRO_TEST_DATA_DIR);

// The values a curve draws.
std::vector<double> curveValues(const CurvePlottable *curve)
{
    std::vector<double> v;
    for (size_t i = 0; i < curve->pointCount(); ++i)
        v.push_back(curve->drawnValue(i));
    return v;
}

// Panels are numbered from 1, while the arrays of controls and charts start at 0, so panel 2 goes
// with AvgW[1] and Chart[1].
std::vector<double> measured(const ChartWindowBase &w, int n) { return w.panelSeries(n).y.toVector(); }
std::vector<double> smoothed(const ChartWindowBase &w, int n) { return w.smoothedValues(n); }

// A left-button drag in `w` from `from` to `to`.
// Lets a dragged zoom rectangle play to its end.
void waitForZoom(QWidget *w)
{
    // Null when the widget does not belong to a chart window; the loop below then ends at once.
    auto *window = qobject_cast<ChartWindowBase *>(w->window());
    QElapsedTimer clock;
    clock.start();
    // The zoom advances through the event loop, so events must be pumped for it to move. The
    // five-second limit turns a zoom that does not finish into a failed check later instead of a
    // hang.
    while (window && window->zoomAnimating() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A left-button drag, without waiting for the zoom it starts.
void startDrag(QWidget *w, QPoint from, QPoint to)
{
    // sendEvent delivers at once, so each event can live on the stack. The first button argument
    // is the one that changed and the second the set held down: left and left for the press, none
    // and left for the move, left and none for the release.
    QMouseEvent press(QEvent::MouseButtonPress, from, w->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

void drag(QWidget *w, QPoint from, QPoint to)
{
    startDrag(w, from, to);
    waitForZoom(w);
}

double mean(const std::vector<double> &v) { return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); }

// Saves a picture of the window when VRO_GRAB_DIR names a folder.
void grab(QWidget &w, const char *name)
{
    const QString dir = qEnvironmentVariable("VRO_GRAB_DIR");
    if (!dir.isEmpty())
        w.grab().save(dir + "/" + name + ".png");
}

class ChartWindowTest : public ::testing::Test {
protected:
    ScopedRegional fr{RegionalSettings{}};
    MeasurementsState state;
    TFormGraphes v1;
    TFormGraphesV2 v2;
    ChartWindows charts{v1, v2};

    // The lines drawn come from the table placed in the state. The path serves as the window's
    // title and as the base of proposed file names, so a made-up table needs no file on disk.
    void showV1(const QStringList &table, const QString &path = "mesures.csv")
    {
        state.MeasurementTable = table;
        charts.showV1(state, path);
    }
    void showV2(const QStringList &table, const QString &path = "mesures.txt")
    {
        state.MeasurementTable = table;
        // Fixed to counts per minute, whatever the header of the table says. A test with another
        // gamma unit has to fill the state itself.
        state.GammaUnitLabel = " (c/mn)";
        charts.setGammaUnitLabel(state.GammaUnitLabel);
        charts.showV2(state, path);
    }
    void showV1File()
    {
        const QString path = kDataDir + "/vro1_two_series.csv";
        state.MeasurementTable = ReadMeasurementFile(path);
        charts.showV1(state, path);
    }
    void showV2File()
    {
        const QString path = kDataDir + "/vro2_two_series.txt";
        state.MeasurementTable = ReadMeasurementFile(path);
        state.GammaUnitLabel = GammaUnitLabelForHeader(state.MeasurementTable.first());
        charts.showV2(state, path);
    }
};

// Ten tab-separated columns. Counted from 0, their positions are also the chart tags: radon 2,
// temperature 3, pressure 4, humidity 5. Lines made by v2Line must keep the same order and count.
const QString kV2Header = QString::fromUtf8(
    "Heure/Date (VRO2)\tNuméro de mesure\tRadon (Bq/m³)\tTempérature (°C)\tPression (mbar)\t"
    "Humidité (%)\tIAQ (0-500)\tGamma (c/mn)\tBatterie (V)\tPériode(mn)");

// Builds a record matching kV2Header, with the untested quantities held constant and a period of
// 60 minutes. The record number matters: a 7 followed by a 1 makes two acquisitions.
QString v2Line(const QString &date, int number, const QString &radon, const QString &temp = "21.5",
               const QString &battery = "3.6")
{
    // The last three texts are substituted in a single call, so a percent sign within one of them
    // could not be taken for another placeholder.
    return QStringLiteral("%1\t%2\t%3\t%4\t1013.2\t45.5\t50\t12\t%5\t60")
        .arg(date).arg(number).arg(radon, temp, battery);
}

TEST_F(ChartWindowTest, FirstGenerationFileOpensFilteredAndSmoothed)
{
    showV1File();
    grab(v1, "TFormGraphes");
    EXPECT_TRUE(v1.isVisible());
    EXPECT_EQ(v1.windowTitle(), kDataDir + "/vro1_two_series.csv");
    EXPECT_EQ(state.AcquisitionStarts, (QList<int>{1, 49}));
    ASSERT_EQ(v1.ComboBoxAcquisitions->count(), 2);
    EXPECT_EQ(v1.ComboBoxAcquisitions->itemText(0), "Série 1  Lancement 01/03/2024 10:00:00");
    EXPECT_EQ(v1.ComboBoxAcquisitions->itemText(1), "Série 2  Lancement 05/03/2024 08:00:00");
    EXPECT_EQ(v1.ComboBoxAcquisitions->currentIndex(), 0);
    EXPECT_TRUE(v1.CheckBoxFilter->isChecked());
    EXPECT_TRUE(v1.CheckBoxSmooth->isChecked());
    EXPECT_EQ(v1.LabelMesureW[0]->text(), QString::fromUtf8("Radon (Bq/m³)"));
    EXPECT_EQ(v1.LabelAvg[1]->text(), QString::fromUtf8("Moyenne Température"));

    // 48 hourly lines; the spike of 5000 on line 21 is filtered out.
    const std::vector<double> radon = measured(v1, 1);
    // Filtering replaces the spike's value and keeps its point, so the count stays 49 - 1 = 48.
    // Checking the size first also protects the dereferenced max_element below.
    ASSERT_EQ(radon.size(), 48u);
    EXPECT_LT(*std::max_element(radon.begin(), radon.end()), 1000);
    EXPECT_EQ(v1.AvgW[0]->text(), QString::number(RoundHalfEven(mean(radon))));
    const std::vector<double> temp = measured(v1, 2);
    // Radon is averaged to a whole number and temperature to one decimal, written with the
    // separator of the regional settings, here a comma.
    EXPECT_EQ(v1.AvgW[1]->text(), FormatFixed(mean(temp), 1));
    EXPECT_TRUE(v1.AvgW[1]->text().contains(','));
    const std::vector<double> hum = measured(v1, 3);

    // Value axes after drawing.
    EXPECT_DOUBLE_EQ(v1.valueAxis(1).min, 0);
    // Radon starts at zero and leaves 5 % above its peak, while the other quantities also leave 5
    // % below their lowest value. Temperatures from 20 to 22 would give an axis from 19 to 23.1.
    EXPECT_DOUBLE_EQ(v1.valueAxis(1).max, 1.05 * *std::max_element(radon.begin(), radon.end()));
    EXPECT_DOUBLE_EQ(v1.valueAxis(2).min, 0.95 * *std::min_element(temp.begin(), temp.end()));
    EXPECT_DOUBLE_EQ(v1.valueAxis(2).max, 1.05 * *std::max_element(temp.begin(), temp.end()));
    EXPECT_DOUBLE_EQ(v1.valueAxis(3).min, 0.95 * *std::min_element(hum.begin(), hum.end()));
    EXPECT_DOUBLE_EQ(v1.Chart[0]->yAxis->range().upper, v1.valueAxis(1).max);

    // Smoothed curves shown instead of the measured ones, from the filtered values.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(v1.SeriesWindow[i]->visible());
        EXPECT_TRUE(v1.SeriesWindowSmooth[i]->visible());
    }
    EXPECT_EQ(smoothed(v1, 1), Lissage(radon));
    EXPECT_EQ(curveValues(v1.SeriesWindowSmooth[0]), Lissage(radon));
    ASSERT_FALSE(v1.SeriesWindowSmooth[1]->isEmpty());
    // The curves share the panel's dates, which are the table's own column.
    EXPECT_TRUE(v1.SeriesWindowSmooth[1]->days().sharesWith(v1.panelSeries(2).x));
    EXPECT_TRUE(v1.panelSeries(2).x.sharesWith(v1.panelSeries(3).x));
    // Comparing addresses shows that the dates are a view and not a copy. Element 0 of the column
    // belongs to the header line, hence the offset of 1 for the first acquisition.
    EXPECT_EQ(v1.panelSeries(2).x.data(), v1.columns().values(0).data() + 1);
    // The measured curves show the panels' values.
    v1.CheckBoxSmooth->setChecked(false);
    EXPECT_EQ(curveValues(v1.SeriesWindow[0]), radon);
    EXPECT_EQ(curveValues(v1.SeriesWindow[2]), hum);
    // Put back so that the window is left as it was opened, with the smoothed curves showing.
    v1.CheckBoxSmooth->setChecked(true);
    // Time axis automatic over the acquisition.
    const auto [lo, hi] = v1.timeAxisDays(1);
    // 48 hourly records span 47 intervals, that is 47 / 24 of a day.
    EXPECT_NEAR(hi - lo, 47.0 / 24, 1e-6);
}

TEST_F(ChartWindowTest, SecondGenerationFileOpensWithDefaultQuantities)
{
    // Put there before the file is opened, to show that opening brings back the default quantities
    // instead of keeping an earlier caption.
    v2.ButtonW[1]->setText("Pression (mbar)");
    showV2File();
    grab(v2, "TFormGraphesV2");
    EXPECT_TRUE(v2.isVisible());
    EXPECT_EQ(state.AcquisitionStarts, (QList<int>{1, 73}));
    EXPECT_EQ(v2.ComboBoxAcquisitions->itemText(1), "Série 02  Lancement 20/06/2024 14:00");
    EXPECT_EQ(v2.ButtonW[0]->text(), QString::fromUtf8("Radon (Bq/m³)"));
    EXPECT_EQ(v2.ButtonW[1]->text(), QString::fromUtf8("Température (°C)"));
    EXPECT_EQ(v2.ButtonW[2]->text(), QString::fromUtf8("Humidité (%)"));
    EXPECT_EQ(v2.LabelAvg[2]->text(), QString::fromUtf8("Moyenne Humidité"));
    EXPECT_EQ(v2.PopUpItemGamma->text(), "Gamma (c/mn)");
    // The tag is the quantity's column in the table, so the default panels give 2, 3 and 5 and
    // skip pressure at 4.
    EXPECT_EQ(v2.chartTag(1), 2);
    EXPECT_EQ(v2.chartTag(2), 3);
    EXPECT_EQ(v2.chartTag(3), 5);
    const std::vector<double> temp = measured(v2, 2);
    ASSERT_EQ(temp.size(), 72u);
    EXPECT_DOUBLE_EQ(temp[0], 22.0);
    EXPECT_EQ(v2.AvgW[1]->text(), FormatFixed(mean(temp), 1));
    EXPECT_DOUBLE_EQ(v2.valueAxis(2).min, 0.95 * *std::min_element(temp.begin(), temp.end()));
}

TEST_F(ChartWindowTest, LayoutRuleStacksThreePanels)
{
    showV1File();
    // The heights leave different remainders when the space is divided by three, so the rounding
    // is covered as well.
    for (int height : {576, 700, 901}) {
        v1.resize(800, height);
        // The resize has to be processed before the panels' geometry is read.
        QApplication::processEvents();
        const int outer = v1.frameGeometry().height();
        // The rule counts the outer height, frame included, and drops the remainder. For an outer
        // height of 700 this gives (700 - 160) / 3 = 180, with panels at 55, 235 and 415 and
        // charts 146 pixels high.
        const int h = (outer - 55 - 65 - 40) / 3;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(v1.Window[i]->geometry(), QRect(0, 55 + i * h, v1.width(), h)) << height;
            EXPECT_EQ(v1.Chart[i]->height(), h - 34);
        }
    }
    EXPECT_FALSE(v1.StripWindow->isVisible());
    // This window has not been shown, so isVisible would be false whatever the strip's own state.
    // isVisibleTo asks whether it would appear once its parent is shown.
    EXPECT_FALSE(v2.StripWindow->isVisibleTo(&v2));
}

// Separates changes made by the program from those made by the user. In Qt, setChecked does not
// emit clicked and setCurrentIndex does not emit activated, so handlers tied to those two signals
// stay quiet, while the smoothing box reacts to both kinds of change.
TEST_F(ChartWindowTest, ProgramTicksRunOnlyTheSmoothingHandler)
{
    // Before the smoothing box ever changed, both curves of a chart are shown.
    EXPECT_TRUE(v1.SeriesWindow[0]->visible());
    EXPECT_TRUE(v1.SeriesWindowSmooth[0]->visible());

    showV1File();
    const std::vector<double> filtered = measured(v1, 1);
    // Unticking the filter from the program redraws nothing.
    v1.CheckBoxFilter->setChecked(false);
    EXPECT_EQ(measured(v1, 1), filtered);
    // Selecting an entry from the program draws nothing either.
    v1.ComboBoxAcquisitions->setCurrentIndex(1);
    // Still the 48 points of the first acquisition, although the chooser already points at the
    // second one, which has 60.
    EXPECT_EQ(measured(v1, 1).size(), 48u);
    v1.ComboBoxAcquisitions->setCurrentIndex(0);

    // The user's click on the filter redraws without it: the spike is back, smoothing follows.
    v1.CheckBoxFilter->click();
    EXPECT_TRUE(v1.CheckBoxFilter->isChecked());
    v1.CheckBoxFilter->click();
    EXPECT_FALSE(v1.CheckBoxFilter->isChecked());
    const std::vector<double> raw = measured(v1, 1);
    // Record 21 of the acquisition is element 20, since the panel's values leave out the header.
    EXPECT_DOUBLE_EQ(raw[20], 5000);
    EXPECT_EQ(smoothed(v1, 1), Lissage(raw));

    // The user's choice of an acquisition ticks the filter again and draws that acquisition.
    v1.ComboBoxAcquisitions->setCurrentIndex(1);
    // Selecting from code does not emit this signal, so it is sent by hand to stand for the user's
    // choice.
    emit v1.ComboBoxAcquisitions->activated(1);
    EXPECT_TRUE(v1.CheckBoxFilter->isChecked());
    EXPECT_EQ(measured(v1, 1).size(), 60u);

    // Smoothing box: exactly one curve per chart.
    v1.CheckBoxSmooth->setChecked(false);
    EXPECT_TRUE(v1.SeriesWindow[2]->visible());
    EXPECT_FALSE(v1.SeriesWindowSmooth[2]->visible());
}

TEST_F(ChartWindowTest, TimeZoomIsSharedAndSurvivesFirstGenerationRedraws)
{
    showV1File();
    v1.show();
    QApplication::processEvents();
    // The pixel positions below depend on the axis rectangle, which the replot lays out.
    v1.Chart[2]->replot();
    // A rectangle dragged left to right in panel 3.
    QCustomPlot *c3 = v1.Chart[2];
    const QRect area = c3->axisRect()->rect();
    const QPoint from(area.left() + area.width() / 4, area.center().y());
    const QPoint to(area.left() + area.width() / 2, area.center().y() + 10);
    // Converted before the drag, because the zoom changes the scale and the same pixels would then
    // stand for other dates.
    const QCPRange expected(c3->xAxis->pixelToCoord(from.x()), c3->xAxis->pixelToCoord(to.x()));
    drag(c3, from, to);

    const QCPRange zoomed = c3->xAxis->range();
    // An exact comparison: the last step of the animation has to land on the dragged range itself,
    // not close to it.
    EXPECT_EQ(zoomed, expected);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_FALSE(v1.timeAxisAutomatic(n));
        EXPECT_EQ(v1.Chart[n - 1]->xAxis->range(), zoomed);
    }
    // Another acquisition keeps the zoomed time range.
    v1.ComboBoxAcquisitions->setCurrentIndex(1);
    emit v1.ComboBoxAcquisitions->activated(1);
    EXPECT_EQ(v1.Chart[0]->xAxis->range(), zoomed);

    // A drag right to left undoes the zoom in all three.
    drag(v1.Chart[0], to, from);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(v1.timeAxisAutomatic(n));
        const auto [lo, hi] = v1.timeAxisDays(n);
        // The second acquisition has 60 records half an hour apart, so its span is 59 intervals of
        // 1/48 day.
        EXPECT_NEAR(hi - lo, 59.0 / 48, 1e-6);
    }
}

// Records each range the dragged chart passes through and compares it with a straight-line course
// between start and end. The drag is started without waiting, so the moment before the first step
// can be checked too.
TEST_F(ChartWindowTest, DraggedZoomPlaysInSixteenStepsThenReachesTheThreeCharts)
{
    showV2File();
    v2.show();
    QApplication::processEvents();
    QCustomPlot *c1 = v2.Chart[0];
    c1->replot();
    const QCPRange full = c1->xAxis->range();
    const QRect area = c1->axisRect()->rect();
    const QPoint from(area.left() + area.width() / 4, area.center().y());
    const QPoint to(area.left() + area.width() / 2, area.center().y() + 10);
    const QCPRange target(c1->xAxis->pixelToCoord(from.x()), c1->xAxis->pixelToCoord(to.x()));

    // The undo pass begins where the zoom pass ended, so the order of the two matters.
    for (const bool undo : {false, true}) {
        const QCPRange start = c1->xAxis->range();
        const QCPRange end = undo ? full : target;
        QList<QCPRange> steps;
        QList<QCPRange> othersMeanwhile;
        // Ties the connection to one turn of the loop. The lambda holds references to variables of
        // that turn, and the guard's destruction disconnects it before the next turn starts.
        QObject guard;
        // The axis has two signals of this name, one of which also passes the old range, so the
        // overload must be named.
        QObject::connect(c1->xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), &guard,
                         [&](const QCPRange &r) {
                             steps << r;
                             othersMeanwhile << v2.Chart[2]->xAxis->range();
                             // Takes the picture halfway through the zoom. The replot is needed
                             // because the range has changed but the chart has not been drawn with
                             // it yet.
                             if (!undo && steps.size() == 8) {
                                 c1->replot();
                                 grab(v2, "chart-v2-zoom-step-8");
                             }
                         });
        startDrag(c1, undo ? to : from, undo ? from : to);
        EXPECT_TRUE(v2.zoomAnimating());
        // The first step waits for the event loop, so just after the mouse is released the range
        // is still the old one.
        EXPECT_EQ(c1->xAxis->range(), start) << "nothing moves at once";
        waitForZoom(c1);

        ASSERT_EQ(steps.size(), 16) << (undo ? "undo" : "zoom");
        // Each bound moves evenly. Going from 0-100 to 40-60, step 4 has t = 0.25 and gives 10-90.
        // The sixteenth step is left out here, as it is the point where the other charts catch up.
        for (int k = 1; k < 16; ++k) {
            const double t = k / 16.0;
            EXPECT_NEAR(steps[k - 1].lower, start.lower + (end.lower - start.lower) * t, 1e-3) << k;
            EXPECT_NEAR(steps[k - 1].upper, start.upper + (end.upper - start.upper) * t, 1e-3) << k;
            EXPECT_EQ(othersMeanwhile[k - 1], start) << "the other charts follow at the end";
        }
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(v2.Chart[n - 1]->xAxis->range(), end) << n;
            EXPECT_EQ(v2.timeAxisAutomatic(n), undo) << n;
        }
        if (!undo) {
            for (QCustomPlot *chart : v2.Chart)
                chart->replot();
            grab(v2, "chart-v2-zoom-end");
        }
    }
}

TEST_F(ChartWindowTest, FirstGenerationZoomButtons)
{
    showV1File();
    const ValueAxis radon = v1.valueAxis(1);
    v1.ButtonZoomMoinsW[0]->click();
    // Zooming out on radon doubles the maximum and leaves the result unrounded.
    EXPECT_DOUBLE_EQ(v1.valueAxis(1).max, 2 * radon.max);
    v1.ButtonZoomPlusW[0]->click();
    // Zooming in halves the maximum and rounds it: 195.3 becomes 390.6 when zoomed out, then 195
    // instead of 195.3 when zoomed back in.
    EXPECT_DOUBLE_EQ(v1.valueAxis(1).max, double(RoundHalfEven(radon.max)));
    const ValueAxis hum = v1.valueAxis(3);
    // The other quantities move both ends by a fifth of the span, rounded to a whole number. An
    // axis from 40 to 60 gives a step of 4 and becomes 36 to 64.
    const double s = double(RoundHalfEven(0.2 * (hum.max - hum.min)));
    v1.ButtonZoomMoinsW[2]->click();
    EXPECT_DOUBLE_EQ(v1.valueAxis(3).max, hum.max + s);
    EXPECT_DOUBLE_EQ(v1.valueAxis(3).min, hum.min - s);
    EXPECT_DOUBLE_EQ(v1.Chart[2]->yAxis->range().lower, hum.min - s);
}

TEST_F(ChartWindowTest, QuantityMenuRedrawsOnePanelAndKeepsItsChoice)
{
    showV2File();
    const QCPRange full = v2.Chart[1]->xAxis->range();
    v2.ChartZoom(1, full.lower + 3600, full.lower + 7200);

    v2.LabelMesureClick(2);
    EXPECT_EQ(v2.PopupMenu->property("tag").toInt(), 2);
    v2.PopupMenu->hide();
    v2.PopUpItemPression->trigger();
    EXPECT_EQ(v2.ButtonW[1]->text(), "Pression (mbar)");
    EXPECT_EQ(v2.LabelAvg[1]->text(), "Moyenne Pression");
    EXPECT_EQ(v2.chartTag(2), 4);
    // The average box groups digits as the axis labels do.
    EXPECT_TRUE(v2.AvgW[1]->text().startsWith("1 0")) << v2.AvgW[1]->text().toStdString();
    // Counts per minute: whole-number ticks only; pressure keeps its finer steps.
    const auto ticker = qSharedPointerDynamicCast<ValueTicker>(v2.Chart[1]->yAxis->ticker());
    ASSERT_TRUE(ticker);
    EXPECT_FALSE(ticker->wholeNumbers);
    v2.LabelMesureClick(2);
    v2.PopupMenu->hide();
    v2.PopUpItemGamma->trigger();
    EXPECT_TRUE(ticker->wholeNumbers);
    v2.LabelMesureClick(2);
    v2.PopupMenu->hide();
    v2.PopUpItemPression->trigger();
    EXPECT_DOUBLE_EQ(measured(v2, 2)[0], 1013.0);
    // Panel 2 gets the whole time range back; panels 1 and 3 stay zoomed.
    EXPECT_TRUE(v2.timeAxisAutomatic(2));
    EXPECT_FALSE(v2.timeAxisAutomatic(1));
    EXPECT_EQ(v2.Chart[2]->xAxis->range(), QCPRange(full.lower + 3600, full.lower + 7200));
    EXPECT_EQ(v2.Chart[1]->xAxis->range(), full);

    // Another acquisition keeps pressure in panel 2 and resets every time axis.
    v2.ComboBoxAcquisitions->setCurrentIndex(1);
    emit v2.ComboBoxAcquisitions->activated(1);
    EXPECT_EQ(v2.ButtonW[1]->text(), "Pression (mbar)");
    EXPECT_DOUBLE_EQ(measured(v2, 2)[0], 1008.0);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(v2.timeAxisAutomatic(n));

    // Battery: integer average and zoom from 0; caption-driven rules.
    v2.LabelMesureClick(3);
    v2.PopupMenu->hide();
    v2.PopUpItemBatt->trigger();
    EXPECT_EQ(v2.AvgW[2]->text(), "4");
    EXPECT_DOUBLE_EQ(v2.valueAxis(3).min, 0);
    v2.ButtonZoomPlusW[2]->click();
    EXPECT_DOUBLE_EQ(v2.valueAxis(3).max, 5);

    // A caption without " (" gives "Moyenne " alone.
    v2.ButtonW[0]->setText("Radon");
    v2.UpdateAvgCaptions();
    EXPECT_EQ(v2.LabelAvg[0]->text(), "Moyenne ");
}

TEST_F(ChartWindowTest, SpikeFilterFollowsTheRadonTitles)
{
    // The third record carries an outlier in two columns, so the check can tell whether filtering
    // follows the quantity or the record.
    showV2({kV2Header, v2Line("01/01/2024 10:00", 1, "50", "20"), v2Line("01/01/2024 11:00", 2, "60", "21"),
            v2Line("01/01/2024 12:00", 3, "5000", "900"), v2Line("01/01/2024 13:00", 4, "55", "22"),
            v2Line("01/01/2024 14:00", 5, "58", "23")});
    EXPECT_EQ(measured(v2, 1), (std::vector<double>{50, 60, 58, 55, 58}));
    // Temperature is never filtered.
    EXPECT_DOUBLE_EQ(measured(v2, 2)[2], 900);

    // Two panels showing radon are both filtered.
    v2.LabelMesureClick(3);
    v2.PopupMenu->hide();
    v2.PopUpItemRadon->trigger();
    EXPECT_EQ(measured(v2, 3), (std::vector<double>{50, 60, 58, 55, 58}));
    // With the replaced value the sum is 281, and 281 / 5 = 56.2 shows as 56.
    EXPECT_EQ(v2.AvgW[2]->text(), "56");

    // The user's filter click off shows the spike in both radon panels.
    v2.CheckBoxFilter->click();
    EXPECT_DOUBLE_EQ(measured(v2, 1)[2], 5000);
    EXPECT_DOUBLE_EQ(measured(v2, 3)[2], 5000);
    // With the spike the sum is 5223, and 5223 / 5 = 1044.6 shows as 1045.
    EXPECT_EQ(v2.AvgW[0]->text(), "1045");
}

TEST_F(ChartWindowTest, OneLineAcquisitionShowsAShortSegment)
{
    // The record numbered 1 opens a second acquisition, which then holds this line alone.
    showV2({kV2Header, v2Line("01/01/2024 10:00", 7, "40"), v2Line("01/01/2024 11:00", 1, "120", "21.5", "3.6")});
    EXPECT_EQ(v2.ComboBoxAcquisitions->count(), 2);
    v2.ComboBoxAcquisitions->setCurrentIndex(1);
    emit v2.ComboBoxAcquisitions->activated(1);
    const std::vector<double> days = v2.panelSeries(1).x.toVector();
    // A single record is drawn as two points of equal value one minute apart, since one point
    // would give a line no length. The average is not affected by the repeat.
    ASSERT_EQ(days.size(), 2u);
    EXPECT_NEAR(days[1] - days[0], 1.0 / 1440, 1e-9);
    EXPECT_EQ(measured(v2, 1), (std::vector<double>{120, 120}));
    EXPECT_EQ(v2.AvgW[0]->text(), "120");

    showV1({"Heure/Date VRO;Radon;T;H", "25/03/2023 14:30:00;39;21,5;45"});
    EXPECT_EQ(measured(v1, 3), (std::vector<double>{45, 45}));
    EXPECT_EQ(v1.AvgW[1]->text(), "21,5");
}

TEST_F(ChartWindowTest, TablesThatDoNotReadLeaveTheWindowAsItWas)
{
    // Not shown when the first drawing fails.
    EXPECT_THROW(showV1({"Heure/Date VRO;Radon;T;H", "25/03/2023 14:30:00;39;21,5;45",
                         "25/03/2023 15:30:00;12.5;21,5;45"}),
                 ConversionError);
    EXPECT_FALSE(v1.isVisible());
    // A header without any record holds no acquisition to draw.
    EXPECT_THROW(showV2({kV2Header}), VroError);
    EXPECT_FALSE(v2.isVisible());

    // An open window keeps its drawing and its own table.
    showV1File();
    const std::vector<double> before = measured(v1, 1);
    try {
        showV1({"Heure/Date VRO;Radon;T;H", "25/03/2023 14:30:00;39;21,5;45", "25/03/2023 15:30:00;40;21,5"},
               "autre.csv");
        // Ends the test here if no exception came, before the checks that rely on the refused
        // file.
        FAIL() << "no error";
    } catch (const ListIndexError &e) {
        EXPECT_TRUE(e.message().startsWith("Ligne 3 du fichier : ")) << e.message().toStdString();
    }
    EXPECT_EQ(measured(v1, 1), before);
    EXPECT_EQ(v1.windowTitle(), kDataDir + "/vro1_two_series.csv");
    // Opening a second-generation file meanwhile does not change what the first window redraws.
    showV2File();
    v1.ComboBoxAcquisitions->setCurrentIndex(1);
    emit v1.ComboBoxAcquisitions->activated(1);
    EXPECT_EQ(measured(v1, 1).size(), 60u);

    // A conversion error in another acquisition is reported when it is chosen, naming the line.
    QStringList table = ReadMeasurementFile(kDataDir + "/vro1_two_series.csv");
    table[60].replace(";0;30", ";x;30");
    table[55] = table[55].replace(QRegularExpression(";(\\d+);"), ";1x;");
    showV1(table);
    QString shown;
    // Queued before the choice is made, because the message box blocks until it is closed. The
    // timer then fires inside the box's own event loop, notes its text and accepts it.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    v1.ComboBoxAcquisitions->setCurrentIndex(1);
    emit v1.ComboBoxAcquisitions->activated(1);
    EXPECT_TRUE(shown.startsWith("Ligne 56 du fichier : '1x'")) << shown.toStdString();
    // The failed choice leaves the first acquisition's 48 points in the panels.
    EXPECT_EQ(measured(v1, 1).size(), 48u);
}

// A chart window's boxes, its warnings (here a print that fails) and the reference level's
// question, are centred on the screen, not on the window they come from.
TEST_F(ChartWindowTest, BoxesAreCentredOnTheScreenNotOnTheWindow)
{
    showV1File();
    showV2File();
    // Each window goes through the same two boxes by way of their common base class.
    for (ChartWindowBase *w : {static_cast<ChartWindowBase *>(&v1), static_cast<ChartWindowBase *>(&v2)}) {
        const std::string window = w->metaObject()->className();
        w->move(0, 0);
        const QPoint screenCentre = w->screen()->availableGeometry().center();
        ASSERT_GT((w->frameGeometry().center() - screenCentre).manhattanLength(), 20)
            << "the window must stand off the screen's centre for the test to tell them apart";
        // Replaces printing with a failure, the simplest way to make the window show a warning.
        w->printAction = [](QWidget &) { throw VroError("Impression impossible"); };
        QAction *reference = nullptr;
        // Looked up by its text, so the check does not depend on where the entry stands in the
        // menu.
        for (QAction *action : w->ButtonRapport->menu()->actions()) {
            if (action->text() == "Niveau de référence...")
                reference = action;
        }
        ASSERT_NE(reference, nullptr);
        const double referenceBq = w->radonSettings().referenceBq;
        // Each entry holds how to open a box and what it should say. The reference question is not
        // a message box, so its text is not collected below.
        const struct {
            const char *name;
            std::function<void()> open;
            QString title, text;
        } boxes[] = {
            {"warning", [&] { w->ButtonImprimer->click(); }, w->windowTitle(), "Impression impossible"},
            {"reference", [&] { reference->trigger(); }, "Niveau de référence", QString()},
        };
        for (const auto &b : boxes) {
            // A title that neither box carries: if no modal window appears, it stays in place and
            // the comparison fails.
            QString title = "none", text;
            QPoint centre;
            // Must be queued before the box opens, since opening it does not return until it is
            // closed. The lambda therefore runs while the box is on screen.
            QTimer::singleShot(0, [&] {
                QWidget *modal = QApplication::activeModalWidget();
                if (!modal)
                    return;
                title = modal->windowTitle();
                if (auto *box = qobject_cast<QMessageBox *>(modal))
                    text = box->text();
                centre = modal->frameGeometry().center();
                // A picture of the screen: the window in its corner, the box where it stands.
                if (!qEnvironmentVariable("VRO_GRAB_DIR").isEmpty()) {
                    // The picture is put together from separate grabs of the window and the box at
                    // their real positions, with the box outlined in red.
                    QPixmap screen(w->screen()->geometry().size());
                    screen.fill(Qt::darkGray);
                    QPainter p(&screen);
                    p.drawPixmap(w->geometry().topLeft(), w->grab());
                    p.drawPixmap(modal->geometry().topLeft(), modal->grab());
                    p.setPen(QPen(Qt::red, 2));
                    p.drawRect(modal->geometry());
                    p.end();
                    screen.save(QStringLiteral("%1/%2-%3-screen.png")
                                    .arg(qEnvironmentVariable("VRO_GRAB_DIR"), window.c_str(), b.name));
                }
                // Closes the box without accepting it, which lets open() return. The reference
                // level compared after the loop must then be unchanged.
                modal->close();
            });
            b.open();
            EXPECT_EQ(title, b.title) << window << " " << b.name;
            EXPECT_EQ(text, b.text) << window << " " << b.name;
            // The title bar is included in the frame, and a distance of 2 allows for rounding when
            // a width or height is even.
            EXPECT_LE((centre - screenCentre).manhattanLength(), 2)
                << window << " " << b.name << ": " << centre.x() << "," << centre.y() << " vs "
                << screenCentre.x() << "," << screenCentre.y();
        }
        EXPECT_EQ(w->radonSettings().referenceBq, referenceBq) << "the question was closed";
    }
}

TEST_F(ChartWindowTest, ReadOutEmptiesTheFirstGenerationSeries)
{
    showV1File();
    charts.clearV1Series();
    // Both curves of each panel must be empty, the hidden measured one as well as the smoothed one
    // on display.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(v1.SeriesWindow[i]->isEmpty());
        EXPECT_TRUE(v1.SeriesWindowSmooth[i]->isEmpty());
    }
}

TEST_F(ChartWindowTest, ControlsCarryTheirNames)
{
    for (QWidget *w : {static_cast<QWidget *>(&v1), static_cast<QWidget *>(&v2)}) {
        for (const char *name : {"ButtonImprimer", "Label1", "ComboBoxAcquisitions", "CheckBoxSmooth",
                                 "CheckBoxFilter", "Window1", "Window2", "Window3", "Chart1", "Chart2",
                                 "Chart3", "AvgW1", "LabelAvg3", "ButtonZoomPlusW1", "ButtonZoomMoinsW3"})
            EXPECT_NE(w->findChild<QWidget *>(name), nullptr) << name;
    }
    EXPECT_NE(v1.findChild<QWidget *>("Window4"), nullptr);
    EXPECT_NE(v1.findChild<QWidget *>("LabelMesureW2"), nullptr);
    EXPECT_NE(v2.findChild<QWidget *>("Window0"), nullptr);
    EXPECT_NE(v2.findChild<QWidget *>("ButtonW2"), nullptr);
    EXPECT_EQ(v1.Label1->text(), "&Plage de temps");
    EXPECT_EQ(v2.CheckBoxSmooth->text(), "&Lisser les courbes");
    EXPECT_EQ(v2.CheckBoxFilter->text(), "&Filtrer les parasites");
    EXPECT_EQ(v2.windowTitle(), "Graphiques");
    int printed = 0;
    v2.printAction = [&](QWidget &w) { printed += &w == &v2; };
    v2.ButtonImprimer->click();
    EXPECT_EQ(printed, 1);
}

} // namespace

#include "OpenMeasurementFile.h"
#include "ScriptedPrompt.h"

namespace {

TEST_F(ChartWindowTest, VisualiserOpensTheWindowOfTheFilesGeneration)
{
    ScriptedPrompt prompt;
    // The scripted prompt gives out one path per click, in this order, so the second-generation
    // file comes first.
    prompt.openFiles = {kDataDir + "/vro2_two_series.txt", kDataDir + "/vro1_two_series.csv"};
    ButtonOuvrirClick(prompt, state, charts);
    EXPECT_TRUE(v2.isVisible());
    EXPECT_FALSE(v1.isVisible());
    EXPECT_EQ(v2.PopUpItemGamma->text(), "Gamma (c/mn)");
    ButtonOuvrirClick(prompt, state, charts);
    EXPECT_TRUE(v1.isVisible());
    // An empty list means that neither file caused a message to the user.
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(ChartWindowTest, UnderEnglishSettingsAFrenchFileOpensWithItsValues)
{
    // Starts from the default settings and changes the decimal separator alone, so dates keep
    // their French order.
    RegionalSettings uk;
    uk.decimalSeparator = QChar('.');
    // Nested inside the fixture's own scope and ended with the test body, before the fixture is
    // taken down.
    ScopedRegional english(uk);
    ScriptedPrompt prompt;
    prompt.openFiles = {kDataDir + "/vro2_two_series.txt", kDataDir + "/vro1_two_series.csv"};
    ButtonOuvrirClick(prompt, state, charts);
    ASSERT_TRUE(v2.isVisible());
    EXPECT_TRUE(v2.AvgW[1]->text().contains('.')) << v2.AvgW[1]->text().toStdString();

    // The first-generation file was written under French settings ("20,3"): its decimal
    // separator is the file's own, and the averages are shown the English way.
    ButtonOuvrirClick(prompt, state, charts);
    EXPECT_TRUE(prompt.messages.isEmpty());
    ASSERT_TRUE(v1.isVisible());
    EXPECT_TRUE(v1.AvgW[1]->text().contains('.')) << v1.AvgW[1]->text().toStdString();
    EXPECT_FALSE(v1.AvgW[1]->text().contains(',')) << v1.AvgW[1]->text().toStdString();
}

} // namespace

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QShortcut>
#include <QTemporaryDir>
#include <QWheelEvent>

namespace {

// Shows the window and lets the three charts lay themselves out.
void settle(QWidget &w)
{
    w.show();
    // Several rounds, because handling one layout event can post others. The replots then bring
    // the axis rectangles up to date, without which positions taken from them could be stale.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    for (QCustomPlot *c : w.findChildren<QCustomPlot *>())
        c->replot();
    QApplication::processEvents();
}

void mouseMove(QWidget *w, QPoint at)
{
    // No button is held, which makes this a hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

void wheel(QWidget *w, QPoint at, int delta)
{
    // The angle is in eighths of a degree, so 120 is one notch of an ordinary wheel. The pixel
    // delta is left empty, as with a plain mouse.
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

void dragWith(QWidget *w, QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    // The modifiers go with all three events, so the chart sees Shift held from the press to the
    // release.
    QMouseEvent press(QEvent::MouseButtonPress, from, w->mapToGlobal(from), button, button, mods);
    QApplication::sendEvent(w, &press);
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, button, mods);
    QApplication::sendEvent(w, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), button, Qt::NoButton, mods);
    QApplication::sendEvent(w, &release);
    waitForZoom(w);
}

double keyOf(int year, int month, int day, int hour = 0)
{
    // Built in UTC, like the dates of v2Table, so that no daylight-saving change shifts a key
    // against the records.
    return DaysToChartKey(DateTimeToDays(QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC)));
}

// A second-generation table of `count` lines `stepHours` apart from `start`, numbered on.
QStringList v2Table(const QDateTime &start, int count, double stepHours, int skipAfter = -1,
                    double skipHours = 0)
{
    QStringList table{kV2Header};
    QDateTime t = start;
    for (int k = 0; k < count; ++k) {
        // Radon climbs by tens from 10 to 100 and starts again: k = 9 gives 100 and k = 10 gives
        // 10. Numbers run on from 1 without a break, so the whole table is one acquisition even
        // across a gap in time.
        table << v2Line(t.toString("dd/MM/yyyy HH:mm"), k + 1, QString::number(10 * (k % 10 + 1)));
        // The extra hours are added once, after record skipAfter. With the default of -1 no index
        // matches and the spacing stays even.
        t = t.addSecs(qint64(stepHours * 3600) + (k == skipAfter ? qint64(skipHours * 3600) : 0));
    }
    return table;
}

TEST_F(ChartWindowTest, HoverShowsTheNearestMeasuredPointInTheThreePanels)
{
    showV1File();
    settle(v1);
    QCustomPlot *c2 = v1.Chart[1];
    const PanelSeries &radon = v1.panelSeries(1);
    const size_t k = 10;
    // Ten minutes after point k: the nearest point is k in every panel.
    const int x = int(c2->xAxis->coordToPixel(DaysToChartKey(radon.x[k]) + 600));
    mouseMove(c2, QPoint(x, c2->axisRect()->center().y()));
    grab(v1, "TFormGraphes-hover");
    ASSERT_TRUE(v1.valuesShown());
    for (int n = 1; n <= 3; ++n)
        EXPECT_NEAR(v1.markedPointDays(n), radon.x[k], 1e-9) << n;
    // The value of the smoothed curve drawn, with the date and the panel's unit.
    const QString drawn = QString::number(RoundHalfEven(smoothed(v1, 1)[k]));
    EXPECT_TRUE(v1.valuesText(1).startsWith(DisplayDateTime(radon.x[k]) + "   " + drawn + QString::fromUtf8(" Bq/m³")))
        << v1.valuesText(1).toStdString();
    EXPECT_TRUE(v1.valuesText(1).startsWith("01/03/2024 20:00:00")) << v1.valuesText(1).toStdString();
    EXPECT_TRUE(v1.valuesText(2).contains(QString::fromUtf8(" °C")));
    EXPECT_TRUE(v1.valuesText(3).contains(" %"));
    // Left of the plot, or out of the chart: nothing.
    mouseMove(c2, QPoint(c2->axisRect()->left() - 5, 20));
    EXPECT_FALSE(v1.valuesShown());
    mouseMove(c2, QPoint(x, 20));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(c2, &leave);
    EXPECT_FALSE(v1.valuesShown());
    EXPECT_EQ(v1.valuesText(1), "");

    // The IAQ index has no unit.
    showV2File();
    settle(v2);
    v2.LabelMesureClick(3);
    v2.PopupMenu->hide();
    v2.PopUpItemIAQ->trigger();
    mouseMove(v2.Chart[2], v2.Chart[2]->axisRect()->center());
    EXPECT_FALSE(v2.valuesText(3).contains('('));
    const QString iaqWord = v2.valuesText(3).section("   ", 1).section(' ', 1, 1);
    EXPECT_TRUE(iaqWord.isEmpty() || iaqWord == QString::fromUtf8("lissé")) << v2.valuesText(3).toStdString();
}

// Under the pointer, the value of the curve drawn; beside it the measured one when smoothing or
// the spike filter changed it. The tracer marks the drawn value.
TEST_F(ChartWindowTest, PointerShowsTheDrawnValueAndTheMeasuredOne)
{
    const auto tableOf = [](const std::vector<int> &radon) {
        QStringList table{kV2Header};
        QDateTime t(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        for (size_t k = 0; k < radon.size(); ++k, t = t.addSecs(3600))
            table << v2Line(t.toString("dd/MM/yyyy HH:mm"), int(k + 1), QString::number(radon[k]));
        return table;
    };
    const size_t k = 4;
    const auto hover = [&] {
        QCustomPlot *c = v2.Chart[0];
        const PanelSeries &radon = v2.panelSeries(1);
        mouseMove(c, QPoint(int(c->xAxis->coordToPixel(DaysToChartKey(radon.x[k]))), c->axisRect()->center().y()));
        const QString text = v2.valuesText(1);
        EXPECT_TRUE(text.startsWith(DisplayDateTime(radon.x[k]) + "   ")) << text.toStdString();
        return text.section("   ", 1);
    };
    const QString bq = QString::fromUtf8(" Bq/m³");
    // A 400 among 250s: the smoothed line stays at 280, under the 300 reference.
    showV2(tableOf({250, 250, 250, 250, 400, 250, 250, 250, 250}));
    settle(v2);
    ASSERT_TRUE(v2.CheckBoxSmooth->isChecked());
    EXPECT_EQ(hover(), "280" + bq + QString::fromUtf8(" lissé · 400 mesuré"));
    EXPECT_DOUBLE_EQ(v2.markedPointValue(1), 280);
    v2.CheckBoxSmooth->setChecked(false);
    EXPECT_EQ(hover(), "400" + bq);
    EXPECT_DOUBLE_EQ(v2.markedPointValue(1), 400);

    // A spike the filter replaces by its neighbours' mean.
    showV2(tableOf({10, 10, 10, 10, 5000, 10, 10, 10, 10}));
    settle(v2);
    ASSERT_TRUE(v2.CheckBoxFilter->isChecked());
    v2.CheckBoxSmooth->setChecked(false);
    EXPECT_EQ(hover(), "10" + bq + QString::fromUtf8(" filtré · 5000 mesuré"));
    v2.CheckBoxSmooth->setChecked(true);
    EXPECT_EQ(hover(), "10" + bq + QString::fromUtf8(" lissé · 5000 mesuré"));
    // Values the smoothing leaves as they are show once.
    showV2(tableOf({30, 30, 30, 30, 30, 30}));
    settle(v2);
    EXPECT_EQ(hover(), "30" + bq);
}

// With more than four points per pixel, the first value (the highest, which sets the value axis)
// and the last are drawn in the chart's first and last pixel columns at every window width.
TEST_F(ChartWindowTest, DenseCurveDrawsItsFirstAndLastValuesAtEveryWindowWidth)
{
    QStringList table = v2Table(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC), 6000, 1.0 / 6);
    table[1] = v2Line("01/01/2024 00:00", 1, "390"); // below the spike filter's 20 x 20
    showV2(table);
    for (const int width : {720, 800, 900, 950, 1000, 1024, 1100, 1280}) {
        v2.resize(width, 650);
        settle(v2);
        v2.CheckBoxSmooth->setChecked(false);
        const CurvePlottable *curve = v2.SeriesWindow[0];
        QCustomPlot *c = v2.Chart[0];
        const QRect area = c->axisRect()->rect();
        ASSERT_GT(curve->pointCount(), size_t(4 * area.width())) << width;
        EXPECT_DOUBLE_EQ(v2.valueAxis(1).max, 1.05 * 390) << width;
        const QList<QPolygonF> lines = curve->visibleLines();
        ASSERT_EQ(lines.size(), 1) << width;
        EXPECT_EQ(lines[0].first().x(), double(area.left())) << width;
        EXPECT_NEAR(lines[0].first().y(), c->yAxis->coordToPixel(390), 1e-6) << width;
        EXPECT_EQ(lines[0].last().x(), double(area.right())) << width;
    }
}

// Every measured point is drawn: a change of period (60 to 15 minutes) breaks nothing, and a
// record alone between two holes is a marker.
TEST_F(ChartWindowTest, EveryMeasuredPointIsDrawn)
{
    QStringList table{kV2Header};
    QDateTime t(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    int number = 1;
    const auto add = [&](int minutes, int count) {
        for (int i = 0; i < count; ++i) {
            const QString radon = QString::number(100 + (number + 1) % 7);
            QString line = v2Line(t.toString("dd/MM/yyyy HH:mm"), number++, radon);
            line.chop(2);
            table << line + QString::number(minutes);
            t = t.addSecs(60 * minutes);
        }
    };
    add(60, 30);
    add(15, 60);
    showV2(table);
    settle(v2);
    const PanelSeries &p = v2.panelSeries(1);
    ASSERT_EQ(p.x.size(), 90u);
    EXPECT_TRUE(p.gaps.empty());
    for (const CurvePlottable *curve : {v2.SeriesWindow[0], v2.SeriesWindowSmooth[0]}) {
        const QList<QPolygonF> lines = curve->visibleLines();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].size(), 90);
    }

    // Hourly records, a hole of five hours, one record, another hole, hourly records.
    table = QStringList{kV2Header};
    t = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    number = 1;
    add(60, 4);
    t = t.addSecs(4 * 3600);
    add(60, 1);
    t = t.addSecs(4 * 3600);
    add(60, 4);
    showV2(table);
    settle(v2);
    EXPECT_EQ(v2.panelSeries(1).gaps, (std::vector<size_t>{3, 4}));
    const CurvePlottable::Shapes shapes = v2.SeriesWindowSmooth[0]->visibleShapes();
    EXPECT_EQ(shapes.lines.size(), 2);
    ASSERT_EQ(shapes.markers.size(), 1);
    QCustomPlot *c = v2.Chart[0];
    EXPECT_NEAR(shapes.markers[0].x(), c->xAxis->coordToPixel(DaysToChartKey(v2.panelSeries(1).x[4])), 1e-6);
}

TEST_F(ChartWindowTest, WheelZoomsTheThreeTimeAxesAroundThePointer)
{
    showV2File();
    settle(v2);
    QCustomPlot *c3 = v2.Chart[2];
    const QCPRange full = c3->xAxis->range();
    const QPoint at(c3->axisRect()->left() + c3->axisRect()->width() / 3, c3->axisRect()->center().y());
    // The date under the pointer is kept from before the turn of the wheel, because the zoom must
    // leave it where it is.
    const double under = c3->xAxis->pixelToCoord(at.x());
    wheel(c3, at, 120);
    const QCPRange zoomed = c3->xAxis->range();
    EXPECT_LT(zoomed.size(), full.size() * 0.9);
    // A tolerance of a thousandth of the whole span leaves room for pixel rounding.
    EXPECT_NEAR(c3->xAxis->pixelToCoord(at.x()), under, full.size() / 1000);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(v2.Chart[n - 1]->xAxis->range(), zoomed) << n;
        EXPECT_FALSE(v2.timeAxisAutomatic(n));
    }
    // Zooming out beyond the series gives the whole series back.
    for (int k = 0; k < 6; ++k)
        wheel(v2.Chart[0], at, -120);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(v2.timeAxisAutomatic(n));
        EXPECT_EQ(v2.Chart[n - 1]->xAxis->range(), full);
    }
}

TEST_F(ChartWindowTest, PanWithTheMiddleButtonOrShiftAndBackToTheWholeSeries)
{
    showV1File();
    settle(v1);
    QCustomPlot *c1 = v1.Chart[0];
    const QCPRange full = c1->xAxis->range();
    // Ten hours taken well inside the acquisition, leaving room to move both ways.
    v1.ChartZoom(1, full.lower + 10 * 3600, full.lower + 20 * 3600);
    c1->replot();
    const QCPRange zoomed = c1->xAxis->range();
    const QPoint centre = c1->axisRect()->center();
    // Seconds per pixel. If the plot were 500 pixels wide, 36000 s would give 72 s per pixel and a
    // drag of 100 pixels would move the range by two hours.
    const double perPixel = zoomed.size() / c1->axisRect()->width();

    dragWith(c1, centre, centre - QPoint(100, 0), Qt::MiddleButton, Qt::NoModifier);
    // Dragging the curve to the left brings later times into view, so the lower bound grows while
    // the span stays the same.
    EXPECT_NEAR(c1->xAxis->range().lower, zoomed.lower + 100 * perPixel, 1e-3);
    EXPECT_NEAR(c1->xAxis->range().size(), zoomed.size(), 1e-3);
    for (int n = 2; n <= 3; ++n)
        EXPECT_EQ(v1.Chart[n - 1]->xAxis->range(), c1->xAxis->range());
    // Panning must leave the zoom rectangle enabled, or the next plain left drag would no longer
    // zoom.
    EXPECT_EQ(c1->selectionRectMode(), QCP::srmCustom);

    // Shift with the left button pans too (no zoom rectangle); the pan stops at the series' start.
    dragWith(c1, centre, centre + QPoint(100, 0), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_NEAR(c1->xAxis->range().lower, zoomed.lower, 1e-3);
    // Far more pixels than the series has to give. The range slides up to the start and stops
    // there with its width kept, and it still counts as a zoom.
    dragWith(c1, centre, centre + QPoint(5000, 0), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_NEAR(c1->xAxis->range().lower, full.lower, 1e-3);
    EXPECT_NEAR(c1->xAxis->range().size(), zoomed.size(), 1e-3);
    EXPECT_FALSE(v1.timeAxisAutomatic(2));

    // The whole-series button: automatic time axes and the value axes as drawn.
    v1.ButtonZoomMoinsW[0]->click();
    ASSERT_NE(v1.valueAxis(1), v1.panelSeries(1).axis);
    v1.ButtonSerieEntiere->click();
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(v1.timeAxisAutomatic(n));
    EXPECT_EQ(v1.valueAxis(1), v1.panelSeries(1).axis);
    EXPECT_EQ(c1->xAxis->range(), full);
    // The Home key does the same.
    v1.ChartZoom(1, full.lower + 3600, full.lower + 7200);
    auto *home = v1.findChild<QShortcut *>("ShortcutSerieEntiere");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->key(), QKeySequence(Qt::Key_Home));
    // Emitted directly, since a real key press would depend on which window has the focus.
    emit home->activated();
    EXPECT_TRUE(v1.timeAxisAutomatic(1));
}

TEST_F(ChartWindowTest, MissingRecordsBreakTheCurve)
{
    // 24 hourly records, a week without any, 24 more.
    showV2(v2Table(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC), 48, 1, 23, 7 * 24));
    settle(v2);
    grab(v2, "TFormGraphesV2-gap");
    // Every panel breaks there, when the file opens and when the series is chosen again.
    for (const char *when : {"opened", "series chosen"}) {
        SCOPED_TRACE(when);
        if (std::string(when) != "opened")
            v2.ComboBoxAcquisitionsChange();
        // A gap is given by the index of the last point before the break.
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(v2.panelSeries(n).gaps, (std::vector<size_t>{23})) << n;
        for (int i = 0; i < 3; ++i) {
            const CurvePlottable *curve = v2.SeriesWindowSmooth[size_t(i)];
            // Stops here if points are missing, since the checks below use fixed indexes on both
            // sides of the break.
            ASSERT_EQ(curve->pointCount(), 48u);
            EXPECT_EQ(curve->gaps(), (std::vector<size_t>{23}));
            // Drawn as two lines, the first ending at record 23 and the second starting at 24.
            const QList<QPolygonF> lines = curve->visibleLines();
            ASSERT_EQ(lines.size(), 2);
            QCPAxis *time = v2.Chart[size_t(i)]->xAxis;
            EXPECT_NEAR(lines[0].last().x(), time->coordToPixel(DaysToChartKey(v2.panelSeries(1).x[23])), 1e-6);
            EXPECT_NEAR(lines[1].first().x(), time->coordToPixel(DaysToChartKey(v2.panelSeries(1).x[24])), 1e-6);
        }
    }
    // The average knows nothing of the break: (4 x 550 + 360) / 48.
    EXPECT_EQ(v2.AvgW[0]->text(), "53");
}

TEST_F(ChartWindowTest, TimeAxisLabelsAdaptToTheSpanAndShowTheYears)
{
    // Nineteen years, a record every ten days.
    showV2(v2Table(QDateTime(QDate(2005, 1, 1), QTime(0, 0), Qt::UTC), 694, 240));
    settle(v2);
    grab(v2, "TFormGraphesV2-years");
    QCPAxis *time = v2.Chart[0]->xAxis;
    auto labels = [&] {
        // Labels are worked out when the chart is drawn, so reading them without a replot would
        // return those of the previous range.
        v2.Chart[0]->replot();
        return time->tickVectorLabels();
    };
    QVector<QString> l = labels();
    ASSERT_GE(l.size(), 3);
    // A set drops repeats, so equal sizes mean that no label occurs twice. Ticks closer together
    // than a year would repeat one here.
    EXPECT_EQ(QSet<QString>(l.begin(), l.end()).size(), l.size());
    for (const QString &label : l)
        EXPECT_TRUE(label.contains(QRegularExpression("^20\\d\\d$"))) << label.toStdString();

    // Two days within one year: day/month hours:minutes.
    v2.ChartZoom(1, keyOf(2010, 6, 15), keyOf(2010, 6, 17));
    l = labels();
    ASSERT_GE(l.size(), 3);
    for (const QString &label : l)
        EXPECT_TRUE(label.contains(QRegularExpression("^\\d\\d/\\d\\d \\d\\d:\\d\\d$"))) << label.toStdString();
    // Across a new year the labels carry the year.
    v2.ChartZoom(1, keyOf(2010, 12, 29), keyOf(2011, 1, 3));
    l = labels();
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(QSet<QString>(l.begin(), l.end()).size(), l.size());
    EXPECT_TRUE(l.first().contains("2010")) << l.first().toStdString();
    EXPECT_TRUE(l.last().contains("2011")) << l.last().toStdString();
}

TEST_F(ChartWindowTest, PanelsShareTheirEdgesAndTheChooserFollowsTheWindow)
{
    QStringList table = v2Table(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC), 20, 1);
    table[5].replace("\t60\t21.5", "\t120000\t21.5");
    showV2(table);
    settle(v2);
    // Two rounds, so that margins worked out in one replot can reach the other charts before their
    // edges are compared.
    for (int k = 0; k < 2; ++k) {
        for (QCustomPlot *c : v2.Chart)
            c->replot();
        QApplication::processEvents();
    }
    grab(v2, "TFormGraphesV2-aligned");
    const QRect first = v2.Chart[0]->axisRect()->rect();
    for (int n = 2; n <= 3; ++n) {
        EXPECT_EQ(v2.Chart[n - 1]->axisRect()->left(), first.left()) << n;
        EXPECT_EQ(v2.Chart[n - 1]->axisRect()->right(), first.right()) << n;
    }
    // At least the 30 pixels of value labels right of the zoom buttons.
    EXPECT_GE(first.left(), 28 + 30);

    // The chooser is anchored left, top and right.
    v2.resize(1100, 650);
    QApplication::processEvents();
    // With 216 pixels kept on the left and 175 on the right, the chooser is 1100 - 216 - 175 = 709
    // pixels wide here.
    EXPECT_EQ(v2.ComboBoxAcquisitions->x(), 216);
    // QRect::right() is the last pixel inside the rectangle, hence the added 1.
    EXPECT_EQ(v2.width() - (v2.ComboBoxAcquisitions->geometry().right() + 1), 175);
}

TEST_F(ChartWindowTest, LongChooserEntriesUnderUsSettingsAreNotClipped)
{
    // American settings put the month first and use a twelve-hour clock. The day 28 cannot be read
    // as a month, so the dates would fail if the order were not followed.
    ScopedRegional us{QLocale(QLocale::English, QLocale::UnitedStates)};
    showV1({"Heure/Date VRO;Radon;T;H", "12/28/2024 10:00:00 AM;39;21.5;45", "12/28/2024 11:00:00 AM;40;21.5;45",
            "12/28/2024 12:00:00 PM;41;21.5;45"});
    settle(v1);
    grab(v1, "TFormGraphes-us");
    QComboBox *combo = v1.ComboBoxAcquisitions;
    ASSERT_EQ(combo->count(), 1);
    // The 40 extra pixels leave room for the frame and the drop-down arrow beside the text.
    EXPECT_GE(combo->width(), combo->fontMetrics().horizontalAdvance(combo->itemText(0)) + 40);
    EXPECT_LT(combo->geometry().right(), v1.CheckBoxSmooth->x());
}

TEST_F(ChartWindowTest, VisibleFiguresFollowTheZoom)
{
    // Gives the window default settings directly, so the expected texts do not depend on the unit
    // stored on the machine.
    v2.radonSettingsSource = [] { return RadonSettings{}; };
    // Radon 10, 20, ... 100 hourly; temperature 21.5 throughout.
    showV2(v2Table(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC), 10, 1));
    // The visible figures are refreshed through the event loop, not inside the call that changes
    // the range.
    QApplication::processEvents();
    EXPECT_EQ(v2.LabelVisible[0]->toolTip(), "Zone visible : moy. 55, min. 10, max. 100");
    EXPECT_EQ(v2.LabelVisible[1]->toolTip(), "Zone visible : moy. 21,5, min. 21,5, max. 21,5");
    EXPECT_EQ(v2.AvgW[0]->text(), "55");
    const CurveValues &x = v2.panelSeries(1).x;
    // Records lying on the bounds count: 10, 20 and 30 give an average of 20.
    v2.ChartZoom(1, DaysToChartKey(x[0]), DaysToChartKey(x[2]));
    QApplication::processEvents();
    EXPECT_EQ(v2.LabelVisible[0]->toolTip(), "Zone visible : moy. 20, min. 10, max. 30");
    EXPECT_TRUE(v2.LabelVisible[2]->toolTip().startsWith("Zone visible : moy. "));
    // The documented average stays that of the whole acquisition.
    EXPECT_EQ(v2.AvgW[0]->text(), "55");
    // Without room for the whole text the label shows the figures alone.
    v2.resize(720, 600);
    QApplication::processEvents();
    ASSERT_LT(v2.LabelVisible[1]->width(), v2.LabelVisible[1]->fontMetrics().horizontalAdvance(v2.LabelVisible[1]->toolTip()));
    EXPECT_EQ(v2.LabelVisible[1]->text(), "moy. 21,5, min. 21,5, max. 21,5");
    // A range from ten to twenty minutes after the last record holds no measurement, which must
    // give a message instead of an average.
    v2.ChartZoom(1, DaysToChartKey(x[9]) + 600, DaysToChartKey(x[9]) + 1200);
    v2.updateVisibleFigures();
    EXPECT_EQ(v2.LabelVisible[0]->toolTip(), "Zone visible : aucune mesure");
    settle(v2);
    grab(v2, "TFormGraphesV2-visible");
}

// The visible figures are the report's: weighed by the records' periods, in ascending time when
// the clock was set back, through the spike filter while it is ticked, whatever the quantity
// chosen, and over the zoomed range.
TEST_F(ChartWindowTest, VisibleFiguresAreTheReportsStatistics)
{
    v2.radonSettingsSource = [] { return RadonSettings{}; };
    // The records carry unequal periods, a spike of 9000 and a time that jumps back to 09:00, so a
    // plain average of the column would not match the report's.
    const QStringList table{
        QString::fromUtf8("Heure/Date (VRO2)\tNuméro de mesure\tRadon (Bq/m³)\tTempérature (°C)\t"
                          "Pression (mbar)\tHumidité (%)\tIAQ (0-500)\tGamma (c/mn)\tBatterie (V)\tPériode(mn)"),
        "01/03/2024 10:00\t1\t100\t20.0\t1000\t40\t20\t2\t3.60\t60",
        "01/03/2024 11:00\t2\t9000\t21.0\t1002\t42\t30\t4\t3.50\t10",
        "01/03/2024 12:00\t3\t300\t22.0\t1004\t44\t40\t6\t3.40\t120",
        "01/03/2024 09:00\t4\t50\t19.0\t998\t46\t50\t8\t3.30\t60",
        "01/03/2024 13:00\t5\t200\t23.0\t1006\t48\t60\t10\t3.20\t30",
    };
    showV2(table);
    // Takes the expected text from the report's own statistics functions on a fresh copy of the
    // columns, so the window is held to the same rules as the report and not to fixed numbers.
    const auto expected = [&](bool filter, double from, double to) {
        TableColumns columns(table);
        const SeriesStatistics st =
            ComputeStatistics(ReadStatisticsSeries(columns, 2, 1, 5, filter), 300, from, to);
        return QStringLiteral("Zone visible : moy. %1, min. %2, max. %3")
            .arg(FormatRadon(st.radonMean, RadonUnit::Becquerel), FormatRadon(st.radonMinimum, RadonUnit::Becquerel),
                 FormatRadon(st.radonMaximum, RadonUnit::Becquerel));
    };
    // Infinite bounds leave the range open on both sides.
    const double all = std::numeric_limits<double>::infinity();
    v2.updateVisibleFigures();
    EXPECT_EQ(v2.LabelVisible[0]->toolTip(), expected(true, -all, all));
    v2.CheckBoxFilter->click();
    v2.updateVisibleFigures();
    EXPECT_EQ(v2.LabelVisible[0]->toolTip(), expected(false, -all, all));
    // Confirms that the filter changes the figures for this table; otherwise the two checks above
    // would pass even if the window ignored the box.
    EXPECT_NE(expected(false, -all, all), expected(true, -all, all));

    // Radon chosen for the third panel too; then a zoom on the middle three records.
    v2.LabelMesureClick(3);
    v2.PopupMenu->hide();
    v2.PopUpItemRadon->trigger();
    const CurveValues &x = v2.panelSeries(1).x;
    v2.ChartZoom(1, DaysToChartKey(x[1]), DaysToChartKey(x[3]));
    v2.updateVisibleFigures();
    // The margin of 1e-6 day is under a tenth of a second. It keeps the records on the bounds
    // inside despite rounding between days and chart keys.
    EXPECT_EQ(v2.LabelVisible[0]->toolTip(), expected(false, x[1] - 1e-6, x[3] + 1e-6));
    EXPECT_EQ(v2.LabelVisible[2]->toolTip(), expected(false, x[1] - 1e-6, x[3] + 1e-6));
}

TEST_F(ChartWindowTest, ReferenceLevelOnRadonPanels)
{
    RadonSettings settings;
    settings.referenceBq = 200;
    v1.radonSettingsSource = [&] { return settings; };
    v2.radonSettingsSource = [&] { return settings; };
    showV1File();
    EXPECT_TRUE(v1.referenceLineShown(1));
    EXPECT_DOUBLE_EQ(v1.referenceLineLevel(1), 200);
    EXPECT_FALSE(v1.referenceLineShown(2));
    EXPECT_FALSE(v1.referenceLineShown(3));
    settings.referenceLineShown = false;
    v1.updateReferenceLines();
    EXPECT_FALSE(v1.referenceLineShown(1));

    // In pCi/L the curves keep Bq/m³: the line stays at the level, the texts follow the unit.
    settings = RadonSettings{};
    settings.unit = RadonUnit::PicoCurie;
    v1.updateReferenceLines();
    EXPECT_DOUBLE_EQ(v1.referenceLineLevel(1), 300);
    settle(v1);
    mouseMove(v1.Chart[0], v1.Chart[0]->axisRect()->center());
    const size_t k = NearestIndex(v1.panelSeries(1).x, ChartKeyToDays(v1.Chart[0]->xAxis->pixelToCoord(v1.Chart[0]->axisRect()->center().x())));
    EXPECT_TRUE(v1.valuesText(1).contains("   " + FormatRadon(smoothed(v1, 1)[k], RadonUnit::PicoCurie) + " pCi/L"))
        << v1.valuesText(1).toStdString();
    v1.updateVisibleFigures();
    EXPECT_TRUE(v1.LabelVisible[0]->toolTip().contains(FormatRadon(v1.panelSeries(1).largest, RadonUnit::PicoCurie)))
        << v1.LabelVisible[0]->toolTip().toStdString();

    settings = RadonSettings{};
    showV2File();
    EXPECT_TRUE(v2.referenceLineShown(1));
    EXPECT_DOUBLE_EQ(v2.referenceLineLevel(1), 300);
    v2.LabelMesureClick(3);
    v2.PopupMenu->hide();
    v2.PopUpItemRadon->trigger();
    EXPECT_TRUE(v2.referenceLineShown(3));
    v2.LabelMesureClick(1);
    v2.PopupMenu->hide();
    v2.PopUpItemPression->trigger();
    EXPECT_FALSE(v2.referenceLineShown(1));
}

TEST_F(ChartWindowTest, ExportsTheVisiblePart)
{
    QTemporaryDir dir;
    showV1File();
    settle(v1);
    const CurveValues &x = v1.panelSeries(1).x;
    // Points 4 to 9 are six records, both ends included.
    v1.ChartZoom(1, DaysToChartKey(x[4]), DaysToChartKey(x[9]));
    const QStringList table = ReadMeasurementFile(kDataDir + "/vro1_two_series.csv");

    v1.exportCsv(dir.filePath("part.csv"));
    EXPECT_EQ(ReadMeasurementFile(dir.filePath("part.csv")), QStringList{table[0]} + table.mid(5, 6));
    // The extension selects the separator: the same lines are written with tabs for .txt and
    // semicolons for .csv.
    v1.exportCsv(dir.filePath("part.txt"));
    const QStringList tabs = ReadMeasurementFile(dir.filePath("part.txt"));
    ASSERT_EQ(tabs.size(), 7);
    EXPECT_EQ(tabs[1], QString(table[5]).replace(';', '\t'));

    // The figures of the zoomed range are those exported, without waiting for the event loop.
    v1.exportPng(dir.filePath("part.png"));
    EXPECT_TRUE(v1.LabelVisible[0]->toolTip().endsWith("min. 158, max. 186")) << v1.LabelVisible[0]->toolTip().toStdString();
    const QImage png(dir.filePath("part.png"));
    // The picture is drawn at twice the window's width.
    EXPECT_EQ(png.width(), 2 * v1.width());
    if (!qEnvironmentVariable("VRO_GRAB_DIR").isEmpty())
        png.save(qEnvironmentVariable("VRO_GRAB_DIR") + "/export.png");
    v1.exportPdf(dir.filePath("part.pdf"));
    QFile pdf(dir.filePath("part.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 5000);
    // The charts are back at their screen layout.
    QApplication::processEvents();
    EXPECT_EQ(v1.Chart[0]->viewport().size(), v1.Chart[0]->size());

    // Through the menu, with the file the user chose.
    v1.exportFileChooser = [&](const QString &, const QString &, const QString &proposed) {
        EXPECT_TRUE(proposed.endsWith("vro1_two_series_visible.csv")) << proposed.toStdString();
        return dir.filePath("menu.csv");
    };
    v1.MenuExporter->actions().at(2)->trigger();
    EXPECT_TRUE(QFile::exists(dir.filePath("menu.csv")));
    // The folder does not exist, so the picture cannot be written, and the caller must learn this
    // through an exception.
    EXPECT_THROW(v1.exportPng(dir.filePath("missing/x.png")), VroError);
}

// Before: a simulated monitor's file looked like measurements in the window and its exports, and
// a saved export or report left no word of where it went.
TEST_F(ChartWindowTest, SimulatedDataAreMarkedAndASavedFileSaysWhereItWent)
{
    QTemporaryDir dir;
    const QString shown = dir.filePath("demo_100.csv");
    ASSERT_TRUE(QFile::copy(kDataDir + "/vro1_two_series.csv", shown));
    ASSERT_TRUE(WriteSimulatedNote(shown, "100"));
    showV1(ReadMeasurementFile(shown), shown);
    settle(v1);
    EXPECT_TRUE(v1.windowTitle().startsWith(shown)) << v1.windowTitle().toStdString();
    EXPECT_TRUE(v1.windowTitle().contains(SimulatedDataText())) << v1.windowTitle().toStdString();

    QStringList opened;
    v1.folderOpener = [&](const QString &folder) { opened << folder; };
    v1.exportFileChooser = [&](const QString &, const QString &, const QString &) { return dir.filePath("part.csv"); };
    v1.MenuExporter->actions().at(2)->trigger();
    EXPECT_TRUE(QFile::exists(SimulatedNotePath(dir.filePath("part.csv")))) << "the excerpt stays marked";
    QMessageBox *notice = v1.savedNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->isModal());
    EXPECT_TRUE(notice->text().contains("« part.csv »")) << notice->text().toStdString();
    EXPECT_TRUE(notice->text().contains(QDir::toNativeSeparators(QFileInfo(dir.path()).absoluteFilePath())))
        << notice->text().toStdString();
    QAbstractButton *openFolder = nullptr;
    for (QAbstractButton *button : notice->buttons())
        if (button->text().contains("dossier"))
            openFolder = button;
    ASSERT_NE(openFolder, nullptr);
    openFolder->click();
    EXPECT_EQ(opened, QStringList{QFileInfo(dir.path()).absoluteFilePath()});
    EXPECT_TRUE(notice->isVisible()) << "the note stays until OK";

    v1.reportFileChooser = [&](QWidget &, const QString &) { return dir.filePath("rapport.pdf"); };
    v1.ButtonRapport->click();
    ASSERT_NE(v1.savedNotice(), nullptr);
    EXPECT_TRUE(v1.savedNotice()->text().contains("« rapport.pdf »")) << v1.savedNotice()->text().toStdString();
    v1.savedNotice()->close();
}

// Before: an export or the report chosen over the file shown replaced the measurements, and a
// PNG or PDF export on a full disk left a truncated file in place of the earlier one.
TEST_F(ChartWindowTest, ExportsAndReportNeverReplaceTheShownFileAndKeepAnEarlierFileOnAFullDisk)
{
    QTemporaryDir dir;
    const QString shown = dir.filePath("mesures.csv");
    ASSERT_TRUE(QFile::copy(kDataDir + "/vro1_two_series.csv", shown));
    QDir().mkpath(dir.filePath("sub"));
    const auto bytesOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray measurements = bytesOf(shown);
    showV1(ReadMeasurementFile(shown), shown);
    settle(v1);
    // The guards and the proposed names follow the file shown, not the caption (which a reload
    // of the window's texts sets back to "Graphiques").
    EXPECT_EQ(v1.shownFile(), shown);
    v1.setWindowTitle("Graphiques");
    QStringList proposed;
    // The text of the box `action` shows, closed at once.
    const auto boxOf = [](const std::function<void()> &action) {
        QString text;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
        action();
        return text;
    };
    v1.exportFileChooser = [&](const QString &, const QString &, const QString &path) {
        proposed.append(path);
        return dir.filePath("sub/../mesures.csv");
    };
    v1.reportFileChooser = [&](QWidget &, const QString &path) {
        proposed.append(path);
        return shown;
    };
    for (int k = 0; k < 3; ++k) {
        const QString box = boxOf([&] { v1.MenuExporter->actions().at(k)->trigger(); });
        EXPECT_TRUE(box.contains("est le fichier de mesures lu")) << k << box.toStdString();
    }
    const QString box = boxOf([&] { v1.ButtonRapport->click(); });
    EXPECT_TRUE(box.contains("est le fichier de mesures lu")) << box.toStdString();
    EXPECT_EQ(bytesOf(shown), measurements);
    EXPECT_EQ(proposed, (QStringList{dir.filePath("mesures_visible.png"), dir.filePath("mesures_visible.pdf"),
                                     dir.filePath("mesures_visible.csv"), dir.filePath("mesures_rapport.pdf")}));

    for (const char *name : {"part.png", "part.pdf"}) {
        const QString earlier = dir.filePath(name);
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
        file.close();
        {
            FileSizeLimit full(4096);
            if (QString(name).endsWith("png"))
                EXPECT_THROW(v1.exportPng(earlier), VroError);
            else
                EXPECT_THROW(v1.exportPdf(earlier), VroError);
        }
        EXPECT_EQ(bytesOf(earlier), "earlier") << name;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"mesures.csv", "part.pdf", "part.png"}))
        << "temporary file left behind";
}

TEST_F(ChartWindowTest, DoseRateAveragesKeepTwoDecimalsAndZoomOnSmallRanges)
{
    QStringList table = v2Table(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC), 3, 1);
    // The unit is taken from the header, so it has to be changed before the label is worked out
    // from the table.
    table[0].replace("Gamma (c/mn)", QString::fromUtf8("Gamma (µSv/h)"));
    const char *doses[3] = {"0.07", "0.08", "0.09"};
    // Matches the constant IAQ and gamma fields of v2Line together, so a 12 elsewhere in the line
    // is left alone.
    for (int k = 1; k <= 3; ++k)
        table[k].replace("\t50\t12\t", QString("\t50\t%1\t").arg(doses[k - 1]));
    // The state is filled here because the fixture's showV2 would set the gamma unit back to
    // counts per minute.
    state.MeasurementTable = table;
    state.GammaUnitLabel = GammaUnitLabelForHeader(table[0]);
    charts.showV2(state, "mesures.txt");
    v2.LabelMesureClick(2);
    v2.PopupMenu->hide();
    v2.PopUpItemGamma->trigger();
    EXPECT_EQ(v2.ButtonW[1]->text(), QString::fromUtf8("Gamma (µSv/h)"));
    // The sum 0.24 over three records is 0.08. With a single decimal it would show as 0,1.
    EXPECT_EQ(v2.AvgW[1]->text(), "0,08");
    const ValueAxis before = v2.valueAxis(2);
    v2.ButtonZoomMoinsW[1]->click();
    // The axis runs from 0.0665 to 0.0945, and a fifth of that span is 0.0056. Rounded to a whole
    // number the step would be zero and the button would do nothing.
    EXPECT_GT(v2.valueAxis(2).max, before.max);
}

} // namespace

namespace {

TEST_F(ChartWindowTest, FirstDisplayCountsTheWindowFrame)
{
    // Under a window manager the frame is known only after the window is shown; the panels take
    // the height of the layout rule without waiting for a resize.
    showV1File();
    QElapsedTimer waited;
    waited.start();
    // Runs for the full 600 ms, handling events all the while, because a window manager may add
    // its frame some time after the window is shown.
    while (waited.elapsed() < 600)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const int h = (v1.frameGeometry().height() - 55 - 65 - 40) / 3;
    EXPECT_EQ(v1.Window[0]->height(), h) << v1.frameGeometry().height() << " " << v1.height();
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the edge where three
    // panels of height h end, counted from 55.
    EXPECT_EQ(v1.Window[2]->geometry().bottom() + 1, 55 + 3 * h);
}

} // namespace

namespace {

// The value ticks of the three charts, after the window took `size` (or kept its own).
std::array<QVector<double>, 3> valueTicks(ChartWindowBase &w, const QSize &size = {})
{
    if (size.isValid())
        w.resize(size);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    std::array<QVector<double>, 3> ticks;
    for (int i = 0; i < 3; ++i)
        ticks[size_t(i)] = w.Chart[i]->yAxis->tickVector();
    return ticks;
}

TEST_F(ChartWindowTest, ValueTicksFollowTheWindowSizeWhateverTheLineCount)
{
    // From 100,000 lines a table is read behind a progress box; the value axes of the window it
    // is drawn in still take as many labels as its size gives room for. The tables share their
    // value ranges.
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    std::array<QVector<double>, 3> small, smallDefault;
    for (const int count : {1000, 100000}) {
        SCOPED_TRACE(count);
        TFormGraphesV2 w;
        w.setUpdatesEnabled(false);
        state.MeasurementTable = v2Table(start, count, 1.0 / 6);
        w.showTable(state, "mesures.txt");
        const std::array<QVector<double>, 3> atDefault = valueTicks(w);
        const std::array<QVector<double>, 3> large = valueTicks(w, QSize(1600, 900));
        if (count == 1000) {
            small = large;
            smallDefault = atDefault;
            // The taller window has room for more labels on each axis.
            for (size_t i = 0; i < 3; ++i)
                EXPECT_GT(large[i].size(), atDefault[i].size()) << i;
        } else {
            EXPECT_EQ(atDefault, smallDefault);
            EXPECT_EQ(large, small);
        }
    }
    EXPECT_EQ(small[0], QVector<double>({0, 20, 40, 60, 80, 100}));
}

} // namespace

namespace {

struct AxisRanges {
    std::array<QCPRange, 3> time, value;
};

AxisRanges axisRanges(const ChartWindowBase &w)
{
    AxisRanges r;
    for (int i = 0; i < 3; ++i) {
        r.time[size_t(i)] = w.Chart[i]->xAxis->range();
        r.value[size_t(i)] = w.Chart[i]->yAxis->range();
    }
    return r;
}

void expectSameRanges(const AxisRanges &shown, const AxisRanges &first)
{
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shown.time[i], first.time[i]) << "time axis " << i + 1;
        EXPECT_EQ(shown.value[i], first.value[i]) << "value axis " << i + 1;
    }
}

} // namespace

// After time zooms (rectangle, wheel, pan) and value-axis zooms in every panel, "Série entière"
// and the Home key give back the ranges of both axes of every chart as the file first showed them.
TEST_F(ChartWindowTest, WholeSeriesAndHomeGiveBackTheFirstDisplayOfBothAxes)
{
    showV1File();
    settle(v1);
    showV2File();
    settle(v2);
    for (ChartWindowBase *w : {static_cast<ChartWindowBase *>(&v1), static_cast<ChartWindowBase *>(&v2)}) {
        SCOPED_TRACE(w->metaObject()->className());
        const AxisRanges first = axisRanges(*w);
        auto *home = w->findChild<QShortcut *>("ShortcutSerieEntiere");
        ASSERT_NE(home, nullptr);
        const std::function<void()> restores[] = {[w] { w->ButtonSerieEntiere->click(); },
                                                  [home] { emit home->activated(); }};
        for (const auto &restore : restores) {
            QCustomPlot *c2 = w->Chart[1];
            const QCPRange full = c2->xAxis->range();
            w->ChartZoom(2, full.lower + full.size() / 4, full.lower + full.size() / 2);
            wheel(c2, c2->axisRect()->center(), 120);
            for (int i = 0; i < 3; ++i) {
                w->ButtonZoomMoinsW[size_t(i)]->click();
                w->ButtonZoomMoinsW[size_t(i)]->click();
            }
            w->ButtonZoomPlusW[0]->click();
            const AxisRanges zoomed = axisRanges(*w);
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_NE(zoomed.time[i], first.time[i]) << i + 1;
                EXPECT_NE(zoomed.value[i], first.value[i]) << i + 1;
            }
            restore();
            QApplication::processEvents();
            expectSameRanges(axisRanges(*w), first);
            for (int n = 1; n <= 3; ++n)
                EXPECT_TRUE(w->timeAxisAutomatic(n)) << n;

            // Asked while a zoom rectangle still plays: the rectangle's zoom does not come after.
            const QPoint from(c2->axisRect()->left() + 40, c2->axisRect()->center().y());
            startDrag(c2, from, from + QPoint(120, 0));
            ASSERT_TRUE(w->zoomAnimating());
            restore();
            waitForZoom(c2);
            expectSameRanges(axisRanges(*w), first);
        }
    }
}

// Under each locale the time-axis labels, the pointer label and the report's dates take one form:
// the same order of day, month and year, the same separators and the same clock.
TEST_F(ChartWindowTest, AxisPointerAndReportShowDatesInOneFormUnderEachLocale)
{
    const struct {
        const char *locale;
        const char *date, *dayMonth, *time, *hourMinute;
    } cases[] = {
        {"fr_FR", R"(\d\d/\d\d/\d{4})", R"(\d\d/\d\d)", R"(\d\d:\d\d:\d\d)", R"(\d\d:\d\d)"},
        {"en_US", R"(\d{1,2}/\d{1,2}/\d{4})", R"(\d{1,2}/\d{1,2})", R"(\d{1,2}:\d\d:\d\d [AP]M)",
         R"(\d{1,2}:\d\d [AP]M)"},
        {"de_DE", R"(\d\d\.\d\d\.\d{4})", R"(\d\d\.\d\d)", R"(\d\d:\d\d:\d\d)", R"(\d\d:\d\d)"},
        {"ja_JP", R"(\d{4}/\d\d/\d\d)", R"(\d\d/\d\d)", R"(\d\d:\d\d:\d\d)", R"(\d\d:\d\d)"},
        {"C", R"(\d{4}-\d\d-\d\d)", R"(\d\d-\d\d)", R"(\d\d:\d\d:\d\d)", R"(\d\d:\d\d)"},
    };
    const auto whole = [](const QString &pattern) {
        return QRegularExpression(QStringLiteral("^(?:%1)$").arg(pattern));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        ScopedRegional regional{QLocale(QString::fromLatin1(c.locale))};
        const QString date = QString::fromLatin1(c.date), time = QString::fromLatin1(c.time);
        showV2File();
        settle(v2);
        QCustomPlot *c1 = v2.Chart[0];
        const PanelSeries &radon = v2.panelSeries(1);
        ASSERT_GT(radon.x.size(), 10u);
        // Six hours shown: labels of day, month, hours and minutes.
        v2.ChartZoom(1, DaysToChartKey(radon.x[2]), DaysToChartKey(radon.x[2]) + 6 * 3600);
        c1->replot();
        const QVector<QString> labels = c1->xAxis->tickVectorLabels();
        ASSERT_FALSE(labels.isEmpty());
        for (const QString &label : labels)
            EXPECT_TRUE(whole(QString::fromLatin1(c.dayMonth) + ' ' + c.hourMinute).match(label).hasMatch())
                << label.toStdString();

        mouseMove(c1, QPoint(int(c1->xAxis->coordToPixel(DaysToChartKey(radon.x[4]))), c1->axisRect()->center().y()));
        const QString pointer = v2.valuesText(1);
        EXPECT_TRUE(whole(date + ' ' + time).match(pointer.section(QStringLiteral("   "), 0, 0)).hasMatch())
            << pointer.toStdString();
        EXPECT_TRUE(pointer.startsWith(DisplayDateTime(radon.x[4]))) << pointer.toStdString();

        const ReportData report = BuildReportData(*v2.dataset(), 0, true, RadonSettings{},
                                                  QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        for (const ReportRow &row : ReportIdentityRows(report, ReportStyle::People)
                                        + ReportStatisticRows(report, ReportStyle::People)) {
            if (row.key == "first" || row.key == "last") {
                EXPECT_TRUE(whole(date + ' ' + time).match(row.value).hasMatch()) << row.value.toStdString();
            }
            if (row.key.endsWith("_date")) {
                EXPECT_TRUE(whole(date).match(row.value).hasMatch()) << row.value.toStdString();
            }
        }
        v2.ButtonSerieEntiere->click();
    }
}
