#include "import/recurrence_rule.h"

#include <algorithm>
#include <limits>

#include "import/calendar_days.h"

namespace orvalo {

namespace {

constexpr long long kHour = 3600;
constexpr long long kMinute = 60;
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

long long FloorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

long long FloorMod(long long a, long long b) { return a - FloorDiv(a, b) * b; }

// 1 January 1970 was a Thursday.
int WeekdayOf(long long dayNumber) { return static_cast<int>(FloorMod(dayNumber + 3, 7)); }

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Negative entries count from the end: -1 is the last of `size`.
bool ListHolds(const std::vector<int>& list, int value, int size) {
    for (const int v : list)
        if ((v > 0 && v == value) || (v < 0 && size + 1 + v == value)) return true;
    return false;
}

int DaysInYear(int year) {
    return static_cast<int>(DayNumberOf({year + 1, 1, 1}) - DayNumberOf({year, 1, 1}));
}

// Whether the day is the weekday of the part, and for an ordinal the n-th of it counted in
// the scope [scopeFirst, scopeFirst + scopeLength).
bool WeekdayMatches(const WeekdayEntry& part, long long day, long long scopeFirst,
                    long long scopeLength) {
    if (WeekdayOf(day) != part.weekday) return false;
    if (part.ordinal > 0) return (day - scopeFirst) / 7 + 1 == part.ordinal;
    if (part.ordinal < 0) return (scopeFirst + scopeLength - 1 - day) / 7 + 1 == -part.ordinal;
    return true;
}

bool AnyWeekdayMatches(const std::vector<WeekdayEntry>& parts, long long day, long long scopeFirst,
                       long long scopeLength, bool ordinals) {
    for (const WeekdayEntry& p : parts) {
        WeekdayEntry part = p;
        if (!ordinals) part.ordinal = 0;
        if (WeekdayMatches(part, day, scopeFirst, scopeLength)) return true;
    }
    return false;
}

class Expander {
  public:
    Expander(const RecurrenceRule& rule, long long start, WorkBudget& budget)
        : rule_(rule), start_(start), budget_(budget) {
        interval_ = std::max<long long>(1, rule.interval);
        const long long startDay = FloorDiv(start, kSecondsPerDay);
        startDate_ = CivilDateOf(startDay);
        startWeekday_ = WeekdayOf(startDay);
        const long long second = start - startDay * kSecondsPerDay;
        const int hour = static_cast<int>(second / kHour);
        const int minute = static_cast<int>(second / kMinute % 60);
        const int sec = static_cast<int>(second % 60);
        const Frequency f = rule.frequency;
        // The parts finer than the frequency expand; missing ones take the start's value.
        hours_ = f <= Frequency::Hourly
                     ? std::vector<int>{0}
                     : Sorted(rule.byHour.empty() ? std::vector<int>{hour} : rule.byHour, 24);
        minutes_ =
            f <= Frequency::Minutely
                ? std::vector<int>{0}
                : Sorted(rule.byMinute.empty() ? std::vector<int>{minute} : rule.byMinute, 60);
        seconds_ = f == Frequency::Secondly
                       ? std::vector<int>{0}
                       : Sorted(rule.bySecond.empty() ? std::vector<int>{sec} : rule.bySecond, 60);
        for (const int h : hours_)
            for (const int m : minutes_)
                for (const int s : seconds_) times_.push_back(h * kHour + m * kMinute + s);
        switch (f) {
            case Frequency::Secondly:
                unit_ = 1;
                break;
            case Frequency::Minutely:
                unit_ = kMinute;
                break;
            case Frequency::Hourly:
                unit_ = kHour;
                break;
            default:
                unit_ = kSecondsPerDay;
                break;
        }
        if (ByClock()) {
            // A period of a day or less holds the same times whatever it is, so BYSETPOS picks
            // among them once.
            offsets_ = SetPositions(times_);
            firstPeriod_ = FloorDiv(start, unit_);
        } else {
            firstPeriod_ = PeriodOf(startDay);
        }
        end_ = DayNumberOf({kLastYear + 1, 1, 1}) * kSecondsPerDay;
        if (rule.until) end_ = std::min(end_, *rule.until + 1);
        if (times_.empty() || (ByClock() && offsets_.empty())) {
            end_ = start_;  // no time of day is left: the rule has no occurrence
        } else if (rule.count > 0) {
            const std::optional<long long> last = LastByCount();
            end_ = last ? std::min(end_, *last + 1) : start_;
        }
    }

