// What a day block says and how it stands out: Sundays and marked holidays, day-info texts,
// holiday names and named days under the colour and holiday switches and "Feiertag und
// Notiz".

#include <gtest/gtest.h>

#include <string>

#include "layouts/planner_runs.h"

namespace orvalo::planner_test {
namespace {

struct DayLook {
    Rgb numberColour;
    int numberWeight = 0;
    std::string dayText;  // empty: none written
    Rgb dayTextColour;
};

// The block of day.month. 2026 on the one-day page, the only block of that page.
DayLook LookOf(Document& doc, int day, int month) {
    const Recording rec =
        PrintPlanner(doc, {static_cast<double>(month), static_cast<double>(month)});
    const Page& page = rec.pages.at(static_cast<std::size_t>(day));  // after the title page
    DayLook look;
    for (const TextOp& t : page.All<TextOp>()) {
        if (t.font.height == 56 && t.text == std::to_string(day)) {
            look.numberColour = t.colour;
            look.numberWeight = t.font.weight;
        }
        if (t.font.height == 22) {
            EXPECT_TRUE(look.dayText.empty()) << "a second day text " << t.text;
            look.dayText = t.text;
            look.dayTextColour = t.colour;
            EXPECT_EQ(t.x, (1850 - 5) * 2);
            EXPECT_EQ(t.y, 290);
        }
    }
    return look;
}

std::string Name(Rgb c) {
    if (c.IsBlack()) return "schwarz";
    if (c.r == 255 && c.g == 0 && c.b == 0) return "rot";
    if (c.r == 0 && c.g == 0 && c.b == 192) return "dunkelblau";
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

TEST(PlannerDayBlock, EmphasisAndDayTextFollowTheSwitches) {
    struct Case {
        const char* what;
        std::string colourPrinting, printHolidays, dayInfo;
        std::string holidayWithNote;  // "Feiertag und Notiz", entry 38
        int day, month;
        std::string numberColour;
        int numberWeight;
        std::string dayText, dayTextColour;
    };
    const Case cases[] = {
        {"holiday with a note", "an", "an", "1.1 Sekt", "", 1, 1, "rot", 800, "Sekt", "dunkelblau"},
        {"holiday and note", "an", "an", "1.1 Sekt", "ja", 1, 1, "rot", 800, "Neujahr · Sekt",
         "dunkelblau"},
        {"holiday and a long note, cut", "an", "an",
         "1.1 Sekt und Berliner mit der ganzen Familie, den Nachbarn und allen Freunden im Haus "
         "und im Garten bis in den Abend hinein, dann ein Spaziergang an der Elbe entlang",
         "ja", 1, 1, "rot", 800,
         "Neujahr · Sekt und Berliner mit der ganzen Familie, den Nachbarn und allen Freunden im "
         "Haus und…",
         "dunkelblau"},
        {"holiday and note, only exactly ja", "an", "an", "1.1 Sekt", "Ja", 1, 1, "rot", 800,
         "Sekt", "dunkelblau"},
        {"holiday and note, holidays off", "an", "aus", "1.1 Sekt", "ja", 1, 1, "schwarz", 400,
         "Sekt", "dunkelblau"},
        {"holiday", "an", "an", "", "ja", 1, 1, "rot", 800, "Neujahr", "rot"},
        {"holiday, holidays off", "an", "aus", "", "", 1, 1, "schwarz", 400, "", ""},
        {"note, holidays off", "an", "aus", "1.1 Sekt", "", 1, 1, "schwarz", 400, "Sekt",
         "dunkelblau"},
        {"Sunday, holidays off", "an", "aus", "", "", 4, 1, "rot", 800, "", ""},
        {"holiday in black", "aus", "an", "1.1 Sekt", "", 1, 1, "schwarz", 800, "Sekt", "schwarz"},
        {"named day", "an", "an", "", "", 24, 12, "schwarz", 400, "Heiliger Abend", "schwarz"},
        {"named day and note", "an", "an", "24.12 Bescherung", "ja", 24, 12, "schwarz", 400,
         "Bescherung", "dunkelblau"},
        {"named day, holidays off", "an", "aus", "", "", 24, 12, "schwarz", 400, "", ""},
        {"weekday", "an", "an", "", "", 2, 1, "schwarz", 400, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = PlannerDocument(10, 2026);
        doc.ColourPrinting = c.colourPrinting;
        doc.PrintHolidays = c.printHolidays;
        doc.table.SetSlot(slot::kDayInfo, c.dayInfo);
        doc.holidayChoices.SetEntry(38, c.holidayWithNote);
        const DayLook look = LookOf(doc, c.day, c.month);
        EXPECT_EQ(Name(look.numberColour), c.numberColour);
        EXPECT_EQ(look.numberWeight, c.numberWeight);
        EXPECT_EQ(look.dayText, c.dayText);
        if (!c.dayText.empty()) {
            EXPECT_EQ(Name(look.dayTextColour), c.dayTextColour);
        }
    }
}

TEST(PlannerDayBlock, ColourPrintingOffDrawsEverythingBlack) {
    Document doc = PlannerDocument(9, 2026);
    doc.ColourPrinting = "aus";
    doc.table.SetSlot(slot::kBiorhythm, "an");
    doc.table.SetSlot(slot::kDayInfo, "3.1 Termin");
    const Recording rec = PrintPlanner(doc, {1, 1});
    for (const Page& page : rec.pages) {
        for (const TextOp& t : page.All<TextOp>()) EXPECT_TRUE(t.colour.IsBlack()) << t.text;
        for (const LineOp& l : page.All<LineOp>()) EXPECT_TRUE(l.colour.IsBlack());
        for (const BoxOp& b : page.All<BoxOp>()) EXPECT_TRUE(b.colour.IsBlack());
    }
}

}  // namespace
}  // namespace orvalo::planner_test
