#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvalo {

// No line of a real calendar export comes near this (long values are folded at 75 bytes), and
// libical's line reader takes time that grows with the square of a line's length.
inline constexpr std::size_t kMaxCalendarLineBytes = 64 * 1024;

struct CalendarLines {
    std::string text;  // lines ended by CRLF
    int dropped = 0;   // lines longer than the limit, left out with their continuation lines
};

// The iCalendar text as libical should see it: empty lines, which mean nothing, and lines
// longer than `maxLineBytes` left out.
CalendarLines WithoutOverlongLines(std::string_view text,
                                   std::size_t maxLineBytes = kMaxCalendarLineBytes);

}  // namespace orvalo
