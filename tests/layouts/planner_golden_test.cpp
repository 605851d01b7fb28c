// Golden traces of the planners as the print command and the preview run them.
//
// A printed planner has 100 to 400 pages, so a printed case keeps two things: the full trace
// of its first pages and of its last page, and one summary line for every page (the texts it
// shows, without the twelve register initials of a day page, and the checksum of its drawing).
// A second copy is compared with the first instead. Previews are kept whole.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "document/number_text.h"
#include "output/trace_writer.h"
#include "support/calendar_document.h"
#include "support/golden_digest.h"
#include "support/recorded_run.h"
#include "support/recording_print.h"
#include "support/recording_tools.h"

namespace orvalo {
namespace {

constexpr int kDpi = 100;
// The cover, the first month's title page and its first day page.
constexpr std::size_t kFullPages = 3;

Document GoldenDocument(int kind) {
    return test::CalendarDocument(kind, 2026)
        .Heading("Familienkalender 2026")
        .BottomLine("Ein gutes Jahr wünscht Familie Berger")
        .DayInfo(
            "1.1 Neujahrsempfang\r\n6.1 Sternsinger kommen\r\n14.2 Valentinstag\r\n"
            "30.2 Nie\r\n3.5 Geburtstag Oma\r\n24.12 Heiligabend bei Oma")
        .Birthday()
        .Biorhythm(true)
        .Colour(true)
        .Holidays(true)
        .EveryHolidayChosen();
}

// The trace of every page that holds a drawing or was ended.
std::vector<std::string> Pages(const Recording& rec, std::size_t count) {
    std::vector<std::string> pages;
    for (std::size_t i = 0; i < rec.pages.size() && i < count; ++i) {
        std::string page = PageTraceText(rec.pages[i].drawing);
        if (!page.empty()) pages.push_back(std::move(page));
    }
    return pages;
}

// The texts of a page in drawing order, joined by "|"; texts in a normal-weight font of the
// register-initial height are left out.
std::string PageSummary(const RecordedPage& page, int initialHeight) {
    std::string summary;
    for (const TextOp& t : page.All<TextOp>()) {
        if (!t.font.stock && t.font.height == initialHeight && t.font.weight == 400) continue;
        const std::string quoted = TraceQuoted(t.text);
        summary += (summary.empty() ? "" : "|") + quoted.substr(1, quoted.size() - 2);
    }
    return summary;
}

// One summary line for each of the first count pages, with the checksum of its drawing for
// the pages not shown; the first fullPages of them and the last follow in full.
std::string Digest(const Recording& rec, std::size_t fullPages,
                   std::size_t count = static_cast<std::size_t>(-1)) {
    const std::vector<std::string> pages = Pages(rec, count);
    // 5 mm at the virtual printer's vertical resolution: 148 mm over round(148 / 25.4 * dpi).
    const int initialHeight = TruncToInt(50 * (583.0 / 148.0 / 10.0));
    const auto full = [&](std::size_t i) {
        return fullPages > 0 && (i < fullPages || i + 1 == pages.size());
    };
    std::string out;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        out += "page " + std::to_string(i + 1) + ": " + PageSummary(rec.pages[i], initialHeight);
        if (!full(i)) out += " #" + PageChecksum(rec.pages[i]);
        out += "\n";
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (full(i)) out += "--- page " + std::to_string(i + 1) + "\n" + pages[i];
    }
    return out;
}

TEST(PlannerGolden, PrintsMatchTheirGoldenTraces) {
    struct Case {
        const char* name;
        int kind;
        std::string colour, holidays, biorhythm, copies;
    };
    const Case cases[] = {
        {"planner_week_2026", 8, "an", "an", "an", "1"},
        {"planner_4days_2026", 9, "aus", "aus", "aus", "1"},
        {"planner_day_2026", 10, "an", "an", "an", "1"},
        {"planner_week_2026_two_copies", 8, "an", "an", "aus", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc = GoldenDocument(c.kind);
        doc.ColourPrinting = c.colour;
        doc.PrintHolidays = c.holidays;
        doc.table.SetSlot(slot::kBiorhythm, c.biorhythm);
        doc.CopyCount = c.copies;
        const Recording rec = RecordPrintCommand(doc, kDpi);
        if (c.copies == "1") {
            ExpectMatchesGolden(Digest(rec, kFullPages), c.name);
            continue;
        }
        // The second copy repeats the first page for page.
        const std::size_t pages = static_cast<std::size_t>(rec.EndPages());
        ASSERT_EQ(pages % 2, 0u);
        for (std::size_t p = 0; p < pages / 2; ++p) {
            EXPECT_EQ(rec.pages[p].drawing, rec.pages[p + pages / 2].drawing) << p;
        }
        ExpectMatchesGolden(Digest(rec, kFullPages, pages / 2), c.name);
    }
}

TEST(PlannerGolden, FourDayPagesOfFebruaryMatchInACommonAndALeapYear) {
    // 2026: pages 1-4 ... 25-28; 2028: a last page with the 29th alone.
    for (const char* year : {"2026", "2028"}) {
        SCOPED_TRACE(year);
        Document doc = GoldenDocument(9);
        doc.table.SetSlot(slot::kYear, year);
        const Recording rec = RecordPrintRange(doc, 2, 2, kDpi);
        const std::string name = std::string("planner_4days_february_") + year;
        ExpectMatchesGolden(Digest(rec, 0), name);
    }
}

TEST(PlannerGolden, PreviewsMatchTheirGoldenTraces) {
    struct Case {
        const char* name;
        int kind;
    };
    for (const Case c : {Case{"planner_preview_week", 8}, Case{"planner_preview_4days", 9},
                         Case{"planner_preview_day", 10}}) {
        SCOPED_TRACE(c.name);
        Document doc = GoldenDocument(c.kind);
        ExpectGolden(RecordPreviewRedraw(doc), c.name, {.full = {0}});
    }
}

}  // namespace
}  // namespace orvalo
