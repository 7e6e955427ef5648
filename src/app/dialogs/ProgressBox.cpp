#include "ProgressBox.h"

#include "RunBeside.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QString>

void RunBehindProgressBox(QWidget *parent, const QString &title, const QString &text,
                          const std::function<void()> &work)
{
    QProgressDialog progress(text, QString(), 0, 0, parent);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setCancelButton(nullptr);
    QEventLoop loop;
    RunBeside(
        [&] {
            // The loop ends however the work ends.
            const auto quit = qScopeGuard(
                [&] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
            work();
        },
        [&] {
            progress.show();
            loop.exec();
        });
}
