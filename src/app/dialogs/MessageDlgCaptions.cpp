#include "MessageDlgCaptions.h"

#include "ProgramInfo.h"
#include "ShownText.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSpacerItem>
#include <QWindow>

namespace {

// Written by CreateMessageDialog and read by ButtonsInCreationOrder and MessageDlgCaptions; all
// must use the same name.
const char ResultProperty[] = "modalResult";

// One row of the button table. The order of the rows also decides which button gets which custom
// caption, so moving a row moves captions for callers that pass several.
struct ButtonKind {
    MsgButton button;
    int result;
    QMessageBox::ButtonRole role;
    // Only marked for translation in the table; the lookup happens when a button is created, so it
    // follows the translator installed at that time.
    const char *caption;
};

// The fixed order in which the standard dialog creates its buttons.
const ButtonKind ButtonKinds[] = {
    {MsgButton::Yes, mrYes, QMessageBox::YesRole, QT_TRANSLATE_NOOP("MessageDlgCaptions", "&Oui")},
    {MsgButton::No, mrNo, QMessageBox::NoRole, QT_TRANSLATE_NOOP("MessageDlgCaptions", "&Non")},
    {MsgButton::Ok, mrOk, QMessageBox::AcceptRole, QT_TRANSLATE_NOOP("MessageDlgCaptions", "OK")},
    {MsgButton::Cancel, mrCancel, QMessageBox::RejectRole,
     QT_TRANSLATE_NOOP("MessageDlgCaptions", "Annuler")},
    {MsgButton::Abort, mrAbort, QMessageBox::RejectRole,
     QT_TRANSLATE_NOOP("MessageDlgCaptions", "&Abandonner")},
    {MsgButton::Retry, mrRetry, QMessageBox::AcceptRole,
     QT_TRANSLATE_NOOP("MessageDlgCaptions", "&Réessayer")},
    {MsgButton::Ignore, mrIgnore, QMessageBox::AcceptRole,
     QT_TRANSLATE_NOOP("MessageDlgCaptions", "&Ignorer")},
    {MsgButton::All, mrAll, QMessageBox::AcceptRole, QT_TRANSLATE_NOOP("MessageDlgCaptions", "&Tous")},
    {MsgButton::NoToAll, mrNoToAll, QMessageBox::NoRole,
     QT_TRANSLATE_NOOP("MessageDlgCaptions", "Non à &tout")},
    {MsgButton::YesToAll, mrYesToAll, QMessageBox::YesRole,
     QT_TRANSLATE_NOOP("MessageDlgCaptions", "Oui à t&out")},
    {MsgButton::Help, mrHelp, QMessageBox::HelpRole, QT_TRANSLATE_NOOP("MessageDlgCaptions", "&Aide")},
    {MsgButton::Close, mrClose, QMessageBox::RejectRole,
     QT_TRANSLATE_NOOP("MessageDlgCaptions", "&Fermer")},
};

// Closing the window (title-bar button) is a cancel, whatever the buttons; Escape keeps the
// dialog's escape button (Cancel, otherwise No, otherwise the only button).
} // namespace

int TitleFittingWidth(const QString &title, const QFontMetrics &metrics)
{
    // The title bar's own font is usually a little larger, and its buttons take about three
    // line heights on each side.
    return metrics.horizontalAdvance(title) * 5 / 4 + 6 * metrics.height() + 40;
}

namespace {

class StandardMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    // Lets MessageDlgCaptions tell a closed window from a pressed button once the dialog has
    // ended.
    bool closedByWindow() const { return m_closedByWindow; }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        m_closedByWindow = true;
        event->accept();
        // Bypasses QMessageBox::closeEvent, which refuses to close a box without an escape button.
        // QDialog's handler rejects the dialog, which ends exec().
        QDialog::closeEvent(event);
    }

    void showEvent(QShowEvent *event) override
    {
        // A short message gives a narrow box whose title the window manager cuts ("Ave…ment"):
        // a spacer under the buttons keeps the box at least as wide as its title with the title
        // bar's buttons (the box sets its own size from its layout when shown).
        if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
            const int wanted = TitleFittingWidth(windowTitle(), fontMetrics());
            if (!m_titleSpace) {
                m_titleSpace = new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
                grid->addItem(m_titleSpace, grid->rowCount(), 0, 1, grid->columnCount());
            } else {
                m_titleSpace->changeSize(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
                grid->invalidate();
            }
        }
        QMessageBox::showEvent(event);
        // The platform puts the application name on a window with no title; a blank title
        // keeps the title bar empty.
        if (windowTitle().isEmpty() && windowHandle())
            windowHandle()->setTitle(QStringLiteral(" "));
        // Centred on the screen (of the owning window), not on the owning window.
        CentreOnScreen(this, parentWidget() ? parentWidget()->window() : nullptr);
    }

