#include "calendar/week_numbers.h"

namespace orvalo {

namespace {

constexpr int kThursday = 4;
constexpr int kWednesday = 3;

bool IsLeapYear(double year) { return DaysInMonth(CurrentDate{1, 2, year}) == 29; }

// A year has 53 weeks when it begins on a Thursday, or on a Wednesday in a leap year.
int WeeksInYear(double year) {
    const int first = WeekdayNumber(CurrentDate{1, 1, year});
    return first == kThursday || (first == kWednesday && IsLeapYear(year)) ? 53 : 52;
}

}  // namespace

WeekRule WeekRuleOf(const HolidayChoices& choices) {
    return choices.Entry(kWeekRuleEntry) == kMondayCountText ? WeekRule::MondayCount
                                                             : WeekRule::Din;
}

int DinWeekNumber(const CurrentDate& date) {
    const int weekday = WeekdayNumber(date);
    const int isoWeekday = weekday == 0 ? 7 : weekday;  // Monday 1 .. Sunday 7
    // The Thursday of the date's week decides the year the week belongs to.
    const int week = (DayOfYear(date) - isoWeekday + 10) / 7;
    if (week < 1) return WeeksInYear(date.year - 1);
    if (week > WeeksInYear(date.year)) return 1;
    return week;
}

int PrintedWeekNumber(const HolidayChoices& choices, const CurrentDate& date, int mondayCount) {
    return WeekRuleOf(choices) == WeekRule::MondayCount ? mondayCount : DinWeekNumber(date);
}

}  // namespace orvalo
