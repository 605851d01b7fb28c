#include "import/icalendar_reader.h"

#include <libical/ical.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "document/file_charset.h"
#include "document/number_text.h"
#include "document/parameter_table.h"
#include "import/calendar_days.h"

namespace orvalo {

namespace {

// Steps of one recurrence rule at most: a year of daily notes many times over, while
// FREQ=SECONDLY ends after about a day.
constexpr int kMaxRuleSteps = 100000;

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
struct IteratorFree {
    void operator()(icalrecur_iterator* i) const { icalrecur_iterator_free(i); }
};

// libical expands a zone's rules into every change from the zone's start up to the year asked
// for and keeps them all, so a rule that changes far more often than any real zone (every
// second, every day of a year) grows that without bound. Such a zone is not used.
constexpr int kMaxZoneObservances = 1000;
constexpr int kMaxZoneDates = 10000;
constexpr int kMaxZoneChangesPerYear = 64;
constexpr int kMaxWeekdaysInMonth = 5;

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

// The zone a date-time property names with TZID: the calendar's own VTIMEZONE first, then
// the system's zone of that name. UTC times carry their zone already.
icaltimetype WithZone(icaltimetype time, icalproperty* property, icalcomponent* calendar) {
    if (time.is_date || icaltime_is_utc(time)) return time;
    icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (tzid == nullptr) return time;
    const char* name = icalparameter_get_tzid(tzid);
    if (name == nullptr) return time;
    icaltimezone* zone = icalcomponent_get_timezone(calendar, name);
    if (zone != nullptr && !ZoneIsSafe(zone)) zone = nullptr;
    if (zone == nullptr) zone = icaltimezone_get_builtin_timezone(name);
    if (zone == nullptr) zone = icaltimezone_get_builtin_timezone_from_tzid(name);
    if (zone != nullptr) time.zone = zone;
    return time;
}

bool Usable(const icaltimetype& t) {
    return !icaltime_is_null_time(t) && icaltime_is_valid_time(t) && t.year >= kFirstEventYear &&
           t.year <= kLastEventYear && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31;
}

struct LocalStart {
    CivilDate date;
    int minute = -1;  // -1: a whole day
};

// Dates stay as they are, floating times too; zoned times go through the absolute time
// into the local zone.
LocalStart ToLocal(const icaltimetype& t) {
    LocalStart local;
    local.date = {t.year, t.month, t.day};
    if (t.is_date) return local;
    local.minute = t.hour * 60 + t.minute;
    if (t.zone == nullptr) return local;
    const time_t absolute = icaltime_as_timet_with_zone(t, t.zone);
    std::tm tm{};
    if (localtime_r(&absolute, &tm) == nullptr) return local;
    local.date = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    local.minute = tm.tm_hour * 60 + tm.tm_min;
    return local;
}

bool SameInstant(const icaltimetype& a, const icaltimetype& b) {
    if (a.is_date || b.is_date) return a.year == b.year && a.month == b.month && a.day == b.day;
    return icaltime_as_timet_with_zone(a, a.zone) == icaltime_as_timet_with_zone(b, b.zone);
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + NumText(n); }

// "4. September": the end of a range written so that the day-info lookup can never take it
// for a date of its own.
std::string DayAndMonthName(const CivilDate& d) {
    return NumText(d.day) + ". " + std::string(MonthName(d.month));
}

struct Event {
    icalcomponent* component = nullptr;
    icaltimetype start{};
    long long spanDays = 1;  // whole-day events
    std::string summary;
    bool single = false;  // a changed instance of a series (RECURRENCE-ID)
};

// Every start of the event from its rules, dates and DTSTART, within reach of the year.
std::vector<icaltimetype> Starts(const Event& e, icalcomponent* calendar, int year) {
    std::vector<icaltimetype> starts{e.start};
    if (e.single) return starts;
    icaltimetype from = icaltime_null_time();
    from.year = year;
    from.month = 1;
    from.day = 1;
    from.is_date = e.start.is_date;
    from.zone = e.start.zone;
    // A day of slack on either side for the shift into the local zone.
    icaltime_adjust(&from, -static_cast<int>(std::min<long long>(e.spanDays, 400)), 0, 0, 0);
    icaltimetype to = from;
    to.year = year + 1;
    to.month = 1;
    to.day = 2;
    for (icalproperty* p = icalcomponent_get_first_property(e.component, ICAL_RRULE_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(e.component, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (rule.freq == ICAL_NO_RECURRENCE) continue;
        std::unique_ptr<icalrecur_iterator, IteratorFree> it(icalrecur_iterator_new(rule, e.start));
        if (!it) continue;
        if (rule.count == 0 && icaltime_compare(from, e.start) > 0)
            icalrecur_iterator_set_start(it.get(), from);
        for (int step = 0; step < kMaxRuleSteps; ++step) {
            const icaltimetype next = icalrecur_iterator_next(it.get());
            if (icaltime_is_null_time(next) || !Usable(next)) break;
            if (icaltime_compare(next, to) >= 0) break;
            if (icaltime_compare(next, from) >= 0) starts.push_back(next);
        }
    }
    for (icalproperty* p = icalcomponent_get_first_property(e.component, ICAL_RDATE_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(e.component, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        icaltimetype t = icaltime_is_null_time(value.time) ? value.period.start : value.time;
        if (!Usable(t)) continue;
        starts.push_back(WithZone(t, p, calendar));
    }
    return starts;
}

bool Excluded(const icaltimetype& start, const Event& e, icalcomponent* calendar,
              const std::vector<icaltimetype>& overridden) {
    for (icalproperty* p = icalcomponent_get_first_property(e.component, ICAL_EXDATE_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(e.component, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype t = icalproperty_get_exdate(p);
        if (Usable(t) && SameInstant(start, WithZone(t, p, calendar))) return true;
    }
    for (const icaltimetype& t : overridden)
        if (SameInstant(start, t)) return true;
    return false;
}

std::optional<Event> ReadEvent(icalcomponent* component, icalcomponent* calendar) {
    if (icalcomponent_get_status(component) == ICAL_STATUS_CANCELLED) return std::nullopt;
    Event e;
    e.component = component;
    const char* summary = icalcomponent_get_summary(component);
    e.summary = OneLineText(summary == nullptr ? "" : summary);
    if (e.summary.empty()) return std::nullopt;
    icalproperty* start = icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
    if (start == nullptr) return std::nullopt;
    e.start = WithZone(icalproperty_get_dtstart(start), start, calendar);
    if (!Usable(e.start)) return std::nullopt;
    e.single = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY) != nullptr;
    if (!e.start.is_date) return e;
    icaltimetype end = icaltime_null_time();
    if (icalproperty* p = icalcomponent_get_first_property(component, ICAL_DTEND_PROPERTY)) {
        end = icalproperty_get_dtend(p);
    } else if (icalproperty* d =
                   icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY)) {
        const icaldurationtype duration = icalproperty_get_duration(d);
        if (!icaldurationtype_is_bad_duration(duration) && !duration.is_neg &&
            duration.days + duration.weeks * 7 < 100000) {
            end = e.start;
            icaltime_adjust(&end, static_cast<int>(duration.days + duration.weeks * 7), 0, 0, 0);
        }
    }
    if (Usable(end)) {
        const long long days = DayNumberOf({end.year, end.month, end.day}) -
                               DayNumberOf({e.start.year, e.start.month, e.start.day});
        if (days > 1) e.spanDays = days;
    }
    return e;
}

void AddNotes(const Event& e, icalcomponent* calendar, int year,
              const std::vector<icaltimetype>& overridden, std::vector<DayNote>& notes) {
    std::set<std::pair<int, int>> days;
    for (const icaltimetype& start : Starts(e, calendar, year)) {
        if (Excluded(start, e, calendar, overridden)) continue;
        const LocalStart local = ToLocal(start);
        DayNote note;
        CivilDate day = local.date;
        if (local.minute >= 0) {
            if (day.year != year) continue;
            note.minuteOfDay = local.minute;
            note.text =
                TwoDigits(local.minute / 60) + ":" + TwoDigits(local.minute % 60) + " " + e.summary;
        } else if (e.spanDays > 1) {
            const CivilDate last = CivilDateOf(DayNumberOf(day) + e.spanDays - 1);
            if (last.year < year || day.year > year) continue;
            if (day.year < year) day = {year, 1, 1};
            note.text = e.summary + " (bis " + DayAndMonthName(last) + ")";
        } else {
            if (day.year != year) continue;
            note.text = e.summary;
        }
        if (!days.insert({day.month, day.day}).second) continue;
        note.month = day.month;
        note.day = day.day;
        notes.push_back(std::move(note));
    }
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

void ReadCalendar(icalcomponent* calendar, int year, std::vector<DayNote>& notes) {
    const std::vector<icalcomponent*> events = EventsOf(calendar);
    // Instances moved or changed by an event of their own (RECURRENCE-ID) leave the series.
    std::map<std::string, std::vector<icaltimetype>> overridden;
    for (icalcomponent* c : events) {
        icalproperty* id = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
        const char* uid = icalcomponent_get_uid(c);
        if (id == nullptr || uid == nullptr) continue;
        const icaltimetype t = WithZone(icalproperty_get_recurrenceid(id), id, calendar);
        if (Usable(t)) overridden[uid].push_back(t);
    }
    const std::vector<icaltimetype> none;
    for (icalcomponent* c : events) {
        const std::optional<Event> e = ReadEvent(c, calendar);
        if (!e) continue;
        const char* uid = icalcomponent_get_uid(c);
        const auto found = e->single || uid == nullptr ? overridden.end() : overridden.find(uid);
        AddNotes(*e, calendar, year, found == overridden.end() ? none : found->second, notes);
    }
}

}  // namespace

std::vector<DayNote> EventNotes(std::string_view bytes, int year) {
    std::vector<DayNote> notes;
    if (year < kFirstEventYear || year > kLastEventYear) return notes;
    const std::string text = DecodeFileBytes(bytes);
    icalerror_set_errors_are_fatal(0);
    std::unique_ptr<icalcomponent, ComponentFree> root(icalparser_parse_string(text.c_str()));
    if (!root) return notes;
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        ReadCalendar(root.get(), year, notes);
    } else {
        std::vector<icalcomponent*> calendars;
        for (icalcomponent* c =
                 icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             c != nullptr;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            calendars.push_back(c);
        for (icalcomponent* c : calendars) ReadCalendar(c, year, notes);
    }
    SortDayNotes(notes);
    return notes;
}

}  // namespace orvalo
