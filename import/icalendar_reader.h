#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "import/day_note.h"

namespace orvalo {

// Years the event import works in.
inline constexpr int kFirstEventYear = 1;
inline constexpr int kLastEventYear = 9999;

// One note for every event of an iCalendar text that takes place in the year, recurrences
// expanded, start times in German civil time whatever the machine's zone, the file's own time
// zones honoured: "SUMMARY", "HH:MM SUMMARY", or for an event over several days (whole days, or
// clock times a day or more apart) one note on its first day in the year,
// "SUMMARY (bis 4. September)". An event gets at most one note a day; all
// rules of a file share one bounded amount of work, so no file floods the calendar or runs for
// long. Whatever libical cannot read is skipped.
std::vector<DayNote> EventNotes(std::string_view bytes, int year);

// More notes than this from one file fill no calendar; the reading stops there.
inline constexpr std::size_t kMaxNotesPerFile = 20000;

struct EventReading {
    std::vector<DayNote> notes;
    bool tooMuchWork = false;   // the file's rules took all the work one file may cost
    bool tooManyNotes = false;  // the reading stopped at kMaxNotesPerFile notes
    int overlongLines = 0;      // lines too long to read, left out
    long long steps = 0;        // the work spent
};

// EventNotes with what was left out and why; with a start month other than January for the
// twelve months from that month of the year on (a school year from August to July), each
// date once.
EventReading ReadEvents(std::string_view bytes, int year, int startMonth = 1);

}  // namespace orvalo
