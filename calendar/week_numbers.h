#pragma once

#include "calendar/date_arithmetic.h"
#include "document/parameter_table.h"

namespace orvalo {

// How the calendars number their weeks, kept in entry 30 of the holiday choices.
enum class WeekRule {
    Din,          // DIN 1355 / ISO 8601: week 1 holds the year's first Thursday
    MondayCount,  // "Montage": the Mondays drawn so far, counted from the start of the copy
};

inline constexpr int kWeekRuleEntry = ParameterEntryNumber("Wochen nach DIN 1355");
inline constexpr std::string_view kMondayCountText = "Montage";

// "Montage" selects the count of Mondays; any other text, the empty one included, DIN weeks.
WeekRule WeekRuleOf(const HolidayChoices& choices);

// DIN 1355 / ISO 8601 week (1..53) of an existing date. Days before week 1 belong to the last
// week of the year before, the last days of December may be week 1 of the next year.
int DinWeekNumber(const CurrentDate& date);

// The week number a layout prints for the date: its DIN week, or the Mondays counted so far.
int PrintedWeekNumber(const HolidayChoices& choices, const CurrentDate& date, int mondayCount);

}  // namespace orvalo
