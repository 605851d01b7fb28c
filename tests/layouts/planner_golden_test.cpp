// Golden traces of the planners as the print command and the preview run them.
//
// A printed planner has 100 to 400 pages, so a printed case keeps two things: the full trace
// of its first pages and of its last page, and one summary line for every page (the texts it
// shows, without the twelve register initials of a day page). Previews are kept whole.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "document/number_text.h"
#include "support/trace_run.h"

namespace orvalo {
namespace {

constexpr int kDpi = 100;
constexpr std::size_t kFullPages = 5;

Document GoldenDocument(int kind) {
    Document doc;
    ParameterTable& t = doc.table;
    t.SetSlot(slot::kYear, "2026");
    t.SetSlot(slot::kCalendarKind, std::to_string(kind));
    t.SetSlot(slot::kHeading, "Familienkalender 2026");
    t.SetSlot(slot::kBottomLine, "Ein gutes Jahr wünscht Familie Berger");
    t.SetSlot(slot::kDayInfo,
              "1.1 Neujahrsempfang\r\n6.1 Sternsinger kommen\r\n14.2 Valentinstag\r\n"
              "30.2 Nie\r\n3.5 Geburtstag Oma\r\n24.12 Heiligabend bei Oma");
    t.SetSlot(slot::kBirthDay, "10");
    t.SetSlot(slot::kBirthMonth, "3");
    t.SetSlot(slot::kBirthYear, "1990");
    t.SetSlot(slot::kBiorhythm, "an");
    doc.ColourPrinting = "an";
    doc.PrintHolidays = "an";
    for (int k = 1; k <= 19; ++k) doc.holidayChoices.SetEntry(k, "ja");
    return doc;
}

std::vector<std::string> Pages(const std::string& trace) {
    std::vector<std::string> pages(1);
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("job ") || line == "enddoc") continue;
        pages.back() += line + "\n";
        if (line == "endpage") pages.emplace_back();
    }
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

// The texts of a page in drawing order, joined by "|"; texts in a normal-weight font of the
// register-initial height are left out.
std::string PageSummary(const std::string& page, int initialHeight) {
    std::istringstream in(page);
    std::string summary;
    bool initialFont = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("font ")) {
            std::istringstream f(line.substr(line.rfind('"') + 1));
            int height = 0, weight = 0;
            f >> height >> weight;
            initialFont = height == initialHeight && weight == 400;
        } else if (line.starts_with("text ") && !initialFont) {
            const std::size_t open = line.find('"');
            summary += (summary.empty() ? "" : "|") + line.substr(open + 1, line.size() - open - 2);
        }
    }
    return summary;
}

std::string Digest(const std::string& trace) {
    const std::vector<std::string> pages = Pages(trace);
    // 5 mm at the virtual printer's vertical resolution: 148 mm over round(148 / 25.4 * dpi).
    const int initialHeight = TruncToInt(50 * (583.0 / 148.0 / 10.0));
    std::string out;
    for (std::size_t i = 0; i < pages.size(); ++i)
        out += "page " + std::to_string(i + 1) + ": " + PageSummary(pages[i], initialHeight) + "\n";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i >= kFullPages && i + 1 != pages.size()) continue;
        out += "--- page " + std::to_string(i + 1) + "\n" + pages[i];
    }
    return out;
}

TEST(PlannerGolden, PrintedPlanners) {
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
        ExpectMatchesGolden(Digest(TracePrintCommand(doc, kDpi)), c.name);
    }
}

TEST(PlannerGolden, FourDaysPerPageFebruaryInACommonAndALeapYear) {
    // 2026: pages 1-4 ... 25-28; 2028: a last page with the 29th alone.
    for (const char* year : {"2026", "2028"}) {
        SCOPED_TRACE(year);
        Document doc = GoldenDocument(9);
        doc.table.SetSlot(slot::kYear, year);
        ExpectMatchesGolden(Digest(TracePrintRange(doc, 2, 2, kDpi)),
                            std::string("planner_4days_february_") + year);
    }
}

TEST(PlannerGolden, Previews) {
    struct Case {
        const char* name;
        int kind;
    };
    for (const Case c : {Case{"planner_preview_week", 8}, Case{"planner_preview_4days", 9},
                         Case{"planner_preview_day", 10}}) {
        SCOPED_TRACE(c.name);
        Document doc = GoldenDocument(c.kind);
        ExpectMatchesGolden(TracePreview(doc), c.name);
    }
}

}  // namespace
}  // namespace orvalo
