#include "AppState.h"
#include "ChartWindows.h"
#include "MeasurementFile.h"
#include "Regional.h"
#include "TFormGraphes.h"
#include "TFormGraphesV2.h"
#include "VroError.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>
#include <numeric>
#include <qcustomplot.h>

namespace {

const QString kDataDir = QStringLiteral(VRO_TEST_DATA_DIR);

std::vector<double> curveValues(QCPGraph *graph)
{
    std::vector<double> v;
    for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it)
        v.push_back(it->value);
    return v;
}

std::vector<double> measured(const ChartWindowBase &w, int n) { return w.panelSeries(n).y; }
std::vector<double> smoothed(const ChartWindowBase &w, int n) { return w.smoothedValues(n); }

// A left-button drag in `w` from `from` to `to`.
void drag(QWidget *w, QPoint from, QPoint to)
{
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
    AppState state;
    TFormGraphes v1;
    TFormGraphesV2 v2;
    ChartWindows charts{v1, v2};

    void showV1(const QStringList &table, const QString &path = "mesures.csv")
    {
        state.MeasurementTable = table;
        charts.showV1(state, path);
    }
    void showV2(const QStringList &table, const QString &path = "mesures.txt")
    {
        state.MeasurementTable = table;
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

const QString kV2Header = QString::fromUtf8(
    "Heure/Date (VRO2)\tNuméro de mesure\tRadon (Bq/m³)\tTempérature (°C)\tPression (mbar)\t"
    "Humidité (%)\tIAQ (0-500)\tGamma (c/mn)\tBatterie (V)\tPériode(mn)");

QString v2Line(const QString &date, int number, const QString &radon, const QString &temp = "21.5",
               const QString &battery = "3.6")
{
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
    ASSERT_EQ(radon.size(), 48u);
    EXPECT_LT(*std::max_element(radon.begin(), radon.end()), 1000);
    EXPECT_EQ(v1.AvgW[0]->text(), QString::number(RoundHalfEven(mean(radon))));
    const std::vector<double> temp = measured(v1, 2);
    EXPECT_EQ(v1.AvgW[1]->text(), FormatFixed(mean(temp), 1));
    EXPECT_TRUE(v1.AvgW[1]->text().contains(','));
    const std::vector<double> hum = measured(v1, 3);

    // Value axes after drawing.
    EXPECT_DOUBLE_EQ(v1.valueAxis(1).min, 0);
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
    ASSERT_FALSE(v1.SeriesWindowSmooth[1]->data()->isEmpty());
    EXPECT_NEAR(ChartKeyToDays(v1.SeriesWindowSmooth[1]->data()->constBegin()->key), v1.panelSeries(2).x[0], 1e-9);
    // The measured curves receive their points when shown.
    v1.CheckBoxSmooth->setChecked(false);
    EXPECT_EQ(curveValues(v1.SeriesWindow[0]), radon);
    EXPECT_EQ(curveValues(v1.SeriesWindow[2]), hum);
    v1.CheckBoxSmooth->setChecked(true);
    // Time axis automatic over the acquisition.
    const auto [lo, hi] = v1.timeAxisDays(1);
    EXPECT_NEAR(hi - lo, 47.0 / 24, 1e-6);
}

TEST_F(ChartWindowTest, SecondGenerationFileOpensWithDefaultQuantities)
{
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
    for (int height : {576, 700, 901}) {
        v1.resize(800, height);
        QApplication::processEvents();
        const int outer = v1.frameGeometry().height();
        const int h = (outer - 55 - 65 - 40) / 3;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(v1.Window[i]->geometry(), QRect(0, 55 + i * h, v1.width(), h)) << height;
            EXPECT_EQ(v1.Chart[i]->height(), h - 34);
        }
    }
    EXPECT_FALSE(v1.StripWindow->isVisible());
    EXPECT_FALSE(v2.StripWindow->isVisibleTo(&v2));
}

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
    EXPECT_EQ(measured(v1, 1).size(), 48u);
    v1.ComboBoxAcquisitions->setCurrentIndex(0);

    // The user's click on the filter redraws without it: the spike is back, smoothing follows.
    v1.CheckBoxFilter->click();
    EXPECT_TRUE(v1.CheckBoxFilter->isChecked());
    v1.CheckBoxFilter->click();
    EXPECT_FALSE(v1.CheckBoxFilter->isChecked());
    const std::vector<double> raw = measured(v1, 1);
    EXPECT_DOUBLE_EQ(raw[20], 5000);
    EXPECT_EQ(smoothed(v1, 1), Lissage(raw));

    // The user's choice of an acquisition ticks the filter again and draws that acquisition.
    v1.ComboBoxAcquisitions->setCurrentIndex(1);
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
    v1.Chart[2]->replot();
    // A rectangle dragged left to right in panel 3.
    QCustomPlot *c3 = v1.Chart[2];
    const QRect area = c3->axisRect()->rect();
    const QPoint from(area.left() + area.width() / 4, area.center().y());
    const QPoint to(area.left() + area.width() / 2, area.center().y() + 10);
    const QCPRange expected(c3->xAxis->pixelToCoord(from.x()), c3->xAxis->pixelToCoord(to.x()));
    drag(c3, from, to);

    const QCPRange zoomed = c3->xAxis->range();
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
        EXPECT_NEAR(hi - lo, 59.0 / 48, 1e-6);
    }
}

