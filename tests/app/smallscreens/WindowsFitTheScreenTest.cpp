// Run once per simulated screen (ctest gives each run its own offscreen screen size):
// 910x512 is a 1366x768 laptop at 150 %, 960x540 a 1920x1080 screen at 200 %, 1024x600 a small
// netbook; without a configuration the offscreen screen is 800x600.
#include "../gui/GuiTestHelpers.h"
#include "OpenedMeasurements.h"
#include "Settings.h"
#include "TFormAbout.h"
#include "TFormMain.h"
#include "TFormParam.h"
#include "TFormParamV2.h"
#include "VroError.h" // before MonitorLink.h, which uses it
#include "MonitorLink.h"
#include "WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct FitCase {
    const char *name;
    QSize content, fixedPart;
    QRect available;
    QMargins frame;
    QSize expected;
};

TEST(ClientSizeFitting, KeepsTheSizeThatFitsAndMakesRoomForTheScrollBarItNeeds)
{
    const QMargins frame(4, 30, 4, 4);
    const FitCase cases[] = {
        {"fits", QSize(450, 517), QSize(0, 35), QRect(0, 0, 1024, 600), frame, QSize(450, 552)},
        {"fits to the pixel", QSize(450, 552), QSize(0, 0), QRect(0, 0, 458, 586), frame, QSize(450, 552)},
        {"too tall: as high as the area, a vertical bar beside", QSize(450, 517), QSize(0, 35),
         QRect(0, 0, 910, 512), frame, QSize(466, 478)},
        {"too wide: a horizontal bar below", QSize(900, 300), QSize(0, 0), QRect(0, 0, 800, 600), frame,
         QSize(792, 316)},
        {"the horizontal bar makes it too tall as well", QSize(900, 560), QSize(0, 0), QRect(0, 0, 800, 600),
         frame, QSize(792, 566)},
        {"an area off the origin", QSize(450, 552), QSize(0, 0), QRect(100, 40, 910, 512), frame,
         QSize(466, 478)},
        {"frame margins known as none", QSize(459, 543), QSize(0, 0), QRect(0, 0, 960, 540), QMargins(),
         QSize(475, 540)},
    };
    for (const FitCase &c : cases)
        EXPECT_EQ(ClientSizeFitting(c.content, c.fixedPart, c.available, c.frame, 16), c.expected) << c.name;
}

// One window of the program as the user opens it.
struct WindowCase {
    const char *name;
    QSize designed; // client size where it fits
    std::function<QWidget *(MeasurementsState &, Settings &, MonitorLink &)> open;
};

void PrintTo(const WindowCase &c, std::ostream *out) { *out << c.name; }

class WindowsFitTheScreen : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.entered());
        m_settings = std::make_unique<Settings>(m_dir.filePath("settings.ini"));
        m_state.AccessLevel = 2;
    }

    FreshCurrentFolder m_dir;
    std::unique_ptr<Settings> m_settings;
    MeasurementsState m_state;
};

