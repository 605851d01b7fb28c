#include "calendar/day_ranges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/year_days.h"
#include "document/day_info.h"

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

TEST(DayRanges, TheNoteOfADayIsNoLongerThanTheLongestDayText) {
    const std::vector<DayRange> ranges =
        ReadDayRanges("1.1. " + std::string(5000, 'x') + " (bis 31.12.)\r\n2.1. Ski (bis 3.1.)");
    ASSERT_EQ(ranges.size(), 2u);
    const std::string note = NoteWithRanges("Chorprobe", {&ranges[0], &ranges[1]});
    EXPECT_EQ(note.size(), kLongestDayText);
    EXPECT_EQ(note, ("Chorprobe; " + std::string(5000, 'x')).substr(0, kLongestDayText));
    // Never inside a character: "ü" is two bytes, and the cut falls between them.
    std::string wide;
    for (int i = 0; i < 2100; ++i) wide += "ü";
    const std::string cut = NoteWithRanges("a" + wide, {&ranges[1]});
    EXPECT_EQ(cut, "a" + wide.substr(0, kLongestDayText - 2));
}

// Every date's ranges as a plain walk over all of them finds them.
std::string CoveringByWalk(const std::vector<DayRange>& ranges, int day, int month) {
    std::string out;
    for (const DayRange& r : ranges)
        if (r.Covers(day, month)) out += r.text + "|";
    return out;
}

std::string CoveringOf(const DayRangesOfYear& year, int day, int month) {
    std::string out;
    for (const DayRange* r : year.Covering(day, month)) out += r->text + "|";
    return out;
}

DayRangesOfYear& ReadLines(DayRangesOfYear& year, const std::string& text) {
    const DayInfoIndex notes(text, [&year](std::string_view line) { year.AddLine(line); });
    return year;
}

TEST(DayRangesOfYear, EachDateNamesTheRangesThatCoverItInTheirOrder) {
    const std::string text =
        "1.1 Neujahr\r\n23.12. Weihnachtsferien (bis 6. Januar)\r\n"
        "10.4. Osterferien (bis 22. April); Zahnarzt\n12.4. Kur (bis 30.4.)\r\n"
        "15.4. Fest (bis 15.4.)\r\n26.7. Sommerferien (bis 4. September)\r\n"
        "20.4. Messe (bis 2.5.)\r\n5.2. 17:00 Chorprobe; Skifreizeit (bis 7.2.)";
    const std::vector<DayRange> walked = ReadDayRanges(text);
    ASSERT_EQ(walked.size(), 7u);
    DayRangesOfYear year;
    ReadLines(year, text);
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            EXPECT_EQ(CoveringOf(year, day, month), CoveringByWalk(walked, day, month))
                << day << '.' << month;
            bool begins = false;
            for (const DayRange& r : walked) begins = begins || r.BeginsOn(day, month);
            EXPECT_EQ(year.BeginsOn(day, month), begins) << day << '.' << month;
        }
    }
    EXPECT_EQ(CoveringOf(year, 0, 1), "");
    EXPECT_EQ(CoveringOf(year, 15, 13), "");
}

TEST(DayRangesOfYear, ADateCoveredByAFloodNamesTheFirstOnesOnly) {
    // 100 ranges over the year but its last day, then one of that last day, one beginning
    // inside the flood and one after it.
    std::string text;
    for (int n = 0; n < 100; ++n) text += "1.1. Ferien " + std::to_string(n) + " (bis 30.12.)\r\n";
    text += "31.12. Silvesterferien (bis 31.12.)\r\n5.5. Messe (bis 6.5.)\r\n";
    text += "2.1. Ferien 0 (bis 3.1.)";
    DayRangesOfYear year;
    ReadLines(year, text);
    std::string first;
    for (std::size_t n = 0; n < DayRangesOfYear::kMostRangesOfADay; ++n)
        first += "Ferien " + std::to_string(n) + " (bis 30.12.)|";
    for (const auto& [day, month] : {std::pair{1, 1}, {2, 1}, {5, 5}, {30, 12}}) {
        EXPECT_EQ(year.Covering(day, month).size(), DayRangesOfYear::kMostRangesOfADay);
        EXPECT_EQ(CoveringOf(year, day, month), first) << day << '.' << month;
    }
    EXPECT_EQ(CoveringOf(year, 31, 12), "Silvesterferien (bis 31.12.)|");
    // A range begins on its first day even where the date names no more of them.
    EXPECT_TRUE(year.BeginsOn(5, 5));
    EXPECT_TRUE(year.BeginsOn(2, 1));
    EXPECT_FALSE(year.BeginsOn(6, 5));
}

TEST(YearDays, TheDaysOfTheYearTakeTheFirstNoteOfADateAndTheRangesOverIt) {
    Document doc;
    doc.table.SetSlot(slot::kDayInfo,
                      "3.5 Geburtstag Oma\r\n1.5. Ferien (bis 4.5.)\r\n3.5. Zahnarzt\r\n"
                      "1.5. Maifeier\r\n3.5. Kur (bis 3.5.)");
    const YearDays days(doc, 2027);
    struct Case {
        int day, month;
        const char* note;
        const char* withRanges;
        bool begins;
    };
    const Case cases[] = {
        {30, 4, "", "", false},
        {1, 5, "Ferien (bis 4.5.)", "Ferien (bis 4.5.)", true},
        {2, 5, "", "Ferien (bis 4.5.)", false},
        // The first line of the date wins; the ranges it lacks are joined to it.
        {3, 5, "Geburtstag Oma", "Geburtstag Oma; Ferien (bis 4.5.); Kur (bis 3.5.)", true},
        {4, 5, "", "Ferien (bis 4.5.)", false},
        {5, 5, "", "", false},
    };
    for (const Case& c : cases) {
        const DayRecord& r = days.At(c.day, c.month);
        EXPECT_EQ(r.note, c.note) << c.day << '.' << c.month;
        EXPECT_EQ(r.NoteWithRanges(), c.withRanges) << c.day << '.' << c.month;
        EXPECT_EQ(r.rangeBegins, c.begins) << c.day << '.' << c.month;
    }
    // A date of another year has the note of its day and month, and no ranges of this one.
    DayRecord room;
    const DayRecord& other = days.Of(CurrentDate{3, 5, 2028}, room);
    EXPECT_EQ(other.note, "Geburtstag Oma");
    EXPECT_TRUE(other.ranges.empty());
}

}  // namespace
}  // namespace orvalo
