#include "document/day_info.h"

#include <algorithm>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "document/number_text.h"

namespace orvalo {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNonZeroDigit(char c) { return c >= '1' && c <= '9'; }

// Characters between the date and the note: further points, blanks, slashes and digits
// (".", "/2027", ".1960 ").
bool IsDateFiller(char c) { return c == '.' || c == ' ' || c == '/' || IsDigit(c); }

// The end of a range note ("(bis 4.9.)") is no date of a note: taken as one it would print
// ".)" and whatever follows on the end date.
bool EndsARange(std::string_view text, std::size_t at) {
    constexpr std::string_view kRangeEnd = "(bis ";
    if (at > 0 && text[at - 1] == '0') --at;  // "(bis 07.02.)"
    return at >= kRangeEnd.size() &&
           text.substr(at - kRangeEnd.size(), kRangeEnd.size()) == kRangeEnd;
}

// A match must not be part of a longer number: "13.5" is no 3 May, "3.15" no 3 May, while a
// leading zero ("03.5") is fine.
bool IsWholeMatch(std::string_view text, std::size_t at, std::size_t length) {
    if (at > 0 && IsNonZeroDigit(text[at - 1])) return false;
    if (EndsARange(text, at)) return false;
    const std::size_t after = at + length;
    return after >= text.size() || !IsDigit(text[after]);
}

// The first position at or after from where text holds first, and last gap characters
// further on. Sixteen positions are tried at once where the processor can: a field full of
// dates has a digit almost everywhere, so a search that stops at every candidate first
// character crawls.
std::size_t FindPair(std::string_view text, std::size_t from, char first, std::size_t gap,
                     char last) {
    std::size_t at = from;
#if defined(__SSE2__)
    constexpr std::size_t kLanes = 16;
    const __m128i firsts = _mm_set1_epi8(first);
    const __m128i lasts = _mm_set1_epi8(last);
    const auto load = [&text](std::size_t i) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    };
    while (at + gap + kLanes <= text.size()) {
        const __m128i hits =
            _mm_and_si128(_mm_cmpeq_epi8(load(at), firsts), _mm_cmpeq_epi8(load(at + gap), lasts));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(mask));
        at += kLanes;
    }
#endif
    for (; at + gap < text.size(); ++at)
        if (text[at] == first && text[at + gap] == last) return at;
    return std::string_view::npos;
}

std::size_t Find(std::string_view text, std::string_view form, std::size_t from) {
    for (;;) {
        const std::size_t at = FindPair(text, from, form.front(), form.size() - 1, form.back());
        if (at == std::string_view::npos || text.substr(at, form.size()) == form) return at;
        from = at + 1;
    }
}

// The next occurrence of one search form at or after a position. A form's occurrences are
// found front to back once each, however often a match of the other form is rejected.
class FormSearch {
  public:
    FormSearch(std::string_view text, std::string form) : text_(text), form_(std::move(form)) {}
    std::size_t From(std::size_t from) {
        if (!searched_ || (next_ != std::string_view::npos && next_ < from)) {
            next_ = Find(text_, form_, from);
            searched_ = true;
        }
        return next_;
    }
    std::size_t Length() const { return form_.size(); }

  private:
    std::string_view text_;
    std::string form_;
    std::size_t next_ = std::string_view::npos;
    bool searched_ = false;
};

// Where the lookup of one date stands while the text is read front to back: the first plain
// occurrence that is a whole match, else the first whole padded one after the last plain
// occurrence (a rejected plain match makes the lookup search on behind it).
struct DateMatches {
    std::size_t plainAt = std::string_view::npos;
    std::size_t plainLength = 0;
    std::size_t paddedAt = std::string_view::npos;
    std::size_t paddedLength = 0;
};

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where text cut to at most kLongestDayText bytes ends: before the character that would not
// fit whole.
std::size_t LongestDayTextEnd(std::string_view text) {
    if (text.size() <= kLongestDayText) return text.size();
    std::size_t end = kLongestDayText;
    while (end > 0 && IsContinuationByte(text[end])) --end;
    return end;
}

// The note behind a date begins after the filler and runs up to the line break; a lone LF
// counts too, since a file may hold lines separated by LF only. The line is searched no
// further than the longest day text, so a long line costs each of its dates no more than that.
std::size_t FillerEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && IsDateFiller(text[at])) ++at;
    return at;
}

std::string NoteFrom(std::string_view text, std::size_t at) {
    std::string_view rest = text.substr(at);
    rest = rest.substr(0, kLongestDayText + 1);
    rest = rest.substr(0, rest.find_first_of("\r\n"));
    return std::string(rest.substr(0, LongestDayTextEnd(rest)));
}

}  // namespace

