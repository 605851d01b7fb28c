#include "windows/label_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvalo {
namespace {

struct Box {
    int x, width;
    bool operator==(const Box&) const = default;
};

// One row: a label at 100 (the one under test) between a field at 20..60 and a field at 200,
// in a client area 300 wide; a field one row below never limits it.
TEST(FitLabels, LabelTakesFreeSpaceBesideItOnItsRow) {
    struct Case {
        const char* what;
        ControlKind kind;
        Box label;
        int needed;
        int rightNeighbour;  // x of the field to its right
        Box expected;
    };
    const int s = kLabelSpacing;
    const Case cases[] = {
        {"fits: kept", ControlKind::Static, {100, 50}, 50, 200, {100, 50}},
        {"too narrow: widened to the right", ControlKind::Static, {100, 50}, 70, 200, {100, 70}},
        {"check box widened", ControlKind::CheckBox, {100, 50}, 90, 200, {100, 90}},
        {"widened up to its neighbour", ControlKind::RadioButton, {100, 50}, 97, 200, {100, 97}},
        {"more than the room right: starts further left",
         ControlKind::Static,
         {100, 50},
         120,
         200,
         {200 - s - 120, 120}},
        {"the field before it ends the room left",
         ControlKind::Static,
         {100, 50},
         190,
         200,
         {60 + s, 200 - s - 60 - s}},
        {"over its neighbour, text fits: cut back",
         ControlKind::Static,
         {100, 150},
         60,
         200,
         {100, 200 - s - 100}},
        {"over the edge, text fits: cut back",
         ControlKind::CheckBox,
         {100, 250},
         60,
         400,
         {100, 300 - s - 100}},
        {"touching its neighbour and fitting: kept",
         ControlKind::Static,
         {100, 100},
         90,
         200,
         {100, 100}},
        {"a field is never moved", ControlKind::Edit, {100, 50}, 120, 200, {100, 50}},
    };
    for (const Case& c : cases) {
        WindowSpec layout;
        layout.controls = {
            {1, ControlKind::Edit, "", 20, 10, 40, 20, true, {}, {}, {}},
            {2, c.kind, "Seitenanzahl", c.label.x, 10, c.label.width, 30, false, {}, {}, {}},
            {3, ControlKind::Edit, "", c.rightNeighbour, 10, 60, 20, true, {}, {}, {}},
            {4, ControlKind::Edit, "", 0, 40, 300, 20, true, {}, {}, {}},
        };
        FitLabels(layout, 300, [&](const ControlSpec& control) {
            return control.id == 2 ? c.needed : control.width;
        });
        const ControlSpec& label = layout.controls[1];
        EXPECT_EQ((Box{label.x, label.width}), c.expected) << c.what;
        EXPECT_EQ(label.y, 10) << c.what;
        EXPECT_EQ(label.height, 30) << c.what;
        for (size_t i : {0u, 2u, 3u}) {
            const ControlSpec& other = layout.controls[i];
            EXPECT_EQ(other.x, i == 3 ? 0 : (i == 0 ? 20 : c.rightNeighbour)) << c.what;
            EXPECT_EQ(other.width, i == 3 ? 300 : (i == 0 ? 40 : 60)) << c.what;
        }
    }
}

}  // namespace
}  // namespace orvalo
