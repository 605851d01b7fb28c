// Every product's PDF as a user's tools read it: whole, upright in a viewer, saying what it
// is, with bookmarks to find its pages and its fonts embedded as subsets.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/pdf_tools.h"
#include "support/render_process.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;
using test::Bookmark;

struct Product {
    const char* file;
    const char* subject;
    int pages;
    std::vector<Bookmark> firstMarks;  // the outline's first entries
    int marks;                         // all entries
};

TEST(RenderPdfProducts, EveryProductIsWholeUprightTitledMarkedAndSubset) {
    const std::string missing = test::MissingPdfTool();
    if (!missing.empty()) ORVALO_SKIP_MISSING_PART(missing + " is not installed");
    std::string pattern = (fs::temp_directory_path() / "pdf_products_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path out = pattern;
    const Product products[] = {
        {"default.kal",
         "Wandhalbjahreskalender 2027",
         2,
         {{0, "1. Halbjahr", 1}, {0, "2. Halbjahr", 2}},
         2},
        {"desk.kal", "Tischhalbjahreskalender 2027", 1, {}, 0},
        {"pocket.kal", "Taschenkalender 2027", 1, {}, 0},
        {"monthly.kal",
         "Monatskalender 2027",
         13,
         {{0, "Titelseite", 1}, {0, "Januar", 2}, {0, "Februar", 3}},
         13},
        {"two_month.kal",
         "Zweimonatskalender 2027",
         7,
         {{0, "Titelseite", 1}, {0, "Januar", 2}, {0, "Februar", 2}},
         13},
        {"planner_week.kal",
         "Terminplaner Woche/Seite 2027",
         98,
         {{0, "Titelseite", 1}, {0, "Januar", 2}, {1, "Woche ab 1.1.", 3}, {1, "Woche ab 4.1.", 4}},
         75},
        {"planner_4days.kal",
         "Terminplaner 4 Tage/Seite 2027",
         0,
         {{0, "Titelseite", 1}, {0, "Januar", 2}},
         14},
    };
    for (const Product& p : products) {
        SCOPED_TRACE(p.file);
        const std::string pdf = (out / (std::string(p.file) + ".pdf")).string();
        const test::RenderRun run = test::RunRender({p.file, "--pdf", pdf, "--dpi", "300"},
                                                    std::string(ORVALO_SOURCE_DIR) + "/examples");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::string report;
        EXPECT_TRUE(test::QpdfChecksClean(pdf, &report)) << report;

        const std::string info = test::PdfInfo(pdf);
        EXPECT_EQ(test::InfoField(info, "Title"), "Familienkalender 2027");
        EXPECT_EQ(test::InfoField(info, "Subject"), p.subject);
        EXPECT_EQ(test::InfoField(info, "Creator"), "Orvalo Planer " ORVALO_VERSION);
        EXPECT_FALSE(test::InfoField(info, "CreationDate").empty());

        const std::vector<test::PageBox> pages = test::ShownPageSizes(pdf);
        if (p.pages > 0) {
            EXPECT_EQ(static_cast<int>(pages.size()), p.pages);
        }

        // Upright: on every page the words run along the shown page, so nearly every word of
        // several letters is wider than tall.
        std::vector<int> upright(pages.size() + 1), turned(pages.size() + 1);
        for (const test::PdfWord& w : test::Words(pdf)) {
            if (w.text.size() < 4 || w.page < 1 || w.page > static_cast<int>(pages.size()))
                continue;
            ++(w.xMax - w.xMin > w.yMax - w.yMin ? upright : turned)[w.page];
        }
        for (std::size_t page = 1; page <= pages.size(); ++page) {
            EXPECT_GT(upright[page], 0) << "page " << page;
            EXPECT_LE(turned[page] * 10, upright[page]) << "page " << page;
        }

        const std::vector<Bookmark> marks = test::Outline(pdf);
        EXPECT_EQ(static_cast<int>(marks.size()), p.marks);
        for (std::size_t i = 0; i < p.firstMarks.size() && i < marks.size(); ++i)
            EXPECT_EQ(marks[i], p.firstMarks[i]);

        const std::vector<std::string> fonts = test::FontLines(pdf);
        EXPECT_FALSE(fonts.empty());
        for (const std::string& line : fonts) {
            EXPECT_EQ(line.size() > 6 ? line[6] : ' ', '+') << line;
            EXPECT_NE(line.find(" yes yes "), std::string::npos) << line;
        }
    }
    fs::remove_all(out);
}

}  // namespace
}  // namespace orvalo
