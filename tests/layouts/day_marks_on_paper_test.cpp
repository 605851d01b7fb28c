// With "Mondphasen" on and a school-holiday range among the notes, every product with day
// cells draws each phase's symbol inside its date's cell, clear of every text, and marks the
// range's days with a bar that stays inside their cells and off the texts; the range's text
// stands on its first day and where a new page or row begins inside it, and nowhere else.
// Boxes are the texts' cells as drawn: start, measured width and font height.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "calendar/year_days.h"
#include "document/number_text.h"
#include "output/recording_canvas.h"
#include "support/recorded_run.h"

namespace orvalo {
namespace {

constexpr int kUnitDpi = 254;  // one device unit per tenth of a millimetre
constexpr int kYear = 2027;
constexpr std::string_view kRange = "Sommerferien Thüringen (bis 4. September)";
constexpr Rgb kBarColour{120, 160, 230};

struct Area {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Overlaps(const Area& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
    bool Holds(const Area& o) const { return o.x1 >= x1 && o.x2 <= x2 && o.y1 >= y1 && o.y2 <= y2; }
};

std::ostream& operator<<(std::ostream& os, const Area& a) {
    return os << "(" << a.x1 << ", " << a.y1 << ")-(" << a.x2 << ", " << a.y2 << ")";
}

Area BoxOf(const TextOp& t) {
    const double x = t.x, y = t.y, w = t.width, h = t.font.height;
    switch (t.font.angle) {
        case font_angle::kDown:  // runs toward +y, the cell's top toward +x
            return {x - h, y, x, y + w};
        case font_angle::kUpsideDown:
            return {x - w, y - h, x, y};
        default:
            return {x, y, x + w, y + h};
    }
}

Area BoxOf(const LineOp& l) {
    const double half = l.pen / 2.0;
    return {std::min(l.x1, l.x2) - half, std::min(l.y1, l.y2) - half, std::max(l.x1, l.x2) + half,
            std::max(l.y1, l.y2) + half};
}

// A bar of one day ends at its cell's edges: its pen may reach past them along its length
// (the next day's bar goes on there), never across.
bool BarIn(const Area& cell, const LineOp& l) {
    const double half = l.pen / 2.0;
    Area bar = BoxOf(l);
    if (l.x1 == l.x2) {
        bar.y1 += half;
        bar.y2 -= half;
    } else {
        bar.x1 += half;
        bar.x2 -= half;
    }
    const Area roundedCell{cell.x1 - 1, cell.y1 - 1, cell.x2 + 1, cell.y2 + 1};
    return roundedCell.Holds(bar);
}

bool IsMoonSymbol(std::string_view text) {
    return text == "\u25CF" || text == "\u25D0" || text == "\u25CB" || text == "\u25D1";
}

struct Cell {
    std::size_t page = 0;
    Area area;
};

// The page and the cell of a date; none when the product draws no such cell.
using CellFinder = std::function<std::optional<Cell>(const Recording&, const DayRecord&)>;
// Whether a day starts a page or a row, where the range's text is named again.
using RowStart = std::function<bool(const DayRecord&)>;

std::optional<Cell> WallCell(const Recording&, const DayRecord& r) {
    const int band = (r.month - 1) % 6 + 1;
    const double d = r.day;
    return Cell{r.month <= 6 ? 0u : 1u,
                {1595 - 45 * d, 200 + 428.3 * (band - 1), 1640 - 45 * d, 200 + 428.3 * band}};
}

std::optional<Cell> DeskCell(const Recording&, const DayRecord& r) {
    constexpr double kColumn = 283.33, kRow = 29.838;
    if (r.month <= 6) {
        return Cell{0,
                    {200 + (r.month - 1) * kColumn, 1845 + (r.day - 1) * kRow,
                     200 + r.month * kColumn, 1845 + r.day * kRow}};
    }
    const double base = 1900 - (r.month - 6) * kColumn;
    return Cell{0, {base, 1125 - r.day * kRow, base + kColumn, 1125 - (r.day - 1) * kRow}};
}

// A planner's day block hangs from its top line; the day page shows the month in its header
// and the day's number at the block's top.
CellFinder PlannerCell(double blockHeight) {
    return [blockHeight](const Recording& rec, const DayRecord& r) -> std::optional<Cell> {
        for (std::size_t p = 0; p < rec.pages.size(); ++p) {
            bool monthPage = false;
            for (const TextOp& t : rec.pages[p].TextsOf(MonthName(r.month)))
                monthPage = monthPage || t.x == 1970;
            if (!monthPage) continue;
            for (const TextOp& t : rec.pages[p].TextsOf(NumText(r.day))) {
                if (t.font.height != 56) continue;
                const double top = t.x + 2;
                return Cell{p, {top - blockHeight, 200, top, 1300}};
            }
        }
        return std::nullopt;
    };
}

// A picture calendar's cell is found by its day number, in the number's font.
CellFinder NumberedCell(int numberHeight, std::function<std::size_t(int month)> pageOf,
                        std::function<Area(const TextOp& number, const DayRecord&)> cellOf) {
    return [=](const Recording& rec, const DayRecord& r) -> std::optional<Cell> {
        const std::size_t p = pageOf(r.month);
        if (p >= rec.pages.size()) return std::nullopt;
        for (const TextOp& t : rec.pages[p].TextsOf(NumText(r.day))) {
            if (t.font.height != numberHeight) continue;
            const Area a = cellOf(t, r);
            // The two-month sheet holds two strips: the odd month on the left.
            if (r.month % 2 == 0 && pageOf(r.month) == pageOf(r.month - 1) && a.x1 < 1050) continue;
            if (r.month % 2 == 1 && pageOf(r.month) == pageOf(r.month + 1) && a.x1 >= 1050)
                continue;
            return Cell{p, a};
        }
        return std::nullopt;
    };
}

struct Product {
    std::string name;
    int kind;
    CellFinder cell;
    RowStart rowStart;
};

std::vector<Product> Products() {
    const auto firstOfMonth = [](const DayRecord& r) { return r.day == 1; };
    return {
        {"wall", 1, WallCell, firstOfMonth},
        {"desk", 2, DeskCell, firstOfMonth},
        {"week planner", 8, PlannerCell(240),
         [](const DayRecord& r) { return r.day == 1 || r.weekday == "Mo"; }},
        {"four-day planner", 9, PlannerCell(420),
         [](const DayRecord& r) { return (r.day - 1) % 4 == 0; }},
        {"day planner", 10, PlannerCell(1680), [](const DayRecord&) { return true; }},
        {"monthly", 4,
         NumberedCell(
             80, [](int month) { return static_cast<std::size_t>(month); },
             // From the number up to the next one (a one-digit number at the narrowest), or to
             // the right margin after a Sunday.
             [](const TextOp& n, const DayRecord& r) {
                 const double right = n.x + n.width;
                 return Area{right - 80, static_cast<double>(n.y),
                             r.weekday == "So" ? 1900 : right + 200, n.y + 100.0};
             }),
         [](const DayRecord& r) { return r.day == 1 || r.weekday == "Mo"; }},
        {"two-month", 5,
         NumberedCell(
             60, [](int month) { return static_cast<std::size_t>((month + 1) / 2); },
             [](const TextOp& n, const DayRecord&) {
                 return Area{static_cast<double>(n.x), static_cast<double>(n.y), n.x + 680.0,
                             n.y + 55.0};
             }),
         firstOfMonth},
    };
}

// Long notes on the phase dates outside the range, so the symbols must share their room.
Document MarkedCalendar(int kind, std::string_view biorhythm) {
    Document doc;
    doc.table.SetSlot(slot::kYear, NumText(kYear));
    doc.table.SetSlot(slot::kCalendarKind, NumText(kind));
    doc.table.SetSlot(slot::kBirthDay, "10");
    doc.table.SetSlot(slot::kBirthMonth, "3");
    doc.table.SetSlot(slot::kBirthYear, "1990");
    doc.table.SetSlot(slot::kBiorhythm, std::string(biorhythm));
    doc.ColourPrinting = "an";
    doc.PrintHolidays = "an";
    doc.CopyCount = "1";
    for (int k = 1; k <= 19; ++k) doc.holidayChoices.SetEntry(k, "ja");
    doc.holidayChoices.SetEntry(32, "ja");
    std::string notes = "26.7. " + std::string(kRange) + "\r\n";
    const YearDays days(doc, kYear);
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= 31; ++d) {
            const DayRecord& r = days.At(d, m);
            if (!r.weekday.empty() && !r.moonPhase.empty() && !(m >= 7 && m <= 9))
                notes += NumText(d) + "." + NumText(m) + ". Zahnarzt mit langem Text am Rand\r\n";
        }
    }
    doc.table.SetSlot(slot::kDayInfo, notes);
    return doc;
}

// A drawn text that shows the start of `full`, perhaps cut.
bool ShowsStartOf(const std::string& drawn, std::string_view full) {
    std::string start = drawn;
    const std::string cut = "…";
    if (start.size() >= cut.size() &&
        start.compare(start.size() - cut.size(), cut.size(), cut) == 0)
        start.resize(start.size() - cut.size());
    return start.size() >= 4 && full.substr(0, start.size()) == start;
}

void CheckMoonSymbols(const Product& p, const Recording& rec, const YearDays& days) {
    int expected = 0;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= 31; ++d) {
            const DayRecord& r = days.At(d, m);
            if (r.weekday.empty() || r.moonPhase.empty()) continue;
            ++expected;
            SCOPED_TRACE(NumText(d) + "." + NumText(m) + ". " + std::string(r.moonPhase));
            const std::optional<Cell> cell = p.cell(rec, r);
            ASSERT_TRUE(cell.has_value());
            const RecordedPage& page = rec.pages[cell->page];
            const TextOp* symbol = nullptr;
            for (const TextOp& t : page.All<TextOp>())
                if (IsMoonSymbol(t.text) && cell->area.Holds(BoxOf(t))) symbol = &t;
            ASSERT_NE(symbol, nullptr) << "no symbol in " << cell->area;
            const std::string_view want = r.moonPhase == "Neumond"          ? "\u25CF"
                                          : r.moonPhase == "Erstes Viertel" ? "\u25D0"
                                          : r.moonPhase == "Vollmond"       ? "\u25CB"
                                                                            : "\u25D1";
            EXPECT_EQ(symbol->text, want);
            for (const TextOp& t : page.All<TextOp>()) {
                if (&t == symbol) continue;
                EXPECT_FALSE(BoxOf(t).Overlaps(BoxOf(*symbol)))
                    << "\"" << t.text << "\" " << BoxOf(t) << " touches the symbol at "
                    << BoxOf(*symbol);
            }
        }
    }
    int drawn = 0;
    for (const RecordedPage& page : rec.pages)
        for (const TextOp& t : page.All<TextOp>()) drawn += IsMoonSymbol(t.text) ? 1 : 0;
    EXPECT_EQ(drawn, expected) << "symbols on dates without a phase";
}

