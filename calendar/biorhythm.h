#pragma once

#include <array>

#include "calendar/date_arithmetic.h"

namespace orvalo {

struct Birthday {
    double day = 0;
    double month = 0;
    double year = 0;
};

// Days from the birthday to the date (negative before it), computed without looping over years.
double ElapsedDays(const Birthday& birthday, const CurrentDate& date);

// Körper, Gefühl, Intellekt, Feinsinn: each a whole number 0..30.
using BiorhythmValues = std::array<int, 4>;
BiorhythmValues Biorhythm(const Birthday& birthday, const CurrentDate& date);

}  // namespace orvalo
