#include "layouts/layout_for_kind.h"

#include "layouts/appointment_planner.h"
#include "layouts/desk_half_year_calendar.h"
#include "layouts/monthly_picture_calendar.h"
#include "layouts/pocket_calendar.h"
#include "layouts/two_month_picture_calendar.h"
#include "layouts/wall_half_year_calendar.h"

namespace orvalo {

Layout LayoutForKind(PictureState& pictures) {
    return [&pictures](PrintRun& run, int kind) {
        switch (kind) {
            case 1:
                PrintWallHalfYearCalendar(run);
                break;
            case 2:
                PrintDeskHalfYearCalendar(run);
                break;
            case 3:
                PrintPocketCalendar(run);
                break;
            case 4:
                PrintMonthlyPictureCalendar(run, pictures);
                break;
            case 5:
                PrintTwoMonthPictureCalendar(run, pictures);
                break;
            case 8:
            case 9:
            case 10:
                PrintAppointmentPlanner(run);
                break;
            default:
                break;  // no layout: the job opens and closes its output only
        }
    };
}

}  // namespace orvalo
