#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orvalo {

// The user's note for a day and month, searched afresh in the raw day-info text (slot 14)
// each time; empty when there is none.
std::string DayInfoLookup(std::string_view dayInfoText, int day, int month);

// The notes of every date (day 1 to 31, month 1 to 12) read in one pass over the day-info
// text: Note(day, month) equals DayInfoLookup(text, day, month). A product that prints a
// whole year reads a field of many notes once instead of once per day.
class DayInfoIndex {
  public:
    explicit DayInfoIndex(std::string_view dayInfoText);

    static bool Covers(int day, int month) {
        return day >= 1 && day <= 31 && month >= 1 && month <= 12;
    }
    // Empty outside the dates Covers.
    const std::string& Note(int day, int month) const;

  private:
    std::array<std::array<std::string, 13>, 32> notes_;
};

}  // namespace orvalo
