/*
 * Gives both parameter windows the main window, then passes each show or read request on to the
 * window it concerns.
 */
#include "ParamWindows.h"

#include "TFormParam.h"
#include "TFormParamV2.h"

ParamWindows::ParamWindows(TFormParam &formParam, TFormParamV2 &formParamV2, QWidget *mainWindow)
    : m_formParam(formParam), m_formParamV2(formParamV2), m_mainWindow(mainWindow)
{
    m_formParam.setMainWindow(mainWindow);
    m_formParamV2.setMainWindow(mainWindow);
}

void ParamWindows::showParamWindowV1()
{
    // show() changes nothing for a window that is already open, so raise() and activateWindow()
    // bring it forward.
    m_formParam.show();
    m_formParam.raise();
    m_formParam.activateWindow();
}

void ParamWindows::showParamWindowV2()
{
    m_formParamV2.show();
    m_formParamV2.raise();
    m_formParamV2.activateWindow();
}

void ParamWindows::readParamWindowV2() { m_formParamV2.ButtonLireClick(); }

void ParamWindows::disableMainWindow()
{
    if (m_mainWindow)
        m_mainWindow->setEnabled(false);
}
