#pragma once

#include <string_view>

#include "calendar/feast_days.h"

namespace orvalo {

// "Weitere Gedenktage": the days people look for beside the named days of old,
// kalender.par entry 33.
inline constexpr int kFurtherNamedDaysEntry = ParameterEntryNumber("Weitere Gedenktage");
bool FurtherNamedDaysOn(const HolidayChoices& choices);

// Valentinstag, Weiberfastnacht, Gründonnerstag, Beginn der Sommerzeit, Muttertag,
// Erntedankfest, Ende der Sommerzeit, Martinstag and Volkstrauertag of the date's year, or the
// empty text.
std::string_view FurtherNamedDay(const CurrentDate& date, const FeastTable& feasts);

// NamedDay, and where it gives nothing a further named day when entry 33 switches them on.
std::string_view NamedDay(const CurrentDate& date, const FeastTable& feasts,
                          const HolidayChoices& choices);

}  // namespace orvalo
