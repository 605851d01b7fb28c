#include "layouts/wall_half_year_calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "calendar/year_days.h"
#include "fonts/freetype_text_measurer.h"
#include "layouts/half_year_rows.h"
#include "output/recording_canvas.h"
#include "print/print_command.h"
#include "print/virtual_page.h"
#include "support/calendar_document.h"
#include "support/golden_digest.h"
#include "support/recorded_run.h"
#include "support/recording_print.h"
#include "support/recording_services.h"

namespace orvalo {
namespace {

// At 254 dpi an A4 page is 2100 x 2970 pixels: one device unit per tenth of a millimetre,
// so the expectations below read as the layout's own coordinates.
using half_year_test::kUnitDpi;
using half_year_test::wall::BandTop;
using half_year_test::wall::DayX;
using half_year_test::wall::RowTexts;
constexpr int kWeekNumberHeight = 22;

Document WallDocument(int year) {
    return test::CalendarDocument(1, year)
        .Heading("Wandkalender " + NumText(year))
        .BottomLine("Familie Berger");
}

std::vector<TextOp> WeekNumbers(const Recording& rec, int page,
                                int fontHeight = kWeekNumberHeight) {
    std::vector<TextOp> weeks;
    for (const TextOp& t : rec.pages.at(static_cast<std::size_t>(page)).All<TextOp>())
        if (t.font.height == fontHeight) weeks.push_back(t);
    return weeks;
}

TEST(WallHalfYearCalendar, WeekNumbersStartOnTheFirstMondayAndContinueOnTheSecondSheet) {
    struct Case {
        int year;
        int firstMondayOfJanuary;
        int firstMondayOfJuly;
        std::string julyWeek;  // the number on July's first Monday (sheet 2)
        std::string lastWeek;  // the number on December's last Monday
    };
    const Case cases[] = {
        {2024, 1, 1, "27", "53"},  // 1 January a Monday
        {2019, 7, 1, "26", "52"},  // 1 January a Tuesday
        {2023, 2, 3, "27", "52"},  // 1 January a Sunday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        Document doc = WallDocument(c.year);
        doc.holidayChoices.SetEntry(30, "Montage");  // weeks as counted Mondays
        const Recording trace = RecordPrintCommand(doc, kUnitDpi);
        ASSERT_EQ(trace.EndPages(), 2);

        const std::vector<TextOp> first = WeekNumbers(trace, 0);
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first.front().text, "1");
        EXPECT_EQ(first.front().x, DayX(c.firstMondayOfJanuary));
        // Right-aligned at the end of the row in band 1.
        EXPECT_NEAR(first.front().y + first.front().width, 428.3 + 191.7, 1);

        const std::vector<TextOp> second = WeekNumbers(trace, 1);
        ASSERT_FALSE(second.empty());
        EXPECT_EQ(second.front().text, c.julyWeek);
        EXPECT_EQ(second.front().x, DayX(c.firstMondayOfJuly));
        EXPECT_EQ(std::stoi(second.front().text), std::stoi(first.back().text) + 1);
        EXPECT_EQ(second.back().text, c.lastWeek);
    }
}

TEST(WallHalfYearCalendar, EveryCopyOfASheetCarriesTheSameWeekNumbers) {
    Document doc = WallDocument(2019);
    doc.holidayChoices.SetEntry(30, "Montage");  // weeks as counted Mondays
    doc.CopyCount = "2";
    const Recording trace = RecordPrintCommand(doc, kUnitDpi);
    ASSERT_EQ(trace.EndPages(), 4);
    EXPECT_EQ(trace.pages[0].drawing, trace.pages[1].drawing);
    EXPECT_EQ(trace.pages[2].drawing, trace.pages[3].drawing);
    EXPECT_NE(trace.pages[0].drawing, trace.pages[2].drawing);
    ASSERT_FALSE(WeekNumbers(trace, 2).empty());
    EXPECT_EQ(WeekNumbers(trace, 2).front().text, "26");
}

TEST(WallHalfYearCalendar, NoCopiesDrawNothing) {
    for (const char* copies : {"0", "", "-1", "abc"}) {
        SCOPED_TRACE(copies);
        Document doc = WallDocument(2024);
        doc.CopyCount = copies;
        const Recording trace = RecordPrintCommand(doc, kUnitDpi);
        EXPECT_EQ(trace.EndPages(), 0);
        EXPECT_TRUE(trace.DrewNothing());
    }
}

// What a day shows is one table for the wall and the desk calendar
// (half_year_day_texts_test.cpp); here where the wall calendar puts the day's number and weekday.
TEST(WallHalfYearCalendar, DayNumberAndWeekdayStandAtTheStartOfEveryRow) {
    Document doc = WallDocument(2024);
    const Recording trace = RecordPrintCommand(doc, kUnitDpi);
    for (const int month : {1, 3, 6, 7, 12}) {
        for (const int day : {1, 7, 30}) {
            SCOPED_TRACE(NumText(day) + "." + NumText(month) + ".");
            const int band = (month - 1) % 6 + 1;
            const std::vector<TextOp> row = RowTexts(trace, month > 6 ? 1 : 0, band, day);
            ASSERT_GE(row.size(), 2u);
            EXPECT_EQ(row[0].text, NumText(day));
            EXPECT_EQ(row[0].font.angle, 2700);
            EXPECT_NEAR(row[0].y + row[0].width, 428.3 * band - 189.3, 1);
            EXPECT_EQ(row[1].font.angle, 2700);
            EXPECT_NEAR(row[1].y, 428.3 * band - 183.3, 1);
        }
    }
}

// On an own page format only a millimetre high, a day text's room is narrower than the moon's
// symbol (even less than nothing, after the band's thick line): the symbol then starts where
// the text would, still inside its own month's band, never before it.
TEST(WallHalfYearCalendar, MoonSymbolStaysInItsBandWhenTheRoomIsNarrowerThanTheSymbol) {
    Document doc = WallDocument(2027);
    doc.holidayChoices.SetEntry(32, "ja");  // "Mondphasen"
    doc.table.SetSlot(slot::kBiorhythm, "an");
    doc.table.SetSlot(slot::kPageFormat, "eigen");
    doc.table.SetSlot(slot::kOwnWidth, "210");
    doc.table.SetSlot(slot::kOwnHeight, "1");
    const Recording trace = RecordPrintCommand(doc, kUnitDpi);
    ASSERT_EQ(trace.EndPages(), 2);
    // One unit per tenth of a millimetre across, 1/297 of one along the rows.
    const auto along = [](double tenths) { return static_cast<int>(tenths / 297); };
    const YearDays days(doc, 2027);
    for (std::size_t page = 0; page < 2; ++page) {
        std::vector<TextOp> symbols;
        for (const TextOp& t : trace.pages[page].All<TextOp>())
            if (t.font.face == "DejaVu Sans") symbols.push_back(t);
        std::size_t next = 0;
        for (int band = 1; band <= 6; ++band) {
            for (int d = 1; d <= 31; ++d) {
                const DayRecord& r = days.At(d, static_cast<int>(page) * 6 + band);
                if (r.weekday.empty() || r.moonPhase.empty()) continue;
                SCOPED_TRACE(NumText(d) + "." + NumText(r.month) + ".");
                ASSERT_LT(next, symbols.size());
                const TextOp& symbol = symbols[next++];
                EXPECT_EQ(symbol.x, DayX(d));
                EXPECT_GE(symbol.y, along(428.3 * band - 123.3));  // the day text's start
                EXPECT_LT(symbol.y, along(BandTop(band + 1)));
            }
        }
        EXPECT_EQ(next, symbols.size());
    }
}

// A Monday's text leaves room for the week number it carries: with DIN weeks that number may
// have a digit more than the count of Mondays (4 March 2019 is week 10, its ninth Monday), and
// the text still ends before it.
TEST(WallHalfYearCalendar, AMondaysTextEndsBeforeItsWeekNumber) {
    for (const char* rule : {"", "Montage"}) {
        SCOPED_TRACE(rule);
        Document doc = WallDocument(2019);
        doc.holidayChoices.SetEntry(30, rule);
        doc.table.SetSlot(slot::kDayInfo,
                          "4.3 Zahnarzt Kontrolle und danach Einkaufen mit den Kindern in der "
                          "Stadt und im Garten");
        const Recording trace = RecordPrintCommand(doc, kUnitDpi);
        const std::vector<TextOp> row = RowTexts(trace, 0, 3, 4);
        ASSERT_EQ(row.size(), 4u);  // number, weekday, text, week number
        EXPECT_EQ(row[3].text, *rule == '\0' ? "10" : "9");
        EXPECT_EQ(row[2].text.substr(0, 8), "Zahnarzt");
        EXPECT_LE(row[2].y + row[2].width, row[3].y) << row[2].text;
    }
}

TEST(WallHalfYearCalendar, SundaysGetARuleAcrossTheirBand) {
    Document doc = WallDocument(2023);  // 24 December 2023 is a Sunday
    const Recording trace = RecordPrintCommand(doc, kUnitDpi);
    const int x = 200 + 45 * (31 - 24);
    int rules = 0;
    for (const LineOp& l : trace.pages[1].All<LineOp>()) {
        if (l.x1 == x && l.x2 == x && l.y1 == static_cast<int>(BandTop(6))) {
            ++rules;
            EXPECT_EQ(l.y2, static_cast<int>(BandTop(7)));
            EXPECT_EQ(l.pen, 5);
        }
    }
    EXPECT_EQ(rules, 1);
}

TEST(WallHalfYearCalendar, BiorhythmBarsAreValueOverOnePointFourLong) {
    Document doc = WallDocument(2024);
    doc.ColourPrinting = "an";
    doc.table.SetSlot(slot::kBiorhythm, "an");
    doc.table.SetSlot(slot::kBirthDay, "3");
    doc.table.SetSlot(slot::kBirthMonth, "5");
    doc.table.SetSlot(slot::kBirthYear, "1980");
    const Recording trace = RecordPrintCommand(doc, kUnitDpi);

    const Birthday birthday{3, 5, 1980};
    const Rgb* colours = colour::kBiorhythm;
    for (const int day : {1, 10, 20, 31}) {
        CurrentDate date;
        date.day = day;
        date.month = 3;  // band 3
        date.year = 2024;
        const BiorhythmValues values = Biorhythm(birthday, date);
        const int x0 = 1605 - 45 * day;
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(day * 10 + k);
            const int y = static_cast<int>(428.3 * 3 + 130.7 + 10 * k);
            const LineOp* bar = nullptr;
            for (const LineOp& l : trace.pages[0].All<LineOp>())
                if (l.x1 == x0 && l.y1 == l.y2 && std::abs(l.y1 - y) <= 1) bar = &l;
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->x2, static_cast<int>(x0 + values[k] / 1.4));
            EXPECT_EQ(bar->colour, colours[k]);
            EXPECT_EQ(bar->pen, 5);
        }
    }
}

