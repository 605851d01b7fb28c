#pragma once

namespace orvalo {

// SIGINT and SIGTERM ask the run to stop at the end of the current page instead of killing it
// at once, so that no broken output is left behind.
void CatchStopSignals();
// The signal that asked to stop, 0 while none has.
int StopSignal();
// The exit status of a run stopped by signal: 128 + its number (130, 143).
int StoppedExitStatus(int signal);

}  // namespace orvalo
