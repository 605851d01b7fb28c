#include "print/sheet_imposition.h"

namespace orvalo {

namespace {

int PageOrNone(int page, int pages) { return page < pages ? page : ImposedSide::kNoPage; }

std::vector<ImposedSide> CutAndStack(int pages) {
    const int sides = (pages + 1) / 2;
    std::vector<ImposedSide> out;
    out.reserve(static_cast<std::size_t>(sides));
    for (int k = 0; k < sides; ++k) out.push_back({k, PageOrNone(sides + k, pages), false});
    return out;
}

std::vector<ImposedSide> ShortEdgeDuplex(int pages) {
    const int sheets = (pages + 3) / 4;
    std::vector<ImposedSide> out;
    out.reserve(static_cast<std::size_t>(2 * sheets));
    for (int j = 0; j < sheets; ++j) {
        // Leaf j+1 of the first pile and leaf S+j+1 of the second; leaf L holds the pages
        // 2L-1 and 2L, here 0-based.
        const int firstLeafFront = 2 * j;
        const int secondLeafFront = 2 * (sheets + j);
        out.push_back({firstLeafFront, PageOrNone(secondLeafFront, pages), false});
        out.push_back(
            {PageOrNone(secondLeafFront + 1, pages), PageOrNone(firstLeafFront + 1, pages), true});
    }
    const ImposedSide& last = out.back();
    if (last.first == ImposedSide::kNoPage && last.second == ImposedSide::kNoPage) out.pop_back();
    return out;
}

}  // namespace

std::vector<ImposedSide> ImposeSides(int pages, PlannerPaper paper) {
    if (pages <= 0) return {};
    switch (paper) {
        case PlannerPaper::TwoOnA4:
            return CutAndStack(pages);
        case PlannerPaper::TwoOnA4Duplex:
            return ShortEdgeDuplex(pages);
        case PlannerPaper::A5:
        case PlannerPaper::Tablet:
            break;
    }
    return {};
}

}  // namespace orvalo
