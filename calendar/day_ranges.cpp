#include "calendar/day_ranges.h"

#include <optional>
#include <utility>

#include "document/day_info.h"
#include "document/parameter_table.h"

namespace orvalo {

namespace {

constexpr std::string_view kOpen = "(bis ";
constexpr std::string_view kJoin = "; ";
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One or two digits at `at`, moved past.
std::optional<int> ReadSmallNumber(std::string_view text, std::size_t& at) {
    if (at >= text.size() || !IsDigit(text[at])) return std::nullopt;
    int value = text[at++] - '0';
    if (at < text.size() && IsDigit(text[at])) value = value * 10 + (text[at++] - '0');
    if (at < text.size() && IsDigit(text[at])) return std::nullopt;
    return value;
}

bool IsDayMonth(int day, int month) { return day >= 1 && day <= 31 && month >= 1 && month <= 12; }

struct DayMonthValue {
    int day = 0, month = 0;
};

// "4. September" or "4.9." / "4.9", the whole text.
std::optional<DayMonthValue> ReadEnd(std::string_view text) {
    std::size_t at = 0;
    const std::optional<int> day = ReadSmallNumber(text, at);
    if (!day || at >= text.size() || text[at] != '.') return std::nullopt;
    ++at;
    if (at < text.size() && text[at] == ' ') {
        const std::string_view name = text.substr(at + 1);
        for (int month = 1; month <= 12; ++month)
            if (name == MonthName(month) && IsDayMonth(*day, month))
                return DayMonthValue{*day, month};
        return std::nullopt;
    }
    const std::optional<int> month = ReadSmallNumber(text, at);
    if (!month) return std::nullopt;
    if (at < text.size() && text[at] == '.') ++at;
    if (at != text.size() || !IsDayMonth(*day, *month)) return std::nullopt;
    return DayMonthValue{*day, *month};
}

// The date a line begins with, as the day-info lookup reads it ("26.7.", "03.05.2025 "), and
// where its note begins.
std::optional<DayMonthValue> ReadLeadingDate(std::string_view line, std::size_t& noteAt) {
    std::size_t at = 0;
    const std::optional<int> day = ReadSmallNumber(line, at);
    if (!day || at >= line.size() || line[at] != '.') return std::nullopt;
    ++at;
    const std::optional<int> month = ReadSmallNumber(line, at);
    if (!month || !IsDayMonth(*day, *month)) return std::nullopt;
    while (at < line.size() &&
           (line[at] == '.' || line[at] == ' ' || line[at] == '/' || IsDigit(line[at])))
        ++at;
    if (line.substr(at, kNoBreakSpace.size()) == kNoBreakSpace) at += kNoBreakSpace.size();
    noteAt = at;
    return DayMonthValue{*day, *month};
}

// Dates in the order of the span that begins with startMonth.
int SpanKey(int day, int month, int startMonth) {
    return (month - startMonth + 12) % 12 * 32 + day;
}

template <typename Found>
void AddRanges(std::string_view line, int startMonth, Found&& found) {
    std::size_t noteAt = 0;
    const std::optional<DayMonthValue> first = ReadLeadingDate(line, noteAt);
    if (!first) return;
    std::string_view notes = line.substr(noteAt);
    while (!notes.empty()) {
        const std::size_t join = notes.find(kJoin);
        const std::string_view note = notes.substr(0, join);
        notes = join == std::string_view::npos ? std::string_view() : notes.substr(join + 2);
        const std::size_t open = note.rfind(kOpen);
        if (open == std::string_view::npos || note.back() != ')') continue;
        const std::size_t endAt = open + kOpen.size();
        const std::optional<DayMonthValue> last =
            ReadEnd(note.substr(endAt, note.size() - 1 - endAt));
        if (!last) continue;
        DayRange range{first->day,  first->month,      last->day,
                       last->month, std::string(note), startMonth};
        // An end before the first date in the span's order is cut at the span's last day.
        if (SpanKey(last->day, last->month, startMonth) <
            SpanKey(first->day, first->month, startMonth)) {
            range.lastMonth = (startMonth + 10) % 12 + 1;
            range.lastDay = 31;
        }
        found(std::move(range));
    }
}

int ValidStart(int startMonth) { return startMonth >= 1 && startMonth <= 12 ? startMonth : 1; }

}  // namespace

bool DayRange::Covers(int day, int month) const {
    const int key = SpanKey(day, month, startMonth);
    return key >= SpanKey(firstDay, firstMonth, startMonth) &&
           key <= SpanKey(lastDay, lastMonth, startMonth);
}

std::vector<DayRange> ReadDayRanges(std::string_view text, int startMonth) {
    startMonth = ValidStart(startMonth);
    std::vector<DayRange> ranges;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        AddRanges(text.substr(0, end), startMonth,
                  [&ranges](DayRange r) { ranges.push_back(std::move(r)); });
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return ranges;
}

std::string NoteWithRanges(std::string note, const std::vector<const DayRange*>& ranges) {
    for (const DayRange* range : ranges) {
        if (note.size() >= kLongestDayText) break;
        if (note.find(range->text) != std::string::npos) continue;
        if (!note.empty()) note += kJoin;
        note.append(range->text, 0, kLongestDayText);
    }
    CutToLongestDayText(note);
    return note;
}

DayRangesOfYear::DayRangesOfYear(int startMonth) : startMonth_(ValidStart(startMonth)) {
    for (std::size_t key = 0; key < nextOpen_.size(); ++key)
        nextOpen_[key] = static_cast<std::uint16_t>(key);
}

std::size_t DayRangesOfYear::NextOpen(std::size_t key) {
    while (nextOpen_[key] != key) {
        nextOpen_[key] = nextOpen_[nextOpen_[key]];
        key = nextOpen_[key];
    }
    return key;
}

std::size_t DayRangesOfYear::KeyOf(int day, int month) const {
    return static_cast<std::size_t>(SpanKey(day, month, startMonth_) + 32);
}

void DayRangesOfYear::AddLine(std::string_view line) {
    AddRanges(line, startMonth_, [this](DayRange range) { Add(std::move(range)); });
}

void DayRangesOfYear::Add(DayRange range) {
    const std::size_t first = KeyOf(range.firstDay, range.firstMonth);
    const std::size_t last = KeyOf(range.lastDay, range.lastMonth);
    begins_[first] = true;
    std::size_t key = NextOpen(first);
    if (key > last) return;
    kept_.push_back(std::move(range));
    const DayRange* kept = &kept_.back();
    for (; key <= last; key = NextOpen(key + 1)) {
        std::vector<const DayRange*>& names = covering_[key];
        names.push_back(kept);
        if (names.size() == kMostRangesOfADay) nextOpen_[key] = static_cast<std::uint16_t>(key + 1);
    }
}

const std::vector<const DayRange*>& DayRangesOfYear::Covering(int day, int month) const {
    static const std::vector<const DayRange*> kNone;
    if (day < 1 || day > 31 || month < 1 || month > 12) return kNone;
    return covering_[KeyOf(day, month)];
}

bool DayRangesOfYear::BeginsOn(int day, int month) const {
    if (day < 1 || day > 31 || month < 1 || month > 12) return false;
    return begins_[KeyOf(day, month)];
}

}  // namespace orvalo
