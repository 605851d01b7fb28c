#include "print/placed_page_printer.h"

#include <algorithm>
#include <cmath>

#include "output/device_units.h"
#include "print/half_sheet_canvas.h"
#include "print/page_tape.h"
#include "print/two_up_printer.h"

namespace orvalo {

namespace {

constexpr double kA5WidthMm = 210;
constexpr double kA5HeightMm = 148;

int Pixels(double mm, int dpi) { return static_cast<int>(std::lround(mm / kMmPerInch * dpi)); }

// The A5 page in landscape position, as the planners draw it, at the tablet's resolution, and
// its place there: turned upright, its centre on the tablet page's centre.
HalfPlacement TabletPlacement(const DeviceInfo& tablet) {
    HalfPlacement p;
    p.quarterTurn = true;
    p.page.widthMm = kA5WidthMm;
    p.page.heightMm = kA5HeightMm;
    p.page.logPixelsX = tablet.logPixelsY;
    p.page.logPixelsY = tablet.logPixelsX;
    p.page.widthPx = Pixels(kA5WidthMm, tablet.logPixelsY);
    p.page.heightPx = Pixels(kA5HeightMm, tablet.logPixelsX);
    // A turned page's point (x, y) lands at (offsetX + y, offsetY + width - 1 - x).
    p.offsetX = tablet.widthPx / 2 - p.page.heightPx / 2;
    p.offsetY = tablet.heightPx / 2 - p.page.widthPx / 2 + 1;
    return p;
}

}  // namespace

class PlacedPagePrinter::Job final : public SpoolJob {
  public:
    Job(std::unique_ptr<SpoolJob> paper, PagePlace place, double marginMm)
        : paper_(std::move(paper)), marginMm_(marginMm) {
        const DeviceInfo sheet = paper_->Canvas().Device();
        if (place == PagePlace::TabletPage) {
            placement_ = TabletPlacement(sheet);
            roomWidth_ = sheet.heightPx;  // along the page's x, which runs up the tablet
            roomHeight_ = sheet.widthPx;
            fit_ = std::min(roomWidth_ / std::max(1, placement_.page.widthPx),
                            roomHeight_ / std::max(1, placement_.page.heightPx));
        } else {
            placement_.page = sheet;
            roomWidth_ = sheet.widthPx;
            roomHeight_ = sheet.heightPx;
        }
        measure_ = std::make_unique<HalfSheetCanvas>(paper_->Canvas(), placement_);
        tape_ = std::make_unique<PageTape>(*measure_, placement_.page, marginMm_ > 0);
        tape_->OnPageEnd([this](PageTape::KeptPage&& page) {
            Place(page);
            paper_->Canvas().EndPage();
        });
    }
    PageCanvas& Canvas() override { return *tape_; }
    void EndDocument() override {
        // A page drawn but not ended (a run left early) is drawn as it is.
        if (tape_->Drawing()) Place(tape_->TakeUnended());
        paper_->EndDocument();
    }
    void Abort() override { paper_->Abort(); }

  private:
    void Place(const PageTape::KeptPage& page) {
        PageCanvas& paper = paper_->Canvas();
        for (const PageTape::KeptMark& mark : page.marks) paper.MarkPage(mark.title, mark.level);
        HalfPlacement placed = placement_;
        double scale = fit_;
        const DeviceInfo sheet = paper.Device();
        if (marginMm_ > 0 && sheet.widthMm > 0 && sheet.heightMm > 0) {
            // The margin in the page's units: the paper's pixels per millimetre along each of
            // the page's axes.
            const double acrossX = placed.quarterTurn ? sheet.heightPx / sheet.heightMm
                                                      : sheet.widthPx / sheet.widthMm;
            const double acrossY = placed.quarterTurn ? sheet.widthPx / sheet.widthMm
                                                      : sheet.heightPx / sheet.heightMm;
            scale = ScaleWithin(page.extent, placed.page, roomWidth_, roomHeight_,
                                marginMm_ * acrossX, marginMm_ * acrossY, fit_);
        }
        placed.scale = scale;
        HalfSheetCanvas onPaper(paper, placed);
        ApplyState(onPaper, page.start);
        for (const PageTape::Step& step : page.steps) step(onPaper);
        tape_->SheetDrawn();
    }

    std::unique_ptr<SpoolJob> paper_;
    double marginMm_;
    HalfPlacement placement_;
    double roomWidth_ = 0;
    double roomHeight_ = 0;
    double fit_ = 1;
    std::unique_ptr<HalfSheetCanvas> measure_;
    std::unique_ptr<PageTape> tape_;
};

PlacedPagePrinter::PlacedPagePrinter(PrinterPort& paper, PagePlace place, double marginMm)
    : paper_(paper), place_(place), marginMm_(marginMm) {}

std::unique_ptr<SpoolJob> PlacedPagePrinter::BeginDocument(std::string_view jobName) {
    std::unique_ptr<SpoolJob> job = paper_.BeginDocument(jobName);
    if (!job) return nullptr;
    return std::make_unique<Job>(std::move(job), place_, marginMm_);
}

}  // namespace orvalo
