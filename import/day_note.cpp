#include "import/day_note.h"

#include <algorithm>
#include <tuple>

namespace orvalo {

void SortDayNotes(std::vector<DayNote>& notes) {
    std::stable_sort(notes.begin(), notes.end(), [](const DayNote& a, const DayNote& b) {
        return std::tie(a.month, a.day, a.minuteOfDay) < std::tie(b.month, b.day, b.minuteOfDay);
    });
}

std::string OneLineText(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            line += ' ';
        } else {
            line += c;
        }
    }
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const std::size_t last = line.find_last_not_of(" \t");
    return line.substr(first, last - first + 1);
}

}  // namespace orvalo
