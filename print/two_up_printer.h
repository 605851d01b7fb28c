#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/colour.h"
#include "output/printer_port.h"
#include "output/text_measurer.h"
#include "print/half_sheet_canvas.h"
#include "print/page_tape.h"
#include "print/planner_paper.h"

namespace orvalo {

// A printer of A5 pages that puts them two on each side of the A4 sheets of the printer it
// wraps, in the order of ImposeSides, with a thin dashed cut line between the halves and
// short solid cut marks where that line meets the sheet's edges. The order of a set of pages
// is known only when the set is complete, so the pages are kept as the drawing that makes
// them and laid onto sheets at EndSet; texts are measured meanwhile on the sheets' own canvas.
// All spool jobs of one run go into one job of the wrapped printer.
class TwoUpPrinter final : public PrinterPort {
  public:
    // The sheet's drawing is moved by the printer alignment, in millimetres to the right and
    // down, whichever way its pages are turned.
    // With a margin, each page's drawing is scaled about its centre just enough to keep that
    // many millimetres off the sheet's edges and the cut line, and the cut marks start there.
    TwoUpPrinter(PrinterPort& sheets, PlannerPaper paper, double shiftRightMm = 0,
                 double shiftDownMm = 0, double marginMm = 0);
    ~TwoUpPrinter() override;
    TwoUpPrinter(const TwoUpPrinter&) = delete;
    TwoUpPrinter& operator=(const TwoUpPrinter&) = delete;

    std::unique_ptr<SpoolJob> BeginDocument(std::string_view jobName) override;
    bool OutputLost() const override { return sheets_.OutputLost(); }

    // The pages drawn since the last set are one product (one copy): onto their sheets.
    void EndSet();
    // The last set onto its sheets, and the job of the wrapped printer ended.
    void Finish();
    // Drops the pages kept and aborts the wrapped printer's job.
    void Abort();
    // The page being drawn will be the back of its leaf (double-sided paper, an even page of
    // its set counted from 1).
    bool DrawingBackPage() const;

    using KeptPage = PageTape::KeptPage;
    using KeptMark = PageTape::KeptMark;
    using Step = PageTape::Step;

  private:
    class TapeJob;

    PrinterPort& sheets_;
    PlannerPaper paper_;
    double shiftRightMm_;
    double shiftDownMm_;
    // Declared in the order they depend on each other: the tape measures on the canvas of the
    // half, which draws on the sheets' job.
    std::unique_ptr<SpoolJob> sheetJob_;
    std::unique_ptr<HalfSheetCanvas> measure_;
    std::unique_ptr<PageTape> tape_;
    SheetHalves halves_;
    int cutShift_ = 0;  // device units the halves' border moved across
    double marginMm_ = 0;
    int views_ = 0;  // the halves named for bookmarks so far
    bool aborted_ = false;
    bool finished_ = false;
};

// The cut line and cut marks between the halves of a sheet, moved across by shift device
// units with the sheet's drawing, the marks marginMm from the sheet's edges; leaves pen 1 and
// black.
void DrawCutLine(PageCanvas& sheet, int shift = 0, double marginMm = 0);

// The scale about a page's centre that keeps its drawing marginMm off the page's edges; 1
// without a margin or when nothing comes closer.
double MarginScale(const PageExtent& extent, const DeviceInfo& page, double marginMm);

}  // namespace orvalo