bool CutToLongestDayText(std::string& text) {
    if (text.size() <= kLongestDayText) return false;
    text.resize(LongestDayTextEnd(text));
    return true;
}

DayInfoIndex::DayInfoIndex(std::string_view text) : DayInfoIndex(text, nullptr) {}

DayInfoIndex::DayInfoIndex(std::string_view text,
                           const std::function<void(std::string_view line)>& eachLine) {
    std::array<std::array<DateMatches, 13>, 32> matches{};
    const std::size_t n = text.size();
    const auto plain = [&](int day, int month, std::size_t at, std::size_t length) {
        DateMatches& m = matches[static_cast<std::size_t>(day)][static_cast<std::size_t>(month)];
        if (m.plainAt != std::string_view::npos) return;
        if (IsWholeMatch(text, at, length)) {
            m.plainAt = at;
            m.plainLength = length;
        } else {
            m.paddedAt = std::string_view::npos;
        }
    };
    const auto padded = [&](int day, int month, std::size_t at, std::size_t length) {
        DateMatches& m = matches[static_cast<std::size_t>(day)][static_cast<std::size_t>(month)];
        if (m.paddedAt == std::string_view::npos && IsWholeMatch(text, at, length)) {
            m.paddedAt = at;
            m.paddedLength = length;
        }
    };
    const auto digit = [&](std::size_t i) { return i < n && IsDigit(text[i]); };
    const auto value = [&](std::size_t i) { return text[i] - '0'; };
    // A month 1 to 12 written without a leading zero at i: its one or two lengths.
    const auto months = [&](std::size_t i, auto&& found) {
        if (!digit(i) || text[i] == '0') return;
        found(value(i), std::size_t{1});
        if (text[i] == '1' && digit(i + 1) && text[i + 1] <= '2')
            found(10 + value(i + 1), std::size_t{2});
    };
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (eachLine) eachLine(text.substr(lineStart, i - lineStart));
            lineStart = i + 1;
            continue;
        }
        if (!IsNonZeroDigit(text[i])) continue;
        int day = value(i);
        std::size_t point = i + 1;
        if (digit(point)) {
            day = day * 10 + value(point);
            ++point;
        }
        if (point >= n || text[point] != '.' || day > 31) continue;
        const std::size_t month = point + 1;
        months(month, [&](int m, std::size_t length) { plain(day, m, i, month + length - i); });
        if (month < n && text[month] == '0')
            months(month + 1,
                   [&](int m, std::size_t length) { padded(day, m, i, month + 1 + length - i); });
    }
    if (eachLine && lineStart < n) eachLine(text.substr(lineStart));

    // The notes in the order they stand: dates that share a run of filler ("1.1. 2.1. 3.1.
    // Ferien") skip it once between them, not once each.
    struct Found {
        std::size_t after;
        std::size_t day, month;
    };
    std::vector<Found> found;
    for (std::size_t d = 1; d < notes_.size(); ++d) {
        for (std::size_t m = 1; m < notes_[d].size(); ++m) {
            const DateMatches& at = matches[d][m];
            if (at.plainAt != std::string_view::npos)
                found.push_back({at.plainAt + at.plainLength, d, m});
            else if (at.paddedAt != std::string_view::npos)
                found.push_back({at.paddedAt + at.paddedLength, d, m});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.after < b.after; });
    std::size_t runFrom = 0, runEnd = 0;  // [runFrom, runEnd) is all filler
    for (const Found& f : found) {
        if (f.after < runFrom || f.after > runEnd) {
            runFrom = f.after;
            runEnd = FillerEnd(text, f.after);
        }
        notes_[f.day][f.month] = NoteFrom(text, runEnd);
    }
}

const std::string& DayInfoIndex::Note(int day, int month) const {
    static const std::string kNone;
    if (!Covers(day, month)) return kNone;
    return notes_[static_cast<std::size_t>(day)][static_cast<std::size_t>(month)];
}

std::string DayInfoLookup(std::string_view dayInfoText, int day, int month) {
    const std::string dayText = NumText(day);
    FormSearch plain(dayInfoText, dayText + "." + NumText(month));
    FormSearch padded(dayInfoText, dayText + ".0" + NumText(month));

    std::size_t from = 0;
    while (from <= dayInfoText.size()) {
        // The plain form first, wherever the padded one stands.
        FormSearch* form = &plain;
        std::size_t at = plain.From(from);
        if (at == std::string_view::npos) {
            form = &padded;
            at = padded.From(from);
        }
        if (at == std::string_view::npos) return {};
        if (!IsWholeMatch(dayInfoText, at, form->Length())) {
            from = at + 1;
            continue;
        }
        return NoteFrom(dayInfoText, FillerEnd(dayInfoText, at + form->Length()));
    }
    return {};
}

}  // namespace orvalo