TEST(WallHalfYearCalendar, LegendEndsAtTheFrameEndPieceAfterPiece) {
    for (const bool colour : {true, false}) {
        SCOPED_TRACE(colour);
        Document doc = WallDocument(2024);
        doc.ColourPrinting = colour ? "an" : "aus";
        doc.table.SetSlot(slot::kBiorhythm, "an");
        const Recording trace = RecordPrintCommand(doc, kUnitDpi);
        std::vector<TextOp> legend;
        for (const TextOp& t : trace.pages[0].All<TextOp>())
            if (t.x == 190 && t.y > 200) legend.push_back(t);
        ASSERT_FALSE(legend.empty());
        if (!colour) {
            ASSERT_EQ(legend.size(), 1u);
            EXPECT_EQ(legend[0].text, legend::kFull);
            EXPECT_EQ(legend[0].y + legend[0].width, 2775);
            continue;
        }
        ASSERT_EQ(legend.size(), 5u);
        const Rgb colours[5] = {colour::kBlack, colour::kRed, colour::kGreen, colour::kBlue,
                                colour::kMagenta};
        int full = 0;
        for (std::size_t k = 0; k < 5; ++k) {
            EXPECT_EQ(legend[k].text, legend::kPieces[k]);
            EXPECT_EQ(legend[k].colour, colours[k]);
            if (k > 0) {
                EXPECT_EQ(legend[k].y, legend[k - 1].y + legend[k - 1].width);
            }
            full += legend[k].width;
        }
        // The pieces together are about as wide as the whole line the start was taken from.
        EXPECT_NEAR(legend[4].y + legend[4].width, 2775, 3);
        EXPECT_GT(full, 0);
    }
}