    void Run(long long from, long long to, const std::function<long long(long long)>& found) {
        long long t = from;
        while (true) {
            const std::optional<long long> next = Next(t, to);
            if (!next) return;
            t = std::max(found(*next), *next + 1);
        }
    }

  private:
    static std::vector<int> Sorted(std::vector<int> values, int limit) {
        values.erase(std::remove_if(values.begin(), values.end(),
                                    [limit](int v) { return v < 0 || v >= limit; }),
                     values.end());
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        return values;
    }

    bool ByClock() const { return rule_.frequency <= Frequency::Daily; }

    template <typename T>
    std::vector<T> SetPositions(std::vector<T> set) const {
        if (rule_.bySetPos.empty()) return set;
        const int size = static_cast<int>(set.size());
        std::vector<T> picked;
        for (int i = 0; i < size; ++i)
            if (ListHolds(rule_.bySetPos, i + 1, size))
                picked.push_back(set[static_cast<std::size_t>(i)]);
        return picked;
    }

    // --- Rules of a day or shorter: the day's parts only limit. ---

    bool DayPasses(long long day) const {
        const CivilDate date = CivilDateOf(day);
        if (!rule_.byMonth.empty() && !Contains(rule_.byMonth, date.month)) return false;
        if (!rule_.byYearDay.empty() &&
            !ListHolds(rule_.byYearDay, static_cast<int>(day - DayNumberOf({date.year, 1, 1}) + 1),
                       DaysInYear(date.year)))
            return false;
        if (!rule_.byMonthDay.empty() &&
            !ListHolds(rule_.byMonthDay, date.day, DaysInMonthOf(date.year, date.month)))
            return false;
        if (!rule_.byDay.empty() && !AnyWeekdayMatches(rule_.byDay, day, 0, 0, false)) return false;
        return true;
    }

    // The next value of the list after `value`, or nullopt.
    static std::optional<int> After(const std::vector<int>& list, int value) {
        std::optional<int> best;
        for (const int v : list)
            if (v > value && (!best || v < *best)) best = v;
        return best;
    }

    std::optional<long long> NextByClock(long long t, long long to) {
        const Frequency f = rule_.frequency;
        while (t < to) {
            if (!budget_.Spend()) return std::nullopt;
            long long q = std::max(FloorDiv(t, unit_), firstPeriod_);
            const long long behind = FloorMod(q - firstPeriod_, interval_);
            if (behind != 0) q += interval_ - behind;
            const long long periodStart = q * unit_;
            if (periodStart >= to) return std::nullopt;
            const long long day = FloorDiv(periodStart, kSecondsPerDay);
            const long long dayStart = day * kSecondsPerDay;
            if (!DayPasses(day)) {
                t = dayStart + kSecondsPerDay;
                continue;
            }
            const long long second = periodStart - dayStart;
            const int hour = static_cast<int>(second / kHour);
            const int minute = static_cast<int>(second / kMinute % 60);
            const int sec = static_cast<int>(second % 60);
            if (f <= Frequency::Hourly && !rule_.byHour.empty() && !Contains(rule_.byHour, hour)) {
                const std::optional<int> h = After(rule_.byHour, hour);
                t = h && *h < 24 ? dayStart + *h * kHour : dayStart + kSecondsPerDay;
                continue;
            }
            const long long hourStart = dayStart + hour * kHour;
            if (f <= Frequency::Minutely && !rule_.byMinute.empty() &&
                !Contains(rule_.byMinute, minute)) {
                const std::optional<int> m = After(rule_.byMinute, minute);
                t = m && *m < 60 ? hourStart + *m * kMinute : hourStart + kHour;
                continue;
            }
            const long long minuteStart = hourStart + minute * kMinute;
            if (f == Frequency::Secondly && !rule_.bySecond.empty() &&
                !Contains(rule_.bySecond, sec)) {
                const std::optional<int> s = After(rule_.bySecond, sec);
                t = s && *s < 60 ? minuteStart + *s : minuteStart + kMinute;
                continue;
            }
            const auto offset = std::lower_bound(offsets_.begin(), offsets_.end(),
                                                 std::max(t, start_) - periodStart);
            if (offset == offsets_.end()) {
                t = periodStart + unit_;
                continue;
            }
            const long long occurrence = periodStart + *offset;
            if (occurrence >= to) return std::nullopt;
            return occurrence;
        }
        return std::nullopt;
    }

