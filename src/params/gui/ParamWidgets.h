#pragma once

#include "Prompt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <functional>

class QWidget;

// An edit whose length limit stops typing only: a longer text set by the program (a monitor's
// answer, a parameter file) is shown whole, can be shortened, but not lengthened by typing.
// Characters the monitor cannot take (IsWireChar) are refused as they are typed or pasted.
class ParamEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ParamEdit(const QString &objectName, int typingLimit = 0, QWidget *parent = nullptr);
    // 0: no limit.
    int typingLimit() const { return m_limit; }
    // Sets a text of any length (hides QLineEdit::setText, which the limit would refuse).
    void setText(const QString &text);

private:
    int m_limit;
    qsizetype m_lastLength = 0;
    qsizetype m_lastNonWire = 0;
    friend class TypingLimitValidator;
};

// Marks a field whose value cannot be written as it stands (ParamValueProblem for the file key
// `key` of the window of that generation), as it is typed, read or loaded: a pale red background
// and the reason as its tooltip; the property "paramProblem" holds the reason. An empty field is
// not marked ("Ecrire" names it). A list box is judged by the item its text names
// (ListItemIndex), typed or chosen.
void CheckAsEdited(ParamEdit *edit, int generation, const QString &key);
void CheckAsEdited(QComboBox *combo, int generation, const QString &key);

// The item of an editable list box whose text was typed, without Return: selected now (its text
// then shows as the item's), so that what is written or saved is what the box shows. A text
// that names no item stays as typed.
void CommitTypedItem(QComboBox *combo);
// The item the box shows: the one its text names, typed or chosen; -1 when none does.
int ShownItem(const QComboBox *combo);

// A large push button with a picture above its caption.
QToolButton *MakeBigButton(const QString &objectName, const QString &caption, const QIcon &icon,
                           QWidget *parent = nullptr);

// Escape closes `window`, as it closes a dialog; not while an operation runs there (while
// `idleWitness`, a button that operations disable, is disabled).
void CloseOnEscape(QWidget &window, const QWidget &idleWitness);

// The Prompt of a parameter window: message boxes and file dialogs over the window (or, when a
// user prompt is set, that prompt's answers), the window's own status line and busy state.
class WindowPrompt : public Prompt {
public:
    WindowPrompt(QWidget *window, std::function<void(const QString &)> status,
                 std::function<void(bool)> busy);

    // Messages and file choices go to userPrompt instead of dialogs; its status and busy
    // calls are made too. nullptr: dialogs.
    void setUserPrompt(Prompt *userPrompt) { m_user = userPrompt; }
    Prompt *userPrompt() const { return m_user; }

    int message(const QString &text, MsgKind kind, MsgButtons buttons, const QString &title,
                const QStringList &captions) override;
    QString chooseSaveFile(const FileRequest &request) override;
    QString chooseOpenFile(const FileRequest &request) override;
    void status(const QString &text) override;
    void progress(int percent) override;
    void busy(bool waiting) override;

private:
    QPointer<QWidget> m_window;
    std::function<void(const QString &)> m_status;
    std::function<void(bool)> m_busy;
    Prompt *m_user = nullptr;
};


// White background for a window.
void SetWhiteBackground(QWidget *window);
