#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "print/null_job_services.h"
#include "print/print_command.h"
#include "stop_signals.h"

namespace orvalo {

// orvalo-render's surroundings: alerts go to stderr and are answered with their first
// button, progress texts go nowhere, and a stop signal cancels the print at the end of its
// page.
class RenderServices final : public NullJobServices {
  public:
    // pictureTold is set when an alert told of a picture (every alert of a run but the prompt
    // for the second sheet side), so that the run can end with the status that says so.
    explicit RenderServices(bool* pictureTold = nullptr) : pictureTold_(pictureTold) {}
    int Alert(AlertKind, std::string_view text, int, std::string_view) override {
        if (pictureTold_ != nullptr && text != kSecondSheetPrompt) *pictureTold_ = true;
        std::string lines(text);
        for (char& c : lines)
            if (c == '|') c = '\n';
        std::fprintf(stderr, "%s\n", lines.c_str());
        return 1;
    }
    bool CancelRequested() override { return StopSignal() != 0; }

  private:
    bool* pictureTold_;
};

}  // namespace orvalo
