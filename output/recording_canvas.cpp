#include "output/recording_canvas.h"

#include <utility>

#include "output/picture_decoder.h"

namespace orvalo {

namespace {

using Op = RecordedPage::Op;

template <class T>
void Add(RecordedPage& page, Op op, std::vector<T>& list, T value) {
    page.steps.push_back({op, static_cast<std::uint32_t>(list.size())});
    list.push_back(std::move(value));
}

bool IsDrawingOrState(Op op) { return op != Op::Alert && op != Op::JobStart && op != Op::JobEnd; }

template <class T>
bool SameAt(const std::vector<T>& a, std::uint32_t i, const std::vector<T>& b, std::uint32_t j) {
    return a[i] == b[j];
}

bool SameStep(const RecordedPage& a, RecordedPage::Step s, const RecordedPage& b,
              RecordedPage::Step t) {
    if (s.op != t.op) return false;
    switch (s.op) {
        case Op::Font:
            return SameAt(a.fonts, s.index, b.fonts, t.index);
        case Op::Pen:
            return SameAt(a.pens, s.index, b.pens, t.index);
        case Op::Colour:
            return SameAt(a.colours, s.index, b.colours, t.index);
        case Op::Fill:
            return SameAt(a.fills, s.index, b.fills, t.index);
        case Op::Text:
            return SameAt(a.texts, s.index, b.texts, t.index);
        case Op::Line:
            return SameAt(a.lines, s.index, b.lines, t.index);
        case Op::Frame:
            return SameAt(a.frames, s.index, b.frames, t.index);
        case Op::Box:
            return SameAt(a.boxes, s.index, b.boxes, t.index);
        case Op::Polygon:
            return SameAt(a.polygons, s.index, b.polygons, t.index);
        case Op::Bitmap:
            return SameAt(a.bitmaps, s.index, b.bitmaps, t.index);
        case Op::Clip:
            return SameAt(a.clips, s.index, b.clips, t.index);
        case Op::Alert:
        case Op::JobStart:
        case Op::JobEnd:
            break;
    }
    return true;
}

class RecordingSpoolJob final : public SpoolJob {
  public:
    RecordingSpoolJob(Recording& recording, std::size_t job, DeviceInfo device,
                      TextMeasurer& measurer)
        : recording_(recording), job_(job), canvas_(recording, device, measurer) {}
    PageCanvas& Canvas() override { return canvas_; }
    void EndDocument() override {
        if (recording_.jobs[job_].ended) return;
        recording_.jobs[job_].ended = true;
        recording_.pages.back().steps.push_back({Op::JobEnd, 0});
    }

  private:
    Recording& recording_;
    std::size_t job_;
    RecordingCanvas canvas_;
};

}  // namespace

bool RecordedPage::HasDrawing() const {
    for (const Step& s : steps)
        if (IsDrawingOrState(s.op)) return true;
    return false;
}

std::vector<TextOp> RecordedPage::TextsOf(std::string_view text) const {
    std::vector<TextOp> found;
    for (const TextOp& t : texts)
        if (t.text == text) found.push_back(t);
    return found;
}

bool SameDrawing(const RecordedPage& a, const RecordedPage& b) {
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < a.steps.size() && !IsDrawingOrState(a.steps[i].op)) ++i;
        while (j < b.steps.size() && !IsDrawingOrState(b.steps[j].op)) ++j;
        if (i == a.steps.size() || j == b.steps.size()) break;
        if (!SameStep(a, a.steps[i], b, b.steps[j])) return false;
        ++i;
        ++j;
    }
    return i == a.steps.size() && j == b.steps.size() && a.ended == b.ended;
}

int Recording::EndPages() const {
    int n = 0;
    for (const RecordedPage& p : pages) n += p.ended ? 1 : 0;
    return n;
}

void Recording::AddAlert(std::string_view text) {
    RecordedPage& page = pages.back();
    Add(page, Op::Alert, page.alerts, std::string(text));
}

std::vector<TextOp> Recording::TextsOf(std::string_view text, std::size_t page) const {
    if (page >= pages.size()) return {};
    return pages[page].TextsOf(text);
}

std::vector<TextOp> Recording::AllTexts() const {
    std::vector<TextOp> all;
    for (const RecordedPage& p : pages) all.insert(all.end(), p.texts.begin(), p.texts.end());
    return all;
}

std::vector<BitmapOp> Recording::AllBitmaps() const {
    std::vector<BitmapOp> all;
    for (const RecordedPage& p : pages) all.insert(all.end(), p.bitmaps.begin(), p.bitmaps.end());
    return all;
}

