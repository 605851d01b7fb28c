#pragma once

#include <string>

#include "document/calendar_file.h"
#include "document/parameter_table.h"
#include "document/window_fields.h"

namespace orvalo {

namespace holiday_window {
inline constexpr int kWindowNumber = window::kHolidays;
inline constexpr int kOk = 301;
inline constexpr int kCancel = 302;
// Holiday k (1..19) has check box 350 + k.
inline constexpr int kHolidayBoxBase = 350;
inline constexpr int kFirstOwnDayBox = 391;
inline constexpr int kSecondOwnDayBox = 395;
}  // namespace holiday_window

// "Einstellungen", centred horizontally on a screen of the given width.
WindowSpec HolidayWindowSpec(int screenWidth);

void FillHolidayWindow(WindowFields& fields, const HolidayChoices& choices);
// Takes the window's choices and writes them to the parameter file at once.
FileResult ReadHolidayWindow(const WindowFields& fields, HolidayChoices& choices,
                             const std::string& parameterFilePath);

}  // namespace orvalo
