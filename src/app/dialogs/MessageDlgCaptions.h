#pragma once

#include "Prompt.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class QMessageBox;
class QAbstractButton;
class QFontMetrics;

// The standard message dialog: icon and standard title of `kind`, the buttons of `buttons` in
// the fixed order of the button kinds (Yes, No, OK, Cancel, Abort, Retry, Ignore, All, No to all,
// Yes to all, Help, Close) with their standard French captions. The dialog is not shown.
// Each button carries its modal result (property "modalResult"). The default button (Enter) is
// `defaultButton` when it is one of `buttons`, otherwise OK when present, otherwise Yes.
QMessageBox *CreateMessageDialog(const QString &message, MsgKind kind, MsgButtons buttons,
                                 QWidget *parent = nullptr, MsgButtons defaultButton = {});

// The dialog's buttons in the order they were created (the fixed order of the kinds); the
// dialog's own list follows the platform's layout instead.
QList<QAbstractButton *> ButtonsInCreationOrder(const QMessageBox *box);

// The width a message box takes at least so that the title bar shows `title` whole.
int TitleFittingWidth(const QString &title, const QFontMetrics &metrics);

// The standard title of a message kind ("Avertissement", "Erreur", ...; the application title
// for a custom box).
QString StandardMessageTitle(MsgKind kind);

// A question with custom button captions: the window title is `title` (also when empty), the
// n-th button in the fixed order gets the n-th caption while captions remain. Shown modally;
// returns the modal result of the button pressed (6 for Yes, 7 for No, whatever its caption),
// or mrCancel (2) when the dialog is closed otherwise.
int MessageDlgCaptions(const QString &message, MsgKind kind, MsgButtons buttons,
                       const QString &title, const QStringList &captions,
                       QWidget *parent = nullptr, MsgButtons defaultButton = {});

// A Prompt message box: with captions, a MessageDlgCaptions with the title as given (also when
// empty); without captions, an empty title gives the kind's standard title.
int ShowMessage(const QString &message, MsgKind kind, MsgButtons buttons, const QString &title,
                const QStringList &captions, QWidget *parent = nullptr, MsgButtons defaultButton = {});
