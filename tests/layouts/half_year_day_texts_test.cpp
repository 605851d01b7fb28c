// What a date shows on the wall and on the desk half-year calendar, one table for both: the
// two ask the same day cell, so a date reads alike on either, cut at the same letter; only
// where its texts stand differs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "document/number_text.h"
#include "document/parameter_entries.h"
#include "layouts/half_year_rows.h"
#include "output/colour.h"
#include "output/recording_canvas.h"
#include "support/calendar_document.h"
#include "support/recorded_run.h"
#include "support/recording_print.h"

namespace orvalo {
namespace {

using half_year_test::kUnitDpi;
namespace wall = half_year_test::wall;
namespace desk = half_year_test::desk;

constexpr Rgb kRed = colour::kRed;
constexpr Rgb kBlack = colour::kBlack;
constexpr Rgb kDarkBlue = colour::kDarkBlue;

// The texts a date's row holds; none where the date does not exist.
struct DayTexts {
    std::optional<TextOp> number, weekday, text;
    bool empty = true;  // the row holds no text at all
};

DayTexts WallDay(const Recording& rec, int day, int month) {
    const int band = (month - 1) % 6 + 1;
    const std::vector<TextOp> row = wall::RowTexts(rec, month > 6 ? 1 : 0, band, day);
    DayTexts found;
    found.empty = row.empty();
    if (!row.empty() && row[0].text == NumText(day)) found.number = row[0];
    if (row.size() >= 2) found.weekday = row[1];
    for (const TextOp& t : row)
        if (std::abs(t.y - wall::DayTextY(band)) <= 1) found.text = t;
    return found;
}

DayTexts DeskDay(const Recording& rec, int day, int month) {
    const bool lower = month <= 6;
    const int column = (month - 1) % 6 + 1;
    const std::vector<TextOp> row = desk::RowTexts(rec, lower, column, day);
    DayTexts found;
    found.empty = row.empty();
    if (const TextOp* number = desk::DayNumber(rec, lower, column, day)) found.number = *number;
    if (row.size() >= 2) found.weekday = row[1];
    for (const TextOp& t : row)
        if (std::abs(t.x - desk::DayTextX(lower, column)) <= 1) found.text = t;
    return found;
}

struct Product {
    const char* name;
    int kind;
    DayTexts (*day)(const Recording&, int day, int month);
};
constexpr Product kProducts[] = {{"wall", 1, WallDay}, {"desk", 2, DeskDay}};

Document ProductDocument(const Product& p, int year) {
    return test::CalendarDocument(p.kind, year).BottomLine("Familie Berger");
}

TEST(HalfYearCalendars, DayNumberAndDayTextFollowSundaysHolidaysNotesAndSwitches) {
    struct Case {
        const char* what;
        int year, day, month;
        bool colour, holidays;
        std::string note;      // slot 14
        bool holidayWithNote;  // "Feiertag und Notiz"
        int numberWeight;
        Rgb numberColour;
        std::string text;  // "" = no day text
        int textWeight;
        Rgb textColour;
    };
    const Case cases[] = {
        {"holiday", 2024, 1, 1, true, true, "", false, 800, kRed, "Neujahr", 800, kBlack},
        {"holiday, holidays off", 2024, 1, 1, true, false, "", false, 400, kBlack, "", 0, {}},
        // 31 March 2024 is Easter Sunday.
        {"Sunday holiday", 2024, 31, 3, true, true, "", false, 800, kRed, "Ostersonntag", 800,
         kBlack},
        {"Sunday holiday, holidays off", 2024, 31, 3, true, false, "", false, 800, kRed, "", 0, {}},
        {"weekday holiday, holidays off",
         2024,
         1,
         5,
         true,
         false,
         "",
         false,
         400,
         kBlack,
         "",
         0,
         {}},
        {"holiday with a note", 2024, 1, 1, true, true, "1.1 Neujahrsempfang", false, 800, kRed,
         "Neujahrsempfang", 400, kDarkBlue},
        {"holiday with a note in the second half", 2024, 25, 12, true, true, "25.12 Familienessen",
         false, 800, kRed, "Familienessen", 400, kDarkBlue},
        {"holiday and note", 2027, 1, 1, true, true, "1.1 Neujahrsempfang", true, 800, kRed,
         "Neujahr · Neujahrsempfang", 400, kDarkBlue},
        {"holiday and a long note, cut", 2027, 1, 1, true, true,
         "1.1 Neujahrsempfang im Rathaus mit dem Bürgermeister und der ganzen Stadt", true, 800,
         kRed, "Neujahr · Neujahrsempfa…", 400, kDarkBlue},
        {"holiday and note, holidays off", 2024, 1, 1, true, false, "1.1 Neujahrsempfang", true,
         400, kBlack, "Neujahrsempfang", 400, kDarkBlue},
        {"Sunday and note", 2024, 7, 1, true, true, "7.1 Ausflug", true, 800, kRed, "Ausflug", 400,
         kDarkBlue},
        {"note, colour off", 2024, 1, 1, false, true, "1.1 Neujahrsempfang", false, 800, kBlack,
         "Neujahrsempfang", 400, kBlack},
        {"holiday with a note, colour off", 2024, 25, 12, false, true, "25.12 Familienessen", false,
         800, kBlack, "Familienessen", 400, kBlack},
        {"Sunday, holidays off", 2024, 7, 1, true, false, "", false, 800, kRed, "", 0, {}},
        {"Sunday, colour off", 2024, 7, 1, false, true, "", false, 800, kBlack, "", 0, {}},
        {"named day", 2024, 12, 2, true, true, "", false, 400, kBlack, "Rosenmontag", 400, kBlack},
        {"named day in the second half", 2024, 6, 12, true, true, "", false, 400, kBlack,
         "Nikolaus", 400, kBlack},
        {"named day, holidays off", 2024, 12, 2, true, false, "", false, 400, kBlack, "", 0, {}},
        {"named day and note", 2024, 12, 2, true, true, "12.2 Umzug", true, 400, kBlack, "Umzug",
         400, kDarkBlue},
        {"4th Advent on Christmas Eve", 2023, 24, 12, true, true, "", false, 800, kRed,
         "4. Adv. Hl. Abend", 800, kBlack},
        {"weekday", 2024, 3, 1, true, true, "", false, 400, kBlack, "", 0, {}},
    };
    for (const Product& p : kProducts) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.name) + ": " + c.what);
            Document doc = ProductDocument(p, c.year);
            doc.ColourPrinting = c.colour ? "an" : "aus";
            doc.PrintHolidays = c.holidays ? "an" : "aus";
            doc.table.SetSlot(slot::kDayInfo, c.note);
            if (c.holidayWithNote)
                doc.holidayChoices.SetEntry(ParameterEntryNumber("Feiertag und Notiz"), "ja");
            const Recording trace = RecordPrintCommand(doc, kUnitDpi);
            const DayTexts day = p.day(trace, c.day, c.month);

