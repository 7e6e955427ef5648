#pragma once

#include "ParamViews.h"
#include "ParamWindowBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <array>

// "Paramètres VRO": the parameter window of a first-generation monitor. Created once, hidden,
// and shown modelessly by "Configurer"; each showing starts with empty fields.
class TFormParam : public ParamWindowBase, public ParamViewV1 {
    Q_OBJECT
public:
    TFormParam(AppState &state, MonitorLink &link, QWidget *parent = nullptr);

    // ParamViewV1
    ParamFieldsV1 fieldsV1() const override;
    void showFieldsV1(const ParamFieldsV1 &fields) override;
    void setThresholdsEnabled(bool factory, bool climate) override;
    void setWriteEnabled(bool enabled) override { enableWrite(enabled); }
    void setWriteHintShown(bool shown) override { showWriteHint(shown); }

    // Controls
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
    void ButtonLireClick() override;
    void ButtonEcrireClick() override;
    void ButtonSigfoxClick();
    void ButtonChargerClick() override;
    void ButtonSauverClick() override;

protected:
    // Each showing starts with empty fields; the factory settings can be typed at level 2.
    void prepareFields(bool level2) override;

private:
    void buildControls();
    QList<ParamEdit *> edits() const;
    std::array<ParamEdit *, 4> sorties() const;
};