void CheckRange(const Product& p, const Recording& rec, const YearDays& days) {
    std::vector<std::pair<std::size_t, Area>> rangeCells;
    for (int m = 7; m <= 9; ++m) {
        for (int d = 1; d <= 31; ++d) {
            const DayRecord& r = days.At(d, m);
            if (r.weekday.empty()) continue;
            SCOPED_TRACE(NumText(d) + "." + NumText(m) + ".");
            const std::optional<Cell> cell = p.cell(rec, r);
            ASSERT_TRUE(cell.has_value());
            const RecordedPage& page = rec.pages[cell->page];
            bool bar = false;
            for (const LineOp& l : page.All<LineOp>())
                bar = bar || (l.colour == kBarColour && BarIn(cell->area, l));
            EXPECT_EQ(bar, !r.ranges.empty()) << "bar in " << cell->area;
            if (!r.ranges.empty()) rangeCells.emplace_back(cell->page, cell->area);

            const bool named = !r.ranges.empty() && (r.rangeBegins || p.rowStart(r));
            bool shown = false;
            for (const TextOp& t : page.All<TextOp>()) {
                if (!cell->area.Holds(BoxOf(t)) || IsMoonSymbol(t.text)) continue;
                shown = shown || ShowsStartOf(t.text, kRange);
            }
            EXPECT_EQ(shown, named) << "range text in " << cell->area;
        }
    }
    for (std::size_t i = 0; i < rec.pages.size(); ++i) {
        for (const LineOp& l : rec.pages[i].All<LineOp>()) {
            if (l.colour != kBarColour) continue;
            bool inRange = false;
            for (const auto& [page, area] : rangeCells)
                inRange = inRange || (page == i && BarIn(area, l));
            EXPECT_TRUE(inRange) << "bar " << BoxOf(l) << " on page " << i + 1;
            for (const TextOp& t : rec.pages[i].All<TextOp>())
                EXPECT_FALSE(BoxOf(t).Overlaps(BoxOf(l)))
                    << "\"" << t.text << "\" " << BoxOf(t) << " touches the bar " << BoxOf(l);
        }
    }
}

