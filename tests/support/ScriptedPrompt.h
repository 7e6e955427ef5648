#pragma once

#include "Prompt.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A Prompt that answers from a script and records everything it was shown.
class ScriptedPrompt : public Prompt {
public:
    struct Message {
        QString text;
        MsgKind kind;
        MsgButtons buttons;
        QString title;
        QStringList captions;
        int answer;
        MsgButtons defaultButton = {}; // asked with ask(): its default button
    };

    // Answers given to message boxes, in order; when exhausted: mrOk for boxes with an OK
    // button, otherwise the first of Yes / OK present, otherwise mrCancel.
    QList<int> answers;
    // Names returned by the file dialogs, in order; when exhausted: the empty text (cancelled).
    QStringList saveFiles;
    QStringList openFiles;
    // Asked by cancelRequested() (unset: never); e.g. stop after the progress reached 30 %.
    std::function<bool()> cancelWhen;
    // Called for every message box before it is answered (tests may act "while it is shown").
    std::function<void(const Message &)> onMessage;

    QList<Message> messages;
    QList<FileRequest> saveRequests;
    QList<FileRequest> openRequests;
    QStringList statuses;
    QList<int> progressValues;
    QList<bool> busyCalls;
    bool busyNow = false;
    QList<bool> cancellableCalls;

    int message(const QString &text, MsgKind kind, MsgButtons buttons, const QString &title,
                const QStringList &captions) override;
    // Recorded as a message with its default button; answered as message() answers.
    int ask(const QString &text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton) override;
    QString chooseSaveFile(const FileRequest &request) override;
    QString chooseOpenFile(const FileRequest &request) override;
    void status(const QString &text) override;
    void progress(int percent) override;
    void busy(bool waiting) override;
    void setCancellable(bool on) override { cancellableCalls.append(on); }
    bool cancelRequested() override { return cancelWhen && cancelWhen(); }
    // Recorded, then run at once.
    void runBeside(const QString &text, const std::function<void()> &work) override
    {
        besideTexts.append(text);
        work();
    }
    QStringList besideTexts;

    // Texts of all messages shown, in order.
    QStringList messageTexts() const;
};
