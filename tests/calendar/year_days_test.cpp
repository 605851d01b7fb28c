#include "calendar/year_days.h"

#include <gtest/gtest.h>

namespace orvalo {
namespace {

Document YearWithNotes() {
    Document doc;
    doc.table.SetSlot(slot::kYear, "2027");
    doc.table.SetSlot(slot::kDayInfo, "1.1 Empfang\r\n4.1 Dienstbeginn");
    for (int k = 1; k <= 19; ++k) doc.holidayChoices.SetEntry(k, "ja");
    return doc;
}

// Every record carries its DIN 1355 week, the days around New Year included.
TEST(YearDays, EachDateCarriesItsDinWeek) {
    const Document doc = YearWithNotes();
    const YearDays days(doc, 2027);
    struct Case {
        int day, month, week;
    };
    for (const Case c : {Case{1, 1, 53}, Case{3, 1, 53}, Case{4, 1, 1}, Case{10, 1, 1},
                         Case{11, 1, 2}, Case{27, 12, 52}, Case{31, 12, 52}}) {
        SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + ".");
        EXPECT_EQ(days.At(c.day, c.month).week, c.week);
    }
    EXPECT_EQ(days.At(30, 2).week, 0);  // no such date
}

// A date of the year is its stored record; one of another year is computed into the caller's
// record with the facts of its own year, notes by day and month.
TEST(YearDays, OfGivesTheStoredRecordOrComputesAnotherYearsDate) {
    const Document doc = YearWithNotes();
    const YearDays days(doc, 2027);
    DayRecord other;
    EXPECT_EQ(&days.Of(CurrentDate{1, 1, 2027}, other), &days.At(1, 1));

    const DayRecord& next = days.Of(CurrentDate{4, 1, 2028}, other);
    EXPECT_EQ(&next, &other);
    EXPECT_EQ(next.weekday, "Di");
    EXPECT_EQ(next.week, 1);
    EXPECT_EQ(next.note, "Dienstbeginn");

    // The record is cleared before it is filled again: nothing of the last date stays.
    const DayRecord& missing = days.Of(CurrentDate{30, 2, 2028}, other);
    EXPECT_TRUE(missing.weekday.empty());
    EXPECT_TRUE(missing.note.empty());
    EXPECT_EQ(missing.week, 0);

    // A fraction of a day is no date of the stored year.
    EXPECT_NE(&days.Of(CurrentDate{1.5, 1, 2027}, other), &days.At(1, 1));
}

}  // namespace
}  // namespace orvalo
