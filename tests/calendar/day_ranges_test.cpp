#include "calendar/day_ranges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvalo {
namespace {

std::string Shown(const std::vector<DayRange>& ranges) {
    std::string out;
    for (const DayRange& r : ranges) {
        if (!out.empty()) out += " | ";
        out += std::to_string(r.firstDay) + "." + std::to_string(r.firstMonth) + ".-" +
               std::to_string(r.lastDay) + "." + std::to_string(r.lastMonth) + ". " + r.text;
    }
    return out;
}

TEST(DayRanges, NotesEndingInBisAreRangesFromTheirDateToTheEnd) {
    struct Case {
        const char* text;
        const char* ranges;
    };
    const Case cases[] = {
        {"26.7. Sommerferien Thüringen (bis 4. September)",
         "26.7.-4.9. Sommerferien Thüringen (bis 4. September)"},
        // The earlier form, with or without the last point, with leading zeros.
        {"26.7. Sommerferien (bis 4.9.)", "26.7.-4.9. Sommerferien (bis 4.9.)"},
        {"26.7. Sommerferien (bis 4.9)", "26.7.-4.9. Sommerferien (bis 4.9)"},
        {"03.02.2025 Winterferien (bis 07.02.)", "3.2.-7.2. Winterferien (bis 07.02.)"},
        // Several notes on one line: each one ending in "(bis ...)" is a range of its own.
        {"5.2. Skifreizeit (bis 7.2.); 17:00 Chorprobe", "5.2.-7.2. Skifreizeit (bis 7.2.)"},
        {"5.2. 17:00 Chorprobe; Skifreizeit (bis 7.2.)", "5.2.-7.2. Skifreizeit (bis 7.2.)"},
        // A note the importer kept whole behind a no-break space.
        {"1.3.\xC2\xA0"
         "1. Lauf (bis 3. März)",
         "1.3.-3.3. 1. Lauf (bis 3. März)"},
        // Over the year's end: cut at 31 December.
        {"23.12. Weihnachtsferien (bis 6. Januar)",
         "23.12.-31.12. Weihnachtsferien (bis 6. Januar)"},
        {"1.1. Weihnachtsferien (bis 4. Januar)", "1.1.-4.1. Weihnachtsferien (bis 4. Januar)"},
        // One day is a range too.
        {"4.9. Fest (bis 4.9.)", "4.9.-4.9. Fest (bis 4.9.)"},
        // Lines of both kinds, LF or CR LF.
        {"1.1 Neujahr\r\n10.4. Osterferien (bis 22. April)\n12.4. Zahnarzt",
         "10.4.-22.4. Osterferien (bis 22. April)"},
        // No range: no end date, an end that is no date, text behind it, no leading date.
        {"26.7. Sommerferien (bis Ende August)", ""},
        {"26.7. Sommerferien (bis 4. Sept.)", ""},
        {"26.7. Sommerferien (bis 32.8.)", ""},
        {"26.7. Sommerferien (bis 4.13.)", ""},
        {"26.7. Sommerferien (bis 4.9.) danach Umzug", ""},
        {"Sommerferien (bis 4.9.)", ""},
        {"26.7. Sommerferien bis 4.9.", ""},
        {"(bis 4.9.)", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(ReadDayRanges(c.text)), c.ranges) << c.text;
}

TEST(DayRanges, CoverTheirDaysAndNoOthers) {
    const std::vector<DayRange> ranges =
        ReadDayRanges("26.7. Sommerferien Thüringen (bis 4. September)");
    ASSERT_EQ(ranges.size(), 1u);
    const DayRange& r = ranges[0];
    struct Case {
        int day, month;
        bool covered;
    };
    const Case cases[] = {{25, 7, false}, {26, 7, true}, {31, 7, true}, {1, 8, true},
                          {31, 8, true},  {4, 9, true},  {5, 9, false}, {26, 6, false}};
    for (const Case& c : cases)
        EXPECT_EQ(r.Covers(c.day, c.month), c.covered) << c.day << '.' << c.month;
    EXPECT_TRUE(r.BeginsOn(26, 7));
    EXPECT_FALSE(r.BeginsOn(27, 7));
}

TEST(DayRanges, TheNoteOfADayTakesTheRangeTextsItLacks) {
    const std::vector<DayRange> ranges =
        ReadDayRanges("5.2. Skifreizeit (bis 7.2.)\r\n6.2. Winterferien (bis 10.2.)");
    ASSERT_EQ(ranges.size(), 2u);
    const std::vector<const DayRange*> both = {&ranges[0], &ranges[1]};
    EXPECT_EQ(NoteWithRanges("", {}), "");
    EXPECT_EQ(NoteWithRanges("Chorprobe", {}), "Chorprobe");
    EXPECT_EQ(NoteWithRanges("", {&ranges[0]}), "Skifreizeit (bis 7.2.)");
    EXPECT_EQ(NoteWithRanges("Chorprobe", both),
              "Chorprobe; Skifreizeit (bis 7.2.); Winterferien (bis 10.2.)");
    // On its first day the note already holds the range.
    EXPECT_EQ(NoteWithRanges("Winterferien (bis 10.2.)", both),
              "Winterferien (bis 10.2.); Skifreizeit (bis 7.2.)");
}

}  // namespace
}  // namespace orvalo
