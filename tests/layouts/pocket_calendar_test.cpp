#include "layouts/pocket_calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fonts/freetype_text_measurer.h"
#include "output/recording_canvas.h"
#include "print/virtual_page.h"
#include "support/calendar_document.h"
#include "support/golden_digest.h"
#include "support/recorded_run.h"
#include "support/recording_print.h"
#include "support/recording_services.h"

namespace orvalo {
namespace {

constexpr Rgb kRed = colour::kRed;
constexpr Rgb kBlack = colour::kBlack;
constexpr Rgb kDarkBlue = colour::kDarkBlue;

Document PocketDocument(int year) {
    return test::CalendarDocument(3, year)
        .Heading("Jahreskarte " + NumText(year))
        .BottomLine("Familie Berger");
}

// Day numbers have the 2.2 mm font of weight 400 and stand right of the weekday initials.
std::vector<TextOp> DayNumbers(const Recording& trace, int fontHeight, int minX) {
    std::vector<TextOp> days;
    for (const TextOp& t : trace.pages.at(0).All<TextOp>()) {
        if (t.font.height == fontHeight && t.font.weight == 400 && t.x > minX &&
            t.text.find_first_not_of("0123456789") == std::string::npos)
            days.push_back(t);
    }
    return days;
}

TEST(PocketCalendar, DaysStandInTheColumnOfTheirWeekAndTheRowOfTheirWeekday) {
    // At 600 dpi the shifts are no whole numbers of device units: the origin moves by real
    // numbers, so every position stays within one unit of its exact place.
    constexpr int kDpi = 600;
    const double hs = 4961.0 / 210 / 10;
    const double vs = 7016.0 / 297 / 10;
    struct Case {
        const char* what;
        int year, month, day;
        int weekColumn, weekdayRow;  // q, r (0 = Monday)
    };
    const Case cases[] = {
        {"month beginning on a Sunday", 2024, 9, 1, 0, 6},
        {"its first Monday", 2024, 9, 2, 1, 0},
        {"sixth column of a 30-day month", 2024, 9, 30, 5, 0},
        {"sixth column of a 31-day month from a Saturday", 2025, 3, 31, 5, 0},
        {"February from a Monday ends in column 4", 2027, 2, 28, 3, 6},
        {"December, last block", 2024, 12, 31, 5, 1},
        {"January, first block", 2024, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = PocketDocument(c.year);
        const Recording trace = RecordPrintCommand(doc, kDpi);
        ASSERT_EQ(trace.EndPages(), 1);
        const int blockColumn = (c.month - 1) % 6;
        const int blockRow = (c.month - 1) / 6;
        for (const int card : {1, 5}) {
            SCOPED_TRACE(card);
            const double right = 569 + 140.0 * blockColumn + 23.0 * c.weekColumn;
            const double top = 290 + 21.0 * c.weekdayRow + 200.0 * blockRow + 490.0 * (card - 1);
            const int wantRight = static_cast<int>(right * hs);
            const int wantTop = static_cast<int>(top * vs);
            int found = 0;
            for (const TextOp& t : trace.TextsOf(NumText(c.day))) {
                if (std::abs(t.x + t.width - wantRight) <= 1 && std::abs(t.y - wantTop) <= 1)
                    ++found;
            }
            EXPECT_EQ(found, 1) << "right " << wantRight << " top " << wantTop;
        }
    }
}

TEST(PocketCalendar, PrintingFillsThePageWithFiveCardsThePreviewShowsOne) {
    Document doc = PocketDocument(2024);
    const Recording printed = RecordPrintCommand(doc, 254);
    EXPECT_EQ(printed.EndPages(), 1);
    const std::vector<TextOp> headings = printed.TextsOf("Jahreskarte 2024");
    ASSERT_EQ(headings.size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(headings[k].y, 206 + 490 * k);
    EXPECT_EQ(printed.pages[0].All<FrameOp>().size(), 5u * 13);
    EXPECT_EQ(DayNumbers(printed, 22, 0).size(), 5u * 366);

    const Recording preview = RecordPreviewRedraw(doc);
    EXPECT_EQ(preview.EndPages(), 0);
    EXPECT_EQ(preview.TextsOf("Jahreskarte 2024").size(), 1u);
    EXPECT_EQ(preview.pages[0].All<FrameOp>().size(), 13u);
}

TEST(PocketCalendar, EveryCopyStartsFromTheSameOrigin) {
    Document doc = PocketDocument(2024);
    doc.CopyCount = "3";
    const Recording trace = RecordPrintCommand(doc, 300);
    ASSERT_EQ(trace.EndPages(), 3);
    EXPECT_EQ(trace.pages[0].drawing, trace.pages[1].drawing);
    EXPECT_EQ(trace.pages[0].drawing, trace.pages[2].drawing);
}

TEST(PocketCalendar, DayNumbersTakeTheColourOfTheirDay) {
    struct Case {
        const char* what;
        int day, month;  // of 2024
        bool colour, holidays;
        std::string note;
        Rgb want;
    };
    const Case cases[] = {
        {"Sunday", 7, 1, true, true, "", kRed},
        {"Sunday with a note", 7, 1, true, true, "7.1 Skifahren", kDarkBlue},
        {"weekday with a note", 9, 1, true, true, "9.1 Zahnarzt", kDarkBlue},
        {"weekday holiday", 1, 5, true, true, "", kRed},
        {"weekday holiday, holidays off", 1, 5, true, false, "", kBlack},
        {"Sunday, colour off", 7, 1, false, true, "", kBlack},
        {"note, colour off", 9, 1, false, true, "9.1 Zahnarzt", kBlack},
        {"plain weekday", 2, 5, true, true, "", kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = PocketDocument(2024);
        doc.ColourPrinting = c.colour ? "an" : "aus";
        doc.PrintHolidays = c.holidays ? "an" : "aus";
        doc.table.SetSlot(slot::kDayInfo, c.note);
        const Recording trace = RecordPrintCommand(doc, 254);
        const double right = 569 + 140.0 * ((c.month - 1) % 6);
        const TextOp* number = nullptr;
        const std::vector<TextOp> candidates = trace.TextsOf(NumText(c.day));
        for (const TextOp& t : candidates) {
            // Card 1, the block of the month; the week column decides nothing here.
            if (t.y < 690 && (t.y >= 490) == (c.month > 6) && t.x + t.width >= right &&
                t.x + t.width < right + 140 && t.font.height == 22)
                number = &t;
        }
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->colour, c.want);
    }
}

TEST(PocketCalendar, WeekdayInitialsAreRightAlignedBesideBothBlockRows) {
    Document doc = PocketDocument(2024);
    const Recording trace = RecordPreviewRedraw(doc, 3);
    const double vs = 748 / (748 * 25.4 / 96) * 3 / 15;
    const double hs = 540 / (540 * 25.4 / 96) * 3 / 15;
    const char* initials[7] = {"M", "D", "M", "D", "F", "S", "S"};
    std::vector<TextOp> found;
    for (const TextOp& t : trace.pages[0].All<TextOp>())
        if (t.text.size() == 1 && t.font.weight == 400 && t.text[0] >= 'A' && t.text[0] <= 'Z')
            found.push_back(t);
    ASSERT_EQ(found.size(), 14u);
    for (int k = 0; k < 14; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(found[k].text, initials[k % 7]);
        EXPECT_NEAR(found[k].x + found[k].width, 544 * hs, 1);
        EXPECT_NEAR(found[k].y, ((k < 7 ? 290 : 490) + 21 * (k % 7)) * vs, 1);
    }
}

TEST(PocketCalendar, ProgressGrowsByOnePointSixSixPerMonth) {
    Document doc = PocketDocument(2024);
    Recording recording;
    FreeTypeTextMeasurer measurer;
    RecordingPrinter printer(recording, VirtualPrinterPage(3, 100), measurer);
    RecordingServices services;
    PrintJob job;
    job.PrintMode = true;
    RunPrintJob(doc, job, OutputTargets{&printer, nullptr}, services,
                [](PrintRun& run, int) { PrintPocketCalendar(run); });
    std::vector<std::string> months;
    for (const std::string& t : services.progress)
        if (t.find(" %") != std::string::npos) months.push_back(t);
    ASSERT_EQ(months.size(), 60u);  // five cards of twelve months
    EXPECT_EQ(months[0], "1. Seite wird gedruckt - 1 %");
    EXPECT_EQ(months[1], "1. Seite wird gedruckt - 3 %");
    EXPECT_EQ(months[2], "1. Seite wird gedruckt - 4 %");
    EXPECT_EQ(months[59], "1. Seite wird gedruckt - 99 %");
}

TEST(PocketCalendar, PrintAndPreviewMatchTheirGoldenTraces) {
    Document doc = PocketDocument(2024);
    doc.ColourPrinting = "an";
    doc.PrintHolidays = "an";
    doc.table.SetSlot(slot::kDayInfo, "1.5 Maiwanderung\r\n7.1 Skifahren\r\n24.12 Bescherung");
    ExpectGolden(RecordPrintCommand(doc, 150), "pocket_2024_page");
    ExpectGolden(RecordPreviewRedraw(doc, 2), "pocket_2024_preview");
}

}  // namespace
}  // namespace orvalo
