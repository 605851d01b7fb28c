#pragma once

#include <functional>

#include "windows/window_fields.h"

namespace orvalo {

// Room kept between a widened label and its neighbour or the client area's edge.
inline constexpr int kLabelSpacing = 3;

// Whether a control shows a text of its own beside or inside its box: statics, check boxes,
// radio buttons and push buttons.
bool ShowsLabel(ControlKind kind);

// Where a window's record gives a label less width than its text needs in the window's font,
// the label takes the free space beside it: first to its right, up to the next control on its
// row or the client area's edge, then to its left. A label reaching past its neighbour or the
// edge is cut back to the room it has there when its text fits in it. Every other control keeps its
// place, and so does each label that fits. neededWidth tells the width a control needs to show its
// whole text.
void FitLabels(WindowSpec& layout, int clientWidth,
               const std::function<int(const ControlSpec&)>& neededWidth);

}  // namespace orvalo
