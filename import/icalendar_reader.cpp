#include "import/icalendar_reader.h"

#include <libical/ical.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_set>

#include "calendar/german_civil_time.h"
#include "document/file_charset.h"
#include "document/number_text.h"
#include "document/parameter_table.h"
#include "import/calendar_days.h"
#include "import/calendar_lines.h"
#include "import/recurrence_rule.h"

namespace orvalo {

namespace {

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

// libical expands a zone's rules into every change from the zone's start up to the year asked
// for and keeps them all, so a rule that changes far more often than any real zone (every
// second, every day of a year) grows that without bound. Such a zone is not used.
constexpr int kMaxZoneObservances = 1000;
constexpr int kMaxZoneDates = 10000;
constexpr int kMaxZoneChangesPerYear = 64;
constexpr int kMaxWeekdaysInMonth = 5;

// The work of one file at most: a few seconds' worth, far beyond any real calendar, spent by
// all its rules together.
constexpr long long kMaxStepsPerFile = 4000000;

template <std::size_t N>
int ListLength(const short (&list)[N]) {
    int n = 0;
    while (n < static_cast<int>(N) && list[n] != ICAL_RECURRENCE_ARRAY_MAX) ++n;
    return n;
}

bool ZoneIsSafe(icaltimezone* zone) {
    icalcomponent* definition = icaltimezone_get_component(zone);
    if (definition == nullptr) return true;
    int observances = 0;
    int dates = 0;
    int changesPerYear = 0;
    for (icalcomponent* c = icalcomponent_get_first_component(definition, ICAL_ANY_COMPONENT);
         c != nullptr; c = icalcomponent_get_next_component(definition, ICAL_ANY_COMPONENT)) {
        if (++observances > kMaxZoneObservances) return false;
        dates += icalcomponent_count_properties(c, ICAL_RDATE_PROPERTY);
        if (dates > kMaxZoneDates) return false;
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
             p != nullptr; p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            if (rule.freq != ICAL_YEARLY_RECURRENCE || rule.interval < 1) return false;
            if (ListLength(rule.by_second) > 0 || ListLength(rule.by_minute) > 0 ||
                ListLength(rule.by_hour) > 0 || ListLength(rule.by_year_day) > 0 ||
                ListLength(rule.by_week_no) > 0)
                return false;
            const int months = std::max(1, ListLength(rule.by_month));
            const int days = std::max(
                {1, ListLength(rule.by_day) * kMaxWeekdaysInMonth, ListLength(rule.by_month_day)});
            changesPerYear += months * days;
            if (changesPerYear > kMaxZoneChangesPerYear) return false;
        }
    }
    return true;
}

// What one file's reading shares across its calendars and events.
struct FileReading {
    // The days read, [firstDay, endDay): a calendar year, or the twelve months from a start
    // month over New Year.
    long long firstDay = 0;
    long long endDay = 0;
    bool Holds(long long day) const { return day >= firstDay && day < endDay; }
    WorkBudget budget{kMaxStepsPerFile};
    std::map<icaltimezone*, bool> safeZones;
    // Per zone: the wall-clock second of that zone at which each local day read begins.
    std::map<icaltimezone*, std::vector<long long>> localDayStarts;
    std::vector<DayNote> notes;
    bool tooManyNotes = false;
    icalcomponent* calendar = nullptr;