TEST_F(ChartWindowTest, FirstGenerationZoomButtons)
{
    showV1File();
    const ValueAxis radon = v1.valueAxis(1);
    v1.ButtonZoomMoinsW[0]->click();
    EXPECT_DOUBLE_EQ(v1.valueAxis(1).max, 2 * radon.max);
    v1.ButtonZoomPlusW[0]->click();
    EXPECT_DOUBLE_EQ(v1.valueAxis(1).max, double(RoundHalfEven(radon.max)));
    const ValueAxis hum = v1.valueAxis(3);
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
    EXPECT_EQ(v2.AvgW[2]->text(), "56");

    // The user's filter click off shows the spike in both radon panels.
    v2.CheckBoxFilter->click();
    EXPECT_DOUBLE_EQ(measured(v2, 1)[2], 5000);
    EXPECT_DOUBLE_EQ(measured(v2, 3)[2], 5000);
    EXPECT_EQ(v2.AvgW[0]->text(), "1045");
}

TEST_F(ChartWindowTest, OneLineAcquisitionShowsAShortSegment)
{
    showV2({kV2Header, v2Line("01/01/2024 10:00", 7, "40"), v2Line("01/01/2024 11:00", 1, "120", "21.5", "3.6")});
    EXPECT_EQ(v2.ComboBoxAcquisitions->count(), 2);
    v2.ComboBoxAcquisitions->setCurrentIndex(1);
    emit v2.ComboBoxAcquisitions->activated(1);
    const std::vector<double> days = v2.panelSeries(1).x;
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
    EXPECT_THROW(showV2({kV2Header}), VroError);
    EXPECT_FALSE(v2.isVisible());

    // An open window keeps its drawing and its own table.
    showV1File();
    const std::vector<double> before = measured(v1, 1);
    try {
        showV1({"Heure/Date VRO;Radon;T;H", "25/03/2023 14:30:00;39;21,5;45", "25/03/2023 15:30:00;40;21,5"},
               "autre.csv");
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
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    v1.ComboBoxAcquisitions->setCurrentIndex(1);
    emit v1.ComboBoxAcquisitions->activated(1);
    EXPECT_TRUE(shown.startsWith("Ligne 56 du fichier : '1x'")) << shown.toStdString();
    EXPECT_EQ(measured(v1, 1).size(), 48u);
}

TEST_F(ChartWindowTest, ReadOutEmptiesTheFirstGenerationSeries)
{
    showV1File();
    charts.clearV1Series();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(v1.SeriesWindow[i]->data()->isEmpty());
        EXPECT_TRUE(v1.SeriesWindowSmooth[i]->data()->isEmpty());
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
    EXPECT_EQ(v1.Label1->text(), "Plage de temps");
    EXPECT_EQ(v2.CheckBoxSmooth->text(), "Lisser les courbes");
    EXPECT_EQ(v2.CheckBoxFilter->text(), "Filtrer les parasites");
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
    prompt.openFiles = {kDataDir + "/vro2_two_series.txt", kDataDir + "/vro1_two_series.csv"};
    ButtonOuvrirClick(prompt, state, charts);
    EXPECT_TRUE(v2.isVisible());
    EXPECT_FALSE(v1.isVisible());
    EXPECT_EQ(v2.PopUpItemGamma->text(), "Gamma (c/mn)");
    ButtonOuvrirClick(prompt, state, charts);
    EXPECT_TRUE(v1.isVisible());
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(ChartWindowTest, UnderEnglishSettingsAFrenchFileOpensWithItsValues)
{
    RegionalSettings uk;
    uk.decimalSeparator = QChar('.');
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
