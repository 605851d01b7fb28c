#pragma once

#include <vector>

#include "print/planner_paper.h"

namespace orvalo {

// One side of an A4 sheet: the A5 pages (0-based; kNoPage for an empty half) in its first
// half (left, or upper) and its second half (right, or lower).
struct ImposedSide {
    static constexpr int kNoPage = -1;
    int first = kNoPage;
    int second = kNoPage;
    bool back = false;  // the back of a sheet printed on both sides

    bool operator==(const ImposedSide&) const = default;
};

// The sides that n pages fill, in printing order, so that cutting the whole stack once along
// the middle and laying the second pile under the first gives the pages in order.
//   TwoOnA4: S = ceil(n/2) sides; side k holds page k in its first half and page S+k in its
//   second.
//   TwoOnA4Duplex: S = ceil(n/4) sheets of a front and a back side, turned on the short edge;
//   the first pile holds leaves 1..S, the second leaves S+1..2S; a leaf's front is an odd page
//   (counted from 1), its back the next one; on a back side the halves are swapped, so each
//   back lands behind its front. A last back side without a page is left out.
// A5 and the tablet put no pages on sheets: empty.
std::vector<ImposedSide> ImposeSides(int pages, PlannerPaper paper);

}  // namespace orvalo