    // --- Weeks, months and years: each period has its own set of days. ---

    long long PeriodOf(long long day) const {
        if (rule_.frequency == Frequency::Weekly) return FloorDiv(day - WeekZero(), 7);
        const CivilDate date = CivilDateOf(day);
        if (rule_.frequency == Frequency::Monthly) return date.year * 12LL + (date.month - 1);
        return date.year;
    }

    // A day whose weekday is the week's start.
    long long WeekZero() const { return FloorMod(rule_.weekStart - 3, 7); }

    // The period's days [first, first + length).
    std::pair<long long, long long> PeriodDays(long long period) const {
        if (rule_.frequency == Frequency::Weekly) return {WeekZero() + period * 7, 7};
        if (rule_.frequency == Frequency::Monthly) {
            const int year = static_cast<int>(FloorDiv(period, 12));
            const int month = static_cast<int>(FloorMod(period, 12)) + 1;
            return {DayNumberOf({year, month, 1}), DaysInMonthOf(year, month)};
        }
        const int year = static_cast<int>(period);
        return {DayNumberOf({year, 1, 1}), DaysInYear(year)};
    }

    bool PeriodInRange(long long period) const {
        const long long first = PeriodDays(period).first;
        return CivilDateOf(first).year >= kFirstYear && CivilDateOf(first).year <= kLastYear;
    }

    std::vector<long long> MonthDays(int year, int month) const {
        const long long first = DayNumberOf({year, month, 1});
        const int length = DaysInMonthOf(year, month);
        std::vector<long long> days;
        if (!rule_.byMonthDay.empty()) {
            for (int d = 1; d <= length; ++d) {
                const long long day = first + d - 1;
                if (!ListHolds(rule_.byMonthDay, d, length)) continue;
                if (!rule_.byDay.empty() &&
                    !AnyWeekdayMatches(rule_.byDay, day, first, length, true))
                    continue;
                days.push_back(day);
            }
        } else if (!rule_.byDay.empty()) {
            for (int d = 0; d < length; ++d)
                if (AnyWeekdayMatches(rule_.byDay, first + d, first, length, true))
                    days.push_back(first + d);
        } else if (startDate_.day <= length) {
            days.push_back(first + startDate_.day - 1);
        }
        return days;
    }

    std::vector<long long> YearDays(int year) const {
        const long long first = DayNumberOf({year, 1, 1});
        const int length = DaysInYear(year);
        std::vector<long long> days;
        const bool hasDayRules =
            !rule_.byYearDay.empty() || !rule_.byMonthDay.empty() || !rule_.byDay.empty();
        if (!rule_.byWeekNo.empty()) {
            // Week 1 is the first week with at least four days of the year.
            long long week1 = first - FloorMod(WeekdayOf(first) - rule_.weekStart, 7);
            if (first - week1 > 3) week1 += 7;
            const long long next = DayNumberOf({year + 1, 1, 1});
            long long nextWeek1 = next - FloorMod(WeekdayOf(next) - rule_.weekStart, 7);
            if (next - nextWeek1 > 3) nextWeek1 += 7;
            const int weeks = static_cast<int>((nextWeek1 - week1) / 7);
            for (int d = 0; d < length; ++d) {
                const long long day = first + d;
                const long long week = FloorDiv(day - week1, 7) + 1;
                if (week < 1 || week > weeks) continue;
                if (!ListHolds(rule_.byWeekNo, static_cast<int>(week), weeks)) continue;
                if (!YearDayPasses(day, year, first, length, false)) continue;
                if (!hasDayRules && WeekdayOf(day) != startWeekday_) continue;
                days.push_back(day);
            }
            return days;
        }
        if (!rule_.byYearDay.empty() || !rule_.byMonthDay.empty()) {
            for (int d = 0; d < length; ++d)
                if (YearDayPasses(first + d, year, first, length, true)) days.push_back(first + d);
            return days;
        }
        if (!rule_.byDay.empty()) {
            if (!rule_.byMonth.empty()) {
                for (int month = 1; month <= 12; ++month) {
                    if (!Contains(rule_.byMonth, month)) continue;
                    const long long monthFirst = DayNumberOf({year, month, 1});
                    const int monthLength = DaysInMonthOf(year, month);
                    for (int d = 0; d < monthLength; ++d)
                        if (AnyWeekdayMatches(rule_.byDay, monthFirst + d, monthFirst, monthLength,
                                              true))
                            days.push_back(monthFirst + d);
                }
            } else {
                for (int d = 0; d < length; ++d)
                    if (AnyWeekdayMatches(rule_.byDay, first + d, first, length, true))
                        days.push_back(first + d);
            }
            return days;
        }
        for (int month = 1; month <= 12; ++month) {
            if (rule_.byMonth.empty() ? month != startDate_.month : !Contains(rule_.byMonth, month))
                continue;
            if (startDate_.day <= DaysInMonthOf(year, month))
                days.push_back(DayNumberOf({year, month, startDate_.day}));
        }
        return days;
    }

