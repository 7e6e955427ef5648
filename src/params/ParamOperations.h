#pragma once

#include "AppState.h"
#include "ParamChecks.h"
#include "ParamViews.h"
#include "Prompt.h"

#include <QMap>

class MonitorLink;

// The handlers of the parameter windows, free of widgets: each runs one button's work against
// the monitor link, talks to the user through the Prompt (message boxes, status line, busy
// state) and sets the window's controls through its view. Each returns true on success.

// How a first-generation write whose new period needs the memory erased gets its answer: the
// question (the window; vro-cli with --erase), or a refusal without a question whose warning
// ends with refusalHint (vro-cli without --erase: --yes alone never erases).
struct EraseConsent {
    bool ask = true;
    QString refusalHint;
};

// Both writes first check every field (ParamValueProblem): each field that cannot be written is
// named by its box in one warning and nothing is sent. True when refused so.
bool RefuseUnwritableFields(Prompt &prompt, int generation, const ParamFileValues &values);

// First generation, serial port.
bool ReadParametersV1(Prompt &prompt, MonitorLink &link, AppState &state, ParamViewV1 &view);
bool WriteParametersV1(Prompt &prompt, MonitorLink &link, AppState &state, ParamViewV1 &view,
                       const EraseConsent &erase = {});
// Whether a read enables the smiley and output thresholds: at level 2, or at level 1 for
// device numbers beginning with "103".
bool FactoryThresholdsEnabledV1(int accessLevel, const QString &numero);
bool TestSigfoxV1(Prompt &prompt, MonitorLink &link, AppState &state, ParamViewV1 &view);

// Second generation, USB bridge, with the modem identifiers and keys.
bool ReadParametersV2(Prompt &prompt, MonitorLink &link, AppState &state, ParamViewV2 &view);
bool WriteParametersV2(Prompt &prompt, MonitorLink &link, AppState &state, ParamViewV2 &view);

enum class ModemMessage {
    SigfoxTest, // "SF"
    LoraJoin,   // "SOJ"
    LoraTest,   // "SOS"
};
bool SendModemMessageV2(Prompt &prompt, MonitorLink &link, AppState &state, ParamViewV2 &view,
                        ModemMessage message);

// Modem key as shown: the answer cleaned; LoRa keys in pairs each followed by a blank.
QString SigfoxKeyText(const QString &answer);
QString LoraKeyText(const QString &answer);
// Key text as copied to the clipboard: without blanks, colons and dashes.
QString KeyCopyText(const QString &shown);

// Parameter file (".vro"): "Sauvegarder" and "Charger" of both windows. Loading sets every field
// the file covers, as it stands; only a file that cannot be read is refused.
FileRequest ParamFileSaveRequest();
FileRequest ParamFileOpenRequest();
bool SaveParamFileV1(Prompt &prompt, ParamViewV1 &view);
bool LoadParamFileV1(Prompt &prompt, ParamViewV1 &view);
bool SaveParamFileV2(Prompt &prompt, ParamViewV2 &view);
bool LoadParamFileV2(Prompt &prompt, ParamViewV2 &view);
