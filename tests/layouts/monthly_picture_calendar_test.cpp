#include "layouts/monthly_picture_calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fonts/freetype_text_measurer.h"
#include "layouts/layout_for_kind.h"
#include "layouts/picture_calendar_documents.h"
#include "output/recording_canvas.h"
#include "print/virtual_page.h"
#include "support/golden_digest.h"
#include "support/recorded_run.h"
#include "support/recording_print.h"

namespace orvalo {
namespace {

using picture_test::PictureCalendarDocument;
using picture_test::PictureCalendarSwitches;

constexpr int kMonthly = 4;
// At 254 dpi one device unit is one tenth of a millimetre on A4.
constexpr int kTenthsDpi = 254;

class MonthlyPictureCalendar : public ::testing::Test {
  protected:
    picture_test::PictureDirectory pictures_;
};

TEST_F(MonthlyPictureCalendar, WholeYearWithEverySwitchOnMatchesItsGoldenTrace) {
    // 2024 begins on a Monday and is a leap year; the month fields hit every picture case.
    Document doc = PictureCalendarDocument(kMonthly, 2024, {});
    ExpectGolden(RecordPrintCommand(doc, 100), "monthly_2024_all_on");
}

TEST_F(MonthlyPictureCalendar, TwoCopiesRepeatTheWholeCalendar) {
    // Cover and twelve month pages twice, each page a spool job of its own, weeks from 1 again.
    Document doc = PictureCalendarDocument(kMonthly, 2027, {});
    doc.CopyCount = "2";
    const Recording rec = RecordPrintCommand(doc, 100);
    ASSERT_EQ(rec.EndPages(), 26);
    for (std::size_t p = 0; p < 13; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(rec.pages[p].drawing, rec.pages[p + 13].drawing);
    }
    ExpectGolden(rec, "monthly_2027_two_copies", {.count = 13, .full = {}});
}

TEST_F(MonthlyPictureCalendar, PreviewInBlackWithoutBottomTextEndsTheLegendAtTheMargin) {
    // 2023 begins on a Sunday; with the bottom text empty the legend ends at the right margin.
    Document doc = PictureCalendarDocument(kMonthly, 2023, {false, false, true});
    doc.table.SetSlot(slot::kBottomLine, "");
    ExpectGolden(RecordPreviewRedraw(doc), "monthly_2023_preview", {.full = {0}});
}

// The legend starts below the bottom text's left edge, but never runs past the right margin.
TEST_F(MonthlyPictureCalendar, LegendEndsAtTheRightMarginAtTheLatest) {
    struct Case {
        std::string bottom;
        bool startsAtTheBottomText;
    };
    const Case cases[] = {
        {"", false},
        {"Ein gutes Jahr", false},
        {"Ein gutes und gesundes neues Jahr wünscht Ihnen die ganze Familie Berger", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottom);
        Document doc = PictureCalendarDocument(kMonthly, 2026, {});
        doc.table.SetSlot(slot::kBottomLine, c.bottom);
        const Recording trace = RecordPrintCommand(doc, kTenthsDpi);
        const auto first = trace.TextsOf("Biorhythmusbalken: ", 1);
        const auto last = trace.TextsOf("Feinsinn", 1);
        ASSERT_EQ(first.size(), 1u);
        ASSERT_EQ(last.size(), 1u);
        EXPECT_LE(last[0].x + last[0].width, 1900);
        if (c.startsAtTheBottomText) {
            const auto bottom = trace.TextsOf(c.bottom, 1);
            ASSERT_EQ(bottom.size(), 1u);
            EXPECT_EQ(first[0].x, bottom[0].x);
        } else {
            EXPECT_GE(last[0].x + last[0].width, 1898);
        }
    }
}

// The day numbers of a page, in the order drawn.
std::vector<TextOp> DayNumbers(const Recording& t, int page) {
    std::vector<TextOp> days;
    for (const TextOp& x : t.pages.at(static_cast<std::size_t>(page)).All<TextOp>())
        if (x.font.height == 80) days.push_back(x);
    return days;
}

std::vector<TextOp> WeekNumbers(const Recording& t, int page) {
    std::vector<TextOp> weeks;
    for (const TextOp& x : t.pages.at(static_cast<std::size_t>(page)).All<TextOp>())
        if (x.font.height == 25) weeks.push_back(x);
    return weeks;
}

TEST_F(MonthlyPictureCalendar, FirstRowDependsOnTheWeekdayOfTheFirst) {
    struct Case {
        int year;
        int firstY;       // the row of the 1st, in tenths of a mm
        int firstRight;   // right edge of its day number
        int weekNumbers;  // rows with a week number on the January page
        int firstWeekY;
    } cases[] = {
        {2024, 2150, 280, 5, 2150},   // Monday: the first row has week 1 beside it
        {2023, 2050, 1720, 5, 2150},  // Sunday: the 1st alone in the last column, no number
        {2027, 2050, 1240, 4, 2150},  // Friday
    };
    for (const Case& c : cases) {
        Document doc = PictureCalendarDocument(kMonthly, c.year, {});
        const Recording trace = RecordPrintCommand(doc, kTenthsDpi);
        const std::vector<TextOp> days = DayNumbers(trace, 1);
        ASSERT_EQ(days.size(), 31u) << c.year;
        EXPECT_EQ(days[0].text, "1");
        EXPECT_EQ(days[0].y, c.firstY) << c.year;
        EXPECT_EQ(days[0].x + days[0].width, c.firstRight) << c.year;
        const std::vector<TextOp> weeks = WeekNumbers(trace, 1);
        ASSERT_EQ(static_cast<int>(weeks.size()), c.weekNumbers) << c.year;
        EXPECT_EQ(weeks[0].text, "1");
        EXPECT_EQ(weeks[0].x, 1890);
        EXPECT_EQ(weeks[0].y, c.firstWeekY) << c.year;
        EXPECT_EQ(weeks[0].colour, colour::kBlack);
    }
}

TEST_F(MonthlyPictureCalendar, FebruaryEndsWithItsLastDay) {
    for (auto [year, last] : {std::pair{2023, "28"}, std::pair{2024, "29"}}) {
        Document doc = PictureCalendarDocument(kMonthly, year, {});
        const auto days = DayNumbers(RecordPrintCommand(doc, kTenthsDpi), 2);
        ASSERT_FALSE(days.empty());
        EXPECT_EQ(days.back().text, last) << year;
        EXPECT_EQ(days.size(), year == 2024 ? 29u : 28u);
    }
}

TEST_F(MonthlyPictureCalendar, HolidaysAndNotesFollowTheSwitches) {
    // 3 October 2023 is a Tuesday and a holiday with a note; 1 November (Allerheiligen)
    // a Wednesday holiday without one.
    struct Case {
        PictureCalendarSwitches s;
        Rgb numberColour;
        int numberWeight;
        std::string novemberText;  // the text beside 1 November
    } cases[] = {
        {{true, true, false}, colour::kRed, 800, "Allerheiligen"},
        {{true, false, false}, colour::kBlack, 400, ""},
        {{false, true, false}, colour::kBlack, 800, "Allerheiligen"},
    };
    for (const Case& c : cases) {
        Document doc = PictureCalendarDocument(kMonthly, 2023, c.s);
        const Recording trace = RecordPrintCommand(doc, kTenthsDpi);
        const auto october = DayNumbers(trace, 10);
        ASSERT_GE(october.size(), 3u);
        EXPECT_EQ(october[2].colour, c.numberColour);
        EXPECT_EQ(october[2].font.weight, c.numberWeight);
        const auto notes = trace.TextsOf("Wanderung im Harz", 10);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].colour, c.s.colour ? colour::kDarkBlue : colour::kBlack);
        EXPECT_TRUE(trace.TextsOf("Tag der Deutschen Einheit", 10).empty());
        EXPECT_EQ(trace.TextsOf("Allerheiligen", 11).size(), c.novemberText.empty() ? 0u : 1u);
    }
}

