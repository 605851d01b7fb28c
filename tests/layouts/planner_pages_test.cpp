// Which pages the planner prints, in which order, with which days and week numbers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layouts/planner_runs.h"

namespace orvalo::planner_test {
namespace {

std::vector<std::string> Slice(const std::vector<std::string>& all, std::size_t from,
                               std::size_t count) {
    if (from >= all.size()) return {};
    const std::size_t end = std::min(all.size(), from + count);
    return std::vector<std::string>(all.begin() + static_cast<long>(from),
                                    all.begin() + static_cast<long>(end));
}

std::vector<std::string> RegisterPages() {
    std::vector<std::string> pages;
    for (char c = 'A'; c <= 'W'; ++c) pages.push_back(std::string("Register ") + c);
    pages.push_back("Register X-Z");
    return pages;
}

TEST(PlannerPages, WeekPerPageRunsThroughAYearStartingOnAThursday) {
    Document doc = PlannerDocument(8, 2026);
    doc.holidayChoices.SetEntry(30, "Montage");  // weeks as counted Mondays
    const std::vector<std::string> pages = Summaries(PrintPlanner(doc));
    const std::vector<std::string> start = {
        "Deckblatt 2026",
        "Januar",
        "Januar 0. Woche: 1 2 3 4",
        "Januar 1. Woche: 5 6 7 8 9 10 11",
        "Januar 2. Woche: 12 13 14 15 16 17 18",
        "Januar 3. Woche: 19 20 21 22 23 24 25",
        "Januar 4. Woche: 26 27 28 29 30 31",
        "Februar",
        // The week of 26 January goes on into February on a page of its own.
        "Februar 4. Woche: 1",
        "Februar 5. Woche: 2 3 4 5 6 7 8",
    };
    EXPECT_EQ(Slice(pages, 0, start.size()), start);
    // 52 Mondays, and one more page for every month that does not start on a Monday (all
    // but June).
    EXPECT_EQ(pages.size(), 1u + 12 + 52 + 11 + 24);
    const std::vector<std::string> juneStart = {"Juni", "Juni 22. Woche: 1 2 3 4 5 6 7"};
    const auto june = std::find(pages.begin(), pages.end(), "Juni");
    ASSERT_NE(june, pages.end());
    EXPECT_EQ(Slice(pages, static_cast<std::size_t>(june - pages.begin()), 2), juneStart);
    const std::vector<std::string> end = {"Dezember 52. Woche: 28 29 30 31"};
    EXPECT_EQ(Slice(pages, pages.size() - 25, 1), end);
    EXPECT_EQ(Slice(pages, pages.size() - 24, 24), RegisterPages());
}

TEST(PlannerPages, FourDaysPerPageCutFebruaryAtItsLastDay) {
    struct Case {
        int year;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {2026,
         {"Februar", "Februar 0. Woche: 1 2 3 4", "Februar 1. Woche: 5 6 7 8",
          "Februar 2. Woche: 9 10 11 12", "Februar 2. Woche: 13 14 15 16",
          "Februar 3. Woche: 17 18 19 20", "Februar 3. Woche: 21 22 23 24",
          "Februar 4. Woche: 25 26 27 28"}},
        // A leap year's 29th stands alone on the last page.
        {2028,
         {"Februar", "Februar 0. Woche: 1 2 3 4", "Februar 0. Woche: 5 6 7 8",
          "Februar 1. Woche: 9 10 11 12", "Februar 1. Woche: 13 14 15 16",
          "Februar 2. Woche: 17 18 19 20", "Februar 3. Woche: 21 22 23 24",
          "Februar 3. Woche: 25 26 27 28", "Februar 4. Woche: 29"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        Document doc = PlannerDocument(9, c.year);
        doc.holidayChoices.SetEntry(30, "Montage");  // weeks as counted Mondays
        const std::vector<std::string> pages = Summaries(PrintPlanner(doc, {2, 2}));
        std::vector<std::string> want = c.pages;
        for (const std::string& r : RegisterPages()) want.push_back(r);
        EXPECT_EQ(pages, want);
    }
}

TEST(PlannerPages, FourDaysPerPageCoverTheWholeYear) {
    Document doc = PlannerDocument(9, 2026);
    doc.holidayChoices.SetEntry(30, "Montage");  // weeks as counted Mondays
    const std::vector<std::string> pages = Summaries(PrintPlanner(doc));
    const std::vector<std::string> start = {
        "Deckblatt 2026",
        "Januar",
        "Januar 0. Woche: 1 2 3 4",
        "Januar 1. Woche: 5 6 7 8",
        "Januar 1. Woche: 9 10 11 12",
    };
    EXPECT_EQ(Slice(pages, 0, start.size()), start);
    const std::vector<std::string> januaryEnd = {"Januar 4. Woche: 29 30 31", "Februar"};
    EXPECT_EQ(Slice(pages, 9, 2), januaryEnd);
    // Eight pages for a month of 30 or 31 days, seven for February.
    EXPECT_EQ(pages.size(), 1u + 12 + 11 * 8 + 7 + 24);
}

TEST(PlannerPages, DayPerPageHasAPageForEveryExistingDate) {
    Document doc = PlannerDocument(10, 2026);
    doc.holidayChoices.SetEntry(30, "Montage");  // weeks as counted Mondays
    const std::vector<std::string> pages = Summaries(PrintPlanner(doc));
    ASSERT_EQ(pages.size(), 1u + 12 + 365 + 24);
    const std::vector<std::string> start = {"Deckblatt 2026",     "Januar",
                                            "Januar 0. Woche: 1", "Januar 0. Woche: 2",
                                            "Januar 0. Woche: 3", "Januar 0. Woche: 4",
                                            "Januar 1. Woche: 5"};
    EXPECT_EQ(Slice(pages, 0, start.size()), start);
    // No page for 29 to 31 February or 31 April.
    const std::vector<std::string> februaryEnd = {"Februar 8. Woche: 28", "März"};
    const auto feb28 = std::find(pages.begin(), pages.end(), "Februar 8. Woche: 28");
    ASSERT_NE(feb28, pages.end());
    EXPECT_EQ(Slice(pages, static_cast<std::size_t>(feb28 - pages.begin()), 2), februaryEnd);
    EXPECT_EQ(std::count(pages.begin(), pages.end(), "April 17. Woche: 30"), 1);
    EXPECT_EQ(std::count_if(pages.begin(), pages.end(),
                            [](const std::string& s) { return s.starts_with("April"); }),
              31);  // title page and 30 days
}

TEST(PlannerPages, MonthRangeSkipsTheCoverAndCountsWeeksFromItsStart) {
    Document doc = PlannerDocument(8, 2026);
    doc.holidayChoices.SetEntry(30, "Montage");  // weeks as counted Mondays
    const std::vector<std::string> pages = Summaries(PrintPlanner(doc, {11, 11}));
    const std::vector<std::string> want = {
        "November",
        "November 0. Woche: 1",
        "November 1. Woche: 2 3 4 5 6 7 8",
        "November 2. Woche: 9 10 11 12 13 14 15",
        "November 3. Woche: 16 17 18 19 20 21 22",
        "November 4. Woche: 23 24 25 26 27 28 29",
        "November 5. Woche: 30",
    };
    EXPECT_EQ(Slice(pages, 0, want.size()), want);
    EXPECT_EQ(pages.size(), want.size() + 24);
    // The range was normalised in the document: a last month below the first means 12.
    Document open = PlannerDocument(8, 2026);
    const std::vector<std::string> rest = Summaries(PrintPlanner(open, {12, 3}));
    EXPECT_EQ(rest.front(), "Dezember");
    EXPECT_EQ(open.FirstMonth, 12);
    EXPECT_EQ(open.LastMonth, 12);
}

TEST(PlannerPages, EveryCopyIsAWholePlannerWithItsOwnRegister) {
    Document doc = PlannerDocument(9, 2026);
    doc.holidayChoices.SetEntry(30, "Montage");  // weeks as counted Mondays
    doc.CopyCount = "2";
    // The week count starts again for every copy, whatever the job held before.
    const Recording rec = PrintPlanner(doc, {0, 0, 7});
    const std::vector<std::string> pages = Summaries(rec);
    ASSERT_EQ(pages.size(), 2u * 132);
    const std::vector<std::string> first = Slice(pages, 0, 132);
    EXPECT_EQ(Slice(pages, 132, 132), first);
    EXPECT_EQ(Slice(first, 108, 24), RegisterPages());
    EXPECT_EQ(first[2], "Januar 0. Woche: 1 2 3 4");
    EXPECT_EQ(rec.EndPages(), 264);
    // A spool job holds at most 25 pages.
    EXPECT_EQ(rec.jobs.size(), 11u);
}

TEST(PlannerPages, NoCopiesPrintNothing) {
    Document doc = PlannerDocument(8, 2026);
    doc.CopyCount = "0";
    EXPECT_EQ(PrintPlanner(doc).EndPages(), 0);
}

TEST(PlannerPages, PreviewShowsTheFirstDayPageOfJanuaryOnly) {
    struct Case {
        int kind;
        int year;
        std::string page;
    };
    const Case cases[] = {
        {8, 2026, "Januar 0. Woche: 1 2 3 4"},
        // 1 January 2024 is a Monday: the whole first week.
        {8, 2024, "Januar 1. Woche: 1 2 3 4 5 6 7"},
        {9, 2026, "Januar 0. Woche: 1 2 3 4"},
        {10, 2026, "Januar 0. Woche: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.year);
        Document doc = PlannerDocument(c.kind, c.year);
        doc.holidayChoices.SetEntry(30, "Montage");  // weeks as counted Mondays
        const Recording rec = PreviewPlanner(doc);
        EXPECT_EQ(rec.EndPages(), 0);
        ASSERT_EQ(rec.pages.size(), 1u);
        EXPECT_EQ(Summary(rec.pages[0]), c.page);
        // One header: the month name once, no cover, no title page, no register.
        int monthNames = 0;
        for (const TextOp& t : rec.pages[0].All<TextOp>()) {
            EXPECT_NE(t.text, "Adressenregister");
            EXPECT_NE(t.font.height, 250);
            if (t.text == "Januar") ++monthNames;
        }
        EXPECT_EQ(monthNames, 1);
    }
}

}  // namespace
}  // namespace orvalo::planner_test
