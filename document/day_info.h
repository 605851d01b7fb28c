#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace orvalo {

// The longest text a day holds, in bytes: its note, and its note with the ranges that cover
// it. A day cell prints one line of it, and no line of any product holds a tenth of this;
// longer texts are cut at a character's start. A field whose line names every date before a
// long text thus costs each date this much at most, not the whole line.
inline constexpr std::size_t kLongestDayText = 4096;

// Cuts text to kLongestDayText bytes, never inside a character's bytes; true when it was
// longer.
bool CutToLongestDayText(std::string& text);

// The user's note for a day and month, searched afresh in the raw day-info text (slot 14)
// each time; empty when there is none.
std::string DayInfoLookup(std::string_view dayInfoText, int day, int month);

// The notes of every date (day 1 to 31, month 1 to 12) read in one pass over the day-info
// text: Note(day, month) equals DayInfoLookup(text, day, month). A product that prints a
// whole year reads a field of many notes once instead of once per day.
class DayInfoIndex {
  public:
    explicit DayInfoIndex(std::string_view dayInfoText);
    // The same pass hands each line of the text (without its CR or LF) to eachLine, in
    // order, so that a reader of whole lines needs no pass of its own.
    DayInfoIndex(std::string_view dayInfoText,
                 const std::function<void(std::string_view line)>& eachLine);

    static bool Covers(int day, int month) {
        return day >= 1 && day <= 31 && month >= 1 && month <= 12;
    }
    // Empty outside the dates Covers.
    const std::string& Note(int day, int month) const;

  private:
    std::array<std::array<std::string, 13>, 32> notes_;
};

}  // namespace orvalo