TEST_F(MonthlyPictureCalendar, CopiesRepeatCoverAndYearWithWeeksCountedAfresh) {
    struct Case {
        const char* copies;
        int pages;
    } cases[] = {{"2", 26}, {"1", 13}, {"0", 0}, {"", 0}};
    for (const Case& c : cases) {
        Document doc = PictureCalendarDocument(kMonthly, 2024, {});
        doc.holidayChoices.SetEntry(30, "Montage");  // weeks as counted Mondays
        doc.CopyCount = c.copies;
        const Recording trace = RecordPrintCommand(doc, kTenthsDpi);
        EXPECT_EQ(trace.EndPages(), c.pages) << c.copies;
        if (c.pages == 0) {
            EXPECT_TRUE(trace.DrewNothing());
            continue;
        }
        for (int copy = 0; copy < c.pages / 13; ++copy) {
            const int cover = copy * 13;
            EXPECT_EQ(trace.TextsOf("2024", cover).size(), 1u);
            EXPECT_EQ(WeekNumbers(trace, cover + 1).front().text, "1");
            // 2024 has 53 Mondays; the last is 30 December.
            EXPECT_EQ(WeekNumbers(trace, cover + 12).back().text, "53");
        }
        // Every page is a spool job of its own: each begins one and the one before ends.
        ASSERT_EQ(trace.jobs.size(), static_cast<std::size_t>(c.pages) + 1) << c.copies;
        for (int p = 0; p < c.pages; ++p) {
            EXPECT_EQ(trace.pages[static_cast<std::size_t>(p)].All<JobStart>().size(), 1u) << p;
        }
    }
}

