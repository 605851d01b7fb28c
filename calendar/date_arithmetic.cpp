#include "calendar/date_arithmetic.h"

namespace orvalo {

// Not implemented yet.
std::string_view WeekdayOf(CurrentDate&) { return {}; }
int DaysInMonth(const CurrentDate&) { return 31; }
void AddDays(CurrentDate&, int) {}
void SubtractDays(CurrentDate&, int) {}

}  // namespace orvalo
