#include "windows/label_fit.h"

#include <algorithm>

namespace orvalo {

namespace {

bool ShareARow(const ControlSpec& a, const ControlSpec& b) {
    return a.y < b.y + b.height && b.y < a.y + a.height;
}

// Where the next control on the label's row starts, or the client area's edge.
int NextOnRow(const std::vector<ControlSpec>& controls, const ControlSpec& label, int clientWidth) {
    int next = clientWidth;
    for (const ControlSpec& other : controls)
        if (&other != &label && ShareARow(other, label) && other.x > label.x)
            next = std::min(next, other.x);
    return next;
}

// The furthest left it may start: after the control before it on its row, or the edge.
int LeftLimit(const std::vector<ControlSpec>& controls, const ControlSpec& label) {
    int limit = kLabelSpacing;
    for (const ControlSpec& other : controls)
        if (&other != &label && ShareARow(other, label) && other.x + other.width <= label.x)
            limit = std::max(limit, other.x + other.width + kLabelSpacing);
    return limit;
}

}  // namespace

bool ShowsLabel(ControlKind kind) {
    return kind == ControlKind::Static || kind == ControlKind::CheckBox ||
           kind == ControlKind::RadioButton || kind == ControlKind::PushButton;
}

void FitLabels(WindowSpec& layout, int clientWidth,
               const std::function<int(const ControlSpec&)>& neededWidth) {
    for (ControlSpec& c : layout.controls) {
        if (!ShowsLabel(c.kind)) continue;
        const int needed = neededWidth(c);
        const int next = NextOnRow(layout.controls, c, clientWidth);
        if (needed <= c.width && c.x + c.width <= next) continue;  // shown whole, covers nothing
        const int right = next - kLabelSpacing;
        if (c.x + std::max(needed, c.width) <= right) {
            c.width = std::max(needed, c.width);  // fits, or fits once widened to the right
        } else if (c.x + needed <= right) {
            c.width = right - c.x;  // reached past its neighbour or the edge
        } else {
            c.x = std::max(std::min(c.x, LeftLimit(layout.controls, c)), right - needed);
            c.width = right - c.x;
        }
    }
}

}  // namespace orvalo
