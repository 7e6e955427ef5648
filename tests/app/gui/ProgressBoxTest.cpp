#include "ProgressBox.h"

#include "VroError.h"

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// While the work runs on another thread, the event loop runs behind a modal box showing the text;
// the work's exception reaches the caller once it has ended.
TEST(ProgressBox, WorkRunsBesideWhileTheUserInterfaceStaysAliveBehindAModalBox)
{
    QThread *workThread = nullptr;
    std::atomic<bool> release{false};
    int ticks = 0;
    QString shownText;
    bool modal = false;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        if (auto *box = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget())) {
            modal = box->isModal();
            shownText = box->labelText();
        }
        if (ticks >= 5)
            release = true;
    });
    tick.start();
    RunBehindProgressBox(nullptr, QStringLiteral("VRO"), QStringLiteral("Lecture du fichier de mesures..."), [&] {
        workThread = QThread::currentThread();
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    tick.stop();
    EXPECT_NE(workThread, QThread::currentThread());
    EXPECT_GE(ticks, 5);
    EXPECT_TRUE(modal);
    EXPECT_EQ(shownText, QStringLiteral("Lecture du fichier de mesures..."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    try {
        RunBehindProgressBox(nullptr, QString(), QString(), [] { throw VroError(QStringLiteral("illisible")); });
        ADD_FAILURE() << "no exception";
    } catch (const VroError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("illisible"));
    }
}

} // namespace
