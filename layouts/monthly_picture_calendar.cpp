#include "layouts/monthly_picture_calendar.h"

namespace orvalo {

// Not laid out yet.
void PrintMonthlyPictureCalendar(PrintRun&, PictureState&) {}

}  // namespace orvalo
