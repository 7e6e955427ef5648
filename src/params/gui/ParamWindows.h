#pragma once

#include "OpenConfiguration.h"

#include <QPointer>

class QWidget;
class TFormParam;
class TFormParamV2;

// The two parameter windows as "Configurer" opens them: shown modelessly; a disabled main
// window is enabled again when the parameter window is hidden.
class ParamWindows : public ConfigurationWindows {
public:
    ParamWindows(TFormParam &formParam, TFormParamV2 &formParamV2, QWidget *mainWindow);

    void showParamWindowV1() override;
    void showParamWindowV2() override;
    void readParamWindowV2() override;
    void disableMainWindow() override;

private:
    TFormParam &m_formParam;
    TFormParamV2 &m_formParamV2;
    QPointer<QWidget> m_mainWindow;
};
