#include "AppState.h"
#include "ChartWindows.h"
#include "MeasurementFile.h"
#include "PdfText.h"
#include "RadonUnits.h"
#include "Regional.h"
#include "TFormGraphes.h"
#include "TFormGraphesV2.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace {

const QString kDataDir = QStringLiteral(VRO_TEST_DATA_DIR);


class ChartReportTest : public ::testing::Test {
protected:
    ScopedRegional fr{RegionalSettings{}};
    AppState state;
    TFormGraphes v1;
    TFormGraphesV2 v2;
    ChartWindows charts{v1, v2};
    QTemporaryDir dir;

    void SetUp() override { v1.setRadonSettings(RadonSettings{}); }
    void TearDown() override { v1.setRadonSettings(RadonSettings{}); }

    void showV2File()
    {
        const QString path = kDataDir + "/vro2_two_series.txt";
        state.MeasurementTable = ReadMeasurementFile(path);
        state.GammaUnitLabel = GammaUnitLabelForHeader(state.MeasurementTable.first());
        charts.showV2(state, path);
    }
    // The report's file chooser of the second-generation window answers `pdf`, noting the path
    // it proposed.
    void answerReportWith(const QString &pdf)
    {
        v2.reportFileChooser = [this, pdf](QWidget &, const QString &p) {
            proposed = p;
            return pdf;
        };
    }
    QString proposed;

    void showV1File()
    {
        const QString path = kDataDir + "/vro1_two_series.csv";
        state.MeasurementTable = ReadMeasurementFile(path);
        charts.showV1(state, path);
    }
};

TEST_F(ChartReportTest, RadonUnitRenamesTitlesAveragesAndAxisLabelsOfBothWindows)
{
    showV1File();
    showV2File();
    const double meanV1 = v1.panelSeries(1).mean;
    const double meanV2 = v2.panelSeries(1).mean;
    ASSERT_EQ(v2.AvgW[0]->text(), QString::number(RoundHalfEven(meanV2)));

    // Chosen from the second-generation window's menu; both windows follow.
    v2.ButtonRapport->menu()->actions().at(2)->trigger(); // section, Bq/m³, pCi/L
    EXPECT_EQ(ReadRadonSettings().unit, RadonUnit::PicoCurie);
    EXPECT_EQ(v1.LabelMesureW[0]->text(), QStringLiteral("Radon (pCi/L)"));
    EXPECT_EQ(v2.ButtonW[0]->text(), QStringLiteral("Radon (pCi/L)"));
    EXPECT_EQ(v2.PopUpItemRadon->text(), QStringLiteral("Radon (pCi/L)"));
    EXPECT_EQ(v1.AvgW[0]->text(), FormatFixed(meanV1 / 37, 1));
    EXPECT_EQ(v2.AvgW[0]->text(), FormatFixed(meanV2 / 37, 1));
    // Temperature keeps its own average.
    EXPECT_EQ(v2.AvgW[1]->text(), v2.panelSeries(2).average);

    // The curve keeps Bq/m³; the labels are round pCi/L values at multiples of 37 Bq/m³.
    v2.Chart[0]->replot();
    const QVector<double> ticks = v2.Chart[0]->yAxis->tickVector();
    const QVector<QString> labels = v2.Chart[0]->yAxis->tickVectorLabels();
    ASSERT_GE(ticks.size(), 2);
    for (qsizetype i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(labels[i], ValueAxisLabel(ticks[i] / 37)) << ticks[i];
    EXPECT_NEAR(std::remainder((ticks[1] - ticks[0]) / 37, 0.5), 0, 1e-9);
    EXPECT_GT(v2.panelSeries(1).largest, 100); // the values stay in Bq/m³

    if (!qEnvironmentVariable("VRO_GRAB_DIR").isEmpty())
        v2.grab().save(qEnvironmentVariable("VRO_GRAB_DIR") + "/TFormGraphesV2-pCi.png");

    // A panel switched to radon takes the unit too.
    v2.LabelMesureClick(3);
    v2.PopUpItemClick(v2.PopUpItemRadon);
    EXPECT_EQ(v2.ButtonW[2]->text(), QStringLiteral("Radon (pCi/L)"));
    EXPECT_EQ(v2.AvgW[2]->text(), v2.AvgW[0]->text());

    v1.ButtonRapport->menu()->actions().at(1)->trigger();
    EXPECT_EQ(v2.ButtonW[0]->text(), QString::fromUtf8("Radon (Bq/m³)"));
    EXPECT_EQ(v2.AvgW[0]->text(), QString::number(RoundHalfEven(meanV2)));
}

TEST_F(ChartReportTest, RapportSavesThePdfOfTheAcquisitionOrOfTheRangeShown)
{
    showV2File();
    const QString pdf = dir.filePath("r.pdf");
    answerReportWith(pdf);
    v2.ButtonRapport->click();
    EXPECT_TRUE(proposed.endsWith("/vro2_two_series_rapport.pdf")) << proposed.toStdString();
    QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) reads no text";
    EXPECT_TRUE(text.contains(QStringLiteral("Rapport de mesure du radon")));
    EXPECT_TRUE(text.contains(QStringLiteral("1 sur 2")));
    EXPECT_TRUE(text.contains(v2.AvgW[0]->text() + QString::fromUtf8(" Bq/m³"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Nombre de mesures")));

    // Zoomed on the first six hours: the report covers them.
    const double start = v2.panelSeries(1).x.front();
    v2.ChartZoom(1, DaysToChartKey(start), DaysToChartKey(start + 0.25));
    v2.ButtonRapport->click();
    text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("1 sur 2, partie affichée"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("6 h 00 min"))) << text.toStdString();

    // Cancelled: nothing written.
    QFile::remove(pdf);
    v2.reportFileChooser = [](QWidget &, const QString &) { return QString(); };
    v2.ButtonRapport->click();
    EXPECT_FALSE(QFile::exists(pdf));
}

// The report reads the dataset the window shows: the file is not read again (it may be gone),
// and its path is the dataset's whatever the window's title says.
TEST_F(ChartReportTest, RapportReadsTheDatasetShownNeitherTheFileAgainNorTheTitle)
{
    const QString path = dir.filePath("salon_1234.txt");
    ASSERT_TRUE(QFile::copy(kDataDir + "/vro2_two_series.txt", path));
    state.MeasurementTable = ReadMeasurementFile(path);
    state.GammaUnitLabel = GammaUnitLabelForHeader(state.MeasurementTable.first());
    charts.showV2(state, path);
    ASSERT_TRUE(QFile::remove(path));
    v2.setWindowTitle(QStringLiteral("Graphiques"));

    const QString pdf = dir.filePath("r.pdf");
    answerReportWith(pdf);
    v2.ButtonRapport->click();
    EXPECT_EQ(proposed, dir.filePath("salon_1234_rapport.pdf"));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("salon_1234.txt"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 sur 2"))) << text.toStdString();
    EXPECT_EQ(v2.dataset()->path(), path);
}

} // namespace
