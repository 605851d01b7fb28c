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
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const std::size_t last = line.find_last_not_of(" \t");
    return line.substr(first, last - first + 1);
}

}  // namespace orvalo
