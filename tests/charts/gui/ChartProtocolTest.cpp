#include "AppState.h"
#include "ChartWindows.h"
#include "MeasurementFile.h"
#include "Regional.h"
#include "TFormGraphes.h"
#include "TFormGraphesV2.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace {

// 24 hourly records from 1 March 2024 00:00 at 200 Bq/m³, 20 °C, 50 %: at 10:00 the house
// cools by 4.5 °C and radon falls to 80 (a window opened), and 3 hours are missing after 16:00.
QByteArray disturbedDay(int generation)
{
    QByteArray bytes = generation == 1
                           ? "Heure/Date VRO;Radon (Bq/m\xb3);Temp\xe9rature (\xb0C);Humidit\xe9 (%);Statut\r\n"
                           : "Heure/Date (VRO2);Num\xe9ro de mesure;Radon (Bq/m\xb3);Temp\xe9rature (\xb0C);"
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

class ChartProtocolTest : public ::testing::Test {
protected:
    ScopedRegional fr{RegionalSettings{}};
    AppState state;
    TFormGraphes v1;
    TFormGraphesV2 v2;
    ChartWindows charts{v1, v2};
    QTemporaryDir dir;

    ChartWindowBase &show(int generation)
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

TEST_F(ChartProtocolTest, InterferenceIsMarkedOnTheChartsOfBothGenerationsAndTheMarkSaysWhat)
{
    for (int generation : {1, 2}) {
        SCOPED_TRACE(generation);
        ChartWindowBase &w = show(generation);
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

TEST_F(ChartProtocolTest, ProtocolChoiceBesideRapportListsTheFourProtocols)
{
    for (ChartWindowBase *w : {static_cast<ChartWindowBase *>(&v1), static_cast<ChartWindowBase *>(&v2)}) {
        ASSERT_EQ(w->ComboBoxProtocole->count(), 4);
        EXPECT_EQ(w->ComboBoxProtocole->itemText(0), QString::fromUtf8("Série entière"));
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
