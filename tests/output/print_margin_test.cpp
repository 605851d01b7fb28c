// The printer's margin ("Druckrand") on every product and paper, and the marks to fold and cut,
// held against the boxes of what the recording draws.

#include "print/print_margin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "document/calendar_file.h"
#include "document/number_text.h"
#include "output/device_units.h"
#include "output/trace_writer.h"
#include "platform_qt/qt_picture_decoder.h"
#include "print/planner_paper.h"
#include "render/headless_run.h"
#include "support/overloaded.h"
#include "support/recorded_run.h"

namespace orvalo {
namespace {

constexpr int kDpi = 100;
const std::string kExamples = std::string(ORVALO_SOURCE_DIR) + "/examples";

struct Box {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool text = false;
    bool cutLine = false;  // a stroke of a two-up sheet's cut line or its marks
};

Box Around(int ax, int ay, int bx, int by, int pen) {
    const int half = (pen + 1) / 2;
    return {std::min(ax, bx) - half, std::min(ay, by) - half, std::max(ax, bx) + half,
            std::max(ay, by) + half};
}

// What every operation of a page covers: strokes with half their pen, texts their whole cell,
// pictures within their clip.
std::vector<Box> DrawnBoxes(const RecordedPage& page, int sheetMiddle) {
    std::vector<Box> boxes;
    std::optional<Box> clip;
    const auto add = [&](Box b) {
        if (clip) {
            b.x1 = std::max(b.x1, clip->x1);
            b.y1 = std::max(b.y1, clip->y1);
            b.x2 = std::min(b.x2, clip->x2);
            b.y2 = std::min(b.y2, clip->y2);
            if (b.x1 > b.x2 || b.y1 > b.y2) return;
        }
        boxes.push_back(b);
    };
    for (const DrawingOp& op : page.drawing.ops) {
        std::visit(Overloaded{
                       [&](const TextOp& t) {
                           const int w = t.width, h = t.font.height;
                           Box b;
                           if (t.font.angle == font_angle::kUpsideDown)
                               b = {t.x - w, t.y - h, t.x, t.y};
                           else if (t.font.angle == font_angle::kDown)
                               b = {t.x - h, t.y, t.x, t.y + w};
                           else if (t.font.angle == 900)
                               b = {t.x, t.y - w, t.x + h, t.y};
                           else
                               b = {t.x, t.y, t.x + w, t.y + h};
                           b.text = true;
                           add(b);
                       },
                       [&](const LineOp& l) {
                           Box b = Around(l.x1, l.y1, l.x2, l.y2, l.pen);
                           b.cutLine = l.x1 == sheetMiddle && l.x2 == sheetMiddle;
                           add(b);
                       },
                       [&](const FrameOp& f) { add(Around(f.x1, f.y1, f.x2, f.y2, f.pen)); },
                       [&](const BoxOp& f) { add(Around(f.x1, f.y1, f.x2, f.y2, f.pen)); },
                       [&](const PolygonOp& p) {
                           for (const DevicePoint& d : p.points)
                               add(Around(d.x, d.y, d.x, d.y, p.pen));
                       },
                       [&](const BitmapOp& b) {
                           add({std::min(b.x, b.x + b.w), std::min(b.y, b.y + b.h),
                                std::max(b.x, b.x + b.w), std::max(b.y, b.y + b.h)});
                       },
                       [&](const ClipOp& c) {
                           if (c.on)
                               clip = Box{c.x1, c.y1, c.x2, c.y2};
                           else
                               clip.reset();
                       },
                       [](const auto&) {},
                   },
                   op);
    }
    return boxes;
}

Recording Printed(const std::string& kal, const std::string& paper, const std::string& margin) {
    Document doc;
    EXPECT_EQ(LoadCalendarFile(doc, kExamples + "/" + kal), FileResult::Ok);
    doc.holidayChoices.SetEntry(kPlannerPaperEntry, paper);
    doc.holidayChoices.SetEntry(kPrintMarginEntry, margin);
    Recording recording;
    AlertNotingServices services(recording);
    QtPictureDecoder decoder;
    RecordPrint(doc, recording, services, decoder, HeadlessPrint{kDpi, false, kExamples});
    return recording;
}

// The smallest distance of any drawn box from the paper's edges and, two pages a side, from the
// cut line, in pixels.
int NearestToEdge(const Recording& r, bool twoUp) {
    const DeviceInfo sheet = r.jobs.at(0).device;
    const int middle = sheet.widthPx / 2;
    int nearest = INT_MAX;
    for (const RecordedPage& page : r.pages) {
        for (const Box& b : DrawnBoxes(page, twoUp ? middle : INT_MIN)) {
            if (b.cutLine) continue;
            nearest = std::min(
                {nearest, b.x1, b.y1, sheet.widthPx - 1 - b.x2, sheet.heightPx - 1 - b.y2});
            if (twoUp) nearest = std::min(nearest, b.x2 < middle ? middle - b.x2 : b.x1 - middle);
        }
    }
    return nearest;
}

// The trace without its font selections: a page kept to be scaled has its texts measured on
// the paper's canvas meanwhile, which selects their fonts there once more.
std::string Drawn(const Recording& r) {
    std::string out;
    const std::string all = TraceText(r);
    std::size_t at = 0;
    while (at < all.size()) {
        const std::size_t end = all.find('\n', at);
        const std::string line = all.substr(at, end - at + 1);
        if (line.rfind("font ", 0) != 0) out += line;
        at = end + 1;
    }
    return out;
}

struct Print {
    const char* kal;
    const char* paper;
};

constexpr Print kPrints[] = {
    {"default.kal", ""},
    {"desk.kal", ""},
    {"pocket.kal", ""},
    {"monthly.kal", ""},
    {"two_month.kal", ""},
    {"fotos.kal", ""},
    {"planner_week.kal", ""},
    {"planner_week.kal", "a4-2"},
    {"planner_4days.kal", "a4-2-duplex"},
    {"planner_day.kal", "tablet"},
};

TEST(PrintMargin, EveryDrawnBoxKeepsTheMarginFromThePapersEdgeAndTheCutLine) {
    const int margin = TruncToInt(5 * kDpi / kMmPerInch);  // 19 pixels
    for (const Print& p : kPrints) {
        SCOPED_TRACE(std::string(p.kal) + " " + p.paper);
        const bool twoUp = std::string(p.paper).rfind("a4-2", 0) == 0;
        const Recording as = Printed(p.kal, p.paper, "");
        const Recording kept = Printed(p.kal, p.paper, "5");
        ASSERT_FALSE(kept.DrewNothing());
        const int before = NearestToEdge(as, twoUp);
        const int after = NearestToEdge(kept, twoUp);
        // A pixel of rounding either way.
        EXPECT_GE(after, margin - 1);
        if (before >= margin) {
            // Nothing came closer: the pages print as drawn.
            EXPECT_EQ(Drawn(kept), Drawn(as));
        } else {
            // Scaled just enough: something reaches the margin.
            EXPECT_LE(after, margin + 3) << "from " << before;
        }
    }
}

TEST(PrintMargin, WithoutOneOrAtZeroThePagesPrintAsDrawn) {
    for (const char* margin : {"0", "-3", "abc"}) {
        SCOPED_TRACE(margin);
        EXPECT_EQ(TraceText(Printed("planner_week.kal", "a4-2", margin)),
                  TraceText(Printed("planner_week.kal", "a4-2", "")));
        EXPECT_EQ(TraceText(Printed("monthly.kal", "", margin)),
                  TraceText(Printed("monthly.kal", "", "")));
    }
}

// The marks: short strokes at the paper's edges on the fold or cut line, crossing no text.
struct Marks {
    int count = 0;
    int crossing = 0;  // marks that touch a text's box
};

Marks MarksOf(const RecordedPage& page, const DeviceInfo& sheet, bool across, int at) {
    Marks m;
    std::vector<Box> texts;
    for (const Box& b : DrawnBoxes(page, INT_MIN))
        if (b.text) texts.push_back(b);
    const int length = TruncToInt(8 * kDpi / kMmPerInch);
    for (const LineOp& l : page.All<LineOp>()) {
        const bool onLine = across ? (l.y1 == at && l.y2 == at) : (l.x1 == at && l.x2 == at);
        if (!onLine) continue;
        const int from = across ? std::min(l.x1, l.x2) : std::min(l.y1, l.y2);
        const int to = across ? std::max(l.x1, l.x2) : std::max(l.y1, l.y2);
        const int end = (across ? sheet.widthPx : sheet.heightPx) - 1;
        if (to - from > length + 1 || (from != 0 && to != end)) continue;
        ++m.count;
        const Box mark = Around(l.x1, l.y1, l.x2, l.y2, l.pen);
        for (const Box& t : texts)
            if (mark.x1 <= t.x2 && t.x1 <= mark.x2 && mark.y1 <= t.y2 && t.y1 <= mark.y2)
                ++m.crossing;
    }
    return m;
}

TEST(SheetMarks, TheDeskCalendarsFoldAndTheTwoMonthCalendarsCutAreMarkedBesideEveryText) {
    {
        const Recording desk = Printed("desk.kal", "", "");
        const DeviceInfo sheet = desk.jobs.at(0).device;
        const int fold = TruncToInt(1485 * sheet.heightPx / 2970.0);
        const Marks m = MarksOf(desk.pages.at(0), sheet, true, fold);
        EXPECT_EQ(m.count, 2);
        EXPECT_EQ(m.crossing, 0);
    }
    const Recording two = Printed("two_month.kal", "", "");
    const DeviceInfo sheet = two.jobs.at(0).device;
    const int cut = TruncToInt(1050 * sheet.widthPx / 2100.0);
    int sheets = 0;
    for (const RecordedPage& page : two.pages) {
        if (!page.drawing.ended) continue;
        const Marks m = MarksOf(page, sheet, false, cut);
        EXPECT_EQ(m.crossing, 0);
        if (m.count > 0) {
            EXPECT_EQ(m.count, 2);
            ++sheets;
        }
    }
    // Six sheets of two months; the cover has none.
    EXPECT_EQ(sheets, 6);
}

// The tablet's pages: each A5 planner page upright, centred and as large as it fits whole.
TEST(TabletPaper, EachPlannerPageStandsUprightCentredAndFillsThePage) {
    const Recording r = Printed("planner_week.kal", "tablet", "");
    const DeviceInfo tablet = r.jobs.at(0).device;
    EXPECT_DOUBLE_EQ(tablet.widthMm, 157.8);
    EXPECT_DOUBLE_EQ(tablet.heightMm, 210.4);
    // The A5 page at the tablet's resolution, turned upright: 148 mm across, 210 mm down.
    const double across = 148 / kMmPerInch * kDpi;
    const double down = 210 / kMmPerInch * kDpi;
    const double scale = std::min(tablet.widthPx / across, tablet.heightPx / down);
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN, pages = 0;
    for (const RecordedPage& page : r.pages) {
        if (page.drawing.ended) ++pages;
        for (const Box& b : DrawnBoxes(page, INT_MIN)) {
            left = std::min(left, b.x1);
            right = std::max(right, b.x2);
            top = std::min(top, b.y1);
            bottom = std::max(bottom, b.y2);
        }
    }
    EXPECT_EQ(pages, 98);  // one planner page each
    // The corner mark stands at the page's top right corner, the month register at its right
    // edge: the page spans the tablet's height and sits in the middle of its width.
    EXPECT_NEAR(right, (tablet.widthPx + across * scale) / 2, 3);
    EXPECT_NEAR(top, (tablet.heightPx - down * scale) / 2, 3);
    EXPECT_GE(left, (tablet.widthPx - across * scale) / 2 - 2);
    EXPECT_LE(bottom, (tablet.heightPx + down * scale) / 2 + 2);
    // Texts run as the reader holds the page: the planners' texts across it.
    for (const TextOp& t : r.AllTexts()) EXPECT_EQ(t.font.angle, font_angle::kNone) << t.text;
}

}  // namespace
}  // namespace orvalo
