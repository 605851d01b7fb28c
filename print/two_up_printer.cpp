#include "print/two_up_printer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "document/number_text.h"
#include "print/sheet_imposition.h"

namespace orvalo {

namespace {

// Millimetres.
constexpr double kCutLinePenMm = 0.1;
constexpr double kCutMarkPenMm = 0.25;
constexpr double kCutMarkMm = 8;
constexpr double kDashMm = 3;
constexpr double kGapMm = 2;

int PenOf(double mm, double pixelsPerMm) { return std::max(1, TruncToInt(mm * pixelsPerMm)); }

}  // namespace

void DrawCutLine(PageCanvas& sheet, int shift, double marginMm) {
    const DeviceInfo d = sheet.Device();
    const bool acrossWidth = d.widthPx > d.heightPx;  // halves side by side: a vertical cut
    const int length = acrossWidth ? d.heightPx : d.widthPx;
    const double lengthMm = acrossWidth ? d.heightMm : d.widthMm;
    if (length <= 0 || lengthMm <= 0) return;
    const double perMm = length / lengthMm;
    const int at = (acrossWidth ? d.widthPx / 2 : d.heightPx / 2) + shift;
    const auto stroke = [&](int from, int to) {
        if (acrossWidth)
            sheet.DrawLine(at, from, at, to);
        else
            sheet.DrawLine(from, at, to, at);
    };
    sheet.SetColour(0, 0, 0);
    const int mark = TruncToInt(kCutMarkMm * perMm);
    // Marks start where the printer's margin ends, so that they print.
    const int edge = std::clamp(TruncToInt(marginMm * perMm), 0, length / 4);
    sheet.SetPenWidth(PenOf(kCutMarkPenMm, perMm));
    stroke(edge, edge + mark);
    stroke(length - 1 - edge - mark, length - 1 - edge);
    sheet.SetPenWidth(PenOf(kCutLinePenMm, perMm));
    const int dash = std::max(1, TruncToInt(kDashMm * perMm));
    const int step = dash + std::max(1, TruncToInt(kGapMm * perMm));
    for (int from = edge + mark + step - dash; from + dash < length - 1 - edge - mark; from += step)
        stroke(from, from + dash);
    sheet.SetPenWidth(1);
}

// One spool job of the run as the layout sees it: the tape. Ending it ends nothing, as the
// run's pages are laid out when the run is complete; aborting it drops the whole print.
class TwoUpPrinter::TapeJob final : public SpoolJob {
  public:
    explicit TapeJob(TwoUpPrinter& printer) : printer_(printer) {}
    PageCanvas& Canvas() override { return *printer_.tape_; }
    void EndDocument() override {}
    void Abort() override { printer_.Abort(); }

  private:
    TwoUpPrinter& printer_;
};

TwoUpPrinter::TwoUpPrinter(PrinterPort& sheets, PlannerPaper paper, double shiftRightMm,
                           double shiftDownMm, double marginMm)
    : sheets_(sheets),
      paper_(paper),
      shiftRightMm_(shiftRightMm),
      shiftDownMm_(shiftDownMm),
      marginMm_(marginMm) {}

TwoUpPrinter::~TwoUpPrinter() { Finish(); }

std::unique_ptr<SpoolJob> TwoUpPrinter::BeginDocument(std::string_view jobName) {
    if (aborted_ || finished_) return nullptr;
    if (!sheetJob_) {
        sheetJob_ = sheets_.BeginDocument(jobName);
        if (!sheetJob_) return nullptr;
        const DeviceInfo sheet = sheetJob_->Canvas().Device();
        halves_ = HalvesOf(sheet);
        if (sheet.widthMm > 0 && sheet.heightMm > 0) {
            const int right = TruncToInt(shiftRightMm_ * sheet.widthPx / sheet.widthMm);
            const int down = TruncToInt(shiftDownMm_ * sheet.heightPx / sheet.heightMm);
            for (HalfPlacement* h : {&halves_.first, &halves_.second}) {
                h->offsetX += right;
                h->offsetY += down;
            }
            cutShift_ = halves_.first.quarterTurn ? right : down;
        }
        measure_ = std::make_unique<HalfSheetCanvas>(sheetJob_->Canvas(), halves_.first);
        tape_ = std::make_unique<PageTape>(*measure_, halves_.first.page, marginMm_ > 0);
    }
    return std::make_unique<TapeJob>(*this);
}

void TwoUpPrinter::EndSet() {
    if (!sheetJob_ || aborted_) return;
    const std::vector<KeptPage> pages = tape_->TakePages();
    PageCanvas& sheet = sheetJob_->Canvas();
    const std::vector<ImposedSide> sides = ImposeSides(static_cast<int>(pages.size()), paper_);
    // The bookmarks keep the pages' order and nesting; each leads to the view of the half its
    // page landed on, named when that half is drawn.
    std::vector<std::string> viewOf(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (pages[p].marks.empty()) continue;
        viewOf[p] = "half." + std::to_string(++views_);
        for (const KeptMark& mark : pages[p].marks)
            sheet.MarkView(mark.title, mark.level, viewOf[p]);
    }
    for (const ImposedSide& side : sides) {
        DrawCutLine(sheet, cutShift_, marginMm_);
        for (const auto& [index, placement] :
             {std::pair{side.first, halves_.first}, std::pair{side.second, halves_.second}}) {
            if (index == ImposedSide::kNoPage) continue;
            const auto at = static_cast<std::size_t>(index);
            const KeptPage& page = pages[at];
            HalfPlacement placed = placement;
            if (marginMm_ > 0) placed.scale = MarginScale(page.extent, placed.page, marginMm_);
            HalfSheetCanvas half(sheet, placed);
            const DeviceInfo& a5 = placed.page;
            if (!viewOf[at].empty())
                half.NameView(viewOf[at], 0, 0, a5.widthPx - 1, a5.heightPx - 1);
            ApplyState(half, page.start);
            for (const Step& step : page.steps) step(half);
        }
        sheet.EndPage();
    }
    if (!pages.empty()) tape_->SheetDrawn();
}

double MarginScale(const PageExtent& extent, const DeviceInfo& page, double marginMm) {
    if (!(marginMm > 0) || page.widthMm <= 0 || page.heightMm <= 0) return 1;
    return ScaleWithin(extent, page, page.widthPx, page.heightPx,
                       marginMm * page.widthPx / page.widthMm,
                       marginMm * page.heightPx / page.heightMm, 1);
}

void TwoUpPrinter::Finish() {
    if (!sheetJob_ || aborted_ || finished_) return;
    EndSet();
    sheetJob_->EndDocument();
    finished_ = true;
}

void TwoUpPrinter::Abort() {
    if (!sheetJob_ || aborted_) return;
    // The job and the tape stay until the printer goes: the layout's spool job may still
    // hold the tape, and the tape measures on the job's canvas, which draws nothing more.
    tape_->TakePages();
    sheetJob_->Abort();
    aborted_ = true;
}

bool TwoUpPrinter::DrawingBackPage() const {
    return paper_ == PlannerPaper::TwoOnA4Duplex && tape_ && tape_->PagesEnded() % 2 == 1;
}

}  // namespace orvalo
