#pragma once

#include <span>
#include <string_view>

#include "document/parameter_entries.h"

namespace orvalo {

// Holiday switches added beside the nineteen of the window, kept in kalender.par.
inline constexpr int kFrauentagEntry = ParameterEntryNumber("Frauentag");
inline constexpr int kReformationstagEntry = ParameterEntryNumber("Reformationstag");
inline constexpr int kWeltkindertagEntry = ParameterEntryNumber("Weltkindertag");
inline constexpr int kFriedensfestEntry = ParameterEntryNumber("Friedensfest");

// A row starting here holds for every earlier year as well: the table begins with the
// holiday laws of united Germany and does not follow the laws before them.
inline constexpr int kLawTableStart = 1990;
inline constexpr int kStillInForce = 9999;

// One public holiday, where and when the law makes it one.
struct LawRow {
    int entry;                // the holiday's switch; 0 for a one-off day without a switch
    std::string_view states;  // preset codes separated by blanks; "*" = every preset
    int firstYear;
    int lastYear;
    int day = 0;  // one-off days: their date and name
    int month = 0;
    std::string_view name = {};
};

// The whole table, every row with the law that makes it.
std::span<const LawRow> HolidayLaw();

// Whether the law of the preset's territory makes the holiday of the switch a public holiday
// in the year.
bool LawMarks(std::string_view code, int entry, int year);

// The holiday as the law stands today: what a preset switches on.
bool LawMarksToday(std::string_view code, int entry);

// The one-off holiday of the territory on that date of the year, or the empty text.
std::string_view OneOffHoliday(std::string_view code, int day, int month, int year);

}  // namespace orvalo
