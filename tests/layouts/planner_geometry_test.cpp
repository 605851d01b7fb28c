// Where the planner's texts, lines and marks land on the page, at device scales of 2 (page x)
// and 1 (page y) per tenth of a millimetre and text widths of 10 units a byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "layouts/planner_runs.h"

namespace orvalo::planner_test {
namespace {

const TextOp* FindText(const Page& page, const std::string& text) {
    for (const TextOp& t : page.All<TextOp>())
        if (t.text == text) return &t;
    return nullptr;
}

// Pen width of each of the 28 writing lines of a page, by line number.
std::map<int, int> WritingLinePens(const Page& page) {
    std::map<int, int> pens;
    for (const LineOp& l : page.All<LineOp>()) {
        if (l.y1 != 200 || l.y2 != 1300 || l.x1 != l.x2) continue;
        const int tenths = l.x1 / 2;
        if ((1850 - tenths) % 60 != 0) continue;
        const int i = (1850 - tenths) / 60;
        if (i >= 1 && i <= 28) pens[i] = l.pen;
    }
    return pens;
}

TEST(PlannerGeometry, CoverCentresHeadingAndYear) {
    Document doc = PlannerDocument(8, 2026);
    doc.FontName1 = "Kopf";
    doc.FontName2 = "Text";
    const Recording rec = PrintPlanner(doc);
    const Page& cover = rec.pages.at(0);
    ASSERT_EQ(cover.All<TextOp>().size(), 2u);
    const TextOp& heading = cover.All<TextOp>()[0];
    EXPECT_EQ(heading.text, "Mein Jahr");
    EXPECT_EQ(heading.font.face, "Kopf");
    EXPECT_EQ(heading.font.height, 50);
    EXPECT_EQ(heading.font.weight, 700);
    EXPECT_EQ(heading.x, 3100);
    EXPECT_EQ(heading.y, 750 - 90 / 2);
    const TextOp& year = cover.All<TextOp>()[1];
    EXPECT_EQ(year.text, "2026");
    EXPECT_EQ(year.font.face, "Text");
    EXPECT_EQ(year.font.height, 250);
    EXPECT_EQ(year.font.weight, 800);
    EXPECT_EQ(year.x, 1900);
    EXPECT_EQ(year.y, 750 - 40 / 2);
}

TEST(PlannerGeometry, EveryTextRunsDownThePageInTheBodyFontButTheCoverHeading) {
    Document doc = PlannerDocument(8, 2026);
    doc.FontName1 = "Kopf";
    doc.table.SetSlot(slot::kBiorhythm, "an");
    doc.table.SetSlot(slot::kDayInfo, "3.1 Termin");
    const Recording rec = PrintPlanner(doc);
    for (const Page& page : rec.pages) {
        for (const TextOp& t : page.All<TextOp>()) {
            EXPECT_EQ(t.font.angle, 2700) << t.text;
            if (t.text != "Mein Jahr") {
                EXPECT_EQ(t.font.face, "times new roman") << t.text;
            }
        }
    }
}

TEST(PlannerGeometry, WeekPageBlocksHangFromTheirWeekday) {
    Document doc = PlannerDocument(8, 2026);
    doc.holidayChoices.SetEntry(30, "Montage");  // weeks as counted Mondays
    // April 2026 starts on a Wednesday: Monday's and Tuesday's blocks stay empty.
    const Recording rec = PrintPlanner(doc, {4, 4});
    const Page& page = rec.pages.at(1);
    EXPECT_EQ(Summary(page), "April 0. Woche: 1 2 3 4 5");
    struct Block {
        std::string day, weekday;
        int top;  // tenths of a mm
    };
    const Block blocks[] = {
        {"1", "Mi", 1370}, {"2", "Do", 1130}, {"3", "Fr", 890}, {"4", "Sa", 650}, {"5", "So", 410}};
    int dayFontTexts = 0;
    for (const TextOp& t : page.All<TextOp>()) dayFontTexts += t.font.height == 56 ? 1 : 0;
    EXPECT_EQ(dayFontTexts, 10);
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.day);
        const TextOp* number = FindText(page, b.day);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->x, (b.top - 2) * 2);
        EXPECT_EQ(number->y, 1300 - 10);  // right-aligned at 130 mm
        const TextOp* weekday = FindText(page, b.weekday);
        ASSERT_NE(weekday, nullptr);
        EXPECT_EQ(weekday->x, (b.top - 2) * 2);
        EXPECT_EQ(weekday->y, 200);
    }
}

