// The chart windows by keyboard (Escape, Ctrl+P, Tab, Alt keys) and on small screens. The
// screen cases also run once per simulated screen (ctest gives each run its own offscreen
// screen size: 910x512 is a 1366x768 laptop at 150 %, 960x540 a 1920x1080 screen at 200 %,
// 1024x600 a netbook; without a configuration the offscreen screen is 800x600).
#include "OpenedMeasurements.h"
#include "ChartWindows.h"
#include "MeasurementFile.h"
#include "Regional.h"
#include "TFormGraphes.h"
#include "TFormGraphesV2.h"
#include "MnemonicKey.h"
#include "TsTranslator.h"
#include "WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kDataDir = QStringLiteral(VRO_TEST_DATA_DIR);

// The two chart windows, each showing a file of its generation.
struct ShownCharts {
    ScopedRegional fr{RegionalSettings{}};
    MeasurementsState state;
    TFormGraphes v1;
    TFormGraphesV2 v2;
    ChartWindows charts{v1, v2};

    ShownCharts()
    {
        const QString path1 = kDataDir + "/vro1_two_series.csv";
        state.MeasurementTable = ReadMeasurementFile(path1);
        charts.showV1(state, path1);
        const QString path2 = kDataDir + "/vro2_two_series.txt";
        state.MeasurementTable = ReadMeasurementFile(path2);
        state.GammaUnitLabel = GammaUnitLabelForHeader(state.MeasurementTable.first());
        charts.showV2(state, path2);
        QApplication::processEvents();
    }
    QList<ChartWindowBase *> windows() { return {&v1, &v2}; }
};

// The controls Tab reaches from top to bottom: above the panels, each panel, below them.
QList<QWidget *> expectedChain(ChartWindowBase *w)
{
    QList<QWidget *> chain{w->ButtonImprimer, w->ComboBoxAcquisitions, w->CheckBoxSmooth, w->CheckBoxFilter};
    auto *v2 = qobject_cast<TFormGraphesV2 *>(w);
    for (int i = 0; i < 3; ++i) {
        if (v2)
            chain << v2->ButtonW[i];
        chain << w->ButtonZoomPlusW[i] << w->ButtonZoomMoinsW[i];
    }
    return chain << w->ButtonRapport << w->ComboBoxProtocole << w->ButtonSerieEntiere << w->ButtonExporter
                 << w->ButtonMesure;
}

TEST(ChartWindowKeyboard, PrintHasTheFocusTabGoesTopToBottomCtrlPPrintsEscapeCloses)
{
    ShownCharts shown;
    for (ChartWindowBase *w : shown.windows()) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_EQ(QApplication::focusWidget(), w->ButtonImprimer);

        const QList<QWidget *> expected = expectedChain(w);
        QList<QWidget *> reached{QApplication::focusWidget()};
        for (qsizetype k = 1; k <= expected.size(); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        EXPECT_EQ(reached.mid(0, expected.size()), expected);
        EXPECT_EQ(reached.last(), w->ButtonImprimer) << "the chain goes round";
        for (QLineEdit *average : w->AvgW)
            EXPECT_FALSE(reached.contains(average)) << "read-only averages are left out";

        int printed = 0;
        w->printAction = [&](QWidget &printedWindow) { printed += &printedWindow == w; };
        QTest::keyClick(w->ComboBoxAcquisitions, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(printed, 1) << "Ctrl+P prints";

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible()) << "Escape closes the window";
    }
}

// In French and in English, every command of a chart window has an Alt key and no key serves
// two controls of one window.
TEST(ChartWindowKeyboard, AltKeysAreUniqueInEitherLanguage)
{
    InFrenchThenEnglish([](int) {
        {
            ShownCharts shown;
            for (ChartWindowBase *w : shown.windows()) {
                SCOPED_TRACE(w->objectName().toStdString());
                EXPECT_EQ(SharedMnemonics(MnemonicCaptions(w)), QStringList());
                for (const QString &command : {w->Label1->text(), w->CheckBoxSmooth->text(), w->CheckBoxFilter->text(),
                                               w->ButtonRapport->text(), w->ButtonSerieEntiere->text(),
                                               w->ButtonExporter->text(), w->ButtonMesure->text()})
                    EXPECT_NE(MnemonicKey(command), 0) << command.toStdString();
                EXPECT_EQ(w->Label1->buddy(), w->ComboBoxAcquisitions);
            }
        }
    });
}

// Each window keeps its designed size where it fits; otherwise its frame takes the available
// area, title bar and the buttons below the panels inside, the panels sharing what is left.
TEST(ChartWindowsFitTheScreen, FrameTitleBarAndButtonsStayOnTheScreen)
{
    ShownCharts shown;
    const QSize designed[2] = {QSize(704, 538), QSize(872, 612)};
    int k = 0;
    for (ChartWindowBase *w : shown.windows()) {
        SCOPED_TRACE(w->objectName().toStdString());
        const QRect available = AvailableScreenArea(w);
        const QMargins frame = WindowFrameMargins(w);
        const QSize room = available.marginsRemoved(frame).size();
        EXPECT_EQ(w->size(), designed[k++].boundedTo(room));
        const QRect outer(w->pos(), w->size().grownBy(frame));
        EXPECT_TRUE(available.contains(outer)) << "frame " << outer.width() << "x" << outer.height() << "+"
                                               << outer.x() << "+" << outer.y();
        EXPECT_LE(w->minimumHeight(), room.height());
        for (QWidget *button : {static_cast<QWidget *>(w->ButtonRapport), static_cast<QWidget *>(w->ButtonExporter),
                                static_cast<QWidget *>(w->ButtonImprimer), static_cast<QWidget *>(w->ButtonMesure)})
            EXPECT_TRUE(w->rect().contains(button->geometry())) << button->objectName().toStdString();
        // The panels stack above the buttons, each with room for its chart.
        EXPECT_LE(w->Window[2]->geometry().bottom(), w->ButtonRapport->geometry().top());
        for (QWidget *panel : w->Window)
            EXPECT_GT(panel->height(), 100) << panel->objectName().toStdString();
    }
}

} // namespace
