#pragma once

#include <string_view>

#include "document/parameter_entries.h"

namespace orvalo {

// Holiday switches added beside the nineteen of the window, kept in kalender.par.
inline constexpr int kFrauentagEntry = ParameterEntryNumber("Frauentag");
inline constexpr int kReformationstagEntry = ParameterEntryNumber("Reformationstag");
inline constexpr int kWeltkindertagEntry = ParameterEntryNumber("Weltkindertag");
inline constexpr int kFriedensfestEntry = ParameterEntryNumber("Friedensfest");

// Whether the law of the preset's territory makes the holiday of the switch a public holiday
// in the year.
bool LawMarks(std::string_view code, int entry, int year);

// The holiday as the law stands today: what a preset switches on.
bool LawMarksToday(std::string_view code, int entry);

// The one-off holiday of the territory on that date of the year, or the empty text.
std::string_view OneOffHoliday(std::string_view code, int day, int month, int year);

}  // namespace orvalo
