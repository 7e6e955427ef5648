#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QString>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

// While alive, the current directory is a fresh temporary folder (the program looks for its
// access marker file there); the one before comes back afterwards.
class FreshCurrentFolder {
public:
    FreshCurrentFolder() : m_previous(QDir::currentPath())
    {
        m_entered = m_dir.isValid() && QDir::setCurrent(m_dir.path());
    }
    ~FreshCurrentFolder() { QDir::setCurrent(m_previous); }
    bool entered() const { return m_entered; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
    bool m_entered = false;
};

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
