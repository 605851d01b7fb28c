#pragma once

#include <string>
#include <vector>

namespace orvalo {

// One note an import brings for a date of the document's year: the text that follows
// "d.m." on its day-info line, e.g. "Geburtstag Anna (40)" or "18:30 Chorprobe".
struct DayNote {
    int month = 1;
    int day = 1;
    std::string text;
    // Orders the notes of one date: -1 for a whole day, else the minute of the day.
    int minuteOfDay = -1;
    // Which of the files imported together brought it.
    int source = 0;
};

// Date order, whole days before timed notes, otherwise as found.
void SortDayNotes(std::vector<DayNote>& notes);

// A text that must stay on one line of the day-info field: every line break becomes one
// blank, and blanks at either end go.
std::string OneLineText(std::string_view text);

}  // namespace orvalo