    bool Stopped() const { return tooManyNotes || budget.Exhausted(); }
};

// The zone a date-time property names with TZID: the calendar's own VTIMEZONE first, then
// the system's zone of that name. UTC times carry their zone already.
icaltimetype WithZone(icaltimetype time, icalproperty* property, FileReading& file) {
    if (time.is_date || icaltime_is_utc(time)) return time;
    icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (tzid == nullptr) return time;
    const char* name = icalparameter_get_tzid(tzid);
    if (name == nullptr) return time;
    icaltimezone* zone = icalcomponent_get_timezone(file.calendar, name);
    if (zone != nullptr) {
        auto known = file.safeZones.find(zone);
        if (known == file.safeZones.end())
            known = file.safeZones.emplace(zone, ZoneIsSafe(zone)).first;
        if (!known->second) zone = nullptr;
    }
    if (zone == nullptr) zone = icaltimezone_get_builtin_timezone(name);
    if (zone == nullptr) zone = icaltimezone_get_builtin_timezone_from_tzid(name);
    if (zone != nullptr) time.zone = zone;
    return time;
}

bool Usable(const icaltimetype& t) {
    return !icaltime_is_null_time(t) && icaltime_is_valid_time(t) && t.year >= kFirstEventYear &&
           t.year <= kLastEventYear && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31;
}

long long WallSeconds(const icaltimetype& t) {
    const long long day = DayNumberOf({t.year, t.month, t.day});
    if (t.is_date) return day * kSecondsPerDay;
    return day * kSecondsPerDay + t.hour * 3600LL + t.minute * 60LL + t.second;
}

icaltimetype FromWallSeconds(long long wall, const icaltimetype& like) {
    icaltimetype t = like;
    const long long day =
        wall >= 0 ? wall / kSecondsPerDay : -((-wall + kSecondsPerDay - 1) / kSecondsPerDay);
    const long long second = wall - day * kSecondsPerDay;
    const CivilDate date = CivilDateOf(day);
    t.year = date.year;
    t.month = date.month;
    t.day = date.day;
    if (!t.is_date) {
        t.hour = static_cast<int>(second / 3600);
        t.minute = static_cast<int>(second / 60 % 60);
        t.second = static_cast<int>(second % 60);
    }
    return t;
}

struct LocalStart {
    CivilDate date;
    int minute = -1;  // -1: a whole day
};

// Dates stay as they are, floating times too; zoned times go through the absolute time into
// German civil time, which the calendar is printed in whatever zone the machine runs in.
LocalStart ToLocal(const icaltimetype& t) {
    LocalStart local;
    local.date = {t.year, t.month, t.day};
    if (t.is_date) return local;
    local.minute = t.hour * 60 + t.minute;
    if (t.zone == nullptr) return local;
    const long long absolute = icaltime_as_timet_with_zone(t, t.zone);
    const long long wall = absolute + GermanUtcOffsetSeconds(absolute);
    const long long day =
        wall >= 0 ? wall / kSecondsPerDay : -((-wall + kSecondsPerDay - 1) / kSecondsPerDay);
    local.date = CivilDateOf(day);
    local.minute = static_cast<int>((wall - day * kSecondsPerDay) / 60);
    return local;
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + NumText(n); }

// "4. September": the end of a range written so that the day-info lookup can never take it
// for a date of its own.
std::string DayAndMonthName(const CivilDate& d) {
    return NumText(d.day) + ". " + std::string(MonthName(d.month));
}

// The German days an event with clock times covers, its end being the first instant after
// it. Only an event of a day or more that ends on a later day is a range of days: an evening
// past midnight keeps its time.
long long TimedSpanDays(const icaltimetype& start, icaltimetype end) {
    const long long from = icaltime_as_timet_with_zone(start, start.zone);
    const long long to = icaltime_as_timet_with_zone(end, end.zone);
    if (start.zone != nullptr && end.zone != nullptr && to - from < kSecondsPerDay) return 1;
    if ((start.zone == nullptr || end.zone == nullptr) &&
        WallSeconds(end) - WallSeconds(start) < kSecondsPerDay)
        return 1;
    icaltime_adjust(&end, 0, 0, 0, -1);
    const long long days = DayNumberOf(ToLocal(end).date) - DayNumberOf(ToLocal(start).date) + 1;
    return days > 1 ? days : 1;
}

struct Event {
    icalcomponent* component = nullptr;
    icaltimetype start{};
    long long spanDays = 1;  // whole-day events
    std::string summary;
    bool single = false;  // a changed instance of a series (RECURRENCE-ID)
};

std::optional<Event> ReadEvent(icalcomponent* component, FileReading& file) {
    if (icalcomponent_get_status(component) == ICAL_STATUS_CANCELLED) return std::nullopt;
    Event e;
    e.component = component;
    const char* summary = icalcomponent_get_summary(component);
    e.summary = OneLineText(summary == nullptr ? "" : summary);
    if (e.summary.empty()) return std::nullopt;
    icalproperty* start = icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
    if (start == nullptr) return std::nullopt;
    e.start = WithZone(icalproperty_get_dtstart(start), start, file);
    if (!Usable(e.start)) return std::nullopt;
    e.single = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY) != nullptr;
    icaltimetype end = icaltime_null_time();
    if (icalproperty* p = icalcomponent_get_first_property(component, ICAL_DTEND_PROPERTY)) {
        end = icalproperty_get_dtend(p);
        if (!e.start.is_date) end = WithZone(end, p, file);
    } else if (icalproperty* d =
                   icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY)) {
        const icaldurationtype duration = icalproperty_get_duration(d);
        if (!icaldurationtype_is_bad_duration(duration) && !duration.is_neg &&
            duration.days + duration.weeks * 7 < 100000) {
            end = e.start;
            icaltime_adjust(&end, static_cast<int>(duration.days + duration.weeks * 7),
                            e.start.is_date ? 0 : static_cast<int>(duration.hours),
                            e.start.is_date ? 0 : static_cast<int>(duration.minutes),
                            e.start.is_date ? 0 : static_cast<int>(duration.seconds));
        }
    }
    if (!Usable(end) || end.is_date != e.start.is_date) return e;
    if (e.start.is_date) {
        const long long days = DayNumberOf({end.year, end.month, end.day}) -
                               DayNumberOf({e.start.year, e.start.month, e.start.day});
        if (days > 1) e.spanDays = days;
        return e;
    }
    e.spanDays = TimedSpanDays(e.start, end);
    return e;
}

