#include "layouts/pocket_calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "layouts/wall_trace_reader.h"
#include "output/trace_canvas.h"
#include "output/virtual_page.h"
#include "support/trace_run.h"

namespace orvalo {
namespace {

using trace_reader::DrawnText;
using trace_reader::DrawnTrace;
using trace_reader::ReadTrace;

const std::string kRed = "255 0 0";
const std::string kBlack = "0 0 0";
const std::string kDarkBlue = "0 0 192";

Document PocketDocument(int year) {
    Document doc;
    doc.table.SetSlot(slot::kCalendarKind, "3");
    doc.table.SetSlot(slot::kYear, NumText(year));
    doc.table.SetSlot(slot::kHeading, "Jahreskarte " + NumText(year));
    doc.table.SetSlot(slot::kBottomLine, "Familie Berger");
    doc.CopyCount = "1";
    return doc;
}

// Day numbers have the 2.2 mm font of weight 400 and stand right of the weekday initials.
std::vector<DrawnText> DayNumbers(const DrawnTrace& trace, int fontHeight, int minX) {
    std::vector<DrawnText> days;
    for (const DrawnText& t : trace.texts) {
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
        const DrawnTrace trace = ReadTrace(TracePrintCommand(doc, kDpi));
        ASSERT_EQ(trace.endPages, 1);
        const int blockColumn = (c.month - 1) % 6;
        const int blockRow = (c.month - 1) / 6;
        for (const int card : {1, 5}) {
            SCOPED_TRACE(card);
            const double right = 569 + 140.0 * blockColumn + 23.0 * c.weekColumn;
            const double top = 290 + 21.0 * c.weekdayRow + 200.0 * blockRow + 490.0 * (card - 1);
            const int wantRight = static_cast<int>(right * hs);
            const int wantTop = static_cast<int>(top * vs);
            int found = 0;
            for (const DrawnText& t : trace.TextsOf(NumText(c.day))) {
                if (std::abs(t.x + t.width - wantRight) <= 1 && std::abs(t.y - wantTop) <= 1)
                    ++found;
            }
            EXPECT_EQ(found, 1) << "right " << wantRight << " top " << wantTop;
        }
    }
}

TEST(PocketCalendar, PrintingFillsThePageWithFiveCardsThePreviewShowsOne) {
    Document doc = PocketDocument(2024);
    const DrawnTrace printed = ReadTrace(TracePrintCommand(doc, 254));
    EXPECT_EQ(printed.endPages, 1);
    const std::vector<DrawnText> headings = printed.TextsOf("Jahreskarte 2024");
    ASSERT_EQ(headings.size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(headings[k].y, 206 + 490 * k);
    EXPECT_EQ(printed.frames.size(), 5u * 13);
    EXPECT_EQ(DayNumbers(printed, 22, 0).size(), 5u * 366);

    const DrawnTrace preview = ReadTrace(TracePreview(doc));
    EXPECT_EQ(preview.endPages, 0);
    EXPECT_EQ(preview.TextsOf("Jahreskarte 2024").size(), 1u);
    EXPECT_EQ(preview.frames.size(), 13u);
}

TEST(PocketCalendar, EveryCopyStartsFromTheSameOrigin) {
    Document doc = PocketDocument(2024);
    doc.CopyCount = "3";
    const DrawnTrace trace = ReadTrace(TracePrintCommand(doc, 300));
    ASSERT_EQ(trace.endPages, 3);
    EXPECT_EQ(trace.pageTraces[0], trace.pageTraces[1]);
    EXPECT_EQ(trace.pageTraces[0], trace.pageTraces[2]);
}

TEST(PocketCalendar, NumberColours) {
    struct Case {
        const char* what;
        int day, month;  // of 2024
        bool colour, holidays;
        std::string note;
        std::string want;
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
        const DrawnTrace trace = ReadTrace(TracePrintCommand(doc, 254));
        const double right = 569 + 140.0 * ((c.month - 1) % 6);
        const DrawnText* number = nullptr;
        const std::vector<DrawnText> candidates = trace.TextsOf(NumText(c.day));
        for (const DrawnText& t : candidates) {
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
    const DrawnTrace trace = ReadTrace(TracePreview(doc, 3));
    const double vs = 748 / (748 * 25.4 / 96) * 3 / 15;
    const double hs = 540 / (540 * 25.4 / 96) * 3 / 15;
    const char* initials[7] = {"M", "D", "M", "D", "F", "S", "S"};
    std::vector<DrawnText> found;
    for (const DrawnText& t : trace.texts)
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

class ProgressRecorder final : public JobServices {
  public:
    void SetProgressText(std::string_view text) override { texts.emplace_back(text); }
    void ShowSpoolWindow(bool) override {}
    void SetBusyCursor(bool) override {}
    int Alert(AlertKind, std::string_view, int, std::string_view) override { return 1; }
    std::vector<std::string> texts;
};

TEST(PocketCalendar, ProgressGrowsByOnePointSixSixPerMonth) {
    Document doc = PocketDocument(2024);
    std::string out;
    TracePrinter printer(VirtualPrinterPage(3, 100), out);
    ProgressRecorder services;
    PrintJob job;
    job.PrintMode = true;
    RunPrintJob(doc, job, OutputTargets{&printer, nullptr}, services,
                [](PrintRun& run, int) { PrintPocketCalendar(run); });
    std::vector<std::string> months;
    for (const std::string& t : services.texts)
        if (t.find(" %") != std::string::npos) months.push_back(t);
    ASSERT_EQ(months.size(), 60u);  // five cards of twelve months
    EXPECT_EQ(months[0], "1. Seite wird gedruckt - 1 %");
    EXPECT_EQ(months[1], "1. Seite wird gedruckt - 3 %");
    EXPECT_EQ(months[2], "1. Seite wird gedruckt - 4 %");
    EXPECT_EQ(months[59], "1. Seite wird gedruckt - 99 %");
}

TEST(PocketCalendar, GoldenTraces) {
    Document doc = PocketDocument(2024);
    doc.ColourPrinting = "an";
    doc.PrintHolidays = "an";
    doc.table.SetSlot(slot::kDayInfo, "1.5 Maiwanderung\r\n7.1 Skifahren\r\n24.12 Bescherung");
    ExpectMatchesGolden(TracePrintCommand(doc, 150), "pocket_2024_page");
    ExpectMatchesGolden(TracePreview(doc, 2), "pocket_2024_preview");
}

}  // namespace
}  // namespace orvalo
