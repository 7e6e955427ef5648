#pragma once

#include "CliArguments.h"

class CliSession;

// vro-cli record FILE: the measurement record beside FILE. Without changes it prints the record
// (text for people, or the file's JSON with --json). Changes (--set, --note, --exclude,
// --withdraw) are added to the record, stamped with --by (else the user's login name) and the
// moment; a value equal to the field's latest adds nothing. --calibration-date and
// --calibration-uncertainty set the calibration of the record's monitor (by its serial number,
// else the file name's). Every argument is checked before anything is written: one refused
// writes nothing. The record after the changes is printed.
int RunRecord(CliSession &session, const CliArguments &arguments);
