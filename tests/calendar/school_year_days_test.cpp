// The days of a calendar that starts in any month: every date of the twelve months carries the
// facts of its own year, as the calendar year of that year has them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/calendar_span.h"
#include "calendar/day_ranges.h"
#include "calendar/moon_phases.h"
#include "calendar/state_presets.h"
#include "calendar/year_days.h"

namespace orvalo {
namespace {

struct SpanCase {
    int start;
    int year;
    const char* first;  // "d.m.yyyy" of the span's first and last date
    const char* last;
};

// Start months 1, 8, 9 and 12 in 2027 and in the leap year 2028.
const SpanCase kSpans[] = {
    {1, 2027, "1.1.2027", "31.12.2027"}, {8, 2027, "1.8.2027", "31.7.2028"},
    {9, 2027, "1.9.2027", "31.8.2028"},  {12, 2027, "1.12.2027", "30.11.2028"},
    {1, 2028, "1.1.2028", "31.12.2028"}, {8, 2028, "1.8.2028", "31.7.2029"},
    {9, 2028, "1.9.2028", "31.8.2029"},  {12, 2028, "1.12.2028", "30.11.2029"},
};

std::string CaseName(const SpanCase& c) {
    return "Beginn " + std::to_string(c.start) + " " + std::to_string(c.year);
}

Document SpanDocument(int year, int start) {
    Document doc;
    doc.table.SetSlot(slot::kYear, std::to_string(year));
    doc.StartMonth = start;
    for (int k = 1; k <= 19; ++k) doc.holidayChoices.SetEntry(k, "ja");
    doc.holidayChoices.SetEntry(kMoonPhasesEntry, "ja");
    doc.table.SetSlot(slot::kBiorhythm, std::string(kOn));
    doc.table.SetSlot(slot::kBirthDay, "10");
    doc.table.SetSlot(slot::kBirthMonth, "3");
    doc.table.SetSlot(slot::kBirthYear, "1990");
    doc.table.SetSlot(slot::kDayInfo, "1.1 Empfang\r\n29.2 Schalttag\r\n4.10 Elternabend");
    return doc;
}

std::string DateText(const DayRecord& r) {
    return std::to_string(r.day) + "." + std::to_string(r.month) + "." +
           std::to_string(static_cast<int>(r.year));
}

// The span's dates in order, the ones that exist.
std::vector<const DayRecord*> SpanDates(const YearDays& days) {
    std::vector<const DayRecord*> dates;
    for (int i = 0; i < 12; ++i)
        for (int d = 1; d <= 31; ++d) {
            const DayRecord& r = days.At(d, days.Span().At(i).month);
            if (!r.weekday.empty()) dates.push_back(&r);
        }
    return dates;
}

// Every fact of every date of the span, for every state's law, is the one the calendar year of
// the date's own year gives it: holidays and movable feasts (Easter 2028 in spring 2028),
// named days, weeks, moon phases, biorhythm, notes.
TEST(SchoolYearDays, EveryDateHasTheFactsOfItsOwnYearInEveryState) {
    for (const StatePreset& state : StatePresets()) {
        for (const SpanCase& c : kSpans) {
            SCOPED_TRACE(CaseName(c) + " " + std::string(state.code));
            Document doc = SpanDocument(c.year, c.start);
            ApplyStatePreset(state, doc.holidayChoices);
            Document calendarYear = doc;
            calendarYear.StartMonth = 1;
            const YearDays span(doc, c.year);
            const YearDays first(calendarYear, c.year);
            const YearDays second(calendarYear, c.year + 1);
            const std::vector<const DayRecord*> dates = SpanDates(span);
            ASSERT_FALSE(dates.empty());
            EXPECT_EQ(DateText(*dates.front()), c.first);
            EXPECT_EQ(DateText(*dates.back()), c.last);
            EXPECT_EQ(dates.size(),
                      static_cast<std::size_t>(c.year % 4 == 0 && c.start <= 2        ? 366
                                               : (c.year + 1) % 4 == 0 && c.start > 2 ? 366
                                                                                      : 365));
            for (const DayRecord* r : dates) {
                const DayRecord& own = (r->year == c.year ? first : second).At(r->day, r->month);
                SCOPED_TRACE(DateText(*r));
                ASSERT_EQ(own.year, r->year);
                EXPECT_EQ(r->weekday, own.weekday);
                EXPECT_EQ(r->holiday, own.holiday);
                EXPECT_EQ(r->named, own.named);
                EXPECT_EQ(r->week, own.week);
                EXPECT_EQ(r->moonPhase, own.moonPhase);
                EXPECT_EQ(r->biorhythm, own.biorhythm);
                EXPECT_EQ(r->note, own.note);
            }
        }
    }
}

// The dates on both sides of New Year, named outright: New Year's Day and the Easter of the
// span's spring, whatever the start month.
TEST(SchoolYearDays, NewYearAndEasterOfTheSpringInsideTheSpan) {
    Document doc = SpanDocument(2027, 8);
    ApplyStatePreset(*FindStatePreset("BY"), doc.holidayChoices);
    const YearDays days(doc, 2027);
    EXPECT_EQ(days.At(31, 12).year, 2027);
    EXPECT_EQ(days.At(1, 1).year, 2028);
    EXPECT_EQ(days.At(1, 1).holiday, "Neujahr");
    EXPECT_EQ(days.At(1, 1).weekday, "Sa");            // 1.1.2028; 1.1.2027 was a Friday
    EXPECT_EQ(days.At(17, 4).holiday, "Ostermontag");  // 2028; in 2027 it was 29 March
    EXPECT_TRUE(days.At(29, 3).holiday.empty());
    EXPECT_EQ(days.At(29, 2).weekday, "Di");  // the leap day of 2028
    EXPECT_EQ(days.At(29, 2).note, "Schalttag");
    EXPECT_EQ(days.At(1, 11).holiday, "Allerheiligen");  // 2027

    // A date outside the span still has its own year's facts through Of.
    DayRecord other;
    const DayRecord& before = days.Of(CurrentDate{29, 3, 2027}, other);
    EXPECT_EQ(&before, &other);
    EXPECT_EQ(before.holiday, "Ostermontag");
}

// The week numbers of the 53-week years 2026 and 2032 over New Year inside a school year.
TEST(SchoolYearDays, WeekNumbersOfTheFiftyThreeWeekYears) {
    struct Case {
        int year, day, month, week;
    };
    for (const Case c : {Case{2026, 28, 12, 53}, Case{2026, 31, 12, 53}, Case{2026, 3, 1, 53},
                         Case{2026, 4, 1, 1}, Case{2032, 27, 12, 53}, Case{2032, 2, 1, 53},
                         Case{2032, 3, 1, 1}, Case{2027, 1, 1, 52}, Case{2027, 3, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) +
                     ". in the school year " + std::to_string(c.year));
        const Document doc = SpanDocument(c.year, 8);
        const YearDays days(doc, c.year);
        EXPECT_EQ(days.At(c.day, c.month).week, c.week);
    }
}

// A range over New Year runs on into January inside the span; in a calendar year it stops at
// 31 December as it always did; a range over the start month stops at the span's last day.
TEST(SchoolYearDays, RangesOverNewYearContinueInsideTheSpan) {
    struct Case {
        int start;
        int day, month;
        bool covered;
    };
    const Case cases[] = {
        {1, 20, 12, true},  {1, 31, 12, true}, {1, 1, 1, false}, {1, 3, 1, false},
        {8, 19, 12, false}, {8, 20, 12, true}, {8, 1, 1, true},  {8, 3, 1, true},
        {8, 4, 1, false},   {9, 31, 12, true}, {9, 3, 1, true},  {12, 20, 12, true},
        {12, 3, 1, true},   {12, 4, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Beginn " + std::to_string(c.start) + ", " + std::to_string(c.day) + "." +
                     std::to_string(c.month) + ".");
        Document doc = SpanDocument(2027, c.start);
        doc.table.SetSlot(slot::kDayInfo, "20.12. Weihnachtsferien (bis 3.1.)");
        const YearDays days(doc, 2027);
        const DayRecord& r = days.At(c.day, c.month);
        EXPECT_EQ(r.ranges.size(), c.covered ? 1u : 0u);
        EXPECT_EQ(r.NoteWithRanges(), c.covered ? "Weihnachtsferien (bis 3.1.)" : "");
    }

    // Over the start month: the summer holidays that begin in July 2028 end with the span.
    Document doc = SpanDocument(2027, 8);
    doc.table.SetSlot(slot::kDayInfo, "26.7. Sommerferien (bis 4.9.)");
    const YearDays days(doc, 2027);
    EXPECT_TRUE(days.At(31, 7).rangeBegins == false && days.At(31, 7).ranges.size() == 1u);
    EXPECT_TRUE(days.At(26, 7).rangeBegins);
    EXPECT_TRUE(days.At(1, 8).ranges.empty());
    EXPECT_TRUE(days.At(4, 9).ranges.empty());
}

}  // namespace
}  // namespace orvalo
