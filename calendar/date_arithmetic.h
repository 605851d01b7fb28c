#pragma once

#include <string_view>

namespace orvalo {

// The day the calendar routines work on. Day, month and year are whole numbers held in reals.
struct CurrentDate {
    double day = 1;
    double month = 1;
    double year = 0;
    // Result of the last WeekdayOf on an existing date: 0 = Sunday .. 6 = Saturday.
    int WeekdayNumber = 0;
};

// Weekday of the current date: "So".."Sa", or the empty text when the date does not exist
// (then WeekdayNumber keeps its value).
std::string_view WeekdayOf(CurrentDate& date);

// 28..31 for the current month of the current year.
int DaysInMonth(const CurrentDate& date);

// Move the day and month by n days inside the year (the year never changes).
void AddDays(CurrentDate& date, int n);
void SubtractDays(CurrentDate& date, int n);

}  // namespace orvalo
