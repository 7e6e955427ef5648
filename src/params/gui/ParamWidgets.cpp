#include "ParamWidgets.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QValidator>

class TypingLimitValidator : public QValidator {
public:
    explicit TypingLimitValidator(ParamEdit *edit) : QValidator(edit), m_edit(edit) {}
    State validate(QString &input, int &) const override
    {
        const int limit = m_edit->m_limit;
        if (limit <= 0 || input.size() <= limit || input.size() <= m_edit->m_lastLength)
            return Acceptable;
        return Invalid;
    }

private:
    ParamEdit *m_edit;
};

ParamEdit::ParamEdit(const QString &objectName, int typingLimit, QWidget *parent)
    : QLineEdit(parent), m_limit(typingLimit)
{
    setObjectName(objectName);
    setValidator(new TypingLimitValidator(this));
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_lastLength = text.size(); });
}

void ParamEdit::setText(const QString &text)
{
    m_lastLength = text.size();
    QLineEdit::setText(text);
}

QToolButton *MakeBigButton(const QString &objectName, const QString &caption, const QIcon &icon,
                           QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(109, 80);
    button->setCheckable(false);
    return button;
}

namespace {

QString kindTitle(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning:
        return QCoreApplication::translate("MessageDlg", "Avertissement");
    case MsgKind::Error:
        return QCoreApplication::translate("MessageDlg", "Erreur");
    case MsgKind::Information:
        return QCoreApplication::translate("MessageDlg", "Information");
    case MsgKind::Confirmation:
        return QCoreApplication::translate("MessageDlg", "Confirmation");
    case MsgKind::Custom:
        break;
    }
    return QCoreApplication::applicationName();
}

struct ButtonMap {
    MsgButton ours;
    QMessageBox::StandardButton qt;
    int result;
};

// In the standard dialog's order of creation.
const ButtonMap kButtons[] = {
    {MsgButton::Yes, QMessageBox::Yes, mrYes},
    {MsgButton::No, QMessageBox::No, mrNo},
    {MsgButton::Ok, QMessageBox::Ok, mrOk},
    {MsgButton::Cancel, QMessageBox::Cancel, mrCancel},
    {MsgButton::Abort, QMessageBox::Abort, mrAbort},
    {MsgButton::Retry, QMessageBox::Retry, mrRetry},
    {MsgButton::Ignore, QMessageBox::Ignore, mrIgnore},
    {MsgButton::All, QMessageBox::SaveAll, mrAll},
    {MsgButton::NoToAll, QMessageBox::NoToAll, mrNoToAll},
    {MsgButton::YesToAll, QMessageBox::YesToAll, mrYesToAll},
    {MsgButton::Help, QMessageBox::Help, mrHelp},
    {MsgButton::Close, QMessageBox::Close, mrClose},
};

QStringList qtFilters(const QString &filter)
{
    // "Caption (*.a)|*.a|Caption (*.b)|*.b": the captions carry the patterns Qt needs.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2)
        out.append(parts.at(i));
    return out;
}

} // namespace

int ShowMessageBox(QWidget *parent, const QString &text, MsgKind kind, MsgButtons buttons,
                   const QString &title, const QStringList &captions)
{
    QMessageBox box(parent);
    switch (kind) {
    case MsgKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgKind::Custom:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    // A box with custom captions keeps the title it is given, also an empty one.
    box.setWindowTitle(title.isEmpty() && captions.isEmpty() ? kindTitle(kind) : title);
    box.setText(text);
    int next = 0;
    for (const ButtonMap &b : kButtons) {
        if (!buttons.testFlag(b.ours) || box.button(b.qt))
            continue;
        QAbstractButton *button = box.addButton(b.qt);
        if (next < captions.size())
            button->setText(captions.at(next));
        ++next;
    }
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (!clicked)
        return mrCancel;
    const QMessageBox::StandardButton which = box.standardButton(clicked);
    for (const ButtonMap &b : kButtons)
        if (b.qt == which && buttons.testFlag(b.ours))
            return b.result;
    return mrCancel;
}

QString ShowFileDialog(QWidget *parent, const FileRequest &request, bool save)
{
    QFileDialog dialog(parent, request.title, request.directory);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = qtFilters(request.filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

WindowPrompt::WindowPrompt(QWidget *window, std::function<void(const QString &)> status,
                           std::function<void(bool)> busy)
    : m_window(window), m_status(std::move(status)), m_busy(std::move(busy))
{
}

int WindowPrompt::message(const QString &text, MsgKind kind, MsgButtons buttons,
                          const QString &title, const QStringList &captions)
{
    if (m_user)
        return m_user->message(text, kind, buttons, title, captions);
    return ShowMessageBox(m_window, text, kind, buttons, title, captions);
}

QString WindowPrompt::chooseSaveFile(const FileRequest &request)
{
    return m_user ? m_user->chooseSaveFile(request) : ShowFileDialog(m_window, request, true);
}

QString WindowPrompt::chooseOpenFile(const FileRequest &request)
{
    return m_user ? m_user->chooseOpenFile(request) : ShowFileDialog(m_window, request, false);
}

void WindowPrompt::status(const QString &text)
{
    if (m_status)
        m_status(text);
    if (m_user)
        m_user->status(text);
}

void WindowPrompt::progress(int percent)
{
    if (m_user)
        m_user->progress(percent);
}

void WindowPrompt::busy(bool waiting)
{
    if (m_busy)
        m_busy(waiting);
    if (m_user)
        m_user->busy(waiting);
}

void SetWhiteBackground(QWidget *window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

void CentreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
