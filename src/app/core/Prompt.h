#pragma once

#include <functional>

#include <QFlags>
#include <QString>
#include <QStringList>

// How an operation talks to the user: message boxes, file choice, status line, progress and the
// busy state. The windows, the command-line tool and the tests each supply their own.

enum class MsgKind { Warning, Error, Information, Confirmation, Custom };

enum class MsgButton : unsigned {
    Yes = 0x1,
    No = 0x2,
    Ok = 0x4,
    Cancel = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    All = 0x80,
    NoToAll = 0x100,
    YesToAll = 0x200,
    Help = 0x400,
    Close = 0x800,
};
Q_DECLARE_FLAGS(MsgButtons, MsgButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgButtons)

// Modal results, as the standard message dialog returns them.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

struct FileRequest {
    QString title;
    QString fileName;      // proposed name (save) or initial selection
    QString directory;     // empty: the dialog's own choice
    QString filter;        // "Caption (*.csv)|*.csv|Caption (*.txt)|*.txt"
    QString defaultSuffix; // "txt"
    int filterIndex = 1;   // 1-based, as the dialogs number their filters
    bool confirmOverwrite = false;
    // The kind of file ("Mesures", "Parametres"): the dialogs of one kind start in
    // the folder last used for it. Empty: no folder is remembered.
    QString folderKey;
};

// FileRequest::folderKey of each kind of file.
inline constexpr char MeasurementFolderKey[] = "Mesures";
inline constexpr char ParamFolderKey[] = "Parametres";

class Prompt {
public:
    virtual ~Prompt() = default;

    // A message box; captions replace the standard captions of the buttons in their standard
    // order (Yes, No, OK, Cancel, ...). Returns the modal result of the button pressed, or
    // mrCancel when the box was closed.
    virtual int message(const QString &text, MsgKind kind, MsgButtons buttons,
                        const QString &title = QString(), const QStringList &captions = {}) = 0;

    // A question whose default button (the one Enter presses) is `defaultButton`, one of
    // `buttons`: No for a question whose Yes erases something. By default a message box as above.
    virtual int ask(const QString &text, MsgKind kind, MsgButtons buttons, MsgButton defaultButton)
    {
        (void)defaultButton;
        return message(text, kind, buttons);
    }

    // A secret typed by the user (a database password), never echoed nor kept by the prompt;
    // the empty text when cancelled or where nobody can answer (by default).
    virtual QString askSecret(const QString &text)
    {
        (void)text;
        return QString();
    }

    // A file chosen by the user; the empty text when cancelled.
    virtual QString chooseSaveFile(const FileRequest &request) = 0;
    virtual QString chooseOpenFile(const FileRequest &request) = 0;
    // false where files are named beforehand (the command line): the explanations that lead to
    // a file dialog are then left out.
    virtual bool choosesFilesInDialogs() const { return true; }

    virtual void status(const QString &text) = 0;
    virtual void progress(int percent) = 0;
    // true: the buttons that start operations are disabled and the cursor is the hourglass.
    virtual void busy(bool waiting) = 0;

    // Offers (true) or withdraws (false) the means to stop the running step: the window's Cancel
    // button (a new offer forgets an earlier press); a terminal's interrupt signals count from
    // the start of the command.
    virtual void setCancellable(bool) {}
    // Whether the user asked to stop the running step.
    virtual bool cancelRequested() { return false; }

    // Runs `work` (reading or converting, nothing shown to the user in it) while the user
    // interface stays alive but takes no input, behind a box showing `text`; its exception, if
    // any, is raised here once it has ended. The windows run it on another thread; by default it
    // runs at once.
    virtual void runBeside(const QString &text, const std::function<void()> &work)
    {
        (void)text;
        work();
    }
};
