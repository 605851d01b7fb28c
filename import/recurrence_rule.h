#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "import/work_budget.h"

namespace orvalo {

enum class Frequency { Secondly, Minutely, Hourly, Daily, Weekly, Monthly, Yearly };

struct WeekdayEntry {
    int weekday = 0;  // 0 Monday .. 6 Sunday
    int ordinal = 0;  // 0: every such weekday; 2: the second, -1: the last in the month or year
};

// An iCalendar recurrence rule. Times are wall-clock seconds of the event's own zone counted
// from 1 January 1970 (DayNumberOf times 86400 plus the second of the day).
struct RecurrenceRule {
    Frequency frequency = Frequency::Daily;
    long long interval = 1;
    long long count = 0;             // 0: no COUNT
    std::optional<long long> until;  // the last second an occurrence may have
    std::vector<int> bySecond, byMinute, byHour, byMonthDay, byYearDay, byWeekNo, byMonth, bySetPos;
    std::vector<WeekdayEntry> byDay;
    int weekStart = 0;  // 0 Monday .. 6 Sunday
};

inline constexpr long long kSecondsPerDay = 86400;

// Calls `found` for the occurrences of the rule begun at `start` that lie in [from, to), in
// order. `found` answers the second to go on from, so a caller that wants one occurrence a day
// skips the rest of that day without its occurrences being made. Only the periods from `from`
// on are looked at: a rule reaches the year without walking there, except that a COUNT whose
// periods differ in size is counted up from its start. Every step spends from the budget and
// the expansion stops when it runs out.
void ExpandRule(const RecurrenceRule& rule, long long start, long long from, long long to,
                WorkBudget& budget, const std::function<long long(long long)>& found);

}  // namespace orvalo
