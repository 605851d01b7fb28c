#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "print/null_job_services.h"

namespace orvalo {

// Job services that write down everything asked of them, one entry each, and answer every
// alert with its first button.
class RecordingServices final : public NullJobServices {
  public:
    void SetProgressText(std::string_view text) override {
        progress.emplace_back(text);
        log.push_back("progress " + std::string(text));
    }
    void ShowSpoolWindow(bool open) override { log.push_back(open ? "spool on" : "spool off"); }
    void SetBusyCursor(bool busy) override { log.push_back(busy ? "busy" : "arrow"); }
    int Alert(AlertKind kind, std::string_view text, int defaultButton,
              std::string_view buttons) override {
        log.push_back("alert " + std::to_string(static_cast<int>(kind)) + " " + std::string(text) +
                      " " + std::to_string(defaultButton) + " [" + std::string(buttons) + "]");
        return 1;
    }
    void ClearPreview() override { log.push_back("clear"); }
    void MarkPreviewValid() override { log.push_back("valid"); }

    std::vector<std::string> log;
    std::vector<std::string> progress;
};

}  // namespace orvalo
