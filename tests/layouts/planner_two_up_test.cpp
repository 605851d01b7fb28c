// The planners on A4 sheets, two pages a side, against the same planner on its own A5 pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layouts/planner_runs.h"
#include "print/planner_paper.h"
#include "print/sheet_imposition.h"

namespace orvalo {
namespace {

using planner_test::PlannerDocument;
using planner_test::PrintOptions;
using planner_test::PrintPlanner;

// One device unit per tenth of a millimetre, so the A5 page and a half of the sheet have the
// same resolution and positions compare exactly.
DeviceInfo OwnA5() { return DeviceInfo{2100, 1485, 210, 148.5, 254, 254}; }
DeviceInfo LandscapeA4() { return DeviceInfo{2970, 2100, 297, 210, 254, 254}; }
constexpr int kHalfWidth = 1485;

struct Word {
    std::string text;
    int x, y;  // on the A5 page
    bool operator==(const Word&) const = default;
    bool operator<(const Word& o) const {
        return std::tie(text, x, y) < std::tie(o.text, o.x, o.y);
    }
};

std::vector<Word> WordsOf(const RecordedPage& page) {
    std::vector<Word> words;
    for (const TextOp& t : page.All<TextOp>()) words.push_back({t.text, t.x, t.y});
    std::sort(words.begin(), words.end());
    return words;
}

// The texts of one half of a sheet, turned back onto the A5 page they came from.
std::vector<Word> WordsOfHalf(const RecordedPage& side, int half) {
    std::vector<Word> words;
    for (const TextOp& t : side.All<TextOp>()) {
        if ((t.x >= kHalfWidth) != (half == 1)) continue;
        words.push_back({t.text, 2100 - 1 - t.y, t.x - half * kHalfWidth});
    }
    std::sort(words.begin(), words.end());
    return words;
}

std::vector<std::string> TextsOnly(std::vector<Word> words) {
    std::vector<std::string> out;
    for (const Word& w : words) out.push_back(w.text);
    std::sort(out.begin(), out.end());
    return out;
}

Recording PrintOn(Document doc, PlannerPaper paper, DeviceInfo device) {
    doc.holidayChoices.SetEntry(kPlannerPaperEntry, std::string(PlannerPaperEntryText(paper)));
    return PrintPlanner(doc, PrintOptions{}, device);
}

struct PaperCase {
    int kind;
    PlannerPaper paper;
};

TEST(PlannerOnA4, EveryHalfHoldsTheWordsOfThePageTheOrderNames) {
    for (const PaperCase c : {PaperCase{8, PlannerPaper::TwoOnA4},
                              {8, PlannerPaper::TwoOnA4Duplex},
                              {9, PlannerPaper::TwoOnA4},
                              {9, PlannerPaper::TwoOnA4Duplex},
                              {10, PlannerPaper::TwoOnA4},
                              {10, PlannerPaper::TwoOnA4Duplex}}) {
        SCOPED_TRACE(::testing::Message()
                     << "kind " << c.kind << ", " << PlannerPaperEntryText(c.paper));
        const Document doc = PlannerDocument(c.kind, 2027);
        const Recording a5 = PrintOn(doc, PlannerPaper::A5, OwnA5());
        const Recording a4 = PrintOn(doc, c.paper, LandscapeA4());
        const std::vector<ImposedSide> sides =
            ImposeSides(static_cast<int>(a5.pages.size()), c.paper);
        ASSERT_EQ(a4.pages.size(), sides.size());
        ASSERT_EQ(a4.jobs.size(), 1u);
        EXPECT_EQ(a4.jobs[0].device.widthMm, 297);
        for (std::size_t s = 0; s < sides.size(); ++s) {
            SCOPED_TRACE(::testing::Message() << "side " << s);
            for (const auto& [half, page] : {std::pair{0, sides[s].first}, {1, sides[s].second}}) {
                const std::vector<Word> onSheet = WordsOfHalf(a4.pages[s], half);
                if (page == ImposedSide::kNoPage) {
                    EXPECT_TRUE(onSheet.empty()) << "an empty half where the pages ran out";
                    continue;
                }
                const std::vector<Word> own = WordsOf(a5.pages[static_cast<std::size_t>(page)]);
                ASSERT_FALSE(own.empty());
                if (sides[s].back) {
                    // The register stands at the other edge on a back: the same words.
                    EXPECT_EQ(TextsOnly(onSheet), TextsOnly(own)) << "page " << page + 1;
                } else {
                    EXPECT_EQ(onSheet, own) << "page " << page + 1;
                }
            }
        }
    }
}

// Each copy is a planner of its own: its own sheets, its cover on a front.
TEST(PlannerOnA4, EveryCopyGetsSheetsOfItsOwn) {
    Document doc = PlannerDocument(9, 2027);
    const int pages = static_cast<int>(PrintOn(doc, PlannerPaper::A5, OwnA5()).pages.size());
    doc.CopyCount = "2";
    for (const PlannerPaper paper : {PlannerPaper::TwoOnA4, PlannerPaper::TwoOnA4Duplex}) {
        const Recording a4 = PrintOn(doc, paper, LandscapeA4());
        const std::size_t perCopy = ImposeSides(pages, paper).size();
        ASSERT_EQ(a4.pages.size(), 2 * perCopy);
        EXPECT_FALSE(a4.pages[perCopy].TextsOf("Mein Jahr").empty())
            << "the second copy's cover opens its first sheet";
    }
}

// The alignment corrects where the printer puts the sheet: it moves the sheet's drawing to the
// right and down, not the turned pages along their own axes.
TEST(PlannerOnA4, AlignmentMovesTheWholeSheet) {
    Document doc = PlannerDocument(8, 2027);
    const Recording centred = PrintOn(doc, PlannerPaper::TwoOnA4, LandscapeA4());
    doc.HorizontalAlignment = 30;  // 5 mm to the right
    doc.VerticalAlignment = 22;    // 3 mm up
    const Recording moved = PrintOn(doc, PlannerPaper::TwoOnA4, LandscapeA4());
    ASSERT_EQ(moved.pages.size(), centred.pages.size());
    for (std::size_t s : {std::size_t{0}, std::size_t{5}}) {
        const OpList<TextOp> a = centred.pages[s].All<TextOp>();
        const OpList<TextOp> b = moved.pages[s].All<TextOp>();
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(b[i].x - a[i].x, 50) << a[i].text;
            EXPECT_EQ(b[i].y - a[i].y, -30) << a[i].text;
        }
        // The cut line stays on the border of the halves.
        EXPECT_EQ(centred.pages[s].All<LineOp>().at(0).x1, kHalfWidth);
        EXPECT_EQ(moved.pages[s].All<LineOp>().at(0).x1, kHalfWidth + 50);
    }
}

// Seen from its own side the back of a leaf has its binding on the right: the punch mark
// stands in the right margin and the month register at the left edge, behind the front's.
TEST(PlannerOnA4, BackPagesHavePunchMarkAndRegisterMirrored) {
    const Document doc = PlannerDocument(10, 2027);
    const Recording duplex = PrintOn(doc, PlannerPaper::TwoOnA4Duplex, LandscapeA4());
    // Sheet 2: front pages 3 | 2S+3, back pages 2S+4 | 4; pages 3 and 4 are the day pages of
    // 1 and 2 January, a leaf's front and back.
    const RecordedPage& front = duplex.pages[2];
    const RecordedPage& back = duplex.pages[3];
    ASSERT_FALSE(front.TextsOf("1").empty());
    ASSERT_FALSE(back.TextsOf("2").empty());
    const auto punchOf = [](const RecordedPage& side, int half) {
        for (const LineOp& l : side.All<LineOp>()) {
            // The punch mark runs 3 mm across the page's middle line (page x 105 mm).
            const bool inHalf = (l.x1 >= kHalfWidth) == (half == 1);
            if (inHalf && l.y1 == l.y2 && l.y1 == 2100 - 1 - 1050 && std::abs(l.x2 - l.x1) == 30)
                return std::min(l.x1, l.x2) - half * kHalfWidth;
        }
        return -1;
    };
    EXPECT_EQ(punchOf(front, 0), 120);
    EXPECT_EQ(punchOf(back, 1), 1485 - 150);
    // The initials of the month register: at the right edge on a front, the left on a back.
    const auto initialJ = [](const RecordedPage& side, int half) {
        for (const TextOp& t : side.All<TextOp>())
            if (t.text == "J" && (t.x >= kHalfWidth) == (half == 1)) return t.x - half * kHalfWidth;
        return -1;
    };
    EXPECT_GT(initialJ(front, 0), 1300) << "a front's register at its right edge";
    EXPECT_EQ(initialJ(back, 1), 45) << "a back's register 4.5 mm from its left edge";
}

}  // namespace
}  // namespace orvalo
