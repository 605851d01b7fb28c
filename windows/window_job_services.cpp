#include "windows/window_job_services.h"

#include "windows/printer_settings_window.h"

namespace orvalo {

void WindowJobServices::SetProgressText(std::string_view text) {
    if (WindowFields* f = dialogs_.Fields(printer_settings::kWindowNumber)) {
        f->SetText(printer_settings::kStatus, text);
        // The pages are produced inside one command: let the text show now.
        dialogs_.RefreshWithoutInput();
    }
}

void WindowJobServices::ShowSpoolWindow(bool open) {
    dialogs_.ShowSpoolWindow(open, kSpoolWindowText);
    if (open) dialogs_.RefreshWithoutInput();
}

}  // namespace orvalo
