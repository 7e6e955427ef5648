#pragma once

#include "AppState.h"

#include <QList>
#include <QString>
#include <memory>

class Settings;
class TFormMain;
class TFormAbout;
class WidgetPrompt;

// Everything the program holds for its whole run: the program-wide state, the windows created
// once at start in their fixed order, and the Prompt of the main window. The windows are
// reached through these program-wide references.
class VroProgram {
public:
    explicit VroProgram(Settings &settings);
    ~VroProgram();
    VroProgram(const VroProgram &) = delete;
    VroProgram &operator=(const VroProgram &) = delete;

    AppState State;
    std::unique_ptr<TFormMain> FormMain;
    std::unique_ptr<TFormAbout> FormAbout;
    std::unique_ptr<WidgetPrompt> Prompt;

    // Object names of the windows in the order they were created.
    QList<QString> creationOrder() const { return m_creationOrder; }

private:
    Settings &m_settings;
    QList<QString> m_creationOrder;
};
