#pragma once

#include <string_view>

#include "windows/dialog_services.h"

namespace orvalo {

// Shows a modal alert with the buttons ("|" between them) and returns the 1-based button
// pressed. Escape and the title bar's close button give the cancelling button's answer where
// the alert has one; otherwise only a button answers it.
int RunAlert(AlertKind kind, std::string_view text, int defaultButton, std::string_view buttons);

}  // namespace orvalo
