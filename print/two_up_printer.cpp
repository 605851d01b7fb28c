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

void ApplyState(PageCanvas& canvas, const TwoUpPrinter::State& s) {
    if (s.font) {
        if (s.font->stock)
            canvas.UseSystemFont();
        else
            canvas.SetFont(s.font->face, s.font->height, s.font->weight, s.font->angle);
    }
    if (s.colour) canvas.SetColour(s.colour->r, s.colour->g, s.colour->b);
    if (s.pen) canvas.SetPenWidth(*s.pen);
    if (s.fill) canvas.SetFill(*s.fill);
}

}  // namespace

void DrawCutLine(PageCanvas& sheet, int shift) {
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
    sheet.SetPenWidth(PenOf(kCutMarkPenMm, perMm));
    stroke(0, mark);
    stroke(length - 1 - mark, length - 1);
    sheet.SetPenWidth(PenOf(kCutLinePenMm, perMm));
    const int dash = std::max(1, TruncToInt(kDashMm * perMm));
    const int step = dash + std::max(1, TruncToInt(kGapMm * perMm));
    for (int from = mark + step - dash; from + dash < length - 1 - mark; from += step)
        stroke(from, from + dash);
    sheet.SetPenWidth(1);
}

// The canvas the layout draws its A5 pages on: every operation kept for the page it belongs
// to, texts measured on the sheets' canvas in the font the page will use there.
class TwoUpPrinter::Tape final : public PageCanvas {
  public:
    Tape(PageCanvas& measure, DeviceInfo page) : measure_(measure), page_(page) {}

    void SetFont(std::string_view face, int height, int weight, int angle) override {
        state_.font = CanvasFont{std::string(face), height, weight, angle, false};
        Keep([f = std::string(face), height, weight, angle](PageCanvas& c) {
            c.SetFont(f, height, weight, angle);
        });
    }
    void UseSystemFont() override {
        state_.font = CanvasFont{};
        Keep([](PageCanvas& c) { c.UseSystemFont(); });
    }
    void PutText(int x, int y, std::string_view text) override {
        if (text.empty()) return;
        Keep([x, y, t = std::string(text)](PageCanvas& c) { c.PutText(x, y, t); });
    }
    // The sheet's canvas is given the page's font only when a text is measured, so that the
    // sheets hold few operations besides those of their pages.
    int TextWidth(std::string_view text) override {
        if (state_.font != measuredFont_) {
            measuredFont_ = state_.font;
            ApplyState(measure_, State{state_.font, {}, {}, {}});
        }
        return measure_.TextWidth(text);
    }
    // The sheets' canvas was drawn on: its font is no longer the one measured with.
    void SheetDrawn() { measuredFont_.reset(); }
    void DrawLine(int x1, int y1, int x2, int y2) override {
        Keep([=](PageCanvas& c) { c.DrawLine(x1, y1, x2, y2); });
    }
    void SetPenWidth(int w) override {
        state_.pen = w;
        Keep([w](PageCanvas& c) { c.SetPenWidth(w); });
    }
    void SetColour(int r, int g, int b) override {
        state_.colour = Rgb{r, g, b};
        Keep([=](PageCanvas& c) { c.SetColour(r, g, b); });
    }
    void DrawFrame(int x1, int y1, int x2, int y2) override {
        Keep([=](PageCanvas& c) { c.DrawFrame(x1, y1, x2, y2); });
    }
    void DrawFilledBox(int x1, int y1, int x2, int y2) override {
        Keep([=](PageCanvas& c) { c.DrawFilledBox(x1, y1, x2, y2); });
    }
    void SetFill(int n) override {
        state_.fill = n;
        Keep([n](PageCanvas& c) { c.SetFill(n); });
    }
    void DrawPolygon(std::span<const DevicePoint> points) override {
        Keep([p = std::vector<DevicePoint>(points.begin(), points.end())](PageCanvas& c) {
            c.DrawPolygon(p);
        });
    }
    void DrawBitmap(int x, int y, int w, int h, const DibView& dib) override {
        // The view's bytes live only during this call: the page keeps a copy.
        Keep([=, header = std::vector<std::uint8_t>(dib.header.begin(), dib.header.end()),
              bits = std::vector<std::uint8_t>(dib.bits.begin(), dib.bits.end()),
              sw = dib.sourceWidth, sh = dib.sourceHeight](PageCanvas& c) {
            c.DrawBitmap(x, y, w, h, DibView{header, bits, sw, sh});
        });
    }
    void DrawJpeg(int x, int y, int w, int h, const JpegView& jpeg) override {
        // The view's bytes and decoder live only during this call: the page keeps a copy of
        // the file and, for a sheet canvas that decodes, the picture decoded now.
        JpegView kept = jpeg;
        kept.bytes = {};
        kept.decode = nullptr;
        std::shared_ptr<const DecodedPicture> decoded = jpeg.decode ? jpeg.decode() : nullptr;
        Keep([=, bytes = std::vector<std::uint8_t>(jpeg.bytes.begin(), jpeg.bytes.end()),
              decoded = std::move(decoded)](PageCanvas& c) {
            JpegView view = kept;
            view.bytes = bytes;
            view.decode = [decoded] { return decoded; };
            c.DrawJpeg(x, y, w, h, view);
        });
    }
    void MarkPage(std::string_view title, int level) override {
        current_.marks.push_back({std::string(title), level});
    }
    void ClipTo(int x1, int y1, int x2, int y2) override {
        Keep([=](PageCanvas& c) { c.ClipTo(x1, y1, x2, y2); });
    }
    void Unclip() override {
        Keep([](PageCanvas& c) { c.Unclip(); });
    }
    void EndPage() override {
        pages_.push_back(std::move(current_));
        current_ = KeptPage{state_, {}, {}};
    }
    DeviceInfo Device() const override { return page_; }