void WriteMarker(const QByteArray &content)
{
    QFile file(QStringLiteral("ftwr"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST_P(WindowsFitTheScreen, FrameInsideTheAvailableAreaEveryButtonReachable)
{
    const WindowCase &c = GetParam();
    MonitorLink link(m_state);
    std::unique_ptr<QWidget> window(c.open(m_state, *m_settings, link));
    window->show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(window->isVisible());

    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    SCOPED_TRACE(QStringLiteral("%1 on %2x%3, frame %4,%5 %6x%7")
                     .arg(QString::fromLatin1(c.name))
                     .arg(available.width()).arg(available.height())
                     .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                     .toStdString());
    EXPECT_TRUE(available.contains(frame)) << "title bar and borders on the screen";

    const QMargins margins = window->windowHandle()->frameMargins();
    const bool designedFits = available.width() >= c.designed.width() + margins.left() + margins.right()
                              && available.height() >= c.designed.height() + margins.top() + margins.bottom();
    if (designedFits)
        EXPECT_EQ(window->size(), c.designed) << "the designed size where it fits";
    else
        EXPECT_TRUE(available.contains(frame)) << "smaller than designed, inside the screen";

    auto *area = window->findChild<QScrollArea *>(QStringLiteral("ScreenFittingArea"));
    ASSERT_NE(area, nullptr);
    int buttons = 0;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window.get()) || button->window() != window.get()
            || qobject_cast<QScrollArea *>(button->parentWidget()))
            continue;
        const bool inPage = area->widget()->isAncestorOf(button);
        if (inPage) {
            // Laid out outside the page on purpose (the main window's bottom row without the
            // marker file): not part of the window.
            const QRect inPageRect(button->mapTo(area->widget(), QPoint(0, 0)), button->size());
            if (!area->widget()->rect().contains(inPageRect))
                continue;
            area->ensureWidgetVisible(button, 0, 0);
        }
        const QRect shown(button->mapTo(window.get(), QPoint(0, 0)), button->size());
        const QRect visiblePart = inPage ? QRect(area->viewport()->mapTo(window.get(), QPoint(0, 0)),
                                                 area->viewport()->size())
                                         : window->rect();
        EXPECT_TRUE(visiblePart.contains(shown)) << button->objectName().toStdString() << " reachable";
        ++buttons;
    }
    EXPECT_GT(buttons, 1);
}

QWidget *MainWindow(MeasurementsState &state, Settings &settings, bool marker)
{
    if (marker)
        WriteMarker("");
    return new TFormMain(state, settings);
}

QWidget *ParamWindowV1(MeasurementsState &state, MonitorLink &link) { return new TFormParam(state, link); }
QWidget *ParamWindowV2(MeasurementsState &state, MonitorLink &link) { return new TFormParamV2(state, link); }

// The parameter windows' designed size is their laid-out content's.
QSize ContentSize(QWidget *window)
{
    auto *area = window->findChild<QScrollArea *>(QStringLiteral("ScreenFittingArea"));
    area->widget()->layout()->activate();
    return area->widget()->size();
}

INSTANTIATE_TEST_SUITE_P(
    ProgramWindows, WindowsFitTheScreen,
    ::testing::Values(
        WindowCase{"main window", QSize(450, 552),
                   [](MeasurementsState &s, Settings &st, MonitorLink &) { return MainWindow(s, st, true); }},
        WindowCase{"main window without marker", QSize(450, 472),
                   [](MeasurementsState &s, Settings &st, MonitorLink &) { return MainWindow(s, st, false); }},
        WindowCase{"about", QSize(TFormAbout::ClientWidth, TFormAbout::ClientHeight),
                   [](MeasurementsState &, Settings &, MonitorLink &) -> QWidget * { return new TFormAbout; }}),
    [](const ::testing::TestParamInfo<WindowCase> &info) {
        return std::string(info.index == 0 ? "Main" : info.index == 1 ? "MainWithoutMarker" : "About");
    });

// The parameter windows: their designed size is the content's laid-out size at level 2.
TEST_F(WindowsFitTheScreen, ParameterWindowsFitWithTitleBarAndButtons)
{
    MonitorLink link(m_state);
    for (auto open : {ParamWindowV1, ParamWindowV2}) {
        std::unique_ptr<QWidget> window(open(m_state, link));
        window->show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        const QRect available = window->screen()->availableGeometry();
        const QSize content = ContentSize(window.get());
        const QMargins margins = window->windowHandle()->frameMargins();
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_TRUE(available.contains(window->frameGeometry()));
        if (available.height() >= content.height() + margins.top() + margins.bottom()) {
            EXPECT_EQ(window->size(), content);
        }
        auto *area = window->findChild<QScrollArea *>(QStringLiteral("ScreenFittingArea"));
        const QRect viewport(area->viewport()->mapTo(window.get(), QPoint(0, 0)), area->viewport()->size());
        for (QAbstractButton *button : area->widget()->findChildren<QAbstractButton *>()) {
            if (!button->isVisibleTo(window.get()))
                continue;
            area->ensureWidgetVisible(button, 0, 0);
            EXPECT_TRUE(viewport.contains(QRect(button->mapTo(window.get(), QPoint(0, 0)), button->size())))
                << button->objectName().toStdString() << " reachable";
        }
    }
}

} // namespace
