#include "ProgressBox.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QString>
#include <exception>
#include <thread>

void RunBehindProgressBox(QWidget *parent, const QString &title, const QString &text,
                          const std::function<void()> &work)
{
    QProgressDialog progress(text, QString(), 0, 0, parent);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setCancelButton(nullptr);
    QEventLoop loop;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    progress.show();
    loop.exec();
    worker.join();
    if (error)
        std::rethrow_exception(error);
}
