#include "stop_signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace orvalo {

namespace {

constexpr int kSignalExitBase = 128;

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RememberStopSignal(int signal) { stopSignal = signal; }

}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = RememberStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

int StopSignal() { return stopSignal; }

int StoppedExitStatus(int signal) { return kSignalExitBase + signal; }

}  // namespace orvalo