TEST(WallHalfYearCalendar, HeadingAndMonthNamesAreCentred) {
    Document doc = WallDocument(2024);
    const Recording trace = RecordPrintCommand(doc, kUnitDpi);
    const std::vector<TextOp> heading = trace.TextsOf("Wandkalender 2024");
    ASSERT_EQ(heading.size(), 1u);
    EXPECT_EQ(heading[0].x, 1870);
    EXPECT_NEAR(heading[0].y + heading[0].width / 2.0, 1485, 1);
    EXPECT_EQ(heading[0].font.height, 140);
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const std::vector<TextOp> name = trace.TextsOf(MonthName(i + 6), 1);
        ASSERT_EQ(name.size(), 1u);
        EXPECT_EQ(name[0].x, 1670);
        EXPECT_NEAR(name[0].y + name[0].width / 2.0, BandTop(i) + 214.1, 1);
    }
    EXPECT_EQ(trace.TextsOf("Familie Berger").size(), 1u);
    EXPECT_EQ(trace.TextsOf("Familie Berger", 1).size(), 1u);
}

TEST(WallHalfYearCalendar, PreviewShowsTheFirstHalfYearWithoutEndingAPage) {
    Document doc = WallDocument(2024);
    Recording trace;
    FreeTypeTextMeasurer measurer;
    const DeviceInfo surface = PreviewWindowSurface();
    RecordingCanvas canvas(trace, surface, measurer);
    RecordingServices services;
    PrintJob job;
    job.previewHScale = PreviewScale(surface.widthPx, surface.widthMm, 3);
    job.previewVScale = PreviewScale(surface.heightPx, surface.heightMm, 3);
    job.SheetSide = 2;
    job.WeekCounter = 40;
    RunPreview(doc, job, canvas, services,
               [](PrintRun& run, int) { PrintWallHalfYearCalendar(run); });
    EXPECT_EQ(trace.EndPages(), 0);
    EXPECT_EQ(trace.TextsOf("Januar").size(), 1u);
    EXPECT_TRUE(trace.TextsOf("Juli").empty());
    const std::vector<TextOp> weeks =
        WeekNumbers(trace, 0, job.mapping.FontHeight(kWeekNumberHeight));
    ASSERT_FALSE(weeks.empty());
    EXPECT_EQ(weeks.front().text, "1");
    EXPECT_GE(std::count(services.log.begin(), services.log.end(), "valid"), 1);
    std::vector<std::string> cursor;
    for (const std::string& e : services.log)
        if (e == "busy" || e == "arrow") cursor.push_back(e);
    ASSERT_FALSE(cursor.empty());
    EXPECT_EQ(cursor.front(), "busy");
    EXPECT_EQ(cursor.back(), "arrow");
}

