#include "ParamWidgets.h"

#include "FileDialogs.h"
#include "MessageDlgCaptions.h"
#include "ParamChecks.h"
#include "WireText.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QShortcut>
#include <QValidator>

void CloseOnEscape(QWidget &window, const QWidget &idleWitness)
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    // The witness is held by a QPointer because it may be destroyed before the window; Escape then
    // does nothing.
    QObject::connect(escape, &QShortcut::activated, &window, [&window, witness = QPointer<const QWidget>(&idleWitness)] {
        if (witness && witness->isEnabled())
            window.close();
    });
}

namespace {

qsizetype NonWireChars(QStringView text)
{
    qsizetype count = 0;
    for (QChar c : text)
        count += IsWireChar(c) ? 0 : 1;
    return count;
}

} // namespace

// Accepts a change that does not raise the counts of the present text, even above the limit. With
// a limit of 5 and 8 characters set by the program, 7 are accepted and 9 refused; once down to 5,
// a sixth is refused.
class TypingLimitValidator : public QValidator {
public:
    explicit TypingLimitValidator(ParamEdit *edit) : QValidator(edit), m_edit(edit) {}
    State validate(QString &input, int &) const override
    {
        // What the monitor cannot take is refused as typed or pasted (see IsWireChar); a text
        // set by the program that holds some can still be shortened.
        if (NonWireChars(input) > m_edit->m_lastNonWire)
            return Invalid;
        const int limit = m_edit->m_limit;
        if (limit <= 0 || input.size() <= limit || input.size() <= m_edit->m_lastLength)
            return Acceptable;
        // Invalid makes QLineEdit drop the change, whereas Intermediate would let it in.
        return Invalid;
    }

private:
    ParamEdit *m_edit;
};

ParamEdit::ParamEdit(const QString &objectName, int typingLimit, QWidget *parent)
    : QLineEdit(parent), m_limit(typingLimit)
{
    setObjectName(objectName);
    // setValidator() takes no ownership; the validator is deleted with the edit because the edit
    // is its parent.
    setValidator(new TypingLimitValidator(this));
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString &text) {
                m_lastLength = text.size();
                m_lastNonWire = NonWireChars(text);
            });
}

// The counts are set first, so that the validator measures the new text against itself and accepts
// it at any length. QLineEdit::setText is not virtual: a call through a QLineEdit pointer does not
// come here.
void ParamEdit::setText(const QString &text)
{
    m_lastLength = text.size();
    m_lastNonWire = NonWireChars(text);
    QLineEdit::setText(text);
}

namespace {

void markProblem(QWidget *field, const QString &shown, const QString &problem)
{
    const QString reason = shown.isEmpty() ? QString() : problem;
    if (field->property("paramProblem").toString() == reason)
        return;
    field->setProperty("paramProblem", reason);
    field->setToolTip(reason);
    field->setStyleSheet(reason.isEmpty() ? QString() : QStringLiteral("background-color: #ffd8d8;"));
}

QStringList itemTexts(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

void CheckAsEdited(ParamEdit *edit, int generation, const QString &key)
{
    auto check = [edit, generation, key](const QString &text) {
        markProblem(edit, text, ParamValueProblem(generation, key, text));
    };
    QObject::connect(edit, &QLineEdit::textChanged, edit, check);
    check(edit->text());
}

void CheckAsEdited(QComboBox *combo, int generation, const QString &key)
{
    auto check = [combo, generation, key] {
        markProblem(combo, combo->currentText(),
                    ParamValueProblem(generation, key, QString::number(ShownItem(combo))));
    };
    QObject::connect(combo, &QComboBox::currentTextChanged, combo, check);
    QObject::connect(combo, &QComboBox::editTextChanged, combo, check);
    check();
}

int ShownItem(const QComboBox *combo)
{
    return combo->isEditable() ? ListItemIndex(itemTexts(combo), combo->currentText())
                               : combo->currentIndex();
}

void CommitTypedItem(QComboBox *combo)
{
    const int item = ShownItem(combo);
    if (item >= 0 && (item != combo->currentIndex() || combo->currentText() != combo->itemText(item))) {
        combo->setCurrentIndex(item);
        combo->setEditText(combo->itemText(item));
    }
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
    // m_window is a QPointer, so a window already destroyed is passed on as null and not as a
    // dangling pointer.
    return ShowMessage(text, kind, buttons, title, captions, m_window);
}

QString WindowPrompt::chooseSaveFile(const FileRequest &request)
{
    return m_user ? m_user->chooseSaveFile(request) : RunFileDialog(m_window, request, true);
}

QString WindowPrompt::chooseOpenFile(const FileRequest &request)
{
    return m_user ? m_user->chooseOpenFile(request) : RunFileDialog(m_window, request, false);
}

void WindowPrompt::status(const QString &text)
{
    if (m_status)
        m_status(text);
    if (m_user)
        m_user->status(text);
}

// The window has no progress display of its own, so without a user prompt the percentage is
// dropped.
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
    // Starts from the window's present palette, so its other colours stay as they are.
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}
