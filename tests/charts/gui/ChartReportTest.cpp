#include "OpenedMeasurements.h"
#include "ChartWindows.h"
#include "Dataset.h"
#include "MeasurementFile.h"
#include "MeasurementReport.h"
#include "PdfText.h"
#include "RadonUnits.h"
#include "Regional.h"
#include "TFormGraphes.h"
#include "TFormGraphesV2.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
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


// 24 hourly records from 1 March 2024 00:00 at 200 Bq/m³, 20 °C, 50 %: at 10:00 the house
// cools by 4.5 °C and radon falls to 80 (a window opened), and 3 hours are missing after 16:00.
QByteArray disturbedDay(int generation)
{
    QByteArray bytes = generation == 1
                           ? "Heure/Date VRO;Radon (Bq/m\xb3);Temp\xe9rature (\xb0" "C);Humidit\xe9 (%);Statut\r\n"
                           : "Heure/Date (VRO2);Num\xe9ro de mesure;Radon (Bq/m\xb3);Temp\xe9rature (\xb0" "C);"
                             "Pression (mbar);Humidit\xe9 (%);IAQ (0-500);Gamma (c/mn);Batterie (V);P\xe9riode(mn)\r\n";
    for (int h = 0; h < 24; ++h) {
        if (h >= 17 && h <= 19)
            continue;
        const QByteArray radon = h == 10 ? "80" : "200";
        const QByteArray temperature = generation == 1 ? (h == 10 ? "15,5" : "20,0") : (h == 10 ? "15.5" : "20.0");
        const QByteArray when = QStringLiteral("01/03/2024 %1:00").arg(h, 2, 10, QChar('0')).toLatin1();
        bytes += generation == 1 ? when + ":00;" + radon + ";" + temperature + ";50;0\r\n"
                                 : when + ";" + QByteArray::number(h + 1) + ";" + radon + ";" + temperature
                                       + ";1000;50;20;2;3.60;60\r\n";
    }
    return bytes;
}

class ChartReportTest : public ::testing::Test {
protected:
    ScopedRegional fr{RegionalSettings{}};
    MeasurementsState state;
    TFormGraphes v1;
    TFormGraphesV2 v2;
    ChartWindows charts{v1, v2};
    QTemporaryDir dir;

    // The unit chosen in a menu is stored outside the fixture, so it is reset before and after
    // each test. Otherwise a choice of pCi/L would carry over into the next one.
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

