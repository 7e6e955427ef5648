#pragma once

#include <functional>

class QString;
class QWidget;

// Runs `work` (reading and converting, no widget in it) on another thread while the user
// interface stays alive behind an application-modal box showing `text` (no input reaches the
// windows meanwhile, they still repaint). Its exception, if any, is raised here once it has ended.
void RunBehindProgressBox(QWidget *parent, const QString &title, const QString &text,
                          const std::function<void()> &work);
