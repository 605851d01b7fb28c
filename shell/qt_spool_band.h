#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string_view>

#include "windows/dialog_services.h"

namespace orvalo {

// The band across the top of the screen while a print is spooled: its text in the middle and
// "Druck abbrechen", which calls onCancel. Shown, and while it is up only it takes input.
std::unique_ptr<QWidget> ShowSpoolBand(std::string_view text, ScreenSize screen,
                                       std::function<void()> onCancel);

}  // namespace orvalo
