#pragma once

#include "print/job_services.h"
#include "windows/dialog_services.h"

namespace orvalo {

// What a print or preview run shows, put into the program's windows.
class WindowJobServices final : public JobServices {
  public:
    explicit WindowJobServices(DialogServices& dialogs) : dialogs_(dialogs) {}

    // Into status field 113 of the printer settings window; nowhere when it is closed.
    void SetProgressText(std::string_view text) override;
    void ShowSpoolWindow(bool open) override;
    void SetBusyCursor(bool busy) override { dialogs_.SetBusyCursor(busy); }
    int Alert(AlertKind kind, std::string_view text, int defaultButton,
              std::string_view buttons) override {
        return dialogs_.Alert(kind, text, defaultButton, buttons);
    }
    bool CancelRequested() override { return dialogs_.TakePrintCancel(); }

  private:
    DialogServices& dialogs_;
};

inline constexpr std::string_view kSpoolWindowText =
    "Die Daten werden zum Druckermanager geleitet - bitte warten Sie!";

}  // namespace orvalo