TEST(WallHalfYearCalendar, ShowsProgressAfterEveryBand) {
    Document doc = WallDocument(2024);
    Recording recording;
    FreeTypeTextMeasurer measurer;
    RecordingPrinter printer(recording, VirtualPrinterPage(1, 100), measurer);
    RecordingServices services;
    PrintJob job;
    job.PrintMode = true;
    RunPrintJob(doc, job, OutputTargets{&printer, nullptr}, services,
                [](PrintRun& run, int) { PrintWallHalfYearCalendar(run); });
    std::vector<std::string> bands;
    for (const std::string& p : services.progress)
        if (p.find(" %") != std::string::npos) bands.push_back(p);
    const std::vector<std::string> want = {
        "1. Seite wird gedruckt - 8 %",  "1. Seite wird gedruckt - 16 %",
        "1. Seite wird gedruckt - 24 %", "1. Seite wird gedruckt - 33 %",
        "1. Seite wird gedruckt - 41 %", "1. Seite wird gedruckt - 49 %"};
    EXPECT_EQ(bands, want);
}

TEST(WallHalfYearCalendar, PrintsAndPreviewMatchTheirGoldenTraces) {
    {
        // A year starting on a Monday with every switch on, and a note on a holiday.
        Document doc = WallDocument(2024);
        doc.ColourPrinting = "an";
        doc.PrintHolidays = "an";
        doc.table.SetSlot(slot::kBiorhythm, "an");
        doc.table.SetSlot(slot::kBirthDay, "14");
        doc.table.SetSlot(slot::kBirthMonth, "7");
        doc.table.SetSlot(slot::kBirthYear, "1975");
        doc.table.SetSlot(slot::kDayInfo, "1.5 Maiwanderung\r\n24.12 Heiligabend bei Oma");
        ExpectGolden(RecordPrintCommand(doc, 100), "wall_2024_all_on");
    }
    {
        // A year starting on a Tuesday with colour, holidays and biorhythm off.
        Document doc = WallDocument(2019);
        doc.ColourPrinting = "aus";
        doc.PrintHolidays = "aus";
        doc.table.SetSlot(slot::kDayInfo, "1.5 Maiwanderung");
        ExpectGolden(RecordPrintCommand(doc, 100), "wall_2019_all_off");
    }
}

}  // namespace
}  // namespace orvalo
