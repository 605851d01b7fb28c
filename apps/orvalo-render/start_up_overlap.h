#pragma once

#include <thread>

#include "qt_module.h"

namespace orvalo {

// The tool's slow one-time initialisation runs on a thread of its own, so that a short run does
// not pay for it and for reading its files one after the other: the system's font
// configuration (its many XML files) is read while the calendar and its imports are read.
class StartUpOverlap {
  public:
    // Starts reading the font configuration when the run draws.
    explicit StartUpOverlap(bool draws);
    ~StartUpOverlap();
    StartUpOverlap(const StartUpOverlap&) = delete;
    StartUpOverlap& operator=(const StartUpOverlap&) = delete;

    // Call before the first text is measured: waits until the font configuration is read, so
    // that it is read only once.
    void FontsNeeded();
    // Waits for everything still running.
    void Finish();

  private:
    std::thread fontConfiguration_;
};

// Ends the process with status once every output is complete. Tearing down Qt, its plugins
// and the libraries costs a short run a noticeable share of its time and changes nothing, so
// it is skipped. A sanitizer build returns status instead and tears down as usual, for its
// leak check: the Qt module, when the run loaded it, ends its threads and its GUI
// application, whose font database frees the font configuration the measurer read; without a
// preview painted, it is freed here.
int EndProcess(int status, const QtModule* qt, bool painted);

}  // namespace orvalo
