#pragma once

#include "AppState.h"
#include "ParamViews.h"
#include "ParamWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <array>

class MonitorLink;

// "Paramètres VRO 2": the parameter window of a second-generation monitor, with the user
// settings, the factory settings and the IoT modem ("Internet des Objets") tabs. Created once,
// hidden, shown modelessly by "Configurer"; it keeps its fields between showings except at
// access level 2, where each showing empties them.
class TFormParamV2 : public QWidget, public ParamViewV2 {
    Q_OBJECT
public:
    TFormParamV2(AppState &state, MonitorLink &link, QWidget *parent = nullptr);

    void setMainWindow(QWidget *mainWindow) { m_mainWindow = mainWindow; }
    void setUserPrompt(Prompt *prompt) { m_prompt.setUserPrompt(prompt); }

    // ParamViewV2
    ParamFieldsV2 fieldsV2() const override;
    void showFieldsV2(const ParamFieldsV2 &fields) override;
    void setWriteEnabled(bool enabled) override;
    void setWriteHintShown(bool shown) override;
    bool writeHintShown() const { return !ButtonEcrire->toolTip().isEmpty(); }

    // Frame
    QToolButton *ButtonLire;
    QToolButton *ButtonEcrire;
    QToolButton *ButtonCharger;
    QToolButton *ButtonSauver;
    QTabWidget *PageControlTab;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QWidget *TabSheet3;
    QLabel *LabelStatut;
    // "Configuration utilisateur"
    QComboBox *ComboBoxParamLangue;
    QComboBox *ComboBoxParamPeriod;
    QCheckBox *CheckBoxParamBlind;
    QCheckBox *CheckBoxParamHideLowRn;
    QCheckBox *CheckBoxParamReportUART;
    ParamEdit *EditParamSeuilSortie1;
    ParamEdit *EditParamSeuilSortie2;
    ParamEdit *EditParamSeuilSortie3;
    ParamEdit *EditParamSeuilSortie4;
    ParamEdit *EditParamComments;
    ParamEdit *EditParamSeuilChauffage;
    ParamEdit *EditParamSeuilHumidite;
    ParamEdit *EditParamSeuil10V;
    // "Réglages usine"
    ParamEdit *EditParamType;
    ParamEdit *EditParamNumero;
    ParamEdit *EditParamRadonCoef;
    ParamEdit *EditParamRadonBdf;
    ParamEdit *EditParamSeuilSmiley;
    ParamEdit *EditParamDateLancement;
    ParamEdit *EditParamDateMaint;
    ParamEdit *EditParamSeuilPile;
    QComboBox *ComboBoxParamGammaUnite;
    ParamEdit *EditParamGammaCoef;
    ParamEdit *EditParamGammaOffset;
    QCheckBox *CheckBoxParamGamma;
    QCheckBox *CheckBoxParamBluetooth;
    QCheckBox *CheckBoxParamAllowSigfox;
    QCheckBox *CheckBoxParamAllowLora;
    QCheckBox *CheckBoxParam010V;
    QCheckBox *CheckBoxParamRelais;
    QCheckBox *CheckBoxParamChauffage;
    QComboBox *ComboBoxParamMemoire;
    // "Internet des Objets"
    QCheckBox *CheckBoxParamModemAucun;
    QCheckBox *CheckBoxParamEnableSigfox;
    QWidget *PanelSigfox;
    ParamEdit *EditParamSigfoxID;
    ParamEdit *EditParamSigfoxPAC;
    QToolButton *ButtonCopySigfoxID;
    QToolButton *ButtonCopySigfoxPAC;
    QPushButton *ButtonSigfoxMessage;
    QCheckBox *CheckBoxParamEnableLora;
    QWidget *PanelLora;
    ParamEdit *EditParamLoraAppEUI;
    ParamEdit *EditParamLoraDevEUI;
    ParamEdit *EditParamLoraAppKey;
    QToolButton *ButtonCopyLoraAppEUI;
    QToolButton *ButtonCopyLoraDevEUI;
    QToolButton *ButtonCopyLoraAppKey;
    QPushButton *ButtonLoraJoin;
    QPushButton *ButtonLoraMessage;

public slots:
    void FormCreate();
    void FormShow();
    void FormHide();
    void ButtonLireClick();
    void ButtonEcrireClick();
    void ButtonChargerClick();
    void ButtonSauverClick();
    void ScreenDisable(bool attente);
    void ScreenStatus(const QString &stat);
    // IoT tab
    void CheckBoxParamModemAucunMouseDown(QObject *Sender, Qt::MouseButton Button,
                                          Qt::KeyboardModifiers Shift, int X, int Y);
    void CheckBoxParamEnableSigfoxMouseDown(QObject *Sender, Qt::MouseButton Button,
                                            Qt::KeyboardModifiers Shift, int X, int Y);
    void CheckBoxParamEnableLoraMouseDown(QObject *Sender, Qt::MouseButton Button,
                                          Qt::KeyboardModifiers Shift, int X, int Y);
    void ButtonSigfoxMessageClick();
    void ButtonLoraJoinClick();
    void ButtonLoraMessageClick();
    void ButtonCopySigfoxIDClick();
    void ButtonCopySigfoxPACClick();
    void ButtonCopyLoraAppEUIClick();
    void ButtonCopyLoraDevEUIClick();
    void ButtonCopyLoraAppKeyClick();

signals:
    void FormHidden();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QWidget *buildUserTab();
    QWidget *buildFactoryTab();
    QWidget *buildIotTab();
    std::array<ParamEdit *, 4> sorties() const;
    void copyToClipboard(const ParamEdit *edit);

    AppState &m_state;
    MonitorLink &m_link;
    QPointer<QWidget> m_mainWindow;
    WindowPrompt m_prompt;
    QString m_writeHint;
};