private:
    bool m_closedByWindow = false;
    QSpacerItem *m_titleSpace = nullptr;
};

QMessageBox::Icon IconOf(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return QMessageBox::Warning;
    case MsgKind::Error: return QMessageBox::Critical;
    case MsgKind::Information: return QMessageBox::Information;
    case MsgKind::Confirmation: return QMessageBox::Question;
    case MsgKind::Custom: break;
    }
    // Reached by a custom box, which has no icon.
    return QMessageBox::NoIcon;
}

} // namespace

QString StandardMessageTitle(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return QCoreApplication::translate("MessageDlgCaptions", "Avertissement");
    case MsgKind::Error: return QCoreApplication::translate("MessageDlgCaptions", "Erreur");
    case MsgKind::Information: return QCoreApplication::translate("MessageDlgCaptions", "Information");
    case MsgKind::Confirmation: return QCoreApplication::translate("MessageDlgCaptions", "Confirmation");
    case MsgKind::Custom: break;
    }
    // A custom box takes the application title, which is not translated.
    return QString::fromLatin1(ApplicationTitle);
}

QList<QAbstractButton *> ButtonsInCreationOrder(const QMessageBox *box)
{
    QList<QAbstractButton *> ordered;
    const QList<QAbstractButton *> buttons = box->buttons();
    // The outer loop runs over the table, so the result follows its order and not that of
    // box->buttons(). A button without the property reads as 0.
    for (const ButtonKind &kindOfButton : ButtonKinds) {
        for (QAbstractButton *button : buttons) {
            if (button->property(ResultProperty).toInt() == kindOfButton.result)
                ordered.append(button);
        }
    }
    return ordered;
}

QMessageBox *CreateMessageDialog(const QString &message, MsgKind kind, MsgButtons buttons,
                                 QWidget *parent, MsgButtons defaultButton)
{
    auto *box = new StandardMessageBox(parent);
    box->setIcon(IconOf(kind));
    box->setWindowTitle(StandardMessageTitle(kind));
    // Controls quoted from outside text are shown escaped, as on a terminal.
    box->setText(ShownMessage(message));
    box->setTextFormat(Qt::PlainText);
    QPushButton *enterButton = nullptr;
    for (const ButtonKind &kindOfButton : ButtonKinds) {
        if (!buttons.testFlag(kindOfButton.button))
            continue;
        QPushButton *button = box->addButton(
            QCoreApplication::translate("MessageDlgCaptions", kindOfButton.caption), kindOfButton.role);
        button->setProperty(ResultProperty, kindOfButton.result);
        if (defaultButton & buttons) {
            if (defaultButton.testFlag(kindOfButton.button))
                enterButton = button;
        } else if (kindOfButton.button == MsgButton::Ok
                   || (kindOfButton.button == MsgButton::Yes && !buttons.testFlag(MsgButton::Ok))) {
            // OK is the default button when present, otherwise Yes.
            enterButton = button;
        }
    }
    if (enterButton)
        box->setDefaultButton(enterButton);
    return box;
}

int MessageDlgCaptions(const QString &message, MsgKind kind, MsgButtons buttons,
                       const QString &title, const QStringList &captions, QWidget *parent,
                       MsgButtons defaultButton)
{
    QPointer<QMessageBox> box = CreateMessageDialog(message, kind, buttons, parent, defaultButton);
    box->setWindowTitle(title);
    const QList<QAbstractButton *> pushButtons = ButtonsInCreationOrder(box);
    for (qsizetype i = 0; i < pushButtons.size() && i < captions.size(); ++i)
        pushButtons.at(i)->setText(captions.at(i));

    box->exec();
    if (!box)
        return mrCancel;
    int result = mrCancel;
    auto *standard = static_cast<StandardMessageBox *>(box.data());
    if (!standard->closedByWindow() && box->clickedButton())
        result = box->clickedButton()->property(ResultProperty).toInt();
    delete box.data();
    return result;
}

int ShowMessage(const QString &message, MsgKind kind, MsgButtons buttons, const QString &title,
                const QStringList &captions, QWidget *parent, MsgButtons defaultButton)
{
    const QString shownTitle =
        (captions.isEmpty() && title.isEmpty()) ? StandardMessageTitle(kind) : title;
    return MessageDlgCaptions(message, kind, buttons, shownTitle, captions, parent, defaultButton);
}
