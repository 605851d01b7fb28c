#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/colour.h"
#include "output/page_canvas.h"
#include "output/printer_port.h"
#include "output/text_measurer.h"

namespace orvalo {

// Drawing operations as a recording canvas keeps them, each with the state it was drawn in.
struct TextOp {
    int x = 0;
    int y = 0;
    int width = 0;  // as measured when it was drawn
    std::string text;
    CanvasFont font;
    Rgb colour;
    bool operator==(const TextOp&) const = default;
};

struct LineOp {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int pen = 1;
    Rgb colour;
    bool operator==(const LineOp&) const = default;
};

struct FrameOp {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int pen = 1;
    Rgb colour;
    bool operator==(const FrameOp&) const = default;
};

// Filled with the fill and outlined with the pen.
struct BoxOp {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int pen = 1;
    int fill = -1;  // none set yet
    Rgb colour;
    bool operator==(const BoxOp&) const = default;
};

struct PolygonOp {
    std::vector<DevicePoint> points;
    int pen = 1;
    int fill = -1;
    Rgb colour;
    bool operator==(const PolygonOp&) const = default;
};

// A JPEG handed over whole: what a canvas that embeds it would take.
struct JpegRecord {
    std::size_t bytes = 0;  // the file's length
    int storedWidth = 0, storedHeight = 0;
    int orientation = 1;
    bool operator==(const JpegRecord&) const = default;
};

// A bitmap, or a JPEG recorded as the bitmap a decoding canvas would draw of it.
struct BitmapOp {
    int x = 0, y = 0, w = 0, h = 0;
    int sourceWidth = 0, sourceHeight = 0;
    // The bitmap's bytes as it was handed over; empty unless the recording keeps them. Of a
    // JPEG the pixels it decodes to.
    std::vector<std::uint8_t> header, bits;
    std::optional<JpegRecord> jpeg;
    bool operator==(const BitmapOp&) const = default;
};

// A clip set, or (on = false) the clip taken away.
struct ClipOp {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool on = false;
    bool operator==(const ClipOp&) const = default;
};

// Everything that happened between two page ends, in order: the drawing in typed lists, the
// state changes, the alerts shown meanwhile and the spool jobs begun and ended.
struct RecordedPage {
    enum class Op : std::uint8_t {
        Font,  // a font set, or the stock font chosen
        Pen,
        Colour,
        Fill,
        Text,
        Line,
        Frame,
        Box,
        Polygon,
        Bitmap,
        Clip,
        Alert,
        JobStart,
        JobEnd,
    };
    struct Step {
        Op op;
        std::uint32_t index;  // into the list of its kind; unused for JobEnd
    };

    std::vector<TextOp> texts;
    std::vector<LineOp> lines;
    std::vector<FrameOp> frames;
    std::vector<BoxOp> boxes;
    std::vector<PolygonOp> polygons;
    std::vector<BitmapOp> bitmaps;
    std::vector<ClipOp> clips;
    std::vector<CanvasFont> fonts;
    std::vector<int> pens;
    std::vector<Rgb> colours;
    std::vector<int> fills;
    std::vector<std::string> alerts;
    std::vector<std::size_t> jobStarts;  // into Recording::jobs
    std::vector<Step> steps;
    bool ended = false;  // closed by EndPage

    // Whether the page holds a drawing or state operation.
    bool HasDrawing() const;
    // The texts equal to text, in drawing order.
    std::vector<TextOp> TextsOf(std::string_view text) const;
};

// The same drawing and state operations in the same order; alerts and jobs are not compared.
bool SameDrawing(const RecordedPage& a, const RecordedPage& b);

struct RecordedJob {
    std::string name;
    DeviceInfo device;
    bool ended = false;
};

// What one or more runs drew, page by page. The last page is the one being drawn: after a
// print that ended its pages it holds at most the end of the last job.
struct Recording {
    std::vector<RecordedJob> jobs;
    std::vector<RecordedPage> pages{1};
    // Bitmaps keep a copy of their header and pixel bytes; photos make that large, so only
    // where the bytes are looked at. A JPEG is then decoded to keep its pixels; else it is
    // recorded without being decoded, as a canvas that embeds it takes it.
    bool keepsBitmapBytes = false;

    // Pages closed by EndPage.
    int EndPages() const;
    // Notes an alert at the point of the run where it was shown.
    void AddAlert(std::string_view text);
    // The texts equal to text on a page, in drawing order.
    std::vector<TextOp> TextsOf(std::string_view text, std::size_t page = 0) const;
    // Every text of every page, in drawing order.
    std::vector<TextOp> AllTexts() const;
    // Every bitmap of every page, in drawing order.
    std::vector<BitmapOp> AllBitmaps() const;
    // No page holds a drawing or state operation.
    bool DrewNothing() const;
};

// A canvas that draws nothing and records every operation into a Recording; texts are
// measured by the measurer it is given. An empty text draws nothing and is not recorded.
class RecordingCanvas final : public PageCanvas {
  public:
    RecordingCanvas(Recording& recording, DeviceInfo device, TextMeasurer& measurer);

    void SetFont(std::string_view face, int height, int weight, int angle) override;
    void UseSystemFont() override;
    void PutText(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void SetPenWidth(int w) override;
    void SetColour(int r, int g, int b) override;
    void DrawFrame(int x1, int y1, int x2, int y2) override;
    void DrawFilledBox(int x1, int y1, int x2, int y2) override;
    void SetFill(int n) override;
    void DrawPolygon(std::span<const DevicePoint> points) override;
    void DrawBitmap(int x, int y, int w, int h, const DibView& dib) override;
    void DrawJpeg(int x, int y, int w, int h, const JpegView& jpeg) override;
    void ClipTo(int x1, int y1, int x2, int y2) override;
    void Unclip() override;
    void EndPage() override;
    DeviceInfo Device() const override { return device_; }

  private:
    RecordedPage& Page() { return recording_.pages.back(); }

    Recording& recording_;
    DeviceInfo device_;
    TextMeasurer& measurer_;
    CanvasFont font_;
    Rgb colour_;
    int pen_ = 1;
    int fill_ = -1;
};

// A printer of one page size that records: each spool job notes its start and its end, also
// when nothing was drawn in between (the real printers then print no sheet), and draws on a
// canvas of its own with fresh state.
class RecordingPrinter final : public PrinterPort {
  public:
    RecordingPrinter(Recording& recording, DeviceInfo device, TextMeasurer& measurer)
        : recording_(recording), device_(device), measurer_(measurer) {}
    std::unique_ptr<SpoolJob> BeginDocument(std::string_view jobName) override;

  private:
    Recording& recording_;
    DeviceInfo device_;
    TextMeasurer& measurer_;
};

}  // namespace orvalo
