#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "calendar/biorhythm.h"
#include "calendar/date_arithmetic.h"
#include "document/number_text.h"
#include "output/recording_canvas.h"
#include "support/calendar_document.h"
#include "support/golden_digest.h"
#include "support/recorded_run.h"
#include "support/recording_print.h"

namespace orvalo {
namespace {

// At 254 dpi one device unit is one tenth of a millimetre.
constexpr int kUnitDpi = 254;
constexpr double kPitch = 283.33;
constexpr double kRow = 29.838;
constexpr Rgb kRed = colour::kRed;
constexpr Rgb kBlack = colour::kBlack;
constexpr Rgb kDarkBlue = colour::kDarkBlue;

Document DeskDocument(int year) {
    return test::CalendarDocument(2, year)
        .Heading("Tischkalender " + NumText(year))
        .BottomLine("Familie Berger");
}

bool Lower(const TextOp& t) { return t.y > 1485; }

// The day-number text of day d in column c of a half (month c or c + 6).
const TextOp* DayNumber(const Recording& trace, bool lower, int column, int day) {
    for (const TextOp& t : trace.pages.at(0).All<TextOp>()) {
        if (Lower(t) != lower || t.text != NumText(day)) continue;
        if (t.font.height != 20) continue;
        const double end = lower ? column * kPitch - 56 : 1900 - column * kPitch + 256;
        const double y = lower ? 1822 + day * kRow : 1148 - day * kRow;
        const int drawnEnd = lower ? t.x + t.width : t.x - t.width;
        if (std::abs(drawnEnd - end) <= 1 && std::abs(t.y - y) <= 1) return &t;
    }
    return nullptr;
}

// The texts of one row of one column, in drawing order (number, weekday, text, week number).
std::vector<TextOp> RowTexts(const Recording& trace, bool lower, int column, int day) {
    std::vector<TextOp> row;
    const double y = lower ? 1822 + day * kRow : 1148 - day * kRow;
    const double left = lower ? 200 + (column - 1) * kPitch : 1900 - column * kPitch;
    for (const TextOp& t : trace.pages.at(0).All<TextOp>()) {
        if (Lower(t) == lower && std::abs(t.y - y) <= 1 &&
            std::min(t.x, lower ? t.x + t.width : t.x - t.width) >= left - 1 &&
            std::max(t.x, lower ? t.x + t.width : t.x - t.width) <= left + kPitch + 1)
            row.push_back(t);
    }
    return row;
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

TEST(DeskHalfYearCalendar, FebruaryFillsOnlyItsDays) {
    struct Case {
        int year;
        int lastDay;
    };
    for (const Case c : {Case{2023, 28}, Case{2024, 29}}) {
        SCOPED_TRACE(c.year);
        Document doc = DeskDocument(c.year);
        const Recording trace = RecordPrintCommand(doc, kUnitDpi);
        for (int d = 27; d <= 31; ++d) {
            SCOPED_TRACE(d);
            EXPECT_EQ(DayNumber(trace, true, 2, d) != nullptr, d <= c.lastDay);
            EXPECT_EQ(RowTexts(trace, true, 2, d).empty(), d > c.lastDay);
        }
        EXPECT_EQ(DayNumber(trace, false, 3, 31), nullptr);  // no 30 September + 1
        EXPECT_NE(DayNumber(trace, false, 6, 31), nullptr);
    }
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

TEST(DeskHalfYearCalendar, DayNumbersAndTextsFollowSundaysHolidaysNotesAndSwitches) {
    struct Case {
        const char* what;
        int year, day, month;
        bool colour, holidays;
        std::string note;
        int numberWeight;
        Rgb numberColour;
        std::string text;
        int textWeight;
        Rgb textColour;
    };
    const Case cases[] = {
        // 31 March 2024 is Easter Sunday.
        {"Sunday holiday", 2024, 31, 3, true, true, "", 800, kRed, "Ostersonntag", 800, kBlack},
        {"Sunday holiday, holidays off", 2024, 31, 3, true, false, "", 800, kRed, "", 0, {}},
        {"holiday with a note", 2024, 25, 12, true, true, "25.12 Familienessen", 800, kRed,
         "Familienessen", 400, kDarkBlue},
        {"colour off", 2024, 25, 12, false, true, "25.12 Familienessen", 800, kBlack,
         "Familienessen", 400, kBlack},
        {"weekday holiday, holidays off", 2024, 1, 5, true, false, "", 400, kBlack, "", 0, {}},
        {"named day", 2024, 6, 12, true, true, "", 400, kBlack, "Nikolaus", 400, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = DeskDocument(c.year);
        doc.ColourPrinting = c.colour ? "an" : "aus";
        doc.PrintHolidays = c.holidays ? "an" : "aus";
        doc.table.SetSlot(slot::kDayInfo, c.note);
        const Recording trace = RecordPrintCommand(doc, kUnitDpi);
        const bool lower = c.month <= 6;
        const int column = (c.month - 1) % 6 + 1;
        const TextOp* number = DayNumber(trace, lower, column, c.day);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->font.weight, c.numberWeight);
        EXPECT_EQ(number->colour, c.numberColour);

        const double textX = lower ? column * kPitch - 5 : 1900 - column * kPitch + 205;
        const TextOp* text = nullptr;
        const std::vector<TextOp> row = RowTexts(trace, lower, column, c.day);
        for (const TextOp& t : row)
            if (std::abs(t.x - textX) <= 1) text = &t;
        if (c.text.empty()) {
            EXPECT_EQ(text, nullptr) << text->text;
            continue;
        }
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, c.text);
        EXPECT_EQ(text->font.weight, c.textWeight);
        EXPECT_EQ(text->colour, c.textColour);
    }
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
