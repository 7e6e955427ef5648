#pragma once

#include "CliArguments.h"

class CliSession;
class QJsonObject;

// The one JSON object a command prints with --json (indented, ends with a line end).
QString JsonText(const QJsonObject &object);

// The commands of vro-cli that need no window. Each returns the exit status (CliExit).

// "Lire" without windows: the file name from --out (or the proposed one in the current folder),
// the measurement file written, its full path alone on the last line of standard output.
// ExitNothingToRead when the monitor holds no measurement.
int RunRead(CliSession &session, const CliArguments &arguments);
// "Relancer", only with --yes.
int RunRestart(CliSession &session, const CliArguments &arguments);
// The parameter window's "Lire", then the parameters as KEY=value lines of the parameter file,
// or "Sauvegarder" into --save.
int RunParamsRead(CliSession &session, const CliArguments &arguments);
// The parameter window's "Charger" then "Ecrire", at access level 2 and with --yes.
int RunParamsWrite(CliSession &session, const CliArguments &arguments);
// The acquisition chooser's entries of a measurement file, one per line.
int RunAcquisitions(CliSession &session, const CliArguments &arguments);
