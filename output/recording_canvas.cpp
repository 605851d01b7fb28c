#include "output/recording_canvas.h"

#include <utility>

#include "output/picture_decoder.h"

namespace orvalo {

namespace {

void Note(Recording& recording, RunEvent event) {
    RecordedPage& page = recording.pages.back();
    page.events.push_back(PageEvent{page.drawing.ops.size(), std::move(event)});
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
        Note(recording_, JobEnd{});
    }

  private:
    Recording& recording_;
    std::size_t job_;
    RecordingCanvas canvas_;
};

}  // namespace

std::vector<TextOp> RecordedPage::TextsOf(std::string_view text) const {
    std::vector<TextOp> found;
    for (const TextOp& t : All<TextOp>())
        if (t.text == text) found.push_back(t);
    return found;
}

int Recording::EndPages() const {
    int n = 0;
    for (const RecordedPage& p : pages) n += p.drawing.ended ? 1 : 0;
    return n;
}

void Recording::AddAlert(std::string_view text) { Note(*this, AlertNote{std::string(text)}); }

std::vector<TextOp> Recording::TextsOf(std::string_view text, std::size_t page) const {
    if (page >= pages.size()) return {};
    return pages[page].TextsOf(text);
}

std::vector<TextOp> Recording::AllTexts() const {
    std::vector<TextOp> all;
    for (const RecordedPage& p : pages) {
        for (const TextOp& t : p.All<TextOp>()) all.push_back(t);
    }
    return all;
}

std::vector<BitmapOp> Recording::AllBitmaps() const {
    std::vector<BitmapOp> all;
    for (const RecordedPage& p : pages) {
        for (const BitmapOp& b : p.All<BitmapOp>()) all.push_back(b);
    }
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
    Ops().emplace_back(FontOp{font_});
}

void RecordingCanvas::UseSystemFont() {
    font_ = CanvasFont{};
    Ops().emplace_back(FontOp{font_});
}

void RecordingCanvas::PutText(int x, int y, std::string_view text) {
    if (text.empty()) return;
    Ops().emplace_back(TextOp{x, y, TextWidth(text), std::string(text), font_, colour_});
}

int RecordingCanvas::TextWidth(std::string_view text) {
    return measurer_.TextWidth(font_, device_.logPixelsY, text);
}

void RecordingCanvas::DrawLine(int x1, int y1, int x2, int y2) {
    Ops().emplace_back(LineOp{x1, y1, x2, y2, pen_, colour_});
}

void RecordingCanvas::SetPenWidth(int w) {
    pen_ = w;
    Ops().emplace_back(PenOp{w});
}

void RecordingCanvas::SetColour(int r, int g, int b) {
    colour_ = Rgb{r, g, b};
    Ops().emplace_back(ColourOp{colour_});
}

void RecordingCanvas::DrawFrame(int x1, int y1, int x2, int y2) {
    Ops().emplace_back(FrameOp{x1, y1, x2, y2, pen_, colour_});
}

void RecordingCanvas::DrawFilledBox(int x1, int y1, int x2, int y2) {
    Ops().emplace_back(BoxOp{x1, y1, x2, y2, pen_, fill_, colour_});
}

void RecordingCanvas::SetFill(int n) {
    fill_ = n;
    Ops().emplace_back(FillOp{n});
}

void RecordingCanvas::DrawPolygon(std::span<const DevicePoint> points) {
    Ops().emplace_back(
        PolygonOp{std::vector<DevicePoint>(points.begin(), points.end()), pen_, fill_, colour_});
}

void RecordingCanvas::DrawBitmap(int x, int y, int w, int h, const DibView& dib) {
    BitmapOp op{x, y, w, h, dib.sourceWidth, dib.sourceHeight, {}, {}, {}};
    if (recording_.keepsBitmapBytes) {
        op.header.assign(dib.header.begin(), dib.header.end());
        op.bits.assign(dib.bits.begin(), dib.bits.end());
    }
    Ops().emplace_back(std::move(op));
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
    Ops().emplace_back(std::move(op));
}

void RecordingCanvas::ClipTo(int x1, int y1, int x2, int y2) {
    Ops().emplace_back(ClipOp{x1, y1, x2, y2, true});
}

void RecordingCanvas::Unclip() { Ops().emplace_back(ClipOp{}); }

void RecordingCanvas::EndPage() {
    recording_.pages.back().drawing.ended = true;
    // Pages of a run are much alike: the next takes about as many operations.
    const std::size_t drawn = Ops().size();
    recording_.pages.emplace_back();
    Ops().reserve(drawn);
}

void RecordingCanvas::NameView(std::string_view name, int x1, int y1, int x2, int y2) {
    Note(recording_, ViewNote{std::string(name), x1, y1, x2, y2});
}

void RecordingCanvas::Link(int x1, int y1, int x2, int y2, std::string_view view) {
    Note(recording_, LinkNote{x1, y1, x2, y2, std::string(view)});
}

std::unique_ptr<SpoolJob> RecordingPrinter::BeginDocument(std::string_view jobName) {
    const std::size_t job = recording_.jobs.size();
    recording_.jobs.push_back(RecordedJob{std::string(jobName), device_, false});
    Note(recording_, JobStart{job});
    return std::make_unique<RecordingSpoolJob>(recording_, job, device_, measurer_);
}

}  // namespace orvalo
