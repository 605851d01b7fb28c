#pragma once

#include <string_view>

#include "calendar/date_arithmetic.h"
#include "document/parameter_table.h"

namespace orvalo {

struct DayMonth {
    int day = 0;
    int month = 0;
    bool Is(const CurrentDate& date) const;
};

// The movable feasts of one year.
struct FeastTable {
    DayMonth PaschalFullMoon;
    DayMonth Ostersonntag;
    DayMonth Ostermontag;
    DayMonth Karfreitag;
    DayMonth Karsamstag;
    DayMonth ChristiHimmelfahrt;
    DayMonth Rosenmontag;
    DayMonth Fastnacht;
    DayMonth Aschermittwoch;
    DayMonth Pfingstmontag;
    DayMonth Pfingstsonntag;
    DayMonth Fronleichnam;
    DayMonth BussUndBettag;
    DayMonth Totensonntag;
    DayMonth Advent[4];
};

// Paschal full moon of the date's year.
DayMonth PaschalFullMoon(double year);

// Fills the table for date.year; leaves date on the 4th Sunday of Advent.
FeastTable ComputeFeastTable(CurrentDate& date);

// The marked holiday or matching user day of the date, or the empty text. The view stays valid
// as long as the choices are unchanged.
std::string_view HolidayName(const CurrentDate& date, const FeastTable& feasts,
                             const HolidayChoices& choices);

// Days named whatever the switches say (Heiliger Abend, Nikolaus, Rosenmontag, ...).
std::string_view NamedDay(const CurrentDate& date, const FeastTable& feasts);

}  // namespace orvalo
