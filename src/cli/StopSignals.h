#pragma once

// SIGINT and SIGTERM ask the running command to stop instead of ending the process at once,
// so that a read-out keeps the records that arrived. A second signal of either kind ends the
// process as usual.
void InstallStopSignals();
// Whether a stop signal arrived since InstallStopSignals().
bool StopSignalReceived();
