#include "start_up_overlap.h"

#include <fontconfig/fontconfig.h>

#include <QImageWriter>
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

void StartUpOverlap::ApplicationMade(bool writesPdf) {
    // The plugins are loaded through the application's library paths, hence only now.
    if (writesPdf && !imageWriters_.joinable())
        imageWriters_ = std::thread([] { (void)QImageWriter::supportedImageFormats(); });
    if (fontConfiguration_.joinable()) fontConfiguration_.join();
}

void StartUpOverlap::Finish() {
    if (fontConfiguration_.joinable()) fontConfiguration_.join();
    if (imageWriters_.joinable()) imageWriters_.join();
}

int EndProcess(int status, bool guiApplication) {
#ifdef ORVALO_TEARDOWN_AT_EXIT
    if (!guiApplication) FcFini();
    return status;
#else
    (void)guiApplication;
    std::fflush(nullptr);
    std::_Exit(status);
#endif
}

}  // namespace orvalo
