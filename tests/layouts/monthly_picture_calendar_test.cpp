#include "layouts/monthly_picture_calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "layouts/layout_for_kind.h"
#include "layouts/picture_calendar_documents.h"
#include "layouts/wall_trace_reader.h"
#include "output/trace_canvas.h"
#include "output/virtual_page.h"
#include "support/trace_run.h"

namespace orvalo {
namespace {

using picture_test::PictureCalendarDocument;
using picture_test::PictureCalendarSwitches;
using trace_reader::DrawnText;
using trace_reader::ReadTrace;

constexpr int kMonthly = 4;
// At 254 dpi one device unit is one tenth of a millimetre on A4.
constexpr int kTenthsDpi = 254;

class MonthlyPictureCalendar : public ::testing::Test {
  protected:
    picture_test::PictureDirectory pictures_;
};

TEST_F(MonthlyPictureCalendar, WholeYearWithEverySwitchOn) {
    // 2024 begins on a Monday and is a leap year; the month fields hit every picture case.
    Document doc = PictureCalendarDocument(kMonthly, 2024, {});
    ExpectMatchesGolden(TracePrintCommand(doc, 100), "monthly_2024_all_on");
}

TEST_F(MonthlyPictureCalendar, TwoCopiesRepeatTheWholeCalendar) {
    // Cover and twelve month pages twice, each page a spool job of its own, weeks from 1 again.
    Document doc = PictureCalendarDocument(kMonthly, 2027, {});
    doc.CopyCount = "2";
    ExpectMatchesGolden(TracePrintCommand(doc, 100), "monthly_2027_two_copies");
}

TEST_F(MonthlyPictureCalendar, PreviewInBlackWithoutHolidaysOrBottomText) {
    // 2023 begins on a Sunday; with the bottom text empty the legend ends at the right margin.
    Document doc = PictureCalendarDocument(kMonthly, 2023, {false, false, true});
    doc.table.SetSlot(slot::kBottomLine, "");
    ExpectMatchesGolden(TracePreview(doc), "monthly_2023_preview");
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
        const auto trace = ReadTrace(TracePrintCommand(doc, kTenthsDpi));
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
std::vector<DrawnText> DayNumbers(const trace_reader::DrawnTrace& t, int page) {
    std::vector<DrawnText> days;
    for (const DrawnText& x : t.texts)
        if (x.page == page && x.font.height == 80) days.push_back(x);
    return days;
}

std::vector<DrawnText> WeekNumbers(const trace_reader::DrawnTrace& t, int page) {
    std::vector<DrawnText> weeks;
    for (const DrawnText& x : t.texts)
        if (x.page == page && x.font.height == 25) weeks.push_back(x);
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
        const auto trace = ReadTrace(TracePrintCommand(doc, kTenthsDpi));
        const std::vector<DrawnText> days = DayNumbers(trace, 1);
        ASSERT_EQ(days.size(), 31u) << c.year;
        EXPECT_EQ(days[0].text, "1");
        EXPECT_EQ(days[0].y, c.firstY) << c.year;
        EXPECT_EQ(days[0].x + days[0].width, c.firstRight) << c.year;
        const std::vector<DrawnText> weeks = WeekNumbers(trace, 1);
        ASSERT_EQ(static_cast<int>(weeks.size()), c.weekNumbers) << c.year;
        EXPECT_EQ(weeks[0].text, "1");
        EXPECT_EQ(weeks[0].x, 1890);
        EXPECT_EQ(weeks[0].y, c.firstWeekY) << c.year;
        EXPECT_EQ(weeks[0].colour, "0 0 0");
    }
}

TEST_F(MonthlyPictureCalendar, FebruaryEndsWithItsLastDay) {
    for (auto [year, last] : {std::pair{2023, "28"}, std::pair{2024, "29"}}) {
        Document doc = PictureCalendarDocument(kMonthly, year, {});
        const auto days = DayNumbers(ReadTrace(TracePrintCommand(doc, kTenthsDpi)), 2);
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
        std::string numberColour;
        int numberWeight;
        std::string novemberText;  // the text beside 1 November
    } cases[] = {
        {{true, true, false}, "255 0 0", 800, "Allerheiligen"},
        {{true, false, false}, "0 0 0", 400, ""},
        {{false, true, false}, "0 0 0", 800, "Allerheiligen"},
    };
    for (const Case& c : cases) {
        Document doc = PictureCalendarDocument(kMonthly, 2023, c.s);
        const auto trace = ReadTrace(TracePrintCommand(doc, kTenthsDpi));
        const auto october = DayNumbers(trace, 10);
        ASSERT_GE(october.size(), 3u);
        EXPECT_EQ(october[2].colour, c.numberColour);
        EXPECT_EQ(october[2].font.weight, c.numberWeight);
        const auto notes = trace.TextsOf("Wanderung im Harz", 10);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].colour, c.s.colour ? "0 0 192" : "0 0 0");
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
        const std::string raw = TracePrintCommand(doc, kTenthsDpi);
        const auto trace = ReadTrace(raw);
        EXPECT_EQ(trace.endPages, c.pages) << c.copies;
        if (c.pages == 0) {
            EXPECT_TRUE(trace.texts.empty());
            continue;
        }
        for (int copy = 0; copy < c.pages / 13; ++copy) {
            const int cover = copy * 13;
            EXPECT_EQ(trace.TextsOf("2024", cover).size(), 1u);
            EXPECT_EQ(WeekNumbers(trace, cover + 1).front().text, "1");
            // 2024 has 53 Mondays; the last is 30 December.
            EXPECT_EQ(WeekNumbers(trace, cover + 12).back().text, "53");
        }
        // Every page is a spool job of its own.
        std::istringstream lines(raw);
        int pagesInJob = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("job ", 0) == 0) pagesInJob = 0;
            if (line == "endpage") {
                EXPECT_EQ(++pagesInJob, 1) << c.copies;
            }
        }
    }
}