TEST_F(MonthlyPictureCalendar, PrintsTheMonthRangeAskedFor) {
    struct Case {
        int first, last;
        std::vector<std::string> pages;  // the month name of each page, "" for the cover
    } cases[] = {
        {3, 5, {"März", "April", "Mai"}},
        {11, 2, {"November", "Dezember"}},  // a last month before the first means December
        {12, 12, {"Dezember"}},
        {13, 0, {}},
        {-4, 1, {"Januar"}},  // below 1 starts with January, without cover
    };
    for (const Case& c : cases) {
        Document doc = PictureCalendarDocument(kMonthly, 2024, {});
        doc.holidayChoices.SetEntry(30, "Montage");  // weeks as counted Mondays
        const Recording trace = RecordPrintRange(doc, c.first, c.last, kTenthsDpi);
        std::vector<std::string> pages;
        for (std::size_t p = 0; p < static_cast<std::size_t>(trace.EndPages()); ++p) {
            std::string name;
            for (int m = 1; m <= 12; ++m)
                if (!trace.TextsOf(MonthName(m), p).empty()) name = MonthName(m);
            pages.push_back(name);
        }
        EXPECT_EQ(pages, c.pages) << c.first << ".." << c.last;
        if (!c.pages.empty()) {
            // Weeks are counted from the first page printed.
            EXPECT_EQ(WeekNumbers(trace, 0).front().text, "1") << c.first;
        }
    }
}

TEST_F(MonthlyPictureCalendar, PreviewDrawsTheJanuaryPageOnly) {
    Document doc = PictureCalendarDocument(kMonthly, 2024, {});
    const Recording trace = RecordPreviewRedraw(doc);
    EXPECT_EQ(trace.EndPages(), 0);
    EXPECT_FALSE(trace.TextsOf("Januar").empty());
    EXPECT_TRUE(trace.TextsOf("Februar").empty());
    EXPECT_TRUE(trace.TextsOf("2024").empty()) << "no cover page";
    EXPECT_EQ(trace.TextsOf("31").size(), 1u);
}

TEST_F(MonthlyPictureCalendar, FailingPicturesAlertAndLeaveTheRestOfThePage) {
    Document doc = PictureCalendarDocument(kMonthly, 2024, {});
    const Recording trace = RecordPrintCommand(doc, kTenthsDpi);
    std::vector<std::string> alerts;
    std::vector<int> bitmapsPerPage;
    for (std::size_t p = 0; p < 13; ++p) {
        const RecordedPage& page = trace.pages[p];
        const OpList<AlertNote> shown = page.All<AlertNote>();
        for (const AlertNote& a : shown) alerts.push_back(a.text);
        bitmapsPerPage.push_back(static_cast<int>(page.All<BitmapOp>().size()));
        // Each alert is shown on the page of its month.
        if (!shown.empty()) {
            EXPECT_TRUE(p == 7 || p == 9) << p;
        }
    }
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0], "fehlt.BMP konnte nicht gefunden werden!");
    EXPECT_EQ(alerts[1].rfind("rle.bmp ist eine komprimierte Datei,|", 0), 0u);
    // Cover, then January ... December: July (missing), August (empty) and September
    // (compressed) have no picture.
    EXPECT_EQ(bitmapsPerPage, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1}));
    for (int p = 7; p <= 9; ++p) EXPECT_GE(DayNumbers(trace, p).size(), 30u) << p;
}

}  // namespace
}  // namespace orvalo
