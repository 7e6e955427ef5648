#pragma once

#include "AppState.h"
#include "Prompt.h"

class MonitorLink;

// The parameter windows as "Configurer" opens them. Showing is modeless: the calls return at
// once. The main window, once disabled, is enabled again when the parameter window is hidden.
class ConfigurationWindows {
public:
    virtual ~ConfigurationWindows() = default;
    virtual void showParamWindowV1() = 0;
    virtual void showParamWindowV2() = 0;
    // Runs the second-generation window's "Lire".
    virtual void readParamWindowV2() = 0;
    virtual void disableMainWindow() = 0;
};

// "Configurer" of the main window: opens the parameter window of the monitor found. At access
// level 2 with no monitor, the user picks the generation and the window opens without one.
// The Prompt is the main window's (status line, busy state of its buttons).
void OpenConfiguration(Prompt &prompt, MonitorLink &link, AppState &state,
                       ConfigurationWindows &windows);