TEST(PlannerGeometry, FourDayPageBlocksFollowEachOther) {
    Document doc = PlannerDocument(9, 2026);
    const Recording rec = PrintPlanner(doc, {1, 1});
    const Page& page = rec.pages.at(2);  // 5 to 8 January
    const std::pair<std::string, int> blocks[] = {
        {"5", 1850}, {"6", 1430}, {"7", 1010}, {"8", 590}};
    for (const auto& [day, top] : blocks) {
        const TextOp* number = FindText(page, day);
        ASSERT_NE(number, nullptr) << day;
        EXPECT_EQ(number->x, (top - 2) * 2) << day;
    }
}

TEST(PlannerGeometry, WritingLinesCloseEachBlockWithAThickerLine) {
    struct Case {
        int kind;
        int every;
    };
    // A day page is one block, closed by its last line.
    for (const Case c : {Case{8, 4}, Case{9, 7}, Case{10, 28}}) {
        SCOPED_TRACE(c.kind);
        Document doc = PlannerDocument(c.kind, 2026);
        const Recording rec = PrintPlanner(doc, {1, 1});
        const std::map<int, int> pens = WritingLinePens(rec.pages.at(1));
        ASSERT_EQ(pens.size(), 28u);
        for (const auto& [i, pen] : pens) {
            const bool closes = i % c.every == 0;
            EXPECT_EQ(pen, closes ? 2 : 1) << "line " << i;
        }
    }
}

TEST(PlannerGeometry, DayPageHeaderShowsItsMarksAndTheMonthRegister) {
    Document doc = PlannerDocument(8, 2026);
    doc.holidayChoices.SetEntry(30, "Montage");  // weeks as counted Mondays
    const Recording rec = PrintPlanner(doc, {3, 3});
    const Page& page = rec.pages.at(1);  // 1 March, a Sunday
    const TextOp* month = FindText(page, "März");
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->x, 3940);
    EXPECT_EQ(month->y, 200);
    EXPECT_EQ(month->font.height, 100);
    EXPECT_EQ(month->font.weight, 700);
    const TextOp* week = FindText(page, "0. Woche");
    ASSERT_NE(week, nullptr);
    EXPECT_EQ(week->x, 3860);
    EXPECT_EQ(week->y, 1300 - 80);
    EXPECT_EQ(week->font.height, 50);

    // The triangle points from the page edge at the working month's initial; its base, at
    // 148.6 mm, moves onto the page's last row (1479 of 1480).
    ASSERT_EQ(page.All<PolygonOp>().size(), 1u);
    const PolygonOp& marker = page.All<PolygonOp>()[0];
    EXPECT_EQ(marker.fill, 41);
    ASSERT_EQ(marker.points.size(), 3u);
    const int want[3][2] = {{2860, 1460}, {2910, 1479}, {2810, 1479}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(marker.points[static_cast<std::size_t>(k)].x, want[k][0]) << k;
        EXPECT_EQ(marker.points[static_cast<std::size_t>(k)].y, want[k][1]) << k;
    }
    std::string initials;
    std::vector<int> initialX;
    for (const TextOp& t : page.All<TextOp>()) {
        if (t.font.height != 50 || t.font.weight != 400) continue;
        initials += t.text;
        initialX.push_back(t.x);
        EXPECT_EQ(t.y, 1440 - 10) << t.text;
    }
    EXPECT_EQ(initials, "JFMAMJJASOND");
    ASSERT_EQ(initialX.size(), 12u);
    EXPECT_EQ(initialX.front(), 3390);
    EXPECT_EQ(initialX[2], 2910);
    EXPECT_EQ(initialX.back(), 750);

    auto hasLine = [&page](int x1, int y1, int x2, int y2, int pen) {
        for (const LineOp& l : page.All<LineOp>())
            if (l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2 && l.pen == pen) return true;
        return false;
    };
    EXPECT_TRUE(hasLine(3740, 200, 3740, 1300, 6)) << "header rule";
    // The corner mark's legs at 148.5 mm and 210 mm lie on the page's last row and column.
    EXPECT_TRUE(hasLine(3800, 1479, 4199, 1479, 2)) << "corner mark";
    EXPECT_TRUE(hasLine(4199, 1285, 4199, 1479, 2)) << "corner mark";
    EXPECT_TRUE(hasLine(2100, 120, 2100, 150, 2)) << "punch mark";
}

