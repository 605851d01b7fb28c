#pragma once

namespace orvalo {

// 28..31: the length of a month in a year, by the calendar's own rules.
int DaysInMonthOf(int year, int month);

}  // namespace orvalo

namespace orvalo {

// Days counted from 1 January 1970 in the Gregorian calendar, and back.
struct CivilDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};
long long DayNumberOf(CivilDate date);
CivilDate CivilDateOf(long long dayNumber);

}  // namespace orvalo
