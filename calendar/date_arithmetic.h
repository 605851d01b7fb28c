#pragma once

#include <string_view>

namespace orvalo {

// The day the calendar routines work on. Day, month and year are whole numbers held in reals.
struct CurrentDate {
    double day = 1;
    double month = 1;
    double year = 0;
};

// Two-letter weekday of the date, "So".."Sa", or the empty text when the date does not exist.
std::string_view WeekdayText(const CurrentDate& date);

// Weekday of the date, 0 = Sunday .. 6 = Saturday; meaningful for existing dates only.
int WeekdayNumber(const CurrentDate& date);

// Day of the year, 1 for 1 January; meaningful for existing dates only.
int DayOfYear(const CurrentDate& date);

// 28..31 for the current month of the current year.
int DaysInMonth(const CurrentDate& date);

// Move the day and month by n days inside the year (the year never changes).
void AddDays(CurrentDate& date, int n);
void SubtractDays(CurrentDate& date, int n);

}  // namespace orvalo
