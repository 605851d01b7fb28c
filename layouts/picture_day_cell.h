#pragma once

#include <string>
#include <string_view>

#include "layouts/day_cell.h"
#include "print/print_job.h"

namespace orvalo {

// What the two picture calendars draw alike for one day: the week number on a Monday, the
// biorhythm bars, the day number in its colour and weight, and the day's text.

// The biorhythm bars' place: the first bar's x, the space between bars, their pen.
struct BiorhythmBars {
    double firstX = 0;
    double spacing = 0;
    int pen = 1;
};

// Draws the cell's three bars standing on bottomY, moved by dx; a value of 30 is 3 mm.
void DrawBiorhythmBars(PrintRun& run, const BiorhythmBars& bars, const DayCell& cell, double dx,
                       double bottomY);

// Counts a new week and draws the cell's printed number, in black, heavy, left of x when
// rightAligned.
void DrawWeekNumber(PrintRun& run, const DayCell& cell, double fontHeight, double x, double y,
                    bool rightAligned);

// Sets the day number's font and colour: red and heavy for a Sunday or a printed holiday.
void SetDayNumberFont(PrintRun& run, const DayCell& cell, double fontHeight);

// The cell's text fitted into room, its colour set: the note in dark blue, else a printed
// holiday in red, else a named day in black; empty when there is none or nothing fits.
std::string FittedDayText(PrintRun& run, const DayCell& cell, int room);

}  // namespace orvalo
