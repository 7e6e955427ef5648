#include "WidgetPrompt.h"

#include "FileDialogs.h"
#include "MessageDlgCaptions.h"
#include "ProgressBox.h"
#include "TFormMain.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QProgressBar>

WidgetPrompt::WidgetPrompt(TFormMain &form) : m_form(form) {}

QWidget *WidgetPrompt::dialogParent() const
{
    // No window is active while another program has the focus; the main window then serves, so the
    // result is never null.
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return &m_form;
}

int WidgetPrompt::message(const QString &text, MsgKind kind, MsgButtons buttons, const QString &title,
                          const QStringList &captions)
{
    return ShowMessage(text, kind, buttons, title, captions, dialogParent());
}

int WidgetPrompt::ask(const QString &text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton)
{
    return ShowMessage(text, kind, buttons, QString(), {}, dialogParent(), defaultButton);
}

QString WidgetPrompt::askSecret(const QString &text)
{
    QWidget *parent = dialogParent();
    return QInputDialog::getText(parent, parent ? parent->windowTitle() : QString(), text, QLineEdit::Password);
}

QString WidgetPrompt::chooseSaveFile(const FileRequest &request)
{
    return RunFileDialog(dialogParent(), request, true);
}

QString WidgetPrompt::chooseOpenFile(const FileRequest &request)
{
    return RunFileDialog(dialogParent(), request, false);
}

void WidgetPrompt::status(const QString &text) { m_form.ScreenStatus(text); }

// QProgressBar ignores a value outside its range, so 120 is shown as 100 instead of being lost.
void WidgetPrompt::progress(int percent) { m_form.LMDProgressBar->setValue(qBound(0, percent, 100)); }

void WidgetPrompt::busy(bool waiting) { m_form.ScreenDisable(waiting); }

void WidgetPrompt::runBeside(const QString &text, const std::function<void()> &work)
{
    QWidget *parent = dialogParent();
    RunBehindProgressBox(parent, parent ? parent->windowTitle() : QString(), text, work);
}

void WidgetPrompt::setCancellable(bool on) { m_form.ShowCancel(on); }

bool WidgetPrompt::cancelRequested() { return m_form.CancelRequested(); }
