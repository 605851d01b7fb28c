#include "layouts/wall_half_year_calendar.h"

namespace orvalo {

// Not laid out yet.
void PrintWallHalfYearCalendar(PrintRun&) {}

}  // namespace orvalo
