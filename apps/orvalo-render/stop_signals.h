#pragma once

#include <string>

namespace orvalo {

// SIGINT and SIGTERM ask the run to stop at the end of the current page instead of killing it
// at once, so that no broken output is left behind. A run that has not ended half a second
// after the signal (inside a long page, a load, an import) is ended then: the outputs it was
// writing are removed and the process exits with the signal's status. A second signal ends it
// at once in the same way.
void CatchStopSignals();
// The signal that asked to stop, 0 while none has.
int StopSignal();
// The exit status of a run stopped by signal: 128 + its number (130, 143).
int StoppedExitStatus(int signal);

// A file being written that a stop which ends the run removes, for as long as this lives (a
// folder of the run's own when it is empty by then). A few at a time; one beyond them is left
// to the run's own clean-up.
class RemovedOnStop {
  public:
    enum class Kind { File, Folder };
    explicit RemovedOnStop(const std::string& path, Kind kind = Kind::File);
    ~RemovedOnStop();
    RemovedOnStop(const RemovedOnStop&) = delete;
    RemovedOnStop& operator=(const RemovedOnStop&) = delete;

  private:
    int slot_ = -1;
};

}  // namespace orvalo
