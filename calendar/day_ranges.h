#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvalo {

// A note that stands for several days: "26.7. Sommerferien Thüringen (bis 4. September)", or
// in the older form "(bis 4.9.)". It covers its first date to its end date within the twelve
// months from the calendar's start month: a calendar year from January, so an end before the
// first date (a range over the year's end) is cut at 31 December; in a school year from
// August a range over New Year runs on into January, and one over the start month is cut at
// the span's last day.
struct DayRange {
    int firstDay = 0, firstMonth = 0;
    int lastDay = 0, lastMonth = 0;
    std::string text;    // the note itself: "Sommerferien Thüringen (bis 4. September)"
    int startMonth = 1;  // the month the span of the calendar begins with

    bool Covers(int day, int month) const;
    bool BeginsOn(int day, int month) const { return day == firstDay && month == firstMonth; }
};

// The ranges among the notes of a day-info text (slot 14), in the order they stand. A line
// may hold several notes joined by "; "; each one ending in "(bis ...)" is a range.
// startMonth: the calendar's first month (1..12).
std::vector<DayRange> ReadDayRanges(std::string_view dayInfoText, int startMonth = 1);

// The note of a day with the texts of the ranges that cover it and are not already part of
// it, joined by "; ".
std::string NoteWithRanges(std::string note, const std::vector<const DayRange*>& ranges);

}  // namespace orvalo
