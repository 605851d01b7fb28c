#include "calendar/calendar_span.h"

#include <cmath>

namespace orvalo {

bool CalendarSpan::IsMonth(double month) {
    return month >= 1 && month <= 12 && std::floor(month) == month;
}

CalendarSpan::CalendarSpan(long long year, double startMonth)
    : year_(year), start_(IsMonth(startMonth) ? static_cast<int>(startMonth) : 1) {}

CalendarSpan::Month CalendarSpan::At(int index) const {
    const int zeroBased = start_ - 1 + index;
    return {year_ + zeroBased / 12, zeroBased % 12 + 1};
}

bool CalendarSpan::Holds(long long year, int month) const {
    return month >= 1 && month <= 12 && YearOf(month) == year;
}

bool CalendarSpan::RangeOf(double firstMonth, double lastMonth, IndexRange& range) const {
    if (!IsMonth(firstMonth) || !IsMonth(lastMonth)) return false;
    const int first = IndexOf(static_cast<int>(firstMonth));
    const int last = IndexOf(static_cast<int>(lastMonth));
    if (last < first) return false;
    range = {first, last};
    return true;
}

std::string CalendarSpan::YearText() const {
    std::string text = std::to_string(year_);
    if (!CrossesNewYear()) return text;
    const long long next = year_ + 1;
    // Within a century the next year is written with its last two digits.
    if (year_ >= 0 && year_ / 100 == next / 100) {
        const long long twoDigits = next % 100;
        return text + "/" + (twoDigits < 10 ? "0" : "") + std::to_string(twoDigits);
    }
    return text + "/" + std::to_string(next);
}

}  // namespace orvalo
