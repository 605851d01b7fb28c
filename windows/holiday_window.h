#pragma once

#include <string>
#include <string_view>

#include "document/calendar_file.h"
#include "document/parameter_table.h"
#include "windows/window_fields.h"

namespace orvalo {

namespace holiday_window {
inline constexpr int kWindowNumber = window::kHolidays;
inline constexpr int kOk = 301;
inline constexpr int kCancel = 302;
// Holiday k (1..19) has check box 350 + k.
inline constexpr int kHolidayBoxBase = 350;
// The two user days: the switch, the name, the day and the month of each.
inline constexpr int kFirstOwnDayBox = 391;
inline constexpr int kFirstOwnDayName = 201;
inline constexpr int kFirstOwnDayDayLabel = 123;
inline constexpr int kFirstOwnDayDay = 202;
inline constexpr int kFirstOwnDayMonthLabel = 124;
inline constexpr int kFirstOwnDayMonth = 203;
inline constexpr int kSecondOwnDayBox = 395;
inline constexpr int kSecondOwnDayName = 204;
inline constexpr int kSecondOwnDayDayLabel = 127;
inline constexpr int kSecondOwnDayDay = 205;
inline constexpr int kSecondOwnDayMonthLabel = 129;
inline constexpr int kSecondOwnDayMonth = 206;
// Picking a state in this list sets the holiday boxes to its public holidays.
inline constexpr int kStateChoice = 380;
inline constexpr int kStateLabel = 125;
// Ticked: DIN 1355 / ISO 8601 weeks; unticked: counted Mondays.
inline constexpr int kDinWeeksBox = 381;
// "Mondphasen" and "Weitere Gedenktage".
inline constexpr int kMoonPhasesBox = 382;
inline constexpr int kFurtherNamedDaysBox = 383;
// Ticked: the pictures of the picture calendars cover their frame.
inline constexpr int kPhotosFillBox = 384;
// Ticked: a day with a holiday and a note shows both, "Feiertag und Notiz".
inline constexpr int kHolidayWithNoteBox = 385;
inline constexpr std::string_view kAllHolidays = "alle (wie bisher)";
}  // namespace holiday_window

// "Einstellungen", centred horizontally on a screen of the given width.
WindowSpec HolidayWindowSpec(int screenWidth);

void FillHolidayWindow(WindowFields& fields, const HolidayChoices& choices);
// The state just picked: ticks and unticks its public holidays, leaving the days of
// observance and the user days alone; "alle (wie bisher)" ticks the first nineteen boxes.
void ApplyPickedState(WindowFields& fields);
// Takes the window's choices and writes them to the parameter file at once.
FileResult ReadHolidayWindow(const WindowFields& fields, HolidayChoices& choices,
                             const std::string& parameterFilePath);

}  // namespace orvalo
