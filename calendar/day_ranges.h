#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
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
// it, joined by "; ", no longer than the longest day text (kLongestDayText).
std::string NoteWithRanges(std::string note, const std::vector<const DayRange*>& ranges);

// The ranges that cover each date of the twelve months from a start month (the calendar year
// from January), collected from the lines of a day-info text as
// they stand. A date names at most kMostRangesOfADay of them, the first ones in the text that
// cover it: one line of a day cell shows far fewer (each range's text with its end takes a
// dozen characters and more, and the texts are joined by "; "), the sixteen states' school
// holidays overlap no deeper than sixteen, and a date covered by more is a flood whose cost
// must not grow with it. Only the ranges some date names are kept, so the cost of a text of
// any number of ranges is its one reading and this bounded store.
class DayRangesOfYear {
  public:
    static constexpr std::size_t kMostRangesOfADay = 32;

    // startMonth: the calendar's first month (1..12); a range runs in the span's order.
    explicit DayRangesOfYear(int startMonth = 1);
    // The records point into the kept ranges.
    DayRangesOfYear(const DayRangesOfYear&) = delete;
    DayRangesOfYear& operator=(const DayRangesOfYear&) = delete;

    // The ranges a line of the text begins (its notes ending in "(bis ...)").
    void AddLine(std::string_view line);

    // Days 1 to 31 of months 1 to 12; nothing outside them.
    const std::vector<const DayRange*>& Covering(int day, int month) const;
    // Whether a range begins on the date, also one beyond those the date names.
    bool BeginsOn(int day, int month) const;

  private:
    // (the month's place in the span + 1) * 32 + day: month * 32 + day from January.
    static constexpr std::size_t kKeys = 13 * 32;
    std::size_t KeyOf(int day, int month) const;
    std::size_t NextOpen(std::size_t key);
    void Add(DayRange range);

    int startMonth_;
    std::deque<DayRange> kept_;
    std::array<std::vector<const DayRange*>, kKeys> covering_;
    std::array<bool, kKeys> begins_{};
    // The first key at or after each one whose date can still name a range (kKeys: none);
    // full dates are skipped over, so a flood of long ranges costs each range little.
    std::array<std::uint16_t, kKeys + 1> nextOpen_{};
};

}  // namespace orvalo
