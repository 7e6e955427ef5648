#pragma once

#include "FileDialogs.h"
#include "Prompt.h"

class TFormMain;
class QWidget;

// The operations' Prompt in the windows: message boxes and file dialogs over the main window,
// its status line, its progress bar and its busy state (ScreenDisable).
class WidgetPrompt : public Prompt {
public:
    explicit WidgetPrompt(TFormMain &form);

    // With captions, the box is a MessageDlgCaptions (the title as given, also when empty);
    // without captions, an empty title gives the kind's standard title.
    int message(const QString &text, MsgKind kind, MsgButtons buttons, const QString &title,
                const QStringList &captions) override;
    int ask(const QString &text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton) override;
    // A line edit that shows bullets in place of the characters typed.
    QString askSecret(const QString &text) override;
    QString chooseSaveFile(const FileRequest &request) override;
    QString chooseOpenFile(const FileRequest &request) override;
    void status(const QString &text) override;
    void progress(int percent) override;
    void busy(bool waiting) override;
    // The main window's Cancel button beside the progress bar.
    void setCancellable(bool on) override;
    bool cancelRequested() override;
    // On another thread, behind an application-modal box over the main window.
    void runBeside(const QString &text, const std::function<void()> &work) override;

private:
    QWidget *dialogParent() const;

    TFormMain &m_form;
};
