#include "ProgressBox.h"

#include "RunBeside.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QString>

void RunBehindProgressBox(QWidget *parent, const QString &title, const QString &text,
                          const std::function<void()> &work)
{
    QEventLoop loop;
    RunBeside(
        [&] {
            // The loop ends however the work ends (a quit posted before it runs ends it at once).
            const auto quit = qScopeGuard(
                [&] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
            work();
        },
        // The box is built while the work has started.
        [&] {
            QProgressDialog progress(text, QString(), 0, 0, parent);
            progress.setWindowTitle(title);
            progress.setWindowModality(Qt::ApplicationModal);
            progress.setMinimumDuration(0);
            progress.setCancelButton(nullptr);
            progress.show();
            loop.exec();
        });
}
