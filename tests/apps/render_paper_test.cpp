// orvalo-render --paper: the planners two A5 pages a side on A4, against their own A5 run.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "print/sheet_imposition.h"
#include "support/pdf_tools.h"
#include "support/render_process.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;
using test::RenderRun;
using test::RunRender;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A trace read back: the page size of its job and, page by page, its texts with their x.
struct TracedText {
    int x = 0;
    std::string quoted;  // as the trace writes it
};
struct Trace {
    int widthPx = 0, heightPx = 0;
    std::string sizeMm;  // "297 210"
    std::vector<std::vector<TracedText>> pages{1};
};

Trace ReadTrace(const fs::path& path) {
    Trace t;
    std::istringstream in(ReadBytes(path));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string op;
        words >> op;
        if (op == "job") {
            std::string name;
            double wMm = 0, hMm = 0;
            words >> name >> t.widthPx >> t.heightPx >> wMm >> hMm;
            t.sizeMm =
                std::to_string(static_cast<int>(wMm)) + " " + std::to_string(static_cast<int>(hMm));
        } else if (op == "text") {
            TracedText text;
            int y = 0, w = 0;
            words >> text.x >> y >> w;
            text.quoted = line.substr(line.find('"'));
            t.pages.back().push_back(text);
        } else if (op == "endpage") {
            t.pages.emplace_back();
        }
    }
    t.pages.pop_back();  // what follows the last page's end
    return t;
}

std::vector<std::string> Words(const std::vector<TracedText>& texts, int fromX, int toX) {
    std::vector<std::string> out;
    for (const TracedText& t : texts)
        if (t.x >= fromX && t.x < toX) out.push_back(t.quoted);
    std::sort(out.begin(), out.end());
    return out;
}

class RenderPaperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of its own, so suites running side by side never share one.
        std::string pattern = (fs::temp_directory_path() / "orvalo_render_paper_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Example(const std::string& name) {
        return fs::path(ORVALO_SOURCE_DIR) / "examples" / name;
    }

    // The trace of a print at 100 dpi with the extra arguments; empty path when it failed.
    fs::path Traced(const std::string& example, std::vector<std::string> extra,
                    const std::string& out) {
        std::vector<std::string> args = {Example(example).string(), "--trace",
                                         (dir_ / out).string(), "--dpi", "100"};
        args.insert(args.end(), extra.begin(), extra.end());
        const RenderRun run = RunRender(args, dir_.string());
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return dir_ / out;
    }

    fs::path dir_;
};

struct PaperCase {
    std::string word;
    PlannerPaper paper;
};

TEST_F(RenderPaperTest, EveryHalfHoldsTheWordsOfTheA5PageTheOrderNames) {
    for (const std::string example : {"planner_week.kal", "planner_4days.kal", "planner_day.kal"}) {
        const Trace a5 = ReadTrace(Traced(example, {}, "a5.txt"));
        ASSERT_GT(a5.pages.size(), 24u);
        EXPECT_EQ(a5.sizeMm, "210 148");
        for (const PaperCase& c : {PaperCase{"a4-2", PlannerPaper::TwoOnA4},
                                   {"a4-2-duplex", PlannerPaper::TwoOnA4Duplex}}) {
            SCOPED_TRACE(example + " --paper " + c.word);
            const Trace a4 = ReadTrace(Traced(example, {"--paper", c.word}, c.word + ".txt"));
            EXPECT_EQ(a4.sizeMm, "297 210");
            EXPECT_EQ(a4.widthPx, 1169);
            EXPECT_EQ(a4.heightPx, 827);
            const std::vector<ImposedSide> sides =
                ImposeSides(static_cast<int>(a5.pages.size()), c.paper);
            ASSERT_EQ(a4.pages.size(), sides.size());
            const int middle = a4.widthPx / 2;
            for (std::size_t s = 0; s < sides.size(); ++s) {
                for (const auto& [page, from, to] : {std::tuple{sides[s].first, 0, middle},
                                                     {sides[s].second, middle, a4.widthPx}}) {
                    const std::vector<std::string> onSheet = Words(a4.pages[s], from, to);
                    if (page == ImposedSide::kNoPage) {
                        EXPECT_TRUE(onSheet.empty()) << "side " << s;
                        continue;
                    }
                    EXPECT_EQ(onSheet, Words(a5.pages[static_cast<std::size_t>(page)], 0, 1 << 30))
                        << "side " << s << ", page " << page + 1;
                }
            }
        }
    }
}

