#pragma once

#include <string>
#include <string_view>

#include "windows/dialog_services.h"

namespace orvalo {

// The modal file selector "Fileselect" in the current folder, showing the files the mask
// matches; the chosen path, or empty when it was cancelled.
std::string RunFileSelector(std::string_view mask, std::string_view proposedName,
                            FileSelectorPurpose purpose);

}  // namespace orvalo
