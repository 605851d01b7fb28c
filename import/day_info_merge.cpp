#include "import/day_info_merge.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "document/number_text.h"

namespace orvalo {

namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kJoin = "; ";
constexpr int kMaxDateDigits = 4;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The day-info lookup skips points, blanks, slashes and digits between the date and the
// note, so a note beginning with one of them ("10:00 Chor", "1. Advent") would print cut.
// A no-break space after the date ends the skipping and keeps the note whole.
bool LookupWouldCut(std::string_view note) {
    if (note.empty()) return false;
    const char c = note.front();
    return c == '.' || c == ' ' || c == '/' || IsDigit(c);
}

std::string_view SeparatorBefore(std::string_view note) {
    return LookupWouldCut(note) ? kNoBreakSpace : std::string_view(" ");
}

int DateKey(int month, int day) { return month * 32 + day; }

struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  // before the line break
    std::string_view lineBreak;
    std::string appended;
    bool noteEmpty = true;
};

struct LeadingDate {
    int key = 0;
    std::size_t dateBegin = 0;
    std::size_t dateEnd = 0;
    std::size_t noteBegin = 0;
};

std::optional<int> ReadNumber(std::string_view text, std::size_t& at) {
    const std::size_t from = at;
    int value = 0;
    while (at < text.size() && IsDigit(text[at])) {
        if (at - from >= static_cast<std::size_t>(kMaxDateDigits)) return std::nullopt;
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    if (at == from) return std::nullopt;
    return value;
}

// A line that begins (after blanks) with "tag. monat", where its note begins: after the
// points and slashes, a year written straight after them ("3.5.1960 Oma"), and the blanks.
std::optional<LeadingDate> DateAtStart(std::string_view line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos) return std::nullopt;
    LeadingDate date;
    date.dateBegin = at;
    const std::optional<int> day = ReadNumber(line, at);
    if (!day || at >= line.size() || line[at] != '.') return std::nullopt;
    ++at;
    const std::optional<int> month = ReadNumber(line, at);
    if (!month || (at < line.size() && IsDigit(line[at]))) return std::nullopt;
    if (*day < 1 || *day > 31 || *month < 1 || *month > 12) return std::nullopt;
    date.key = DateKey(*month, *day);
    date.dateEnd = at;
    while (at < line.size() && (line[at] == '.' || line[at] == '/')) ++at;
    while (at < line.size() && IsDigit(line[at])) ++at;
    while (at < line.size()) {
        if (line[at] == ' ' || line[at] == '\t') {
            ++at;
        } else if (line.substr(at, kNoBreakSpace.size()) == kNoBreakSpace) {
            at += kNoBreakSpace.size();
        } else {
            break;
        }
    }
    date.noteBegin = at;
    return date;
}

// Where the day-info lookup finds the date: the first acceptable "d.m", else "d.0m".
std::size_t LookupMatch(std::string_view text, int day, int month) {
    const std::string plain = NumText(day) + "." + NumText(month);
    const std::string padded = NumText(day) + ".0" + NumText(month);
    std::size_t from = 0;
    while (from <= text.size()) {
        std::string_view key = plain;
        std::size_t at = text.find(key, from);
        if (at == std::string_view::npos) {
            key = padded;
            at = text.find(key, from);
        }
        if (at == std::string_view::npos) return at;
        const std::size_t after = at + key.size();
        const bool whole = (at == 0 || text[at - 1] < '1' || text[at - 1] > '9') &&
                           (after >= text.size() || !IsDigit(text[after]));
        if (whole) return at;
        from = at + 1;
    }
    return std::string_view::npos;
}

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        Line line;
        line.begin = begin;
        const std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) {
            line.end = text.size();
            begin = text.size();
        } else {
            line.end = end;
            const std::size_t breakLength =
                text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
            line.lineBreak = text.substr(end, breakLength);
            begin = end + breakLength;
        }
        lines.push_back(line);
    }
    return lines;
}

