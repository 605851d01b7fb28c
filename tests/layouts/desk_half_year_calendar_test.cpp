#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "calendar/biorhythm.h"
#include "calendar/date_arithmetic.h"
#include "document/number_text.h"
#include "layouts/half_year_rows.h"
#include "output/recording_canvas.h"
#include "support/calendar_document.h"
#include "support/golden_digest.h"
#include "support/recorded_run.h"
#include "support/recording_print.h"

namespace orvalo {
namespace {

using half_year_test::kUnitDpi;
using half_year_test::desk::DayNumber;
using half_year_test::desk::kPitch;
using half_year_test::desk::kRow;
using half_year_test::desk::RowTexts;

Document DeskDocument(int year) {
    return test::CalendarDocument(2, year)
        .Heading("Tischkalender " + NumText(year))
        .BottomLine("Familie Berger");
}

TEST(DeskHalfYearCalendar, TheUpperFaceTurnedReadsLikeTheLowerOne) {
    Document doc = DeskDocument(2024);
    const Recording trace = RecordPrintCommand(doc, kUnitDpi);
    ASSERT_EQ(trace.EndPages(), 1);
    int compared = 0;
    for (int c = 1; c <= 6; ++c) {
        for (int d = 1; d <= 31; ++d) {
            const TextOp* lower = DayNumber(trace, true, c, d);
            const TextOp* upper = DayNumber(trace, false, c, d);
            if (lower == nullptr || upper == nullptr) continue;
            SCOPED_TRACE(c * 100 + d);
            EXPECT_EQ(lower->font.angle, 0);
            EXPECT_EQ(upper->font.angle, 1800);
            // Turning the sheet by 180 degrees maps (x, y) to (2100 - x, 2970 - y).
            EXPECT_NEAR(2100 - upper->x, lower->x, 2);
            EXPECT_NEAR(2970 - upper->y, lower->y, 2);
            ++compared;
        }
    }
    EXPECT_GE(compared, 6 * 28);

    const std::vector<TextOp> headings = trace.TextsOf("Tischkalender 2024");
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_NEAR(headings[0].x + headings[0].width / 2.0, 1050, 1);
    EXPECT_NEAR(2100 - (headings[1].x - headings[1].width / 2.0), 1050, 1);
    EXPECT_NEAR(2970 - headings[1].y, headings[0].y, 1);

    // July stands at the reader's left of the upper face, as January below.
    const std::vector<TextOp> july = trace.TextsOf("Juli");
    const std::vector<TextOp> january = trace.TextsOf("Januar");
    ASSERT_EQ(july.size(), 1u);
    ASSERT_EQ(january.size(), 1u);
    EXPECT_NEAR(2100 - (july[0].x - july[0].width / 2.0), january[0].x + january[0].width / 2.0, 2);

    const std::vector<TextOp> bottom = trace.TextsOf("Familie Berger");
    ASSERT_EQ(bottom.size(), 2u);
    EXPECT_EQ(bottom[0].x, 200);
    EXPECT_EQ(bottom[0].y, 2775);
    EXPECT_EQ(bottom[1].x, 1900);
    EXPECT_EQ(bottom[1].y, 195);
    EXPECT_EQ(bottom[1].font.angle, 1800);
}

TEST(DeskHalfYearCalendar, WeekNumbersCountMondaysFromTheFirstOneOfTheYear) {
    Document doc = DeskDocument(2019);           // 1 January 2019 is a Tuesday
    doc.holidayChoices.SetEntry(30, "Montage");  // weeks as counted Mondays
    doc.CopyCount = "2";
    const Recording trace = RecordPrintCommand(doc, kUnitDpi);
    ASSERT_EQ(trace.EndPages(), 2);
    // Every sheet starts afresh.
    EXPECT_EQ(trace.pages[0].drawing, trace.pages[1].drawing);

    std::vector<TextOp> weeks;
    for (const TextOp& t : trace.pages[0].All<TextOp>())
        if (t.font.height == 16) weeks.push_back(t);
    ASSERT_EQ(weeks.size(), 52u);
    EXPECT_EQ(weeks.front().text, "1");
    EXPECT_NEAR(weeks.front().y, 1822 + 7 * kRow, 1);
    EXPECT_NEAR(weeks.front().x + weeks.front().width, kPitch + 194, 1);
    // 1 July 2019, a Monday, opens the upper face with week 26, right-aligned turned.
    EXPECT_EQ(weeks[25].text, "26");
    EXPECT_EQ(weeks[25].font.angle, 1800);
    EXPECT_NEAR(weeks[25].x - weeks[25].width, 1900 - kPitch + 6, 1);
    EXPECT_NEAR(weeks[25].y, 1148 - kRow, 1);
    EXPECT_EQ(weeks.back().text, "52");
}

TEST(DeskHalfYearCalendar, BiorhythmBarsEndWhereTheDeviceFormulaSays) {
    Document doc = DeskDocument(2024);
    doc.ColourPrinting = "an";
    doc.table.SetSlot(slot::kBiorhythm, "an");
    doc.table.SetSlot(slot::kBirthDay, "3");
    doc.table.SetSlot(slot::kBirthMonth, "5");
    doc.table.SetSlot(slot::kBirthYear, "1980");
    const int dpi = 300;  // a scale that is not a whole number
    const Recording trace = RecordPrintCommand(doc, dpi);
    const double hs = 2480.0 / 210 / 10;
    const double vs = 3508.0 / 297 / 10;
    const Rgb* colours = colour::kBiorhythm;
    const double lowerX[4] = {150, 158, 166, 174};
    const double upperX[4] = {53.33, 45.33, 37.33, 29.33};

    struct Case {
        int column, day;
        bool lower;
    };
    for (const Case c : {Case{1, 1, true}, Case{4, 17, true}, Case{6, 30, true}, Case{1, 1, false},
                         Case{3, 30, false}, Case{6, 15, false}}) {
        SCOPED_TRACE(c.column * 100 + c.day + (c.lower ? 0 : 10000));
        CurrentDate date;
        date.day = c.day;
        date.month = c.column + (c.lower ? 0 : 6);
        date.year = 2024;
        const BiorhythmValues values = Biorhythm(Birthday{3, 5, 1980}, date);
        for (int k = 0; k < 4; ++k) {
            const double x =
                c.lower ? c.column * kPitch + lowerX[k] : 1900 - c.column * kPitch + upperX[k];
            const double y0 = c.lower ? 1838 + c.day * kRow : 1163 - kRow - c.day * kRow;
            const int startY = static_cast<int>(y0 * vs);
            const double length = (values[k] / 2) * vs;
            const int endY = static_cast<int>(y0 * vs + (c.lower ? -length : length));
            const LineOp* bar = nullptr;
            for (const LineOp& l : trace.pages[0].All<LineOp>())
                if (l.x1 == static_cast<int>(x * hs) && l.x2 == l.x1 && l.y1 == startY) bar = &l;
            ASSERT_NE(bar, nullptr) << k;
            EXPECT_EQ(bar->y2, endY) << k;
            EXPECT_EQ(bar->colour, colours[k]);
            EXPECT_EQ(bar->pen, 4);
        }
    }
}

TEST(DeskHalfYearCalendar, LegendSitsAtTheReadersBottomRightOfBothFaces) {
    for (const bool colour : {true, false}) {
        SCOPED_TRACE(colour);
        Document doc = DeskDocument(2024);
        doc.ColourPrinting = colour ? "an" : "aus";
        doc.table.SetSlot(slot::kBiorhythm, "an");
        const Recording trace = RecordPrintCommand(doc, kUnitDpi);
        std::vector<TextOp> lower, upper;
        for (const TextOp& t : trace.pages[0].All<TextOp>()) {
            if (t.text == "Familie Berger" || t.font.height != 20) continue;
            if (t.y == 2775) lower.push_back(t);
            if (t.y == 195) upper.push_back(t);
        }
        const std::size_t pieces = colour ? 5 : 1;
        ASSERT_EQ(lower.size(), pieces);
        ASSERT_EQ(upper.size(), pieces);
        for (std::size_t k = 1; k < pieces; ++k) {
            EXPECT_EQ(lower[k].x, lower[k - 1].x + lower[k - 1].width);
            EXPECT_EQ(upper[k].x, upper[k - 1].x - upper[k - 1].width);
        }
        EXPECT_NEAR(lower.back().x + lower.back().width, 1900, 3);
        EXPECT_NEAR(upper.back().x - upper.back().width, 200, 3);
        EXPECT_EQ(upper.back().colour, colour ? colour::kMagenta : colour::kBlack);
    }

    Document off = DeskDocument(2024);
    const Recording trace = RecordPrintCommand(off, kUnitDpi);
    EXPECT_TRUE(trace.TextsOf(legend::kFull).empty());
    EXPECT_TRUE(trace.TextsOf(legend::kPieces[0]).empty());
    EXPECT_EQ(trace.TextsOf("Familie Berger").size(), 2u);
}

TEST(DeskHalfYearCalendar, PreviewDrawsTheWholeSheetAndEndsNoPage) {
    Document doc = DeskDocument(2024);
    const Recording trace = RecordPreviewRedraw(doc, 1);
    EXPECT_EQ(trace.EndPages(), 0);
    EXPECT_EQ(trace.TextsOf("Januar").size(), 1u);
    EXPECT_EQ(trace.TextsOf("Dezember").size(), 1u);
    EXPECT_EQ(trace.TextsOf("Tischkalender 2024").size(), 2u);
}

TEST(DeskHalfYearCalendar, PrintMatchesItsGoldenTrace) {
    // A leap year with colour, holidays and biorhythm on and a note on a holiday.
    Document doc = DeskDocument(2024);
    doc.ColourPrinting = "an";
    doc.PrintHolidays = "an";
    doc.table.SetSlot(slot::kBiorhythm, "an");
    doc.table.SetSlot(slot::kBirthDay, "14");
    doc.table.SetSlot(slot::kBirthMonth, "7");
    doc.table.SetSlot(slot::kBirthYear, "1975");
    doc.table.SetSlot(slot::kDayInfo, "29.2 Schalttag\r\n25.12 Familienessen");
    ExpectGolden(RecordPrintCommand(doc, 100), "desk_2024_all_on");
}

}  // namespace
}  // namespace orvalo
