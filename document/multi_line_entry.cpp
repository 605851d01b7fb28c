#include "document/multi_line_entry.h"

#include <algorithm>
#include <optional>

namespace orvalo {

namespace {

constexpr std::string_view kEntryEnd = "-1";
constexpr char kTyped = '1';
constexpr char kLineBreak = '0';

bool IsSeparator(char c) { return c == '|' || c == '~'; }

// Whether line is the key of text: one mark per separator of text, at least one of them
// for a typed separator (a key is only written then).
bool IsKeyOf(std::string_view line, std::string_view text) {
    if (line.find(kTyped) == std::string_view::npos) return false;
    if (line.find_first_not_of("01") != std::string_view::npos) return false;
    const auto separators = std::count_if(text.begin(), text.end(), IsSeparator);
    return static_cast<std::size_t>(separators) == line.size();
}

// Reads "|" as CR and "~" as LF, except where the key marks a separator as typed.
std::string Decoded(std::string_view text, std::string_view key) {
    std::string decoded;
    decoded.reserve(text.size());
    std::size_t separator = 0;
    for (const char c : text) {
        const bool typed = IsSeparator(c) && separator < key.size() && key[separator] == kTyped;
        if (IsSeparator(c)) ++separator;
        if (typed) {
            decoded += c;
        } else if (c == '|') {
            decoded += '\r';
        } else if (c == '~') {
            decoded += '\n';
        } else {
            decoded += c;
        }
    }
    return decoded;
}

}  // namespace

// The text goes on one file line with every CR written as "|" and every LF as "~", as it
// always has. A "|" or "~" the user typed is written as itself, and when the text holds one,
// a key line follows the text line: one mark per "|" and "~" of the text line, in order,
// "1" for a typed one and "0" for a line break.
// Reading: an entry of two lines or more whose last line is the key of the lines before it
// (only "0" and "1", at least one "1", as many marks as those lines hold "|" and "~") is read
// by its key. Every other entry joins its lines and reads every "|" as CR and every "~" as LF,
// as it always has; so a text without a typed "|" or "~" is written byte for byte as before,
// and every file written so reads as before.
// A text line that would read "-1" (the end line) is split after its "-": the reader joins
// the two lines back. A key never reads "-1", and a text line holding a separator cannot.
void AppendMultiLineEntry(std::vector<std::string>& lines, std::string_view text) {
    std::string line;
    std::string key;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            line += c == '\r' ? '|' : '~';
            key += kLineBreak;
        } else {
            line += c;
            if (IsSeparator(c)) key += kTyped;
        }
    }
    if (line == kEntryEnd) {
        lines.emplace_back("-");
        lines.emplace_back("1");
    } else {
        lines.push_back(std::move(line));
    }
    if (key.find(kTyped) != std::string::npos) lines.push_back(std::move(key));
    lines.emplace_back(kEntryEnd);
}

std::string ReadMultiLineEntry(LineCursor& cursor) {
    std::string joined;
    // The last line may be a key; that shows only once the end line is reached.
    std::optional<std::string_view> last;
    int count = 0;
    while (!cursor.AtEnd()) {
        const std::string_view line = cursor.Next();
        if (line == kEntryEnd) break;
        if (last) joined += *last;
        last = line;
        ++count;
    }
    if (!last) return {};
    if (count >= 2 && IsKeyOf(*last, joined)) return Decoded(joined, *last);
    joined += *last;
    return Decoded(joined, {});
}

}  // namespace orvalo