    // The limits on a day of a yearly rule; weekdays count in the month when months are given.
    bool YearDayPasses(long long day, int year, long long first, int length, bool ordinals) const {
        const CivilDate date = CivilDateOf(day);
        if (!rule_.byMonth.empty() && !Contains(rule_.byMonth, date.month)) return false;
        if (!rule_.byYearDay.empty() &&
            !ListHolds(rule_.byYearDay, static_cast<int>(day - first + 1), length))
            return false;
        const int monthLength = DaysInMonthOf(year, date.month);
        if (!rule_.byMonthDay.empty() && !ListHolds(rule_.byMonthDay, date.day, monthLength))
            return false;
        if (rule_.byDay.empty()) return true;
        if (!rule_.byMonth.empty()) {
            const long long monthFirst = DayNumberOf({year, date.month, 1});
            return AnyWeekdayMatches(rule_.byDay, day, monthFirst, monthLength, ordinals);
        }
        return AnyWeekdayMatches(rule_.byDay, day, first, length, ordinals);
    }

    // Every occurrence of one period in order, those before the start included.
    const std::vector<long long>& PeriodSet(long long period) {
        if (cachedPeriod_ && *cachedPeriod_ == period) return cachedSet_;
        const auto [first, length] = PeriodDays(period);
        budget_.Spend(length);
        std::vector<long long> days;
        if (rule_.frequency == Frequency::Weekly) {
            for (long long day = first; day < first + length; ++day) {
                const bool weekday =
                    rule_.byDay.empty() ? WeekdayOf(day) == startWeekday_
                                        : AnyWeekdayMatches(rule_.byDay, day, first, length, false);
                if (weekday &&
                    (rule_.byMonth.empty() || Contains(rule_.byMonth, CivilDateOf(day).month)))
                    days.push_back(day);
            }
        } else if (rule_.frequency == Frequency::Monthly) {
            const CivilDate date = CivilDateOf(first);
            if (rule_.byMonth.empty() || Contains(rule_.byMonth, date.month))
                days = MonthDays(date.year, date.month);
        } else {
            days = YearDays(CivilDateOf(first).year);
        }
        std::vector<long long> set;
        set.reserve(days.size() * times_.size());
        for (const long long day : days)
            for (const long long time : times_) set.push_back(day * kSecondsPerDay + time);
        cachedSet_ = SetPositions(std::move(set));
        cachedPeriod_ = period;
        return cachedSet_;
    }

    long long Aligned(long long period) const {
        period = std::max(period, firstPeriod_);
        const long long behind = FloorMod(period - firstPeriod_, interval_);
        return behind == 0 ? period : period + interval_ - behind;
    }

    std::optional<long long> NextByPeriod(long long t, long long to) {
        while (t < to) {
            if (!budget_.Spend()) return std::nullopt;
            const long long period = Aligned(PeriodOf(FloorDiv(t, kSecondsPerDay)));
            if (!PeriodInRange(period)) return std::nullopt;
            const auto [first, length] = PeriodDays(period);
            if (first * kSecondsPerDay >= to) return std::nullopt;
            const std::vector<long long>& set = PeriodSet(period);
            if (budget_.Exhausted()) return std::nullopt;
            const auto at = std::lower_bound(set.begin(), set.end(), std::max(t, start_));
            if (at != set.end()) {
                if (*at >= to) return std::nullopt;
                return *at;
            }
            t = std::max(t, (first + length) * kSecondsPerDay);
        }
        return std::nullopt;
    }

    std::optional<long long> Next(long long t, long long to) {
        to = std::min(to, end_);
        t = std::max(t, start_);
        return ByClock() ? NextByClock(t, to) : NextByPeriod(t, to);
    }

    // --- COUNT: the last occurrence, reached by arithmetic where every period holds the same
    // number of occurrences, else counted up from the start. ---

