// The planners' PDFs as a tablet reader taps through them: on every paper each link leads to
// a page that shows what the link names, each link stands on what it names, and none reaches
// beyond its own page or half of a sheet.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "document/parameter_table.h"
#include "support/pdf_links.h"
#include "support/pdf_tools.h"
#include "support/render_process.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;
using test::PdfRect;
using test::PdfWord;

constexpr double kSlack = 1;  // points: a pixel at 100 dpi is 0.72

// What a view's name says it leads to, and what the link that leads there shows.
struct Named {
    std::vector<std::string> target;  // words the target view shows
    std::vector<std::string> source;  // one of them stands inside the link
};

Named NamedBy(const std::string& view) {
    // "k<copy>.m<month>", "k<copy>.d<day>.<month>", "k<copy>.a<page>"
    const std::size_t dot = view.find('.');
    const std::string what = view.substr(dot + 1);
    if (what[0] == 'm') {
        const int month = std::atoi(what.c_str() + 1);
        const std::string name(MonthName(month));
        return {{name}, {name, name.substr(0, 1)}};
    }
    if (what[0] == 'd') {
        const std::size_t second = what.find('.');
        const int day = std::atoi(what.c_str() + 1);
        const int month = std::atoi(what.c_str() + second + 1);
        return {{std::string(MonthName(month)), std::to_string(day)},
                {std::to_string(day) + "." + std::to_string(month) + "."}};
    }
    const int page = std::atoi(what.c_str() + 1);
    const std::string letter =
        page == 24 ? "X-Z" : std::string(1, static_cast<char>('A' + page - 1));
    return {{letter}, {letter}};
}

// A word in PDF points, origin bottom left, as pdftotext places it from the top left.
PdfRect InPoints(const PdfWord& w, double pageHeight) {
    return {w.xMin, pageHeight - w.yMax, w.xMax, pageHeight - w.yMin};
}

bool CentreWithin(const PdfRect& word, const PdfRect& area) {
    const double x = (word.left + word.right) / 2;
    const double y = (word.bottom + word.top) / 2;
    return x >= area.left - kSlack && x <= area.right + kSlack && y >= area.bottom - kSlack &&
           y <= area.top + kSlack;
}

bool Within(const PdfRect& inner, const PdfRect& outer) {
    return inner.left >= outer.left - kSlack && inner.right <= outer.right + kSlack &&
           inner.bottom >= outer.bottom - kSlack && inner.top <= outer.top + kSlack;
}

// Whether one of the words stands (its centre) within the area of the page.
bool Shows(const std::vector<PdfWord>& words, int page, double pageHeight, const PdfRect& area,
           const std::vector<std::string>& texts) {
    for (const PdfWord& w : words) {
        if (w.page != page || !CentreWithin(InPoints(w, pageHeight), area)) continue;
        // A date's label can stand so close to its note that the two read as one word.
        for (const std::string& t : texts)
            if (w.text == t || (t.back() == '.' && w.text.rfind(t, 0) == 0)) return true;
    }
    return false;
}

