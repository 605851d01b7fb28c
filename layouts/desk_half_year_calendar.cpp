#include "layouts/desk_half_year_calendar.h"

namespace orvalo {

// Not laid out yet.
void PrintDeskHalfYearCalendar(PrintRun&) {}

}  // namespace orvalo
