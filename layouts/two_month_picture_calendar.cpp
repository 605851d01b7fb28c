#include "layouts/two_month_picture_calendar.h"

namespace orvalo {

// Not laid out yet.
void PrintTwoMonthPictureCalendar(PrintRun&, PictureState&) {}

}  // namespace orvalo