            ASSERT_TRUE(day.number);
            EXPECT_EQ(day.number->font.weight, c.numberWeight);
            EXPECT_EQ(day.number->colour, c.numberColour);
            ASSERT_TRUE(day.weekday);
            EXPECT_EQ(day.weekday->colour, c.numberColour);

            if (c.text.empty()) {
                EXPECT_FALSE(day.text) << day.text->text;
                continue;
            }
            ASSERT_TRUE(day.text);
            EXPECT_EQ(day.text->text, c.text);
            EXPECT_EQ(day.text->font.weight, c.textWeight);
            EXPECT_EQ(day.text->colour, c.textColour);
        }
    }
}

TEST(HalfYearCalendars, DaysThatDoNotExistLeaveTheirRowsEmpty) {
    struct Case {
        int year;
        int lastFebruaryDay;
    };
    for (const Product& p : kProducts) {
        for (const Case c : {Case{2023, 28}, Case{2024, 29}, Case{1900, 28}, Case{2000, 29}}) {
            SCOPED_TRACE(std::string(p.name) + " " + NumText(c.year));
            Document doc = ProductDocument(p, c.year);
            const Recording trace = RecordPrintCommand(doc, kUnitDpi);
            for (int d = 27; d <= 31; ++d) {
                SCOPED_TRACE(d);
                const DayTexts day = p.day(trace, d, 2);
                EXPECT_EQ(day.number.has_value(), d <= c.lastFebruaryDay);
                EXPECT_EQ(day.empty, d > c.lastFebruaryDay);
            }
            // April, June, September and November have no 31st, December has.
            for (const int month : {4, 6, 9, 11}) EXPECT_TRUE(p.day(trace, 31, month).empty);
            EXPECT_TRUE(p.day(trace, 31, 12).number);
        }
    }
}

}  // namespace
}  // namespace orvalo