// The events first, as libical has one component iterator per component and the reading
// below must not depend on what may move it.
std::vector<icalcomponent*> EventsOf(icalcomponent* calendar) {
    std::vector<icalcomponent*> events;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         c != nullptr; c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
        events.push_back(c);
    return events;
}

int Weekday(icalrecurrencetype_weekday day) {
    // libical counts from Sunday = 1.
    return (static_cast<int>(day) + 5) % 7;
}

template <std::size_t N>
std::vector<int> Values(const short (&list)[N]) {
    std::vector<int> values;
    for (std::size_t i = 0; i < N && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        values.push_back(list[i]);
    return values;
}

std::optional<RecurrenceRule> RuleOf(const icalrecurrencetype& r, const icaltimetype& start) {
    RecurrenceRule rule;
    switch (r.freq) {
        case ICAL_SECONDLY_RECURRENCE:
            rule.frequency = Frequency::Secondly;
            break;
        case ICAL_MINUTELY_RECURRENCE:
            rule.frequency = Frequency::Minutely;
            break;
        case ICAL_HOURLY_RECURRENCE:
            rule.frequency = Frequency::Hourly;
            break;
        case ICAL_DAILY_RECURRENCE:
            rule.frequency = Frequency::Daily;
            break;
        case ICAL_WEEKLY_RECURRENCE:
            rule.frequency = Frequency::Weekly;
            break;
        case ICAL_MONTHLY_RECURRENCE:
            rule.frequency = Frequency::Monthly;
            break;
        case ICAL_YEARLY_RECURRENCE:
            rule.frequency = Frequency::Yearly;
            break;
        default:
            return std::nullopt;
    }
    rule.interval = std::max<long long>(1, r.interval);
    rule.count = std::max(0, r.count);
    if (!icaltime_is_null_time(r.until) && icaltime_is_valid_time(r.until)) {
        icaltimetype until = r.until;
        // A UTC end of a zoned series is compared on the series' own clock.
        if (!until.is_date && icaltime_is_utc(until) && start.zone != nullptr && !start.is_date)
            until = icaltime_convert_to_zone(until, const_cast<icaltimezone*>(start.zone));
        rule.until = until.is_date ? WallSeconds(until) + kSecondsPerDay - 1 : WallSeconds(until);
    }
    rule.bySecond = Values(r.by_second);
    rule.byMinute = Values(r.by_minute);
    rule.byHour = Values(r.by_hour);
    rule.byMonthDay = Values(r.by_month_day);
    rule.byYearDay = Values(r.by_year_day);
    rule.byWeekNo = Values(r.by_week_no);
    rule.byMonth = Values(r.by_month);
    rule.bySetPos = Values(r.by_set_pos);
    for (const int day : Values(r.by_day)) {
        const icalrecurrencetype_weekday weekday =
            icalrecurrencetype_day_day_of_week(static_cast<short>(day));
        if (weekday == ICAL_NO_WEEKDAY) continue;
        rule.byDay.push_back(
            {Weekday(weekday), icalrecurrencetype_day_position(static_cast<short>(day))});
    }
    if (r.week_start != ICAL_NO_WEEKDAY) rule.weekStart = Weekday(r.week_start);
    return rule;
}

// Starts taken out of a series, by EXDATE or by an instance of its own (RECURRENCE-ID),
// looked up in sets. A date takes out every start of that day, as does a start on a date.
class ExcludedStarts {
  public:
    void Add(const icaltimetype& t) {
        const long long day = DayNumberOf({t.year, t.month, t.day});
        if (t.is_date) {
            dates_.insert(day);
        } else {
            instants_.insert(static_cast<long long>(icaltime_as_timet_with_zone(t, t.zone)));
            daysOfTimes_.insert(day);
        }
    }
    bool Holds(const icaltimetype& start) const {
        const long long day = DayNumberOf({start.year, start.month, start.day});
        if (dates_.count(day) != 0) return true;
        if (start.is_date) return daysOfTimes_.count(day) != 0;
        return !instants_.empty() && instants_.count(static_cast<long long>(
                                         icaltime_as_timet_with_zone(start, start.zone))) != 0;
    }

  private:
    std::unordered_set<long long> dates_;
    std::unordered_set<long long> daysOfTimes_;
    std::unordered_set<long long> instants_;
};

// The local days read [first day, the day after the last], as wall-clock seconds of the zone;
// without a zone the clock is the local one.
const std::vector<long long>& LocalDayStarts(icaltimezone* zone, FileReading& file) {
    auto& starts = file.localDayStarts[zone];
    if (!starts.empty()) return starts;
    const long long first = file.firstDay;
    const long long last = file.endDay;
    for (long long day = first; day <= last; ++day) {
        if (zone == nullptr) {
            starts.push_back(day * kSecondsPerDay);
            continue;
        }
        const auto midnight = static_cast<time_t>(GermanMidnight(day));
        const icaltimetype there = icaltime_from_timet_with_zone(midnight, 0, zone);
        starts.push_back(std::max(WallSeconds(there), starts.empty() ? 0 : starts.back() + 1));
    }
    return starts;
}

class EventNotesMaker {
  public:
    EventNotesMaker(const Event& e, const ExcludedStarts& excluded, FileReading& file)
        : e_(e), excluded_(excluded), file_(file) {}

    void All() {
        Take(WallSeconds(e_.start), e_.start);
        if (e_.single) return;
        long long from = 0;
        long long to = 0;
        if (e_.start.is_date) {
            from = (file_.firstDay - std::min<long long>(e_.spanDays, 400)) * kSecondsPerDay;
            to = file_.endDay * kSecondsPerDay;
        } else {
            const std::vector<long long>& days = Days();
            from = days.front() - std::min<long long>(e_.spanDays - 1, 400) * kSecondsPerDay;
            to = days.back();
        }
        std::set<std::string> rulesSeen;
        for (icalproperty* p = icalcomponent_get_first_property(e_.component, ICAL_RRULE_PROPERTY);
             p != nullptr && !file_.Stopped();
             p = icalcomponent_get_next_property(e_.component, ICAL_RRULE_PROPERTY)) {
            if (!file_.budget.Spend()) break;
            const icalrecurrencetype r = icalproperty_get_rrule(p);
            const std::optional<RecurrenceRule> rule = RuleOf(r, e_.start);
            if (!rule) continue;
            // The same rule twice adds nothing.
            const char* text = icalrecurrencetype_as_string(const_cast<icalrecurrencetype*>(&r));
            if (text != nullptr && !rulesSeen.insert(text).second) continue;
            ExpandRule(*rule, WallSeconds(e_.start), from, to, file_.budget,
                       [&](long long wall) { return Take(wall, FromWallSeconds(wall, e_.start)); });
        }
        for (icalproperty* p = icalcomponent_get_first_property(e_.component, ICAL_RDATE_PROPERTY);
             p != nullptr && !file_.Stopped();
             p = icalcomponent_get_next_property(e_.component, ICAL_RDATE_PROPERTY)) {
            if (!file_.budget.Spend()) break;
            const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
            const icaltimetype t =
                icaltime_is_null_time(value.time) ? value.period.start : value.time;
            if (!Usable(t)) continue;
            const icaltimetype zoned = WithZone(t, p, file_);
            Take(WallSeconds(zoned), zoned);
        }
    }

  private:
    const std::vector<long long>& Days() {
        icaltimezone* zone =
            e_.start.zone == nullptr ? nullptr : const_cast<icaltimezone*>(e_.start.zone);
        return LocalDayStarts(zone, file_);
    }

    // Notes the start unless its day has one; answers where the expansion goes on: the next
    // local day, or the next start when this one was taken out.
    long long Take(long long wall, const icaltimetype& start) {
        constexpr long long kStop = std::numeric_limits<long long>::max() / 2;
        if (file_.Stopped()) return kStop;
        // The local day first, cheaply, so a day that has its note costs no conversion.
        long long nextDay = wall + 1;
        std::optional<long long> localDay;
        if (start.is_date) {
            nextDay = wall + kSecondsPerDay;
        } else if (start.zone == nullptr) {
            localDay = wall >= 0 ? wall / kSecondsPerDay
                                 : -((-wall + kSecondsPerDay - 1) / kSecondsPerDay);
            nextDay = (*localDay + 1) * kSecondsPerDay;
        } else {
            const std::vector<long long>& days = Days();
            const auto after = std::upper_bound(days.begin(), days.end(), wall);
            if (after == days.end()) return kStop;
            if (after == days.begin()) {
                // A range that begins before the days read may still reach into them.
                if (e_.spanDays <= 1) return days.front();
                nextDay = days.front();
            } else {
                nextDay = *after;
                localDay = file_.firstDay + (after - days.begin()) - 1;
            }
        }
        if (localDay) {
            const CivilDate date = CivilDateOf(*localDay);
            if (file_.Holds(*localDay) && days_.count({date.month, date.day}) != 0) return nextDay;
        }
        if (excluded_.Holds(start)) return wall + 1;
        const LocalStart local = ToLocal(start);
        DayNote note;
        CivilDate day = local.date;
        if (local.minute >= 0 && e_.spanDays <= 1) {
            if (!file_.Holds(DayNumberOf(day))) return nextDay;
            note.minuteOfDay = local.minute;
            note.text = TwoDigits(local.minute / 60) + ":" + TwoDigits(local.minute % 60) + " " +
                        e_.summary;
        } else if (e_.spanDays > 1) {
            const CivilDate last = CivilDateOf(DayNumberOf(day) + e_.spanDays - 1);
            if (DayNumberOf(last) < file_.firstDay || DayNumberOf(day) >= file_.endDay)
                return nextDay;
            if (DayNumberOf(day) < file_.firstDay) day = CivilDateOf(file_.firstDay);
            note.text = e_.summary + " (bis " + DayAndMonthName(last) + ")";
        } else {
            if (!file_.Holds(DayNumberOf(day))) return nextDay;
            note.text = e_.summary;
        }
        if (!days_.insert({day.month, day.day}).second) return nextDay;
        if (file_.notes.size() >= kMaxNotesPerFile) {
            file_.tooManyNotes = true;
            return kStop;
        }
        note.month = day.month;
        note.day = day.day;
        file_.notes.push_back(std::move(note));
        return nextDay;
    }

    const Event& e_;
    const ExcludedStarts& excluded_;
    FileReading& file_;
    std::set<std::pair<int, int>> days_;
};

void ReadCalendar(icalcomponent* calendar, FileReading& file) {
    file.calendar = calendar;
    const std::vector<icalcomponent*> events = EventsOf(calendar);
    // Instances moved or changed by an event of their own (RECURRENCE-ID) leave the series.
    std::map<std::string, ExcludedStarts> overridden;
    for (icalcomponent* c : events) {
        if (!file.budget.Spend()) return;
        icalproperty* id = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
        const char* uid = icalcomponent_get_uid(c);
        if (id == nullptr || uid == nullptr) continue;
        const icaltimetype t = WithZone(icalproperty_get_recurrenceid(id), id, file);
        if (Usable(t)) overridden[uid].Add(t);
    }
    for (icalcomponent* c : events) {
        if (file.Stopped() || !file.budget.Spend()) return;
        const std::optional<Event> e = ReadEvent(c, file);
        if (!e) continue;
        const char* uid = icalcomponent_get_uid(c);
        const auto found = e->single || uid == nullptr ? overridden.end() : overridden.find(uid);
        ExcludedStarts excluded = found == overridden.end() ? ExcludedStarts{} : found->second;
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY);
             p != nullptr; p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
            if (!file.budget.Spend()) return;
            const icaltimetype t = icalproperty_get_exdate(p);
            if (Usable(t)) excluded.Add(WithZone(t, p, file));
        }
        EventNotesMaker(*e, excluded, file).All();
    }
}

}  // namespace