TEST(PlannerGeometry, BiorhythmBarsGrowFromBelowTheBlockTop) {
    Document doc = PlannerDocument(10, 2026);
    doc.table.SetSlot(slot::kBiorhythm, "an");
    // Born on 1 January: all four bars are 15 that day; a week later Gefühl peaks at 30.
    doc.table.SetSlot(slot::kBirthDay, "1");
    doc.table.SetSlot(slot::kBirthMonth, "1");
    doc.table.SetSlot(slot::kBirthYear, "2026");
    const Recording rec = PrintPlanner(doc, {1, 1});
    const Page& first = rec.pages.at(1);
    ASSERT_EQ(first.All<BoxOp>().size(), 4u);
    const Rgb colours[4] = {colour::kRed, colour::kGreen, colour::kBlue, colour::kMagenta};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const BoxOp& bar = first.All<BoxOp>()[k];
        EXPECT_EQ(bar.x1, 3610);
        EXPECT_EQ(bar.x2, 3640);
        EXPECT_EQ(bar.y1, 1150 + 20 * static_cast<int>(k));
        EXPECT_EQ(bar.y2, 1156 + 20 * static_cast<int>(k));
        EXPECT_EQ(bar.pen, 14);
        EXPECT_EQ(bar.fill, 0);
        EXPECT_EQ(bar.colour.r, colours[k].r);
        EXPECT_EQ(bar.colour.g, colours[k].g);
        EXPECT_EQ(bar.colour.b, colours[k].b);
    }
    const Page& eighth = rec.pages.at(8);
    ASSERT_EQ(eighth.All<BoxOp>().size(), 4u);
    EXPECT_EQ(eighth.All<BoxOp>()[1].x2, 3670);
    // The day's texts after the bars are black again.
    const TextOp* weekday = FindText(eighth, "Do");
    ASSERT_NE(weekday, nullptr);
    EXPECT_TRUE(weekday->colour.IsBlack());
}

TEST(PlannerGeometry, MonthTitlePageListsTheMonthsDayInfos) {
    Document doc = PlannerDocument(8, 2026);
    doc.holidayChoices.SetEntry(30, "Montage");  // weeks as counted Mondays
    std::string infos;
    for (int d = 1; d <= 24; ++d)
        infos += std::to_string(d) + ".1 Termin" + std::to_string(d) + "\r\n";
    infos += "30.2 Unmöglich";
    doc.table.SetSlot(slot::kDayInfo, infos);
    const Recording rec = PrintPlanner(doc, {1, 2});
    const Page& january = rec.pages.at(0);
    EXPECT_EQ(Summary(january), "Januar");
    const TextOp* name = FindText(january, "Januar");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 3600);
    EXPECT_EQ(name->y, 750 - 30);
    EXPECT_EQ(name->colour.b, 255);
    const TextOp* motto = FindText(january, std::string(MonthMotto(1)));
    ASSERT_NE(motto, nullptr);
    EXPECT_EQ(motto->x, 3400);
    EXPECT_EQ(motto->font.height, 30);

    struct Entry {
        std::string label, text;
        int x, y;  // device units
    };
    // 23 entries to a column, 4 mm apart; the 24th starts the next column 40 mm on.
    const Entry entries[] = {{"1.1.", "Termin1", 3000, 200},
                             {"23.1.", "Termin23", 1240, 200},
                             {"24.1.", "Termin24", 3000, 600}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.label);
        const TextOp* label = FindText(january, e.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->x, e.x);
        EXPECT_EQ(label->y, e.y);
        EXPECT_EQ(label->font.height, 33);
        const TextOp* text = FindText(january, e.text);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->x, e.x);
        EXPECT_EQ(text->y, e.y + 60);
    }
    const TextOp* bottom = FindText(january, "Unten");
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->x, 530);
    EXPECT_EQ(bottom->y, 200);
    EXPECT_EQ(bottom->font.height, 20);
    std::vector<int> noteLines;
    for (const LineOp& l : january.All<LineOp>())
        if (l.colour.g == 255 && l.pen == 1) noteLines.push_back(l.x1);
    EXPECT_EQ(noteLines, (std::vector<int>{1060, 940, 820, 700, 580}));

    // The list leaves out 30 February, which does not exist and gets no day page.
    const auto pages = Summaries(rec);
    const auto february = std::find(pages.begin(), pages.end(), "Februar");
    ASSERT_NE(february, pages.end());
    const Page& title = rec.pages.at(static_cast<std::size_t>(february - pages.begin()));
    ASSERT_NE(FindText(title, "Februar"), nullptr);
    EXPECT_EQ(FindText(title, "30.2."), nullptr);
    EXPECT_EQ(FindText(title, "Unmöglich"), nullptr);
    EXPECT_EQ(pages[static_cast<std::size_t>(february - pages.begin()) + 5],
              "Februar 8. Woche: 23 24 25 26 27 28");
}

