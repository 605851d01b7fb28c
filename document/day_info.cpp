#include "document/day_info.h"

#include "document/number_text.h"

namespace orvalo {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNonZeroDigit(char c) { return c >= '1' && c <= '9'; }

// Characters between the date and the note: further points, blanks, slashes and digits
// (".", "/2027", ".1960 ").
bool IsDateFiller(char c) { return c == '.' || c == ' ' || c == '/' || IsDigit(c); }

// A match must not be part of a longer number: "13.5" is no 3 May, "3.15" no 3 May, while a
// leading zero ("03.5") is fine.
bool IsWholeMatch(std::string_view text, std::size_t at, std::size_t length) {
    if (at > 0 && IsNonZeroDigit(text[at - 1])) return false;
    const std::size_t after = at + length;
    return after >= text.size() || !IsDigit(text[after]);
}

}  // namespace

std::string DayInfoLookup(std::string_view dayInfoText, int day, int month) {
    const std::string dayText = NumText(day);
    const std::string plain = dayText + "." + NumText(month);
    const std::string padded = dayText + ".0" + NumText(month);

    std::size_t from = 0;
    while (from <= dayInfoText.size()) {
        std::string_view key = plain;
        std::size_t at = dayInfoText.find(key, from);
        if (at == std::string_view::npos) {
            key = padded;
            at = dayInfoText.find(key, from);
        }
        if (at == std::string_view::npos) return {};
        if (!IsWholeMatch(dayInfoText, at, key.size())) {
            from = at + 1;
            continue;
        }
        std::size_t note = at + key.size();
        while (note < dayInfoText.size() && IsDateFiller(dayInfoText[note])) ++note;
        // The note ends at the line break; a lone LF counts too, since a file may hold
        // lines separated by LF only.
        std::size_t end = dayInfoText.find_first_of("\r\n", note);
        if (end == std::string_view::npos) end = dayInfoText.size();
        return std::string(dayInfoText.substr(note, end - note));
    }
    return {};
}

}  // namespace orvalo
