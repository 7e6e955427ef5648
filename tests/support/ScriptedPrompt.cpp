#include "ScriptedPrompt.h"

int ScriptedPrompt::message(const QString &text, MsgKind kind, MsgButtons buttons,
                            const QString &title, const QStringList &captions)
{
    int answer;
    if (!answers.isEmpty())
        answer = answers.takeFirst();
    else if (buttons.testFlag(MsgButton::Ok))
        answer = mrOk;
    else if (buttons.testFlag(MsgButton::Yes))
        answer = mrYes;
    else
        answer = mrCancel;
    Message m{text, kind, buttons, title, captions, answer};
    // The answer is already fixed here, so answers the callback adds serve later boxes; messages
    // does not hold this box yet.
    if (onMessage)
        onMessage(m);
    messages.append(m);
    return answer;
}

int ScriptedPrompt::ask(const QString &text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton)
{
    const int answer = message(text, kind, buttons, QString(), {});
    messages.last().defaultButton = defaultButton;
    return answer;
}

QString ScriptedPrompt::chooseSaveFile(const FileRequest &request)
{
    saveRequests.append(request);
    return saveFiles.isEmpty() ? QString() : saveFiles.takeFirst();
}

QString ScriptedPrompt::chooseOpenFile(const FileRequest &request)
{
    openRequests.append(request);
    return openFiles.isEmpty() ? QString() : openFiles.takeFirst();
}

void ScriptedPrompt::status(const QString &text) { statuses.append(text); }

void ScriptedPrompt::progress(int percent) { progressValues.append(percent); }

void ScriptedPrompt::busy(bool waiting)
{
    busyCalls.append(waiting);
    busyNow = waiting;
}

QStringList ScriptedPrompt::messageTexts() const
{
    QStringList texts;
    for (const Message &m : messages)
        texts.append(m.text);
    return texts;
}
