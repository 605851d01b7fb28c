#pragma once

#include <thread>

namespace orvalo {

// The tool's slow one-time initialisation runs on a thread of its own, so that a short run does
// not pay for it and the application object one after the other: the system's font
// configuration (its many XML files) is read while the application object is made.
class StartUpOverlap {
  public:
    // Starts reading the font configuration when the run draws; call before the application
    // object is made.
    explicit StartUpOverlap(bool draws);
    ~StartUpOverlap();
    StartUpOverlap(const StartUpOverlap&) = delete;
    StartUpOverlap& operator=(const StartUpOverlap&) = delete;

    // Call once the application object exists: waits until the font configuration is read,
    // so that the font database reads it only once.
    void ApplicationMade();
    // Waits for everything still running.
    void Finish();

  private:
    std::thread fontConfiguration_;
};

// Ends the process with status once every output is complete. Tearing down Qt, its plugins
// and the libraries costs a short run a noticeable share of its time and changes nothing, so
// it is skipped. A sanitizer build returns status instead and tears down as usual, for its
// leak check; a run without a GUI application, whose font database frees the font
// configuration the measurer read, frees it here.
int EndProcess(int status, bool guiApplication);

}  // namespace orvalo
