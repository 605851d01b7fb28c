#include "import/recurrence_rule.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <string>
#include <vector>

#include "import/calendar_days.h"

namespace orvalo {
namespace {

long long Wall(const icaltimetype& t) {
    return DayNumberOf({t.year, t.month, t.day}) * kSecondsPerDay + t.hour * 3600LL +
           t.minute * 60LL + t.second;
}

const long long kFrom = DayNumberOf({2027, 1, 1}) * kSecondsPerDay;
const long long kTo = DayNumberOf({2028, 1, 1}) * kSecondsPerDay;

// What libical makes of the rule in 2027, walked from the start: the reference for rules that
// libical expands quickly.
std::vector<long long> ByLibical(const std::string& rrule, const std::string& dtstart) {
    icalerror_set_errors_are_fatal(0);
    const icalrecurrencetype rule = icalrecurrencetype_from_string(rrule.c_str());
    const icaltimetype start = icaltime_from_string(dtstart.c_str());
    icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
    std::vector<long long> found;
    for (int step = 0; step < 2000000; ++step) {
        const icaltimetype t = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(t) || Wall(t) >= kTo) break;
        if (Wall(t) >= kFrom) found.push_back(Wall(t));
    }
    icalrecur_iterator_free(it);
    return found;
}

RecurrenceRule RuleFrom(const std::string& rrule) {
    const icalrecurrencetype r = icalrecurrencetype_from_string(rrule.c_str());
    RecurrenceRule rule;
    rule.frequency = static_cast<Frequency>(r.freq);
    rule.interval = r.interval;
    rule.count = r.count;
    if (!icaltime_is_null_time(r.until)) rule.until = Wall(r.until);
    const auto values = [](const short* list, int size) {
        std::vector<int> v;
        for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) v.push_back(list[i]);
        return v;
    };
    rule.bySecond = values(r.by_second, ICAL_BY_SECOND_SIZE);
    rule.byMinute = values(r.by_minute, ICAL_BY_MINUTE_SIZE);
    rule.byHour = values(r.by_hour, ICAL_BY_HOUR_SIZE);
    rule.byMonthDay = values(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    rule.byYearDay = values(r.by_year_day, ICAL_BY_YEARDAY_SIZE);
    rule.byWeekNo = values(r.by_week_no, ICAL_BY_WEEKNO_SIZE);
    rule.byMonth = values(r.by_month, ICAL_BY_MONTH_SIZE);
    rule.bySetPos = values(r.by_set_pos, ICAL_BY_SETPOS_SIZE);
    for (const int d : values(r.by_day, ICAL_BY_DAY_SIZE))
        rule.byDay.push_back(
            {(static_cast<int>(icalrecurrencetype_day_day_of_week(static_cast<short>(d))) + 5) % 7,
             icalrecurrencetype_day_position(static_cast<short>(d))});
    if (r.week_start != ICAL_NO_WEEKDAY) rule.weekStart = (static_cast<int>(r.week_start) + 5) % 7;
    return rule;
}

std::vector<long long> ByEngine(const RecurrenceRule& rule, const std::string& dtstart,
                                WorkBudget& budget) {
    std::vector<long long> found;
    ExpandRule(rule, Wall(icaltime_from_string(dtstart.c_str())), kFrom, kTo, budget,
               [&](long long t) {
                   found.push_back(t);
                   return t + 1;
               });
    return found;
}

TEST(RecurrenceRule, GivesTheOccurrencesLibicalGivesInTheYear) {
    static_assert(static_cast<int>(Frequency::Yearly) == ICAL_YEARLY_RECURRENCE);
    struct Case {
        const char* rule;
        const char* start;
    };
    const Case cases[] = {
        {"FREQ=DAILY", "20260301T090000"},
        {"FREQ=DAILY;INTERVAL=3;BYHOUR=8,20;BYMINUTE=15", "20261230T081500"},
        {"FREQ=DAILY;BYMONTH=2,7;BYDAY=MO,FR", "20200101T070000"},
        {"FREQ=DAILY;COUNT=10", "20270327T120000"},
        {"FREQ=DAILY;UNTIL=20270210T000000", "20270201T100000"},
        {"FREQ=WEEKLY", "20250107T193000"},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;WKST=SU", "20261201T180000"},
        {"FREQ=WEEKLY;BYDAY=MO,WE,FR;BYMONTH=3;COUNT=20", "20270101T060000"},
        {"FREQ=WEEKLY;BYDAY=SA,SU;BYHOUR=10,14", "20270102T100000"},
        {"FREQ=MONTHLY", "20260131T100000"},
        {"FREQ=MONTHLY;BYDAY=1MO,-1FR", "20240105T190000"},
        {"FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13", "20200313T000000"},
        {"FREQ=MONTHLY;BYMONTHDAY=-1,15;INTERVAL=2", "20261015T080000"},
        {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "20270129T170000"},
        {"FREQ=MONTHLY;COUNT=30", "20250115T100000"},
        {"FREQ=YEARLY", "19400503T000000"},
        {"FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", "19960331T020000"},
        {"FREQ=YEARLY;BYDAY=20MO", "19970519T090000"},
        {"FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO", "19970512T090000"},
        {"FREQ=YEARLY;BYYEARDAY=1,100,-1", "20000101T120000"},
        {"FREQ=YEARLY;BYMONTH=1,7;BYMONTHDAY=1,-1", "20000101T120000"},
        {"FREQ=YEARLY;INTERVAL=4;BYMONTH=11;BYDAY=TU;BYMONTHDAY=2,3,4,5,6,7,8", "19961105T090000"},
        {"FREQ=YEARLY;COUNT=5", "20240229T100000"},
        {"FREQ=YEARLY;COUNT=5", "20230101T100000"},
        {"FREQ=HOURLY;INTERVAL=5", "20261231T233000"},
        {"FREQ=HOURLY;BYHOUR=9,17;BYMINUTE=0,30", "20270101T090000"},
        {"FREQ=HOURLY;COUNT=50", "20270302T220000"},
        {"FREQ=MINUTELY;INTERVAL=1447;COUNT=400", "20261201T000000"},
        {"FREQ=MINUTELY;BYHOUR=12;BYMINUTE=0,1;BYDAY=SU", "20270103T120000"},
        {"FREQ=SECONDLY;INTERVAL=86401;BYMONTH=5", "20270101T000000"},
        {"FREQ=SECONDLY;BYSECOND=0;BYMINUTE=0;BYHOUR=0;BYMONTHDAY=1", "20270101T000000"},
    };
    for (const Case& c : cases) {
        WorkBudget budget(10000000);
        EXPECT_EQ(ByEngine(RuleFrom(c.rule), c.start, budget), ByLibical(c.rule, c.start))
            << c.rule << " from " << c.start;
    }
}

// A series with a COUNT begun long ago reaches the year by arithmetic, in a handful of steps;
// a rule that can never happen spends no more than the days it looks at.
TEST(RecurrenceRule, ReachesTheYearWithoutWalkingThere) {
    struct Case {
        const char* rule;
        const char* start;
        std::size_t occurrences;
        long long maxSteps;
    };
    const Case cases[] = {
        {"FREQ=DAILY;COUNT=200000", "17000101T100000", 365, 1000},
        {"FREQ=HOURLY;COUNT=200000", "20100101T000000", 365 * 24, 20000},
        {"FREQ=WEEKLY;BYDAY=MO,TH;COUNT=1000000", "00010101T120000", 104, 2000},
        {"FREQ=MONTHLY;BYMONTHDAY=1,15;COUNT=1000000", "00010101T120000", 24, 2000},
        {"FREQ=YEARLY;BYMONTH=2,8;COUNT=100000", "00010110T120000", 2, 2000},
        {"FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30", "00010101T000000", 0, 1000},
        {"FREQ=MONTHLY;BYSETPOS=40;BYDAY=MO", "00010101T000000", 0, 2000},
        {"FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30", "00010101T000000", 0, 1000},
    };
    for (const Case& c : cases) {
        const long long given = 10000000;
        WorkBudget budget(given);
        EXPECT_EQ(ByEngine(RuleFrom(c.rule), c.start, budget).size(), c.occurrences) << c.rule;
        EXPECT_LE(budget.Spent(given), c.maxSteps) << c.rule;
    }
}

// Where the count ends inside the year, it ends on the right day, reached without walking.
TEST(RecurrenceRule, ACountBegunLongAgoEndsOnItsDay) {
    const long long days = DayNumberOf({2027, 1, 10}) - DayNumberOf({1700, 1, 1}) + 1;
    const long long given = 10000000;
    WorkBudget budget(given);
    const std::vector<long long> found =
        ByEngine(RuleFrom("FREQ=DAILY;COUNT=" + std::to_string(days)), "17000101T100000", budget);
    ASSERT_EQ(found.size(), 10u);
    EXPECT_EQ(found.back(), DayNumberOf({2027, 1, 10}) * kSecondsPerDay + 10 * 3600);
    EXPECT_LE(budget.Spent(given), 100);
}

// What libical leaves aside counts as the rules say: BYSETPOS picks from each period's set.
TEST(RecurrenceRule, SetPositionsPickFromEachPeriod) {
    WorkBudget budget(1000000);
    const std::vector<long long> found = ByEngine(
        RuleFrom("FREQ=WEEKLY;BYDAY=SA,SU;BYHOUR=10,14;BYSETPOS=-1"), "20270102T100000", budget);
    ASSERT_EQ(found.size(), 52u);
    EXPECT_EQ(found.front(), DayNumberOf({2027, 1, 3}) * kSecondsPerDay + 14 * 3600);
    const std::vector<long long> lastDays =
        ByEngine(RuleFrom("FREQ=DAILY;BYMONTHDAY=-1"), "20270101T080000", budget);
    ASSERT_EQ(lastDays.size(), 12u);
    EXPECT_EQ(lastDays[1], DayNumberOf({2027, 2, 28}) * kSecondsPerDay + 8 * 3600);
}

TEST(RecurrenceRule, StopsWhenTheBudgetIsSpent) {
    WorkBudget budget(1000);
    const std::vector<long long> found =
        ByEngine(RuleFrom("FREQ=SECONDLY;BYSECOND=59;INTERVAL=2"), "20270101T000000", budget);
    EXPECT_TRUE(budget.Exhausted());
    EXPECT_LE(found.size(), 1000u);
}

}  // namespace
}  // namespace orvalo
