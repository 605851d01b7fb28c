#pragma once

#include <string_view>
#include <vector>

#include "import/day_note.h"

namespace orvalo {

// Years the event import works in.
inline constexpr int kFirstEventYear = 1;
inline constexpr int kLastEventYear = 9999;

// One note for every event of an iCalendar text that takes place in the year, recurrences
// expanded, start times in the local time zone (TZ), the file's own time zones honoured:
// "SUMMARY", "HH:MM SUMMARY", or for a whole-day event over several days one note on its
// first day in the year, "SUMMARY (bis 4. September)". An event gets at most one note a day, and
// the expansion of one rule stops after a bounded number of steps, so no rule floods the calendar
// or runs for long. Whatever libical cannot read is skipped.
std::vector<DayNote> EventNotes(std::string_view bytes, int year);

}  // namespace orvalo