    // The pages ended, and one being drawn when it holds anything; they are given away.
    std::vector<KeptPage> TakePages() {
        if (!current_.steps.empty()) EndPage();
        std::vector<KeptPage> pages = std::move(pages_);
        pages_.clear();
        current_ = KeptPage{state_, {}, {}};
        return pages;
    }
    int PagesEnded() const { return static_cast<int>(pages_.size()); }

  private:
    void Keep(Step step) { current_.steps.push_back(std::move(step)); }

    PageCanvas& measure_;
    DeviceInfo page_;
    State state_;
    std::optional<CanvasFont> measuredFont_;
    KeptPage current_;
    std::vector<KeptPage> pages_;
};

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
                           double shiftDownMm)
    : sheets_(sheets), paper_(paper), shiftRightMm_(shiftRightMm), shiftDownMm_(shiftDownMm) {}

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
        tape_ = std::make_unique<Tape>(*measure_, halves_.first.page);
    }
    return std::make_unique<TapeJob>(*this);
}

void TwoUpPrinter::EndSet() {
    if (!sheetJob_ || aborted_) return;
    const std::vector<KeptPage> pages = tape_->TakePages();
    PageCanvas& sheet = sheetJob_->Canvas();
    const std::vector<ImposedSide> sides = ImposeSides(static_cast<int>(pages.size()), paper_);
    // The bookmarks keep the pages' order and nesting; each names the side its page landed
    // on, counted from the first side of this set, which the next drawing starts.
    std::vector<int> sideOf(pages.size(), 0);
    for (std::size_t s = 0; s < sides.size(); ++s)
        for (const int index : {sides[s].first, sides[s].second})
            if (index != ImposedSide::kNoPage)
                sideOf[static_cast<std::size_t>(index)] = static_cast<int>(s);
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const KeptMark& mark : pages[p].marks)
            sheet.MarkLaterPage(mark.title, mark.level, sideOf[p]);
    for (const ImposedSide& side : sides) {
        DrawCutLine(sheet, cutShift_);
        for (const auto& [index, placement] :
             {std::pair{side.first, halves_.first}, std::pair{side.second, halves_.second}}) {
            if (index == ImposedSide::kNoPage) continue;
            const KeptPage& page = pages[static_cast<std::size_t>(index)];
            HalfSheetCanvas half(sheet, placement);
            ApplyState(half, page.start);
            for (const Step& step : page.steps) step(half);
        }
        sheet.EndPage();
    }
    if (!pages.empty()) tape_->SheetDrawn();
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
