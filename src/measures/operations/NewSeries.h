#pragma once

class Prompt;
class MonitorLink;
struct AppState;

// "Relancer": finds the attached monitor, reads how many measurements it holds ("RN"), asks
// whether to erase them (the question names the count; No is its default button), then sets the
// monitor's clock to the computer's time and date, erases its stored measurements and restarts
// the measuring (on the wire: the identification, "RN", "ST" + time, "SD" + date, "SM", "SR").
// Either generation; talks to the user through `prompt` only.
//
// "OK" only when the monitor confirmed each of ST, SD, SM and SR. An unconfirmed or refused
// clock command ends the operation before "SM" (the measurements stay in the monitor); "SR"
// follows "SM" whatever "SM" got back, so that a monitor that erased is not left stopped, and
// the message names the command not confirmed. A monitor that disappears or cannot be written
// to ends it with "Erreur de communication avec VRO"; a port that cannot be opened after
// discovery is reported with its reason; "VRO introuvable" names the ports that could not be
// opened for lack of rights and the usual fix. Every ending closes the serial port, ends the
// busy state and empties the status line.
void ButtonInitClick(Prompt &prompt, MonitorLink &link, AppState &state);
