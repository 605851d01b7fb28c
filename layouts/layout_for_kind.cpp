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
        switch (static_cast<CalendarKind>(kind)) {
            case CalendarKind::WallHalfYear:
                PrintWallHalfYearCalendar(run);
                break;
            case CalendarKind::DeskHalfYear:
                PrintDeskHalfYearCalendar(run);
                break;
            case CalendarKind::Pocket:
                PrintPocketCalendar(run);
                break;
            case CalendarKind::MonthlyPicture:
                PrintMonthlyPictureCalendar(run, pictures);
                break;
            case CalendarKind::TwoMonthPicture:
                PrintTwoMonthPictureCalendar(run, pictures);
                break;
            case CalendarKind::PlannerWeek:
            case CalendarKind::PlannerFourDays:
            case CalendarKind::PlannerDay:
                PrintAppointmentPlanner(run);
                break;
            default:
                break;  // no layout: the job opens and closes its output only
        }
    };
}

}  // namespace orvalo