EventReading ReadEvents(std::string_view bytes, int year, int startMonth) {
    EventReading reading;
    if (year < kFirstEventYear || year > kLastEventYear) return reading;
    if (startMonth < 1 || startMonth > 12) startMonth = 1;
    const CalendarLines lines = WithoutOverlongLines(DecodeFileBytes(bytes));
    reading.overlongLines = lines.dropped;
    icalerror_set_errors_are_fatal(0);
    std::unique_ptr<icalcomponent, ComponentFree> root(icalparser_parse_string(lines.text.c_str()));
    if (!root) return reading;
    FileReading file;
    file.firstDay = DayNumberOf({year, startMonth, 1});
    file.endDay = DayNumberOf({year + 1, startMonth, 1});
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        ReadCalendar(root.get(), file);
    } else {
        std::vector<icalcomponent*> calendars;
        for (icalcomponent* c =
                 icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             c != nullptr;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(c);
        for (icalcomponent* c : calendars) ReadCalendar(c, file);
    }
    reading.notes = std::move(file.notes);
    reading.tooManyNotes = file.tooManyNotes;
    reading.tooMuchWork = file.budget.Exhausted();
    reading.steps = file.budget.Spent(kMaxStepsPerFile);
    SortDayNotes(reading.notes);
    return reading;
}

std::vector<DayNote> EventNotes(std::string_view bytes, int year) {
    return ReadEvents(bytes, year).notes;
}

}  // namespace orvalo
