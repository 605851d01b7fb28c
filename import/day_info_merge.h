#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/day_note.h"

namespace orvalo {

// Adds imported notes to the day-info text without removing or reordering anything typed.
// Only the first line of a date prints, so a note for a date that already has a line joins
// that line after "; ", and the notes of a new date share one line "d.m. a; b"; new lines
// follow the existing text in date order. A note already on a line of its date is not added
// again, so merging the same notes twice changes nothing.
// With taken, it tells for each note (in the order given) whether it was added.
std::string MergeDayNotes(std::string_view dayInfoText, const std::vector<DayNote>& notes,
                          std::vector<bool>* taken = nullptr);

}  // namespace orvalo