TEST(RenderPdfLinks, EveryPlannersLinksLeadWhereTheyNameOnEveryPaper) {
    const std::string missing = test::MissingPdfTool();
    if (!missing.empty()) ORVALO_SKIP_MISSING_PART(missing + " is not installed");
    std::string pattern = (fs::temp_directory_path() / "pdf_links_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path out = pattern;
    for (const char* kal : {"planner_week.kal", "planner_4days.kal", "planner_day.kal"}) {
        for (const char* paper : {"a5", "a4-2", "a4-2-duplex", "tablet"}) {
            SCOPED_TRACE(std::string(kal) + " on " + paper);
            const std::string pdf = (out / (std::string(paper) + ".pdf")).string();
            const test::RenderRun run =
                test::RunRender({kal, "--pdf", pdf, "--paper", paper, "--dpi", "100"},
                                std::string(ORVALO_SOURCE_DIR) + "/examples");
            ASSERT_EQ(run.exitCode, 0) << run.err;
            std::string report;
            EXPECT_TRUE(test::QpdfChecksClean(pdf, &report)) << report;
            const test::PdfLinks read = test::ReadPdfLinks(pdf);
            ASSERT_TRUE(read.error.empty()) << read.error;
            const std::vector<PdfWord> words = test::Words(pdf);
            const bool twoUp = std::string(paper).rfind("a4-2", 0) == 0;

            std::map<char, int> kinds;  // m, d, a
            int faults = 0;
            for (const test::PdfLink& link : read.links) {
                if (faults > 5) break;
                const std::string where = "page " + std::to_string(link.page) + " " + link.view;
                const PdfRect page = read.pages.at(static_cast<std::size_t>(link.page - 1));
                const double height = page.top - page.bottom;
                // Within the page, and two pages a side within one half of the sheet.
                PdfRect room = page;
                if (twoUp) {
                    const double middle = (page.left + page.right) / 2;
                    if (link.rect.left < middle - kSlack)
                        room.right = middle;
                    else
                        room.left = middle;
                }
                if (!Within(link.rect, room)) {
                    ++faults;
                    ADD_FAILURE() << where << " reaches beyond its page or half";
                }
                const Named named = NamedBy(link.view);
                ++kinds[link.view[link.view.find('.') + 1]];
                if (!Shows(words, link.page, height, link.rect, named.source)) {
                    ++faults;
                    ADD_FAILURE() << where << " stands on nothing it names";
                }
                const auto view = read.views.find(link.view);
                if (view == read.views.end()) {
                    ++faults;
                    ADD_FAILURE() << where << " leads to no view";
                    continue;
                }
                const test::PdfNamedView& target = view->second;
                // Two pages a side, a view shows one half; on A5 the whole page; on the tablet
                // the planner page within it.
                if (twoUp) {
                    EXPECT_EQ(target.kind, "/FitR") << where;
                }
                if (std::string(paper) == "a5") {
                    EXPECT_EQ(target.kind, "/Fit") << where;
                }
                const PdfRect targetPage = read.pages.at(static_cast<std::size_t>(target.page - 1));
                const PdfRect shown = target.kind == "/FitR" ? target.rect : targetPage;
                if (twoUp) {
                    const double half = (targetPage.right - targetPage.left) / 2;
                    EXPECT_NEAR(shown.right - shown.left, half, 2) << where;
                }
                const double targetHeight = targetPage.top - targetPage.bottom;
                for (const std::string& text : named.target) {
                    if (!Shows(words, target.page, targetHeight, shown, {text})) {
                        ++faults;
                        ADD_FAILURE() << where << " leads to page " << target.page
                                      << ", which does not show " << text << " there";
                    }
                }
            }
            // Every page's twelve tabs and its month's name, the dates of the example's
            // notes, and the 24 letters of the address register.
            EXPECT_GE(kinds['m'], 13 * 50);
            EXPECT_GE(kinds['d'], 10);
            EXPECT_EQ(kinds['a'], 24);
            fs::remove(pdf);
        }
    }
    fs::remove_all(out);
}

// A bookmark of two pages a side leads to the half of the sheet that holds its page.
TEST(RenderPdfLinks, TwoUpBookmarksShowTheHalfOfTheirPage) {
    const std::string missing = test::MissingPdfTool();
    if (!missing.empty()) ORVALO_SKIP_MISSING_PART(missing + " is not installed");
    std::string pattern = (fs::temp_directory_path() / "pdf_marks_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path out = pattern;
    const std::string pdf = (out / "week.pdf").string();
    const test::RenderRun run =
        test::RunRender({"planner_week.kal", "--pdf", pdf, "--paper", "a4-2", "--dpi", "100"},
                        std::string(ORVALO_SOURCE_DIR) + "/examples");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const test::PdfLinks read = test::ReadPdfLinks(pdf);
    const std::vector<PdfWord> words = test::Words(pdf);
    // The outline names the pages through views of halves: "Februar" leads to the half of
    // the sheet whose month title reads Februar.
    const std::vector<test::Bookmark> marks = test::Outline(pdf);
    ASSERT_FALSE(marks.empty());
    int halves = 0;
    for (const auto& [name, view] : read.views) {
        if (name.rfind("half.", 0) != 0) continue;
        ++halves;
        EXPECT_EQ(view.kind, "/FitR") << name;
        const PdfRect page = read.pages.at(static_cast<std::size_t>(view.page - 1));
        EXPECT_NEAR(view.rect.right - view.rect.left, (page.right - page.left) / 2, 2) << name;
    }
    // Cover, twelve months with their weeks, the address register.
    EXPECT_EQ(halves, static_cast<int>(marks.size()));
    for (const test::Bookmark& b : marks) {
        if (b.level != 0 || b.title == "Titelseite" || b.title == "Adressen") continue;
        bool found = false;
        for (const auto& [name, view] : read.views) {
            if (name.rfind("half.", 0) != 0 || view.page != b.page) continue;
            const PdfRect page = read.pages.at(static_cast<std::size_t>(view.page - 1));
            found = found || Shows(words, view.page, page.top - page.bottom, view.rect, {b.title});
        }
        EXPECT_TRUE(found) << b.title << " on sheet " << b.page;
    }
    fs::remove_all(out);
}

}  // namespace
}  // namespace orvalo
