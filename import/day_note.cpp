#include "import/day_note.h"

#include <algorithm>
#include <tuple>

#include "document/text_file.h"

namespace orvalo {

void SortDayNotes(std::vector<DayNote>& notes) {
    std::stable_sort(notes.begin(), notes.end(), [](const DayNote& a, const DayNote& b) {
        return std::tie(a.month, a.day, a.minuteOfDay) < std::tie(b.month, b.day, b.minuteOfDay);
    });
}

std::string OneLineText(std::string_view text) {
    const std::string line = SingleLine(text);
    // A note's leading no-break spaces would be taken for the separator after its date when
    // the day-info text is read again, so the note would no longer be found there.
    constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
    std::size_t first = 0;
    while (first < line.size()) {
        if (line[first] == ' ' || line[first] == '\t') {
            ++first;
        } else if (std::string_view(line).substr(first, kNoBreakSpace.size()) == kNoBreakSpace) {
            first += kNoBreakSpace.size();
        } else {
            break;
        }
    }
    if (first == line.size()) return {};
    const std::size_t last = line.find_last_not_of(" \t");
    return line.substr(first, last - first + 1);
}

}  // namespace orvalo
