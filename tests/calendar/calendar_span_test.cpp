#include "calendar/calendar_span.h"

#include <gtest/gtest.h>

namespace orvalo {
namespace {

TEST(CalendarSpan, TwelveMonthsFromTheStartMonth) {
    struct Case {
        long long year;
        double start;
        CalendarSpan::Month first, last;
        const char* text;
    };
    const Case cases[] = {
        {2027, 1, {2027, 1}, {2027, 12}, "2027"},     {2027, 8, {2027, 8}, {2028, 7}, "2027/28"},
        {2028, 9, {2028, 9}, {2029, 8}, "2028/29"},   {2027, 12, {2027, 12}, {2028, 11}, "2027/28"},
        {1999, 8, {1999, 8}, {2000, 7}, "1999/2000"}, {2008, 2, {2008, 2}, {2009, 1}, "2008/09"},
        {2027, 0, {2027, 1}, {2027, 12}, "2027"},     {2027, 13, {2027, 1}, {2027, 12}, "2027"},
        {2027, 8.5, {2027, 1}, {2027, 12}, "2027"},
    };
    for (const Case& c : cases) {
        const CalendarSpan span(c.year, c.start);
        EXPECT_EQ(span.At(0), c.first) << c.year << " " << c.start;
        EXPECT_EQ(span.At(11), c.last) << c.year << " " << c.start;
        EXPECT_EQ(span.YearText(), c.text);
        for (int i = 0; i < 12; ++i) {
            const CalendarSpan::Month m = span.At(i);
            EXPECT_EQ(span.IndexOf(m.month), i);
            EXPECT_EQ(span.YearOf(m.month), m.year);
            EXPECT_TRUE(span.Holds(m.year, m.month));
            EXPECT_FALSE(span.Holds(m.year + 1, m.month));
        }
    }
}

// Months named by their number in the year; in a span over New Year "11 to 2" is November to
// February, "2 to 11" runs backwards and is refused.
TEST(CalendarSpan, MonthRangesByTheirNumberInTheYear) {
    struct Case {
        double start, first, last;
        bool ok;
        int from, to;
    };
    const Case cases[] = {
        {1, 3, 3, true, 2, 2},   {1, 7, 12, true, 6, 11}, {8, 11, 2, true, 3, 6},
        {8, 8, 7, true, 0, 11},  {8, 2, 11, false, 0, 0}, {1, 5, 4, false, 0, 0},
        {1, 0, 12, false, 0, 0}, {9, 1, 13, false, 0, 0},
    };
    for (const Case& c : cases) {
        CalendarSpan::IndexRange range;
        const CalendarSpan span(2027, c.start);
        ASSERT_EQ(span.RangeOf(c.first, c.last, range), c.ok) << c.first << "-" << c.last;
        if (!c.ok) continue;
        EXPECT_EQ(range.first, c.from);
        EXPECT_EQ(range.last, c.to);
    }
}

}  // namespace
}  // namespace orvalo
