#include "print/sheet_imposition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace orvalo {
namespace {

constexpr int kNo = ImposedSide::kNoPage;

struct OrderCase {
    int pages;
    PlannerPaper paper;
    std::vector<ImposedSide> sides;
};

TEST(SheetImposition, SidesHoldThePagesTheOrderNames) {
    const std::vector<OrderCase> cases = {
        {0, PlannerPaper::TwoOnA4, {}},
        {7, PlannerPaper::A5, {}},
        {1, PlannerPaper::TwoOnA4, {{0, kNo, false}}},
        {2, PlannerPaper::TwoOnA4, {{0, 1, false}}},
        // S = 3: side k holds page k+1 and page S+k+1.
        {5, PlannerPaper::TwoOnA4, {{0, 3, false}, {1, 4, false}, {2, kNo, false}}},
        {6, PlannerPaper::TwoOnA4, {{0, 3, false}, {1, 4, false}, {2, 5, false}}},
        // One sheet: leaves 1 (pages 1, 2) and 2 (pages 3, 4); the back swaps its halves.
        {4, PlannerPaper::TwoOnA4Duplex, {{0, 2, false}, {3, 1, true}}},
        // A back side without a page at the end is left out.
        {1, PlannerPaper::TwoOnA4Duplex, {{0, kNo, false}}},
        {2, PlannerPaper::TwoOnA4Duplex, {{0, kNo, false}, {kNo, 1, true}}},
        // S = 2: the first pile holds leaves 1 and 2, the second leaves 3 and 4.
        {5,
         PlannerPaper::TwoOnA4Duplex,
         {{0, 4, false}, {kNo, 1, true}, {2, kNo, false}, {kNo, 3, true}}},
        {8,
         PlannerPaper::TwoOnA4Duplex,
         {{0, 4, false}, {5, 1, true}, {2, 6, false}, {7, 3, true}}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.pages << " pages, paper " << static_cast<int>(c.paper));
        EXPECT_EQ(ImposeSides(c.pages, c.paper), c.sides);
    }
}

// What the user does with the printed stack: cut it once along the middle, lay the pile of
// second halves under the pile of first halves, and read it from the top.
std::vector<int> CutAndStacked(const std::vector<ImposedSide>& sides) {
    std::vector<int> order;
    for (const ImposedSide& s : sides)
        if (s.first != kNo) order.push_back(s.first);
    for (const ImposedSide& s : sides)
        if (s.second != kNo) order.push_back(s.second);
    return order;
}

std::vector<int> Ascending(int n) {
    std::vector<int> pages(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) pages[static_cast<std::size_t>(i)] = i;
    return pages;
}

TEST(SheetImposition, CutAndStackedSidesGiveThePagesInOrder) {
    for (int n = 1; n <= 60; ++n) {
        SCOPED_TRACE(n);
        const std::vector<ImposedSide> sides = ImposeSides(n, PlannerPaper::TwoOnA4);
        EXPECT_EQ(sides.size(), static_cast<std::size_t>((n + 1) / 2));
        EXPECT_EQ(CutAndStacked(sides), Ascending(n));
        EXPECT_TRUE(
            std::none_of(sides.begin(), sides.end(), [](const ImposedSide& s) { return s.back; }));
    }
}

// Turned over on the short edge, the left half of a front lies behind the right half of its
// back: each leaf is read front, back.
TEST(SheetImposition, DuplexLeavesHoldAnOddPageAndTheNextBehindIt) {
    for (int n = 1; n <= 60; ++n) {
        SCOPED_TRACE(n);
        const std::vector<ImposedSide> sides = ImposeSides(n, PlannerPaper::TwoOnA4Duplex);
        const std::size_t sheets = static_cast<std::size_t>((n + 3) / 4);
        ASSERT_GE(sides.size(), 2 * sheets - 1);
        ASSERT_LE(sides.size(), 2 * sheets);
        std::vector<int> leaves[2];  // the page order of each pile, front then back
        for (std::size_t j = 0; j < sheets; ++j) {
            const ImposedSide& front = sides[2 * j];
            const ImposedSide back =
                2 * j + 1 < sides.size() ? sides[2 * j + 1] : ImposedSide{kNo, kNo, true};
            EXPECT_FALSE(front.back);
            EXPECT_TRUE(back.back);
            for (const auto& [half, frontPage, backPage] :
                 {std::tuple{0, front.first, back.second},
                  std::tuple{1, front.second, back.first}}) {
                if (frontPage == kNo) {
                    EXPECT_EQ(backPage, kNo);
                    continue;
                }
                EXPECT_EQ(frontPage % 2, 0) << "a leaf's front is an odd page";
                EXPECT_EQ(backPage, frontPage + 1 < n ? frontPage + 1 : kNo);
                leaves[half].push_back(frontPage);
                if (backPage != kNo) leaves[half].push_back(backPage);
            }
        }
        std::vector<int> stacked = leaves[0];
        stacked.insert(stacked.end(), leaves[1].begin(), leaves[1].end());
        EXPECT_EQ(stacked, Ascending(n));
    }
}

}  // namespace
}  // namespace orvalo
