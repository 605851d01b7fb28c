#include "import/calendar_days.h"

#include "calendar/civil_days.h"
#include "calendar/date_arithmetic.h"

namespace orvalo {

int DaysInMonthOf(int year, int month) {
    CurrentDate date;
    date.day = 1;
    date.month = month;
    date.year = year;
    return DaysInMonth(date);
}

}  // namespace orvalo

namespace orvalo {

long long DayNumberOf(CivilDate date) { return DaysFromCivil(date.year, date.month, date.day); }

CivilDate CivilDateOf(long long dayNumber) {
    const CivilDay d = CivilFromDays(dayNumber);
    return {static_cast<int>(d.year), d.month, d.day};
}

}  // namespace orvalo
