#include "VroProgram.h"

#include "Settings.h"
#include "TFormAbout.h"
#include "TFormMain.h"
#include "WidgetPrompt.h"

VroProgram::VroProgram(Settings &settings) : m_settings(settings)
{
    // 1. The main window; its creation handler runs before any other window exists.
    FormMain = std::make_unique<TFormMain>(State, m_settings);
    m_creationOrder.append(FormMain->objectName());
    Prompt = std::make_unique<WidgetPrompt>(*FormMain);

    // 3. The About dialog.
    FormAbout = std::make_unique<TFormAbout>();
    m_creationOrder.append(FormAbout->objectName());
    FormMain->setAboutForm(FormAbout.get());
}

VroProgram::~VroProgram()
{
    // The other windows go before the main window, which the operations reach through them.
    FormAbout.reset();
    Prompt.reset();
    FormMain.reset();
}