    bool Uniform() const {
        const RecurrenceRule& r = rule_;
        const Frequency f = r.frequency;
        if (ByClock()) {
            if (!r.byMonth.empty() || !r.byYearDay.empty() || !r.byMonthDay.empty() ||
                !r.byDay.empty())
                return false;
            if (f <= Frequency::Hourly && !r.byHour.empty()) return false;
            if (f <= Frequency::Minutely && !r.byMinute.empty()) return false;
            return !(f == Frequency::Secondly && !r.bySecond.empty());
        }
        if (f == Frequency::Weekly) return r.byMonth.empty();
        const auto shortDays = [&] {
            if (r.byMonthDay.empty()) return startDate_.day <= 28;
            return std::all_of(r.byMonthDay.begin(), r.byMonthDay.end(),
                               [](int d) { return d >= 1 && d <= 28; });
        };
        if (f == Frequency::Monthly) return r.byMonth.empty() && r.byDay.empty() && shortDays();
        return r.byWeekNo.empty() && r.byYearDay.empty() && r.byDay.empty() && shortDays();
    }

    std::optional<long long> LastByCount() {
        const long long count = rule_.count;
        if (Uniform()) {
            std::vector<long long> firstSet;
            std::vector<long long> fullSet;
            if (ByClock()) {
                for (const long long o : offsets_) {
                    fullSet.push_back(o);
                    if (firstPeriod_ * unit_ + o >= start_)
                        firstSet.push_back(firstPeriod_ * unit_ + o);
                }
            } else {
                for (const long long t : PeriodSet(firstPeriod_))
                    if (t >= start_) firstSet.push_back(t);
                fullSet = PeriodSet(firstPeriod_ + interval_);
            }
            const long long inFirst = static_cast<long long>(firstSet.size());
            if (count <= inFirst) return firstSet[static_cast<std::size_t>(count - 1)];
            const long long perPeriod = static_cast<long long>(fullSet.size());
            if (perPeriod == 0)
                return firstSet.empty() ? std::nullopt : std::optional(firstSet.back());
            const long long rest = count - inFirst;
            const long long periods = (rest + perPeriod - 1) / perPeriod;
            const long long index = (rest - 1) % perPeriod;
            // Past the last year the count no longer bounds anything.
            const long long maxPeriods =
                (ByClock() ? end_ / unit_ : PeriodOf(end_ / kSecondsPerDay)) - firstPeriod_;
            if (periods > maxPeriods / interval_ + 1) return end_;
            const long long period = firstPeriod_ + periods * interval_;
            if (ByClock()) return period * unit_ + fullSet[static_cast<std::size_t>(index)];
            if (!PeriodInRange(period)) return end_;
            const std::vector<long long>& set = PeriodSet(period);
            if (static_cast<std::size_t>(index) >= set.size()) return end_;
            return set[static_cast<std::size_t>(index)];
        }
        long long seen = 0;
        if (ByClock()) {
            long long t = start_;
            while (true) {
                const std::optional<long long> next = NextByClock(t, end_);
                if (!next) return seen > 0 ? std::optional(t - 1) : std::nullopt;
                if (++seen == count) return *next;
                t = *next + 1;
            }
        }
        std::optional<long long> last;
        for (long long period = firstPeriod_; PeriodInRange(period); period += interval_) {
            if (budget_.Exhausted()) return last;
            for (const long long t : PeriodSet(period)) {
                if (t < start_) continue;
                if (t >= end_) return last;
                last = t;
                if (++seen == count) return last;
            }
            if (!budget_.Spend()) return last;
        }
        return last;
    }

    const RecurrenceRule& rule_;
    long long start_;
    WorkBudget& budget_;
    long long interval_ = 1;
    CivilDate startDate_;
    int startWeekday_ = 0;
    std::vector<int> hours_, minutes_, seconds_;
    std::vector<long long> times_;    // seconds of the day, in order
    std::vector<long long> offsets_;  // of rules by the clock, within one period
    long long unit_ = kSecondsPerDay;
    long long firstPeriod_ = 0;
    long long end_ = std::numeric_limits<long long>::max();
    std::optional<long long> cachedPeriod_;
    std::vector<long long> cachedSet_;
};

}  // namespace

void ExpandRule(const RecurrenceRule& rule, long long start, long long from, long long to,
                WorkBudget& budget, const std::function<long long(long long)>& found) {
    if (budget.Exhausted()) return;
    Expander expander(rule, start, budget);
    expander.Run(from, to, found);
}

}  // namespace orvalo
