#pragma once

#include <string>
#include <string_view>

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

// Draws the three bars of run.date standing on bottomY, moved by dx; a value of 30 is 3 mm.
void DrawBiorhythmBars(PrintRun& run, const BiorhythmBars& bars, double dx, double bottomY);

// Counts a new week and draws its printed number, in black, heavy, left of x when rightAligned.
void DrawWeekNumber(PrintRun& run, double fontHeight, double x, double y, bool rightAligned);

// The facts of run.date that its cell shows.
struct PictureDay {
    std::string info;            // the day's note (at a row's start with its ranges)
    std::string_view holiday;    // a chosen holiday's name
    std::string_view named;      // a named day
    bool markedHoliday = false;  // a holiday, and holidays are printed
    bool namedShown = false;     // a named day, and holidays are printed
    bool bold = false;           // Sunday or a marked holiday: red and heavy
    // Whether the day has a text to show beside its number.
    bool HasText() const { return !info.empty() || markedHoliday || namedShown; }
};

// Reads the facts of run.date from the run's record of the year, with pen 1 and black set; at
// the start of a row (rowStart) the note names the ranges the day lies inside.
PictureDay ReadPictureDay(PrintRun& run, std::string_view weekday, bool rowStart);

// Sets the day number's font and colour: red and heavy for a Sunday or a marked holiday.
void SetDayNumberFont(PrintRun& run, const PictureDay& day, double fontHeight);

// The day's text fitted into room, its colour set: the note in dark blue, else a marked
// holiday in red, else a named day in black; empty when there is none or nothing fits.
std::string FittedDayText(PrintRun& run, const PictureDay& day, int room);

}  // namespace orvalo
