#include "calendar/feast_days.h"

namespace orvalo {

// Not implemented yet.
bool DayMonth::Is(const CurrentDate&) const { return false; }
DayMonth PaschalFullMoon(double) { return {}; }
FeastTable ComputeFeastTable(CurrentDate&) { return {}; }
std::string_view HolidayName(const CurrentDate&, const FeastTable&, const HolidayChoices&) { return {}; }
std::string_view NamedDay(const CurrentDate&, const FeastTable&) { return {}; }

}  // namespace orvalo