std::vector<std::string> PdfWordsOf(const std::vector<test::PdfWord>& words, int page, double fromX,
                                    double toX) {
    std::vector<std::string> out;
    for (const test::PdfWord& w : words) {
        const double middle = (w.xMin + w.xMax) / 2;
        if (w.page == page && middle >= fromX && middle < toX) out.push_back(w.text);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The PDF of two pages a side as a user's tools read it: landscape A4 sheets, one for each
// side the order names, whole for qpdf; each half holds the words of its A5 page; and the
// bookmarks of the A5 PDF, in their order and nesting, each leading to the side its page
// landed on.
TEST_F(RenderPaperTest, TwoUpPdfHoldsTheA5PagesWordsAndBookmarksOnItsSides) {
    const std::string missing = test::MissingPdfTool();
    if (!missing.empty()) ORVALO_SKIP_MISSING_PART(missing + " is not installed");
    constexpr double kA4Long = 297 / 25.4 * 72;
    constexpr double kA4Short = 210 / 25.4 * 72;
    for (const std::string example : {"planner_week.kal", "planner_4days.kal"}) {
        const fs::path a5 = dir_ / "a5.pdf";
        ASSERT_EQ(
            RunRender({Example(example).string(), "--pdf", a5.string()}, dir_.string()).exitCode,
            0);
        const int a5Pages = static_cast<int>(test::ShownPageSizes(a5.string()).size());
        ASSERT_GT(a5Pages, 24);
        const std::vector<test::PdfWord> a5Words = test::Words(a5.string());
        const std::vector<test::Bookmark> a5Marks = test::Outline(a5.string());
        ASSERT_FALSE(a5Marks.empty());
        for (const PaperCase& c : {PaperCase{"a4-2", PlannerPaper::TwoOnA4},
                                   {"a4-2-duplex", PlannerPaper::TwoOnA4Duplex}}) {
            SCOPED_TRACE(example + " --paper " + c.word);
            const fs::path a4 = dir_ / (c.word + ".pdf");
            const RenderRun run =
                RunRender({Example(example).string(), "--pdf", a4.string(), "--paper", c.word},
                          dir_.string());
            ASSERT_EQ(run.exitCode, 0) << run.err;
            std::string report;
            EXPECT_TRUE(test::QpdfChecksClean(a4.string(), &report)) << report;

            const std::vector<ImposedSide> sides = ImposeSides(a5Pages, c.paper);
            EXPECT_EQ(test::InfoField(test::PdfInfo(a4.string()), "Pages"),
                      std::to_string(sides.size()));
            const std::vector<test::PageBox> sizes = test::ShownPageSizes(a4.string());
            ASSERT_EQ(sizes.size(), sides.size());
            for (std::size_t s = 0; s < sizes.size(); ++s) {
                EXPECT_NEAR(sizes[s].width, kA4Long, 0.5) << "side " << s + 1;
                EXPECT_NEAR(sizes[s].height, kA4Short, 0.5) << "side " << s + 1;
            }

            const std::vector<test::PdfWord> words = test::Words(a4.string());
            std::vector<int> sideOfPage(static_cast<std::size_t>(a5Pages), 0);
            for (std::size_t s = 0; s < sides.size(); ++s) {
                const int side = static_cast<int>(s) + 1;
                for (const auto& [page, from, to] : {std::tuple{sides[s].first, 0.0, kA4Long / 2},
                                                     {sides[s].second, kA4Long / 2, kA4Long}}) {
                    const std::vector<std::string> half = PdfWordsOf(words, side, from, to);
                    if (page == ImposedSide::kNoPage) {
                        EXPECT_TRUE(half.empty()) << "side " << side;
                        continue;
                    }
                    sideOfPage[static_cast<std::size_t>(page)] = side;
                    EXPECT_EQ(half, PdfWordsOf(a5Words, page + 1, 0, 1e9))
                        << "side " << side << ", page " << page + 1;
                }
            }

            std::vector<test::Bookmark> expected = a5Marks;
            for (test::Bookmark& b : expected)
                b.page = sideOfPage[static_cast<std::size_t>(b.page - 1)];
            EXPECT_EQ(test::Outline(a4.string()), expected);
        }
    }
}

// Without --paper the planner prints on A5 as it always did, also when kalender.par keeps
// another paper for the window; "a5" says the same.
TEST_F(RenderPaperTest, DefaultIsTheA5Print) {
    {
        std::ofstream par(dir_ / "kalender.par", std::ios::binary);
        for (int k = 1; k <= 200; ++k) par << (k == 34 ? "a4-2" : "") << "\r\n";
    }
    const std::string plain = ReadBytes(Traced("planner_week.kal", {}, "plain.txt"));
    EXPECT_EQ(ReadBytes(Traced("planner_week.kal", {"--paper", "a5"}, "a5.txt")), plain);
    fs::remove(dir_ / "kalender.par");
    EXPECT_EQ(ReadBytes(Traced("planner_week.kal", {}, "nopar.txt")), plain);
    EXPECT_EQ(ReadTrace(dir_ / "plain.txt").sizeMm, "210 148");
}

TEST_F(RenderPaperTest, OtherProductsRefuseTwoPagesASide) {
    struct Case {
        std::string example, paper;
        int exitCode;
    };
    for (const Case& c : {Case{"pocket.kal", "a4-2", 2},
                          {"monthly.kal", "a4-2-duplex", 2},
                          {"pocket.kal", "a5", 0},
                          {"planner_week.kal", "a4", 2}}) {
        SCOPED_TRACE(c.example + " " + c.paper);
        const fs::path out = dir_ / "out.pdf";
        fs::remove(out);
        const RenderRun run =
            RunRender({Example(c.example).string(), "--pdf", out.string(), "--paper", c.paper},
                      dir_.string());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(fs::exists(out), c.exitCode == 0);
        if (c.exitCode != 0) {
            EXPECT_NE(run.err.find("--paper"), std::string::npos) << run.err;
        }
    }
}

}  // namespace
}  // namespace orvalo
