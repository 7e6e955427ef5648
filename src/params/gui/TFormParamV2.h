#pragma once

#include "ParamViews.h"
#include "ParamWindowBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <utility>

// "Paramètres VRO 2": the parameter window of a second-generation monitor, with the user
// settings, the factory settings and the IoT modem ("Internet des Objets") tabs. Created once,
// hidden, shown modelessly by "Configurer"; it keeps its fields between showings except at
// access level 2, where each showing empties them.
class TFormParamV2 : public ParamWindowBase, public ParamViewV2 {
    Q_OBJECT
public:
    // State and link are non-const references, so both must exist before the window does. Without
    // a parent, Qt's ownership tree does not delete the window; its creator has to.
    TFormParamV2(AppState &state, MonitorLink &link, QWidget *parent = nullptr);

    // ParamViewV2
    ParamFieldsV2 fieldsV2() const override;
    void showFieldsV2(const ParamFieldsV2 &fields) override;
    void setWriteEnabled(bool enabled) override { enableWrite(enabled); }
    void setWriteHintShown(bool shown) override { showWriteHint(shown); }

    // Tabs
    QTabWidget *PageControlTab;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QWidget *TabSheet3;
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
    void ButtonLireClick() override;
    void ButtonEcrireClick() override;
    void ButtonChargerClick() override;
    void ButtonSauverClick() override;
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

protected:
    // At level 2 each showing empties the fields; the factory settings can be typed there.
    void prepareFields(bool level2) override;
    // Qt calls this just for objects on which the window was installed as a filter. Returning true
    // stops the event before the watched control gets it, so events not handled here must go on.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QWidget *buildUserTab();
    QWidget *buildFactoryTab();
    QWidget *buildIotTab();
    std::array<ParamEdit *, 4> sorties() const;
    // The four list boxes that take typing, with their file keys.
    std::array<std::pair<QComboBox *, const char *>, 4> listBoxes() const;
    void commitTypedItems();
    void copyToClipboard(const ParamEdit *edit);
};