// Whether note holds entry as a whole entry: from the start or after a "; ", up to the end or
// a "; ". An entry may hold "; " itself, so splitting the note alone cannot tell.
bool HoldsEntry(std::string_view note, std::string_view entry) {
    for (std::size_t at = note.find(entry); at != std::string_view::npos;
         at = note.find(entry, at + 1)) {
        const std::size_t after = at + entry.size();
        const bool starts = at == 0 || (at >= kJoin.size() &&
                                        note.substr(at - kJoin.size(), kJoin.size()) == kJoin);
        const bool ends = after == note.size() || note.substr(after, kJoin.size()) == kJoin;
        if (starts && ends) return true;
    }
    return false;
}

}  // namespace

std::string MergeDayNotes(std::string_view text, const std::vector<DayNote>& notes,
                          std::vector<bool>* taken) {
    if (taken != nullptr) taken->assign(notes.size(), false);
    std::vector<Line> lines = SplitLines(text);
    std::map<int, std::vector<std::size_t>> linesOfDate;
    std::map<int, std::set<std::string, std::less<>>> importedOfDate;
    std::map<int, std::vector<std::string_view>> notesOfDate;
    std::map<std::size_t, LeadingDate> dateOfLine;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view content = text.substr(lines[i].begin, lines[i].end - lines[i].begin);
        const std::optional<LeadingDate> date = DateAtStart(content);
        if (!date) continue;
        linesOfDate[date->key].push_back(i);
        dateOfLine[i] = *date;
        const std::string_view note = content.substr(date->noteBegin);
        lines[i].noteEmpty = note.find_first_not_of(" \t") == std::string_view::npos;
        if (!lines[i].noteEmpty) notesOfDate[date->key].push_back(note);
    }

    // The line that prints for a date: the one the lookup finds, when it is a line of that
    // date; else the first line of the date.
    auto targetLine = [&](int month, int day) -> std::optional<std::size_t> {
        const auto found = linesOfDate.find(DateKey(month, day));
        if (found == linesOfDate.end()) return std::nullopt;
        const std::size_t match = LookupMatch(text, day, month);
        for (const std::size_t i : found->second) {
            const LeadingDate& d = dateOfLine[i];
            if (match >= lines[i].begin + d.dateBegin && match < lines[i].begin + d.dateEnd)
                return i;
        }
        return found->second.front();
    };

    std::map<int, std::string> newLines;
    std::map<int, std::optional<std::size_t>> targets;
    for (std::size_t at = 0; at < notes.size(); ++at) {
        const DayNote& note = notes[at];
        if (note.text.empty()) continue;
        const int key = DateKey(note.month, note.day);
        const std::vector<std::string_view>& typed = notesOfDate[key];
        if (std::any_of(typed.begin(), typed.end(),
                        [&](std::string_view n) { return HoldsEntry(n, note.text); }))
            continue;
        if (!importedOfDate[key].insert(note.text).second) continue;
        if (taken != nullptr) (*taken)[at] = true;
        auto target = targets.find(key);
        if (target == targets.end())
            target = targets.emplace(key, targetLine(note.month, note.day)).first;
        if (target->second) {
            Line& line = lines[*target->second];
            if (line.noteEmpty && line.appended.empty()) {
                const bool endsBlank = line.end > line.begin && text[line.end - 1] == ' ';
                const std::string_view separator = SeparatorBefore(note.text);
                line.appended += endsBlank && separator == " " ? "" : std::string(separator);
            } else {
                line.appended += kJoin;
            }
            line.appended += note.text;
            continue;
        }
        std::string& added = newLines[key];
        if (added.empty()) {
            added = NumText(note.day) + "." + NumText(note.month) + ".";
            added += SeparatorBefore(note.text);
        } else {
            added += kJoin;
        }
        added += note.text;
    }

    const bool lfOnly =
        text.find("\r\n") == std::string_view::npos && text.find('\n') != std::string_view::npos;
    const std::string_view lineBreak = lfOnly ? "\n" : "\r\n";
    std::string merged;
    merged.reserve(text.size());
    for (const Line& line : lines) {
        merged += text.substr(line.begin, line.end - line.begin);
        merged += line.appended;
        merged += line.lineBreak;
    }
    for (const auto& [key, line] : newLines) {
        if (!merged.empty() && merged.back() != '\n' && merged.back() != '\r') merged += lineBreak;
        merged += line;
    }
    return merged;
}

}  // namespace orvalo
