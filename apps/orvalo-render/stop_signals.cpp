#include "stop_signals.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <initializer_list>

namespace orvalo {

namespace {

constexpr int kSignalExitBase = 128;
// How long a run has to come to its own stop before it is ended.
constexpr long kGraceNanoseconds = 500'000'000;

volatile std::sig_atomic_t stopSignal = 0;

// The files a forced end removes. The handlers only read them: a slot's path is whole before
// its flag is set, and the flag is cleared before the path changes (lock-free atomics, safe
// in a handler on any thread).
constexpr std::size_t kPathBytes = 4096;
struct RemovedPath {
    std::atomic<int> armed{0};
    bool folder = false;
    std::array<char, kPathBytes> path{};
};
std::array<RemovedPath, 4> removed;
static_assert(std::atomic<int>::is_always_lock_free);

timer_t graceTimer{};
bool graceTimerMade = false;

// Only async-signal-safe calls from here on: it runs inside a signal handler.
[[noreturn]] void EndNow() {
    for (RemovedPath& r : removed) {
        if (r.armed.load(std::memory_order_acquire) == 0) continue;
        if (r.folder) {
            rmdir(r.path.data());
        } else {
            unlink(r.path.data());
        }
    }
    _exit(kSignalExitBase + (stopSignal != 0 ? stopSignal : SIGTERM));
}

extern "C" void RememberStopSignal(int signal) {
    if (stopSignal != 0) EndNow();
    stopSignal = signal;
    if (!graceTimerMade) return;
    itimerspec grace{};
    grace.it_value.tv_nsec = kGraceNanoseconds;
    timer_settime(graceTimer, 0, &grace, nullptr);
}

extern "C" void GraceIsOver(int) { EndNow(); }

}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = GraceIsOver;
    sigaction(SIGALRM, &action, nullptr);
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    graceTimerMade = timer_create(CLOCK_MONOTONIC, &event, &graceTimer) == 0;

    action.sa_handler = RememberStopSignal;
    for (const int signal : {SIGINT, SIGTERM}) sigaddset(&action.sa_mask, signal);
    for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

int StopSignal() { return stopSignal; }

int StoppedExitStatus(int signal) { return kSignalExitBase + signal; }

RemovedOnStop::RemovedOnStop(const std::string& path, Kind kind) {
    if (path.empty() || path.size() >= kPathBytes) return;
    for (std::size_t i = 0; i < removed.size(); ++i) {
        RemovedPath& r = removed[i];
        if (r.armed.load(std::memory_order_relaxed) != 0) continue;
        std::memcpy(r.path.data(), path.c_str(), path.size() + 1);
        r.folder = kind == Kind::Folder;
        r.armed.store(1, std::memory_order_release);
        slot_ = static_cast<int>(i);
        return;
    }
}

RemovedOnStop::~RemovedOnStop() {
    if (slot_ < 0) return;
    removed[static_cast<std::size_t>(slot_)].armed.store(0, std::memory_order_release);
}

}  // namespace orvalo
