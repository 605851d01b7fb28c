#include "import/calendar_lines.h"

namespace orvalo {

CalendarLines WithoutOverlongLines(std::string_view text, std::size_t maxLineBytes) {
    CalendarLines lines;
    lines.text.reserve(text.size() + 2);
    bool dropping = false;
    std::size_t begin = 0;
    while (begin < text.size()) {
        // A bare CR ends a line too; the empty line it leaves before an LF is skipped.
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        if (line.empty()) continue;
        const bool continuation = line.front() == ' ' || line.front() == '\t';
        if (continuation && dropping) continue;
        dropping = line.size() > maxLineBytes;
        if (dropping) {
            ++lines.dropped;
            continue;
        }
        lines.text += line;
        lines.text += "\r\n";
    }
    return lines;
}

}  // namespace orvalo
