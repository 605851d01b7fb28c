#include "layouts/two_month_picture_calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layouts/picture_calendar_documents.h"
#include "output/recording_canvas.h"
#include "support/golden_digest.h"
#include "support/recorded_run.h"
#include "support/recording_print.h"

namespace orvalo {
namespace {

using picture_test::PictureCalendarDocument;

constexpr int kTwoMonth = 5;
constexpr int kTenthsDpi = 254;  // one device unit is one tenth of a millimetre
constexpr int kRightStrip = 1050;

// Prints the months first..last, as the printer settings window asks for a range.
Recording TraceRange(Document& doc, int first, int last) {
    return RecordPrintRange(doc, first, last, kTenthsDpi);
}

class TwoMonthPictureCalendar : public ::testing::Test {
  protected:
    picture_test::PictureDirectory pictures_;
};

TEST_F(TwoMonthPictureCalendar, WholeYearWithEverySwitchOnMatchesItsGoldenTrace) {
    Document doc = PictureCalendarDocument(kTwoMonth, 2027, {});
    ExpectGolden(RecordPrintCommand(doc, 100), "two_month_2027_all_on");
}

// Month names per sheet, each with L or R for its half.
std::vector<std::string> Sheets(const Recording& t) {
    std::vector<std::string> sheets(static_cast<std::size_t>(t.EndPages()));
    for (std::size_t p = 0; p < sheets.size(); ++p) {
        for (const TextOp& x : t.pages[p].All<TextOp>()) {
            for (int m = 1; m <= 12; ++m) {
                if (x.text != MonthName(m)) continue;
                sheets[p] +=
                    (sheets[p].empty() ? "" : " ") + x.text + (x.x >= kRightStrip ? ":R" : ":L");
            }
        }
    }
    return sheets;
}

TEST_F(TwoMonthPictureCalendar, SheetsPairOddAndEvenMonths) {
    struct Case {
        int first, last;
        std::vector<std::string> sheets;
    } cases[] = {
        {0,
         0,
         {"", "Januar:L Februar:R", "März:L April:R", "Mai:L Juni:R", "Juli:L August:R",
          "September:L Oktober:R", "November:L Dezember:R"}},
        {2, 5, {"Februar:R", "März:L April:R", "Mai:L"}},
        {12, 3, {"Dezember:R"}},  // a last month before the first means December
    };
    for (const Case& c : cases) {
        Document doc = PictureCalendarDocument(kTwoMonth, 2027, {});
        doc.holidayChoices.SetEntry(30, "Montage");  // weeks as counted Mondays
        const Recording trace = TraceRange(doc, c.first, c.last);
        EXPECT_EQ(Sheets(trace), c.sheets) << c.first << ".." << c.last;
        if (c.first == 0) {
            EXPECT_EQ(trace.TextsOf("2027", 0).size(), 1u);
        }
        // Week numbers count from the first month printed.
        for (const TextOp& t : trace.AllTexts()) {
            if (t.font.height != 20 || t.font.weight != 800) continue;
            EXPECT_EQ(t.text, "1") << c.first;
            break;
        }
    }
}

TEST_F(TwoMonthPictureCalendar, EveryExistingDayHasItsRule) {
    Document doc = PictureCalendarDocument(kTwoMonth, 2027, {});
    const Recording trace = TraceRange(doc, 1, 2);
    std::vector<int> january, february;
    ASSERT_EQ(trace.EndPages(), 1);
    for (const LineOp& l : trace.pages[0].All<LineOp>()) {
        if (l.y1 != l.y2) continue;
        if (l.x1 == 285 && l.x2 == 850) january.push_back(l.y1);
        if (l.x1 == 285 + kRightStrip && l.x2 == 850 + kRightStrip) february.push_back(l.y1);
    }
    ASSERT_EQ(january.size(), 31u);
    EXPECT_EQ(january.front(), 1021);  // 102.1 mm under day 1
    EXPECT_EQ(january.back(), 2671);   // 267.1 mm under day 31
    ASSERT_EQ(february.size(), 28u);
    EXPECT_EQ(february.back(), 55 * 28 + 966);
    // 6 February carries a note and still has its rule.
    const auto note = trace.TextsOf("Zahnarzt");
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0].x + note[0].width, 800 + kRightStrip);
    EXPECT_EQ(note[0].colour, colour::kDarkBlue);
}

TEST_F(TwoMonthPictureCalendar, SundaysAndHolidaysAreBoldWithRedWeekdayAndBlackWeekNumbers) {
    for (bool colour : {true, false}) {
        Document doc = PictureCalendarDocument(kTwoMonth, 2027, {colour, true, false});
        const Recording trace = TraceRange(doc, 1, 1);
        const Rgb red = colour ? colour::kRed : colour::kBlack;
        // 1 January 2027 is a Friday and Neujahr, 3 January a Sunday, 4 January a Monday.
        for (const char* day : {"1", "3"}) {
            const auto numbers = trace.TextsOf(day);
            ASSERT_FALSE(numbers.empty());
            EXPECT_EQ(numbers[0].font.weight, 800) << day;
            EXPECT_EQ(numbers[0].colour, red) << day;
        }
        const auto friday = trace.TextsOf("Fr");
        ASSERT_FALSE(friday.empty());
        EXPECT_EQ(friday[0].colour, red);
        EXPECT_EQ(friday[1].colour, colour::kBlack);
        const auto monday = trace.TextsOf("4");
        ASSERT_FALSE(monday.empty());
        EXPECT_EQ(monday[0].font.weight, 400);
        int weeks = 0;
        for (const TextOp& t : trace.AllTexts()) {
            if (t.font.height != 20 || t.font.weight != 800) continue;
            ++weeks;
            EXPECT_EQ(t.colour, colour::kBlack) << t.text;
            EXPECT_EQ(t.x + t.width, 880) << t.text;
        }
        EXPECT_EQ(weeks, 4);  // the Mondays 4, 11, 18 and 25 January
    }
}

TEST_F(TwoMonthPictureCalendar, PreviewShowsTheJanuaryStripOnly) {
    Document doc = PictureCalendarDocument(kTwoMonth, 2027, {});
    const Recording trace = RecordPreviewRedraw(doc);
    EXPECT_EQ(trace.EndPages(), 0);
    EXPECT_EQ(trace.TextsOf("Januar").size(), 1u);
    EXPECT_TRUE(trace.TextsOf("Februar").empty());
    EXPECT_TRUE(trace.TextsOf("2027").empty());
    EXPECT_FALSE(trace.pages[0].All<BitmapOp>().empty());
}

}  // namespace
}  // namespace orvalo