    // The disturbed day in the window of its generation.
    ChartWindowBase &showDisturbedDay(int generation)
    {
        const QString path = dir.filePath(generation == 1 ? "jour.csv" : "jour.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(disturbedDay(generation));
        file.close();
        state.MeasurementTable = ReadMeasurementFile(path);
        if (generation == 1) {
            charts.showV1(state, path);
            return v1;
        }
        state.GammaUnitLabel = GammaUnitLabelForHeader(state.MeasurementTable.first());
        charts.showV2(state, path);
        return v2;
    }
};

// Series 2 of this file: radon 100, 400, 250, 50 Bq/m³ and temperature 20.0, 21.0, 22.0, 19.0 °C
// over periods of 60, 60, 120 and 60 minutes. Weighted by the periods the means are 210 Bq/m³
// and 20.8 °C; the plain means of the records, 200 and 20.5, were the boxes' before.
TEST_F(ChartReportTest, AverageBoxVisibleFiguresAndReportGiveOneMeanWeightedByThePeriods)
{
    v2.radonSettingsSource = [] { return RadonSettings{}; };
    const QString path = QStringLiteral(VRO_SOURCE_DIR "/tests/cli/data/VRO_20240302_080000_1234.csv");
    state.MeasurementTable = ReadMeasurementFile(path);
    state.GammaUnitLabel = GammaUnitLabelForHeader(state.MeasurementTable.first());
    charts.showV2(state, path);
    v2.ComboBoxAcquisitions->setCurrentIndex(1);
    emit v2.ComboBoxAcquisitions->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(v2.AvgW[0]->text(), "210");
    EXPECT_EQ(v2.AvgW[1]->text(), "20,8");
    EXPECT_EQ(v2.LabelVisible[0]->toolTip(), "Zone visible : moy. 210, min. 50, max. 400");
    EXPECT_EQ(v2.LabelVisible[1]->toolTip(), "Zone visible : moy. 20,8, min. 19,0, max. 22,0");

    const ReportData report = BuildReportData(Dataset(path, state.MeasurementTable), 1, true, RadonSettings{},
                                              QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    QHash<QString, QString> rows;
    for (const ReportRow &row : ReportStatisticRows(report, ReportStyle::People))
        rows.insert(row.key, row.value);
    EXPECT_EQ(rows.value("radon_mean"), v2.AvgW[0]->text());
    EXPECT_EQ(rows.value("temperature_mean"), v2.AvgW[1]->text());

    // In pCi/L the box converts the same mean: 210 / 37.
    v2.setRadonSettings(RadonSettings{RadonUnit::PicoCurie, DefaultReferenceLevelBq, true});
    EXPECT_EQ(v2.AvgW[0]->text(), "5,7");
}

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
    // One pCi/L is 37 Bq/m³, so a mean of 74 Bq/m³ would show as 2 with one decimal.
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
    // The remainder is the signed distance to the nearest multiple of 0.5, so a step a hair under
    // a multiple still gives nearly zero. A step of 18.5 Bq/m³ is exactly 0.5 pCi/L.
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

TEST_F(ChartReportTest, InterferenceIsMarkedOnTheChartsOfBothGenerationsAndTheMarkSaysWhat)
{
    for (int generation : {1, 2}) {
        SCOPED_TRACE(generation);
        ChartWindowBase &w = showDisturbedDay(generation);
        QApplication::processEvents();
        const QList<InterferenceFlag> flags = w.interferenceFlags();
        // A first-generation monitor's hole starts another acquisition: the hours before it are
        // the first one.
        const qsizetype expected = generation == 1 ? 1 : 2;
        ASSERT_EQ(flags.size(), expected);
        EXPECT_EQ(flags[0].kind, InterferenceFlag::Kind::StepWithRadonDrop);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(w.interferenceMarkCount(n), expected);

        w.Chart[0]->replot();
        const QCPAxis *axis = w.Chart[0]->xAxis;
        const int onStep = int(axis->coordToPixel(DaysToChartKey((flags[0].from + flags[0].to) / 2)));
        const QString text = w.interferenceTextAt(1, onStep);
        EXPECT_TRUE(text.startsWith("Perturbation possible du 01/03/2024 09:00:00 au 01/03/2024 10:00:00"))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8("température −4,5 °C"))) << text.toStdString();
        if (generation == 2) {
            EXPECT_EQ(flags[1].kind, InterferenceFlag::Kind::Hole);
            const int onHole = int(axis->coordToPixel(DaysToChartKey((flags[1].from + flags[1].to) / 2)));
            EXPECT_TRUE(w.interferenceTextAt(1, onHole).contains("3 h sans mesure"));
        } else {
            EXPECT_EQ(w.ComboBoxAcquisitions->count(), 2);
        }
        const int early = int(axis->coordToPixel(DaysToChartKey(flags[0].from - 0.2)));
        EXPECT_EQ(w.interferenceTextAt(1, early), QString());
    }
}

TEST_F(ChartReportTest, ProtocolChoiceBesideRapportListsTheFourProtocols)
{
    for (ChartWindowBase *w : {static_cast<ChartWindowBase *>(&v1), static_cast<ChartWindowBase *>(&v2)}) {
        ASSERT_EQ(w->ComboBoxProtocole->count(), 4);
        EXPECT_EQ(w->ComboBoxProtocole->itemText(0), QString::fromUtf8("Aucun (série entière)"));
        EXPECT_EQ(w->reportProtocol(), MeasurementProtocol::None);
        const MeasurementProtocol order[] = {MeasurementProtocol::None, MeasurementProtocol::Mah,
                                             MeasurementProtocol::French, MeasurementProtocol::HealthCanada};
        for (int k = 0; k < 4; ++k) {
            w->ComboBoxProtocole->setCurrentIndex(k);
            EXPECT_EQ(w->reportProtocol(), order[k]);
        }
        // Beside the button, on its row.
        w->resize(w->size());
        w->FormResize();
        EXPECT_EQ(w->ComboBoxProtocole->geometry().center().y(), w->ButtonRapport->geometry().center().y());
        EXPECT_GT(w->ComboBoxProtocole->geometry().left(), w->ButtonRapport->geometry().right());
        EXPECT_LT(w->ComboBoxProtocole->geometry().right(), w->ButtonSerieEntiere->geometry().left());
    }
}

} // namespace