// Labels are 10 device units a byte wide here, so "24.12." fills the 6 mm indent exactly and
// pushes its note 0.5 mm on; a note longer than its column is cut before the next column.
TEST(PlannerGeometry, MonthTitlePageNotesKeepClearOfLabelsAndTheNextColumn) {
    const std::string longNote(40, 'x');
    std::string infos = "1.12 Kurz\r\n24.12 Heiligabend\r\n29.2 Schalttag\r\n";
    for (int d = 1; d <= 23; ++d) infos += std::to_string(d) + ".3 " + longNote + "\r\n";
    infos += "24.3 " + longNote;
    struct Case {
        int year;
        bool leapDay;  // 29 February exists
    };
    for (const Case c : {Case{2026, false}, Case{2028, true}}) {
        SCOPED_TRACE(c.year);
        Document doc = PlannerDocument(8, c.year);
        doc.table.SetSlot(slot::kDayInfo, infos);
        const Recording rec = PrintPlanner(doc);
        const std::vector<std::string> pages = Summaries(rec);
        auto titlePage = [&](const std::string& month) -> const Page& {
            const auto it = std::find(pages.begin(), pages.end(), month);
            EXPECT_NE(it, pages.end()) << month;
            return rec.pages.at(static_cast<std::size_t>(it - pages.begin()));
        };

        EXPECT_EQ(FindText(titlePage("Februar"), "29.2.") != nullptr, c.leapDay);
        EXPECT_EQ(FindText(titlePage("Februar"), "Schalttag") != nullptr, c.leapDay);

        const Page& december = titlePage("Dezember");
        const TextOp* shortNote = FindText(december, "Kurz");
        const TextOp* wideNote = FindText(december, "Heiligabend");
        ASSERT_NE(shortNote, nullptr);
        ASSERT_NE(wideNote, nullptr);
        EXPECT_EQ(shortNote->y, 200 + 60);
        EXPECT_EQ(wideNote->y, 200 + 60 + 5);

        // March: 23 long notes in the first column, cut before the second; the 24th, alone in
        // the last column, runs to the ruled width's end.
        const Page& march = titlePage("März");
        int cutInFirst = 0;
        for (const TextOp& t : march.All<TextOp>()) {
            if (t.y != 260) continue;
            if (t.text == longNote) ADD_FAILURE() << "uncut note in the first column";
            if (!t.text.ends_with("…")) continue;
            ++cutInFirst;
            EXPECT_LE(t.y + kWidthPerByte * static_cast<int>(t.text.size()), 600 - 5);
        }
        EXPECT_EQ(cutInFirst, 23);
        const TextOp* last = FindText(march, longNote);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->y, 660);
    }
}

TEST(PlannerGeometry, LegendPiecesFollowEachOtherInTheirColours) {
    struct Case {
        std::string colourPrinting;
        std::vector<std::string> texts;
        std::vector<int> ys;
        std::vector<int> reds;
    };
    const Case cases[] = {
        {"an",
         {"Biorhythmusbalken: ", "Körper - ", "Gefühl - ", "Intellekt - ", "Feinsinn"},
         {200, 390, 490, 590, 710},
         {0, 255, 0, 0, 255}},
        {"aus", {std::string(legend::kFull)}, {200}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colourPrinting);
        Document doc = PlannerDocument(8, 2026);
        doc.ColourPrinting = c.colourPrinting;
        doc.table.SetSlot(slot::kBiorhythm, "an");
        const Recording rec = PrintPlanner(doc, {1, 1});
        std::vector<std::string> texts;
        std::vector<int> ys, reds;
        for (const TextOp& t : rec.pages.at(0).All<TextOp>()) {
            if (t.x != 480) continue;
            texts.push_back(t.text);
            ys.push_back(t.y);
            reds.push_back(t.colour.r);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(ys, c.ys);
        EXPECT_EQ(reds, c.reds);
    }
}

}  // namespace
}  // namespace orvalo::planner_test