TEST(DayMarksOnPaper, MoonSymbolsAndRangesStandInTheirCellsClearOfTheTexts) {
    for (const Product& p : Products()) {
        for (std::string_view biorhythm : {"aus", "an"}) {
            SCOPED_TRACE(p.name + ", biorhythm " + std::string(biorhythm));
            Document doc = MarkedCalendar(p.kind, biorhythm);
            const YearDays days(doc, kYear);
            const Recording rec = RecordPrintCommand(doc, kUnitDpi);
            ASSERT_GT(rec.EndPages(), 0);
            CheckMoonSymbols(p, rec, days);
            CheckRange(p, rec, days);
        }
    }
}

// The pocket calendar's day cells hold only the day number, with no room beside it: it
// shows neither symbols nor bars, and prints as with the switches off.
TEST(DayMarksOnPaper, PocketCardsStayAsTheyAre) {
    Document marked = MarkedCalendar(3, "aus");
    Document plain = MarkedCalendar(3, "aus");
    plain.holidayChoices.SetEntry(32, "");
    const Recording with = RecordPrintCommand(marked, kUnitDpi);
    const Recording without = RecordPrintCommand(plain, kUnitDpi);
    ASSERT_EQ(with.pages.size(), without.pages.size());
    for (std::size_t i = 0; i < with.pages.size(); ++i)
        EXPECT_TRUE(with.pages[i].drawing == without.pages[i].drawing) << "page " << i + 1;
}

