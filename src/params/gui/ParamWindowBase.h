#pragma once

#include "AppState.h"
#include "ParamWidgets.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class MonitorLink;
class QHBoxLayout;
class QScrollArea;

// The frame of both parameter windows: a fixed-size window of its own, created once, hidden
// and shown modelessly by "Configurer"; the four large buttons on the left, the window's
// fields to their right, the status line below. Hiding the window enables the main window
// again. "Charger" and "Sauvegarder" are shown at access level 2 only.
class ParamWindowBase : public QWidget {
    Q_OBJECT
public:
    // The main window, enabled again whenever this window is hidden.
    void setMainWindow(QWidget *mainWindow) { m_mainWindow = mainWindow; }
    // Message boxes and file choices answered by this prompt instead of dialogs (nullptr:
    // dialogs). Status and busy calls are passed to it as well.
    void setUserPrompt(Prompt *prompt) { m_prompt.setUserPrompt(prompt); }
    bool writeHintShown() const { return !ButtonEcrire->toolTip().isEmpty(); }

    // Frame
    QToolButton *ButtonLire = nullptr;
    QToolButton *ButtonEcrire = nullptr;
    QToolButton *ButtonCharger = nullptr;
    QToolButton *ButtonSauver = nullptr;
    QLabel *LabelStatut = nullptr;

public slots:
    void FormCreate();
    void FormShow();
    void FormHide();
    virtual void ButtonLireClick() = 0;
    virtual void ButtonEcrireClick() = 0;
    virtual void ButtonChargerClick() = 0;
    virtual void ButtonSauverClick() = 0;
    void ScreenDisable(bool attente);
    void ScreenStatus(const QString &stat);

signals:
    void FormHidden();

protected:
    ParamWindowBase(AppState &state, MonitorLink &link, const QString &objectName,
                    QWidget *parent);

    // Captions in the window's own translation context.
    struct FrameTexts {
        QString lire, ecrire, charger, sauver, statut;
        // Tooltip of "Ecrire" while a read has not enabled writing yet.
        QString writeHint;
    };
    // Builds the buttons and the status line and connects the buttons; the window's fields go
    // into the returned row, after the buttons.
    QHBoxLayout *buildFrame(const FrameTexts &texts);
    // What ScreenDisable disables besides "Lire" and "Ecrire" (the monitor's other commands),
    // and the panel holding the fields, which shows the wait cursor too.
    void setBusyWidgets(const QList<QWidget *> &commandButtons, QWidget *fieldsPanel);

    // Each showing: the fields and the controls enabled at the access level.
    virtual void prepareFields(bool level2) = 0;

    void enableWrite(bool enabled) { ButtonEcrire->setEnabled(enabled); }
    void showWriteHint(bool shown) { ButtonEcrire->setToolTip(shown ? m_writeHint : QString()); }

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    AppState &m_state;
    MonitorLink &m_link;
    WindowPrompt m_prompt;

private:
    QPointer<QWidget> m_mainWindow;
    QString m_writeHint;
    QList<QWidget *> m_commandButtons;
    QWidget *m_fieldsPanel = nullptr;
    QScrollArea *m_area = nullptr;
};
