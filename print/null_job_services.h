#pragma once

#include <string_view>

#include "print/job_services.h"

namespace orvalo {

// Surroundings that show nothing and answer every alert with its first button: the base of
// every run without a window, which overrides only what it cares about.
class NullJobServices : public JobServices {
  public:
    void SetProgressText(std::string_view) override {}
    void ShowSpoolWindow(bool) override {}
    void SetBusyCursor(bool) override {}
    int Alert(AlertKind, std::string_view, int, std::string_view) override { return 1; }
};

}  // namespace orvalo