bool Recording::DrewNothing() const {
    for (const RecordedPage& p : pages)
        if (p.HasDrawing()) return false;
    return true;
}

RecordingCanvas::RecordingCanvas(Recording& recording, DeviceInfo device, TextMeasurer& measurer)
    : recording_(recording), device_(device), measurer_(measurer) {}

void RecordingCanvas::SetFont(std::string_view face, int height, int weight, int angle) {
    font_ = CanvasFont{std::string(face), height, weight, angle, false};
    Add(Page(), Op::Font, Page().fonts, font_);
}

void RecordingCanvas::UseSystemFont() {
    font_ = CanvasFont{};
    Add(Page(), Op::Font, Page().fonts, font_);
}

void RecordingCanvas::PutText(int x, int y, std::string_view text) {
    if (text.empty()) return;
    Add(Page(), Op::Text, Page().texts,
        TextOp{x, y, TextWidth(text), std::string(text), font_, colour_});
}

int RecordingCanvas::TextWidth(std::string_view text) {
    return measurer_.TextWidth(font_, device_.logPixelsY, text);
}

void RecordingCanvas::DrawLine(int x1, int y1, int x2, int y2) {
    Add(Page(), Op::Line, Page().lines, LineOp{x1, y1, x2, y2, pen_, colour_});
}

void RecordingCanvas::SetPenWidth(int w) {
    pen_ = w;
    Add(Page(), Op::Pen, Page().pens, w);
}

void RecordingCanvas::SetColour(int r, int g, int b) {
    colour_ = Rgb{r, g, b};
    Add(Page(), Op::Colour, Page().colours, colour_);
}

void RecordingCanvas::DrawFrame(int x1, int y1, int x2, int y2) {
    Add(Page(), Op::Frame, Page().frames, FrameOp{x1, y1, x2, y2, pen_, colour_});
}

void RecordingCanvas::DrawFilledBox(int x1, int y1, int x2, int y2) {
    Add(Page(), Op::Box, Page().boxes, BoxOp{x1, y1, x2, y2, pen_, fill_, colour_});
}

void RecordingCanvas::SetFill(int n) {
    fill_ = n;
    Add(Page(), Op::Fill, Page().fills, n);
}

void RecordingCanvas::DrawPolygon(std::span<const DevicePoint> points) {
    Add(Page(), Op::Polygon, Page().polygons,
        PolygonOp{std::vector<DevicePoint>(points.begin(), points.end()), pen_, fill_, colour_});
}

void RecordingCanvas::DrawBitmap(int x, int y, int w, int h, const DibView& dib) {
    BitmapOp op{x, y, w, h, dib.sourceWidth, dib.sourceHeight, {}, {}, {}};
    if (recording_.keepsBitmapBytes) {
        op.header.assign(dib.header.begin(), dib.header.end());
        op.bits.assign(dib.bits.begin(), dib.bits.end());
    }
    Add(Page(), Op::Bitmap, Page().bitmaps, std::move(op));
}

void RecordingCanvas::DrawJpeg(int x, int y, int w, int h, const JpegView& jpeg) {
    BitmapOp op{x, y, w, h, jpeg.decodedWidth, jpeg.decodedHeight, {}, {}, {}};
    op.jpeg = JpegRecord{jpeg.bytes.size(), jpeg.storedWidth, jpeg.storedHeight, jpeg.orientation};
    if (recording_.keepsBitmapBytes && jpeg.decode) {
        if (const std::shared_ptr<const DecodedPicture> picture = jpeg.decode()) {
            op.header = picture->header;
            op.bits = picture->bits;
        }
    }
    Add(Page(), Op::Bitmap, Page().bitmaps, std::move(op));
}

void RecordingCanvas::ClipTo(int x1, int y1, int x2, int y2) {
    Add(Page(), Op::Clip, Page().clips, ClipOp{x1, y1, x2, y2, true});
}

void RecordingCanvas::Unclip() { Add(Page(), Op::Clip, Page().clips, ClipOp{}); }

void RecordingCanvas::EndPage() {
    Page().ended = true;
    recording_.pages.emplace_back();
}

std::unique_ptr<SpoolJob> RecordingPrinter::BeginDocument(std::string_view jobName) {
    const std::size_t job = recording_.jobs.size();
    recording_.jobs.push_back(RecordedJob{std::string(jobName), device_, false});
    RecordedPage& page = recording_.pages.back();
    Add(page, Op::JobStart, page.jobStarts, job);
    return std::make_unique<RecordingSpoolJob>(recording_, job, device_, measurer_);
}

}  // namespace orvalo
