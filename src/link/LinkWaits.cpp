#include "LinkWaits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

void PumpUntil(const std::function<bool()> &done)
{
    if (done())
        return;
    // A periodic wake-up keeps the loop checking conditions that no event announces.
    QTimer guard;
    guard.setInterval(20);
    guard.start();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void Pause(int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    bool over = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&over] { over = true; });
    timer.start(qMax(ms, 0));
    PumpUntil([&] { return over || elapsed.elapsed() >= ms; });
}
