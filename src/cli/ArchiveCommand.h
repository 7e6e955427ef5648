#pragma once

#include "CliArguments.h"

class CliSession;

// vro-cli archive add / list / export (the archive of --archive, VRO_ARCHIVE or the setting).
int RunArchiveAdd(CliSession &session, const CliArguments &arguments);
int RunArchiveList(CliSession &session, const CliArguments &arguments);
int RunArchiveExport(CliSession &session, const CliArguments &arguments);
