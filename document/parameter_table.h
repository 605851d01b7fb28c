#pragma once

#include <array>
#include <string>
#include <string_view>

#include "document/parameter_entries.h"

namespace orvalo {

// The 31 numbered text slots of one calendar document; slot n is the n-th slot line of a
// calendar file. Slot 0 exists but is never saved or loaded.
class ParameterTable {
  public:
    static constexpr int kSlotCount = 31;

    const std::string& Slot(int n) const;   // empty for n outside 0..30
    void SetSlot(int n, std::string text);  // ignored for n outside 0..30
    void ClearSlots();                      // slots 1..30 become empty; slot 0 is kept

  private:
    std::array<std::string, kSlotCount> slots_{};
};

// Slot numbers with a meaning of their own.
namespace slot {
inline constexpr int kYear = 13;
inline constexpr int kDayInfo = 14;
inline constexpr int kHeading = 15;
inline constexpr int kBottomLine = 16;
inline constexpr int kCalendarKind = 20;
inline constexpr int kBirthDay = 21;
inline constexpr int kBirthMonth = 22;
inline constexpr int kBirthYear = 23;
inline constexpr int kBiorhythm = 24;
inline constexpr int kPageFormat = 25;
inline constexpr int kOwnWidth = 26;
inline constexpr int kOwnHeight = 27;
}  // namespace slot

// The holiday choices of the parameter file, entries 0..500 (1..200 are stored).
class HolidayChoices {
  public:
    static constexpr int kEntryCount = 501;
    static constexpr int kStoredEntries = 200;

    const std::string& Entry(int k) const;  // empty for k outside 0..500
    void SetEntry(int k, std::string text);

  private:
    std::array<std::string, kEntryCount> entries_{};
};

// Fixed texts; months are 1..12, anything else gives the empty text.
std::string_view MonthName(int month);
std::string_view MonthMotto(int month);

namespace legend {
inline constexpr std::string_view kFull =
    "Biorhythmusbalken: Körper - Gefühl - Intellekt - Feinsinn";
inline constexpr std::array<std::string_view, 5> kPieces = {
    "Biorhythmusbalken: ", "Körper - ", "Gefühl - ", "Intellekt - ", "Feinsinn"};
}  // namespace legend

}  // namespace orvalo
