#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "output/boxed.h"
#include "output/colour.h"
#include "output/page_canvas.h"
#include "output/printer_port.h"
#include "output/text_measurer.h"

namespace orvalo {

// Drawing operations as a recording canvas keeps them, each with the state it was drawn in.

// A font set, or the stock font chosen.
struct FontOp {
    CanvasFont font;
    bool operator==(const FontOp&) const = default;
};

struct PenOp {
    int width = 1;
    bool operator==(const PenOp&) const = default;
};

struct ColourOp {
    Rgb colour;
    bool operator==(const ColourOp&) const = default;
};

struct FillOp {
    int fill = -1;
    bool operator==(const FillOp&) const = default;
};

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

// Texts, fonts, polygons and bitmaps are large and few, so they are kept out of line: lines and
// pens, most of a page, then take a fraction of the memory. A box reads as its value, so a
// visitor taking a const TextOp& takes a boxed text as it is.
using DrawingOp = std::variant<Boxed<FontOp>, PenOp, ColourOp, FillOp, Boxed<TextOp>, LineOp,
                               FrameOp, BoxOp, Boxed<PolygonOp>, Boxed<BitmapOp>, ClipOp>;

// What a page shows: its drawing and state operations in order, and whether EndPage closed it.
// Two pages look alike when their drawings are ==.
struct PageDrawing {
    std::vector<DrawingOp> ops;
    bool ended = false;
    bool operator==(const PageDrawing&) const = default;
};

// What happened during a run beside the drawing: an alert shown, a spool job begun or ended.
struct AlertNote {
    std::string text;
    bool operator==(const AlertNote&) const = default;
};

struct JobStart {
    std::size_t job = 0;  // into Recording::jobs
    bool operator==(const JobStart&) const = default;
};

struct JobEnd {
    bool operator==(const JobEnd&) const = default;
};

// A named view and a link: what a document keeps beside the drawing. They print nothing, so
// the trace leaves them out.
struct ViewNote {
    std::string name;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const ViewNote&) const = default;
};

struct LinkNote {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string view;
    bool operator==(const LinkNote&) const = default;
};

using RunEvent = std::variant<AlertNote, JobStart, JobEnd, ViewNote, LinkNote>;

// An event and its place in the page's drawing: it happened before drawing.ops[at].
struct PageEvent {
    std::size_t at = 0;
    RunEvent event;
    bool operator==(const PageEvent&) const = default;
};

// The operations, or the events, of one kind of a page in the order they happened. They refer
// into the page, which must outlive them.
template <class T>
class OpList {
  public:
    class Iterator {
      public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(typename std::vector<const T*>::const_iterator at) : at_(at) {}
        const T& operator*() const { return **at_; }
        const T* operator->() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) { return Iterator(at_++); }
        bool operator==(const Iterator&) const = default;

      private:
        typename std::vector<const T*>::const_iterator at_;
    };

    void Add(const T& item) { items_.push_back(&item); }
    Iterator begin() const { return Iterator(items_.begin()); }
    Iterator end() const { return Iterator(items_.end()); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const T& operator[](std::size_t i) const { return *items_[i]; }
    const T& at(std::size_t i) const { return *items_.at(i); }

  private:
    std::vector<const T*> items_;
};

// Everything that happened between two page ends, in order.
struct RecordedPage {
    PageDrawing drawing;
    std::vector<PageEvent> events;

    // Whether the page holds a drawing or state operation.
    bool HasDrawing() const { return !drawing.ops.empty(); }
    // The operations, or the events, of one kind in the order they happened.
    template <class T>
    OpList<T> All() const;
    // The texts equal to text, in drawing order.
    std::vector<TextOp> TextsOf(std::string_view text) const;

    bool operator==(const RecordedPage&) const = default;
};

// Calls visitor with every operation and every event of a page, in the order they happened.
template <class Visitor>
void VisitInOrder(const RecordedPage& page, Visitor&& visitor) {
    auto event = page.events.begin();
    const std::size_t count = page.drawing.ops.size();
    for (std::size_t i = 0; i <= count; ++i) {
        for (; event != page.events.end() && event->at <= i; ++event)
            std::visit(visitor, event->event);
        if (i < count) std::visit(visitor, page.drawing.ops[i]);
    }
}

template <class T>
OpList<T> RecordedPage::All() const {
    OpList<T> found;
    if constexpr (std::is_constructible_v<RunEvent, T>) {
        for (const PageEvent& e : events)
            if (const T* t = std::get_if<T>(&e.event)) found.Add(*t);
    } else {
        for (const DrawingOp& op : drawing.ops) {
            std::visit(
                [&found](const auto& stored) {
                    if constexpr (std::is_convertible_v<decltype(stored), const T&>)
                        found.Add(stored);
                },
                op);
        }
    }
    return found;
}

struct RecordedJob {
    std::string name;
    DeviceInfo device;
    bool ended = false;
    bool operator==(const RecordedJob&) const = default;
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

    // The same jobs and pages, each with the same drawing and events.
    bool operator==(const Recording&) const = default;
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
    bool TakesJpegWhole() const override { return !recording_.keepsBitmapBytes; }
    void ClipTo(int x1, int y1, int x2, int y2) override;
    void Unclip() override;
    void EndPage() override;
    void NameView(std::string_view name, int x1, int y1, int x2, int y2) override;
    void Link(int x1, int y1, int x2, int y2, std::string_view view) override;
    DeviceInfo Device() const override { return device_; }

  private:
    std::vector<DrawingOp>& Ops() { return recording_.pages.back().drawing.ops; }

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