// "Feiertag und Notiz" (entry 38 "ja"): a holiday with a note shows the holiday's name and then
// the note, in the note's colour, in every product with day texts; off, the note alone.
TEST(DayMarksOnPaper, HolidayAndNoteShareTheDayTextWhereSwitchedOn) {
    constexpr std::string_view kBoth = "Neujahr · Empfang";
    for (const Product& p : Products()) {
        SCOPED_TRACE(p.name);
        const auto count = [](const Recording& rec, std::string_view text) {
            int n = 0;
            for (const RecordedPage& page : rec.pages)
                for (const TextOp& t : page.All<TextOp>()) n += t.text == text ? 1 : 0;
            return n;
        };
        Document doc = MarkedCalendar(p.kind, "aus");
        doc.table.SetSlot(slot::kDayInfo, "1.1 Empfang");
        const Recording off = RecordPrintCommand(doc, kUnitDpi);
        doc.holidayChoices.SetEntry(38, "ja");
        const Recording on = RecordPrintCommand(doc, kUnitDpi);
        EXPECT_EQ(count(off, kBoth), 0);
        ASSERT_EQ(count(on, kBoth), 1);
        // The planners' month page lists the note by itself in both.
        EXPECT_EQ(count(on, "Empfang"), count(off, "Empfang") - 1);
        for (const RecordedPage& page : on.pages) {
            for (const TextOp& t : page.All<TextOp>()) {
                if (t.text == kBoth) {
                    EXPECT_EQ(t.colour, colour::kDarkBlue);
                }
            }
        }
    }
}

}  // namespace
}  // namespace orvalo
