#pragma once

#include <string>
#include <string_view>

namespace orvalo {

// The user's note for a day and month, searched afresh in the raw day-info text (slot 14)
// each time; empty when there is none.
std::string DayInfoLookup(std::string_view dayInfoText, int day, int month);

}  // namespace orvalo