class QuietServices final : public JobServices {
  public:
    void SetProgressText(std::string_view) override {}
    void ShowSpoolWindow(bool) override {}
    void SetBusyCursor(bool) override {}
    int Alert(AlertKind, std::string_view, int, std::string_view) override { return 1; }
};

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
        doc.FirstMonth = c.first;
        doc.LastMonth = c.last;
        std::string raw;
        TracePrinter printer(VirtualPrinterPage(kMonthly, kTenthsDpi), raw);
        QuietServices services;
        PictureState pictures;
        PrintJob job;
        job.PrintMode = true;
        RunPrintJob(doc, job, OutputTargets{&printer, nullptr}, services, LayoutForKind(pictures));
        const auto trace = ReadTrace(raw);
        std::vector<std::string> pages;
        for (int p = 0; p < trace.endPages; ++p) {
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
    const auto trace = ReadTrace(TracePreview(doc));
    EXPECT_EQ(trace.endPages, 0);
    EXPECT_FALSE(trace.TextsOf("Januar").empty());
    EXPECT_TRUE(trace.TextsOf("Februar").empty());
    EXPECT_TRUE(trace.TextsOf("2024").empty()) << "no cover page";
    EXPECT_EQ(trace.TextsOf("31").size(), 1u);
}

TEST_F(MonthlyPictureCalendar, FailingPicturesAlertAndLeaveTheRestOfThePage) {
    Document doc = PictureCalendarDocument(kMonthly, 2024, {});
    const std::string raw = TracePrintCommand(doc, kTenthsDpi);
    std::vector<std::string> alerts;
    std::vector<int> bitmapsPerPage(13, 0);
    int page = 0;
    std::istringstream lines(raw);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("alert ", 0) == 0) alerts.push_back(line);
        if (line.rfind("bitmap ", 0) == 0) ++bitmapsPerPage[static_cast<std::size_t>(page)];
        if (line == "endpage") ++page;
    }
    ASSERT_EQ(alerts.size(), 2u) << raw.substr(0, 0) << alerts[0];
    EXPECT_EQ(alerts[0], "alert \"fehlt.BMP konnte nicht gefunden werden!\"");
    EXPECT_EQ(alerts[1].rfind("alert \"rle.bmp ist eine komprimierte Datei,|", 0), 0u);
    // Cover, then January ... December: July (missing), August (empty) and September
    // (compressed) have no picture.
    EXPECT_EQ(bitmapsPerPage, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1}));
    const auto trace = ReadTrace(raw);
    for (int p = 7; p <= 9; ++p) EXPECT_GE(DayNumbers(trace, p).size(), 30u) << p;
}

}  // namespace
}  // namespace orvalo
