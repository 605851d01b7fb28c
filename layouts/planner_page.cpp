#include "layouts/planner_page.h"

#include <algorithm>

namespace orvalo::planner_page {
namespace {

// Tenths of a millimetre.
constexpr int kLineCount = 28;
constexpr double kFirstLineX = 1850;  // line i lies at kFirstLineX - kLineSpacing * i
constexpr double kLineSpacing = 60;
constexpr double kLineStartY = kRuledStartY;
constexpr double kLineEndY = kRuledEndY;
constexpr int kThinPen = 1;
constexpr int kBlockPen = 2;

constexpr double kCornerLeftX = 1900;
constexpr double kCornerRightX = 2100;
constexpr double kCornerTopY = 1285;
constexpr double kCornerBottomY = 1485;

constexpr double kPunchX = 1050;
constexpr double kPunchStartY = 120;
constexpr double kPunchEndY = 150;

constexpr double kHeaderRuleX = 1870;
constexpr int kHeaderRulePen = 6;

}  // namespace

double MirroredOnBack(PrintRun& run, double y) { return run.BackPage() ? kPageHeight - y : y; }

void DrawWritingLines(PrintRun& run, LineGroup group) {
    const int every = static_cast<int>(group);
    run.Colour(colour::kBlack);
    for (int i = 1; i <= kLineCount; ++i) {
        const bool closesBlock = i % every == 0;
        run.Pen(closesBlock ? kBlockPen : kThinPen);
        const double x = kFirstLineX - kLineSpacing * i;
        run.Line(x, kLineStartY, x, kLineEndY);
    }
}

DevicePoint MarkPoint(PrintRun& run, double x, double y) {
    const PageMapping& map = run.job.mapping;
    DevicePoint p{map.X(x), map.Y(y)};
    if (!run.Printing()) return p;
    const DeviceInfo page = run.Canvas().Device();
    p.x = std::clamp(p.x, 0, std::max(0, page.widthPx - 1));
    p.y = std::clamp(p.y, 0, std::max(0, page.heightPx - 1));
    return p;
}

void DrawCornerAndPunchMarks(PrintRun& run) {
    // The corner mark lies on the page's edges, which a page 148 mm high or 210 mm wide
    // would not print: its points are moved onto the page.
    const DevicePoint left = MarkPoint(run, kCornerLeftX, kCornerBottomY);
    const DevicePoint corner = MarkPoint(run, kCornerRightX, kCornerBottomY);
    const DevicePoint top = MarkPoint(run, kCornerRightX, kCornerTopY);
    PageCanvas& canvas = run.Canvas();
    canvas.DrawLine(left.x, left.y, corner.x, corner.y);
    canvas.DrawLine(top.x, top.y, corner.x, corner.y);
    run.Line(kPunchX, MirroredOnBack(run, kPunchStartY), kPunchX, MirroredOnBack(run, kPunchEndY));
}

void DrawHeaderRule(PrintRun& run) {
    run.Pen(kHeaderRulePen);
    run.Line(kHeaderRuleX, kLineStartY, kHeaderRuleX, kLineEndY);
}

std::string MonthView(int copy, int month) {
    return "k" + std::to_string(copy) + ".m" + std::to_string(month);
}

std::string DateView(int copy, int day, int month) {
    return "k" + std::to_string(copy) + ".d" + std::to_string(day) + "." + std::to_string(month);
}

std::string AddressView(int copy, int page) {
    return "k" + std::to_string(copy) + ".a" + std::to_string(page);
}

void TextAt(PrintRun& run, double x, double y, std::string_view text) {
    if (!text.empty()) run.Text(x, y, text);
}

void TextEndingAt(PrintRun& run, double x, double y, std::string_view text) {
    if (text.empty()) return;
    run.Text(x, y, text, 0, -run.Width(text));
}

void TextCentredAt(PrintRun& run, double x, double y, std::string_view text) {
    if (text.empty()) return;
    run.Text(x, y, text, 0, -(run.Width(text) / 2));
}

}  // namespace orvalo::planner_page
