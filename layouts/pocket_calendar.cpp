#include "layouts/pocket_calendar.h"

namespace orvalo {

// Not laid out yet.
void PrintPocketCalendar(PrintRun&) {}

}  // namespace orvalo
