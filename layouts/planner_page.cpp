#include "layouts/planner_page.h"

namespace orvalo::planner_page {
namespace {

// Tenths of a millimetre.
constexpr int kLineCount = 28;
constexpr double kFirstLineX = 1850;  // line i lies at kFirstLineX - kLineSpacing * i
constexpr double kLineSpacing = 60;
constexpr double kLineStartY = 200;
constexpr double kLineEndY = 1300;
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

void DrawWritingLines(PrintRun& run, LineGroup group) {
    const int every = static_cast<int>(group);
    run.Colour(colour::kBlack);
    for (int i = 1; i <= kLineCount; ++i) {
        const bool closesBlock = every > 0 && i % every == 0;
        run.Pen(closesBlock ? kBlockPen : kThinPen);
        const double x = kFirstLineX - kLineSpacing * i;
        run.Line(x, kLineStartY, x, kLineEndY);
    }
}

void DrawCornerAndPunchMarks(PrintRun& run) {
    run.Line(kCornerLeftX, kCornerBottomY, kCornerRightX, kCornerBottomY);
    run.Line(kCornerRightX, kCornerTopY, kCornerRightX, kCornerBottomY);
    run.Line(kPunchX, kPunchStartY, kPunchX, kPunchEndY);
}

void DrawHeaderRule(PrintRun& run) {
    run.Pen(kHeaderRulePen);
    run.Line(kHeaderRuleX, kLineStartY, kHeaderRuleX, kLineEndY);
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
