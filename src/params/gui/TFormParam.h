#pragma once

#include "AppState.h"
#include "ParamViews.h"
#include "ParamWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <array>

class MonitorLink;

// "Paramètres VRO": the parameter window of a first-generation monitor. Created once, hidden,
// and shown modelessly by "Configurer"; each showing starts with empty fields.
class TFormParam : public QWidget, public ParamViewV1 {
    Q_OBJECT
public:
    TFormParam(AppState &state, MonitorLink &link, QWidget *parent = nullptr);

    // The main window, enabled again whenever this window is hidden.
    void setMainWindow(QWidget *mainWindow) { m_mainWindow = mainWindow; }
    // Message boxes and file choices answered by this prompt instead of dialogs (nullptr:
    // dialogs). Status and busy calls are passed to it as well.
    void setUserPrompt(Prompt *prompt) { m_prompt.setUserPrompt(prompt); }

    // ParamViewV1
    ParamFieldsV1 fieldsV1() const override;
    void showFieldsV1(const ParamFieldsV1 &fields) override;
    void setThresholdsEnabled(bool factory, bool climate) override;
    void setWriteEnabled(bool enabled) override;
    void setWriteHintShown(bool shown) override;
    bool writeHintShown() const { return !ButtonEcrire->toolTip().isEmpty(); }

    // Controls
    QToolButton *ButtonLire;
    QToolButton *ButtonEcrire;
    QToolButton *ButtonCharger;
    QToolButton *ButtonSauver;
    QLabel *LabelStatut;
    QGroupBox *GroupBox1;
    QComboBox *ComboBoxParamPeriod;
    ParamEdit *EditParamSeuilSortie1;
    ParamEdit *EditParamSeuilSortie2;
    ParamEdit *EditParamSeuilSortie3;
    ParamEdit *EditParamSeuilSortie4;
    ParamEdit *EditParamSeuilChauffage;
    ParamEdit *EditParamSeuilHumidite;
    QCheckBox *CheckBoxParamReportUART;
    QCheckBox *CheckBoxParamBlind;
    QCheckBox *CheckBoxParamHideLowRn;
    QGroupBox *GroupBox2;
    ParamEdit *EditParamNumero;
    ParamEdit *EditParamRadonCoef;
    ParamEdit *EditParamRadonBdf;
    ParamEdit *EditParamDateLancement;
    ParamEdit *EditParamDateMaint;
    ParamEdit *EditParamSeuilSmiley1;
    ParamEdit *EditParamSeuilSmiley2;
    ParamEdit *EditParamSeuilPile;
    QCheckBox *CheckBoxParamModem;
    QPushButton *ButtonSigfox;

public slots:
    void FormCreate();
    void FormShow();
    void FormHide();
    void ButtonLireClick();
    void ButtonEcrireClick();
    void ButtonSigfoxClick();
    void ButtonChargerClick();
    void ButtonSauverClick();
    void ScreenDisable(bool attente);
    void ScreenStatus(const QString &stat);

signals:
    void FormHidden();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildControls();
    QList<ParamEdit *> edits() const;
    std::array<ParamEdit *, 4> sorties() const;

    AppState &m_state;
    MonitorLink &m_link;
    QPointer<QWidget> m_mainWindow;
    WindowPrompt m_prompt;
    QString m_writeHint;
};
