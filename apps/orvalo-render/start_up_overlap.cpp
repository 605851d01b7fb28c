#include "start_up_overlap.h"

#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>

#if defined(__SANITIZE_ADDRESS__)
#define ORVALO_TEARDOWN_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVALO_TEARDOWN_AT_EXIT 1
#endif
#endif

namespace orvalo {

StartUpOverlap::StartUpOverlap(bool draws) {
    // FcInit builds the process's one default configuration; the font database's own call
    // finds it made.
    if (draws) fontConfiguration_ = std::thread([] { FcInit(); });
}

StartUpOverlap::~StartUpOverlap() { Finish(); }

void StartUpOverlap::FontsNeeded() {
    if (fontConfiguration_.joinable()) fontConfiguration_.join();
}

void StartUpOverlap::Finish() {
    if (fontConfiguration_.joinable()) fontConfiguration_.join();
}

#ifdef ORVALO_TEARDOWN_AT_EXIT
namespace {

// Qt's threads are detached: when its pool has waited for them they may still be ending, and
// the leak check at exit must not meet a thread half gone.
void WaitForOtherThreadsToEnd() {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code ec;
        const auto threads =
            std::distance(std::filesystem::directory_iterator("/proc/self/task", ec),
                          std::filesystem::directory_iterator());
        if (ec || threads <= 1) return;
        std::this_thread::sleep_for(1ms);
    }
}

}  // namespace
#endif

int EndProcess(int status, const QtModule* qt, bool painted) {
#ifdef ORVALO_TEARDOWN_AT_EXIT
    if (qt != nullptr) {
        qt->end();
        WaitForOtherThreadsToEnd();
    }
    if (!painted || qt == nullptr) FcFini();
    return status;
#else
    (void)qt;
    (void)painted;
    std::fflush(nullptr);
    std::_Exit(status);
#endif
}

}  // namespace orvalo
