#include "start_up_overlap.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>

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

int EndProcess(int status, const QtModule* painted) {
#ifdef ORVALO_TEARDOWN_AT_EXIT
    if (painted != nullptr) {
        painted->endPainting();
    } else {
        FcFini();
    }
    return status;
#else
    (void)painted;
    std::fflush(nullptr);
    std::_Exit(status);
#endif
}

}  // namespace orvalo
