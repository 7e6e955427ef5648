#pragma once

class Prompt;
class MonitorLink;
struct AppState;

// "Relancer": after the user confirms, sets the attached monitor's clock to the computer's time
// and date, erases its stored measurements and restarts the measuring (on the wire: the
// identification, "ST" + time, "SD" + date, "SM", "SR"). Either generation; talks to the user
// through `prompt` only.
//
// Beyond the plain sequence: a monitor that disappears or cannot be written to during the
// operation ends it with "Erreur de communication avec VRO" instead of "OK"; a port that
// cannot be opened after discovery is reported with its reason; "VRO introuvable" names the
// ports that could not be opened for lack of rights and the usual fix. Every ending closes the
// serial port, ends the busy state and empties the status line.
void ButtonInitClick(Prompt &prompt, MonitorLink &link, AppState &state);
