#include "output/trace_canvas.h"

#include "document/number_text.h"

namespace orvalo {

namespace {

std::string Ints(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
        s += ' ';
        s += std::to_string(v);
    }
    return s;
}

class TraceSpoolJob final : public SpoolJob {
  public:
    TraceSpoolJob(DeviceInfo device, std::string& out) : out_(out), canvas_(device, out) {}
    PageCanvas& Canvas() override { return canvas_; }
    void EndDocument() override {
        if (ended_) return;
        ended_ = true;
        out_ += "enddoc\n";
    }

  private:
    std::string& out_;
    TraceCanvas canvas_;
    bool ended_ = false;
};

}  // namespace

std::string TraceQuoted(std::string_view text) {
    std::string s = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') s += '\\';
        s += c;
    }
    s += '"';
    return s;
}

TraceCanvas::TraceCanvas(DeviceInfo device, std::string& out) : device_(device), out_(out) {}

void TraceCanvas::Write(std::string_view line) {
    out_ += line;
    out_ += '\n';
}

void TraceCanvas::SetFont(std::string_view face, int height, int weight, int angle) {
    font_ = fonts_.Create(face, height, weight, angle);
    Write("font " + TraceQuoted(face) + Ints({height, weight, angle}));
}

void TraceCanvas::UseSystemFont() {
    font_ = fonts_.System(device_.logPixelsY);
    Write("sysfont");
}

void TraceCanvas::PutText(int x, int y, std::string_view text) {
    if (text.empty()) return;
    Write("text" + Ints({x, y, CurrentFont().TextWidth(text)}) + " " + TraceQuoted(text));
}

int TraceCanvas::TextWidth(std::string_view text) { return CurrentFont().TextWidth(text); }

void TraceCanvas::DrawLine(int x1, int y1, int x2, int y2) {
    Write("line" + Ints({x1, y1, x2, y2}));
}

void TraceCanvas::SetPenWidth(int w) { Write("pen" + Ints({w})); }

void TraceCanvas::SetColour(int r, int g, int b) { Write("colour" + Ints({r, g, b})); }

void TraceCanvas::DrawFrame(int x1, int y1, int x2, int y2) {
    Write("frame" + Ints({x1, y1, x2, y2}));
}

void TraceCanvas::DrawFilledBox(int x1, int y1, int x2, int y2) {
    Write("box" + Ints({x1, y1, x2, y2}));
}

void TraceCanvas::SetFill(int n) { Write("fill" + Ints({n})); }

void TraceCanvas::DrawPolygon(std::span<const DevicePoint> points) {
    std::string line = "polygon";
    for (const DevicePoint& p : points) line += Ints({p.x, p.y});
    Write(line);
}

void TraceCanvas::DrawBitmap(int x, int y, int w, int h, const DibView& dib) {
    Write("bitmap" + Ints({x, y, w, h, dib.sourceWidth, dib.sourceHeight}));
}

void TraceCanvas::EndPage() { Write("endpage"); }

std::unique_ptr<SpoolJob> TracePrinter::BeginDocument(std::string_view jobName) {
    out_ += "job " + TraceQuoted(jobName) + Ints({device_.widthPx, device_.heightPx}) + " " +
            NumText(device_.widthMm) + " " + NumText(device_.heightMm) + "\n";
    return std::make_unique<TraceSpoolJob>(device_, out_);
}

}  // namespace orvalo

namespace orvalo {

const CellFont& TraceCanvas::CurrentFont() {
    if (!font_) font_ = fonts_.System(device_.logPixelsY);
    return *font_;
}

}  // namespace orvalo
