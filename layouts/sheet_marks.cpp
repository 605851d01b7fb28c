#include "layouts/sheet_marks.h"

#include <algorithm>

namespace orvalo {

namespace {

// Tenths of a millimetre.
constexpr double kMarkLength = 80;
constexpr double kMarkPen = 2.5;
constexpr double kSheetWidth = 2100;
constexpr double kSheetHeight = 2970;

// A mark from (x1, y1) to (x2, y2), its points held on the page: the paper's far edge lies
// just beyond the page's last pixel.
void Mark(PrintRun& run, double x1, double y1, double x2, double y2) {
    const PageMapping& map = run.job.mapping;
    const DeviceInfo page = run.Canvas().Device();
    const auto inX = [&](double x) {
        return run.Printing() ? std::clamp(map.X(x), 0, std::max(0, page.widthPx - 1)) : map.X(x);
    };
    const auto inY = [&](double y) {
        return run.Printing() ? std::clamp(map.Y(y), 0, std::max(0, page.heightPx - 1)) : map.Y(y);
    };
    run.Canvas().DrawLine(inX(x1), inY(y1), inX(x2), inY(y2));
}

void Marks(PrintRun& run, double across, bool fold, double at) {
    run.Colour(colour::kBlack);
    run.Pen(std::max(1, TruncToInt(kMarkPen * across)));
    if (fold) {
        Mark(run, 0, at, kMarkLength, at);
        Mark(run, kSheetWidth - kMarkLength, at, kSheetWidth, at);
    } else {
        Mark(run, at, 0, at, kMarkLength);
        Mark(run, at, kSheetHeight - kMarkLength, at, kSheetHeight);
    }
}

}  // namespace

void DrawFoldMarks(PrintRun& run, double y) { Marks(run, run.job.mapping.vScale, true, y); }

void DrawCutMarks(PrintRun& run, double x) { Marks(run, run.job.mapping.hScale, false, x); }

}  // namespace orvalo
