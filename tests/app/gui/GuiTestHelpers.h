#pragma once

#include <QApplication>
#include <QString>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

// Runs `whileShown` with the modal dialog once it is on screen (polled from the dialog's own
// event loop). The callback is expected to close the dialog.
inline void WhenModalShown(const std::function<void(QWidget *)> &whileShown, int timeoutMs = 5000)
{
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, whileShown, timeoutMs] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && clock->elapsed() < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        whileShown(modal);
    });
    timer->start();
}

// While alive, closes every modal dialog that appears (a cancel), after handing it to `seen`.
class ModalCloser {
public:
    explicit ModalCloser(std::function<void(QWidget *)> seen) : m_seen(std::move(seen))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == m_last)
                return;
            m_last = modal;
            m_seen(modal);
            modal->close();
        });
        m_timer.start();
    }

private:
    std::function<void(QWidget *)> m_seen;
    QTimer m_timer;
    QWidget *m_last = nullptr;
};
