#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "output/device_units.h"

namespace orvalo {

// Size and resolution of an output device.
struct DeviceInfo {
    int widthPx = 0;
    int heightPx = 0;
    double widthMm = 0;
    double heightMm = 0;
    int logPixelsX = kScreenDpi;
    int logPixelsY = kScreenDpi;

    bool operator==(const DeviceInfo&) const = default;
};

struct DevicePoint {
    int x = 0;
    int y = 0;

    bool operator==(const DevicePoint&) const = default;
};

// An uncompressed device-independent bitmap as it stands in a file: the info header (12 or
// 40 bytes and more) followed by its colour table, and the pixel rows. Only views: the bytes
// belong to the caller for the duration of one DrawBitmap.
struct DibView {
    std::span<const std::uint8_t> header;  // from file offset 14 to the end of the file
    std::span<const std::uint8_t> bits;    // from the pixel-data offset to the end of the file
    int sourceWidth = 0;                   // source rectangle (0, 0, sourceWidth, sourceHeight)
    int sourceHeight = 0;
};

struct DecodedPicture;

// A JPEG file as it stands, for a canvas that takes it whole into its document. Only views:
// the bytes, and what decode refers to, belong to the caller for the duration of one DrawJpeg.
struct JpegView {
    std::span<const std::uint8_t> bytes;  // the whole file
    int storedWidth = 0;                  // pixels as stored, before the turn
    int storedHeight = 0;
    // How the stored picture is turned upright, as EXIF numbers it: 1 as stored, 2 mirrored,
    // 3 half a turn, 4 flipped, 5 mirrored along the main diagonal, 6 a quarter clockwise,
    // 7 mirrored along the other diagonal, 8 a quarter counter-clockwise.
    int orientation = 1;
    // What a canvas that cannot take the file draws instead: these upright pixels, from
    // decode (null when it cannot be decoded).
    int decodedWidth = 0;
    int decodedHeight = 0;
    std::function<std::shared_ptr<const DecodedPicture>()> decode;
    // Names the file for a canvas that writes each picture into its document once: the same
    // name, the same bytes. Empty: a picture of its own.
    std::string name;
    // The file whose bytes these are, for as long as it is held: a canvas that needs them after
    // DrawJpeg keeps this instead of a copy when bytes are all of it. Null: the bytes are the
    // caller's only during the call.
    std::shared_ptr<const std::vector<std::uint8_t>> owner;
};

namespace font_weight {
inline constexpr int kNormal = 400;
inline constexpr int kBold = 700;
inline constexpr int kHeavy = 800;
}  // namespace font_weight

namespace font_angle {
inline constexpr int kNone = 0;
inline constexpr int kUpsideDown = 1800;  // runs toward -x, glyphs upside down
inline constexpr int kDown = 2700;        // runs toward +y, glyph tops toward +x
}  // namespace font_angle

namespace fill {
inline constexpr int kBlack = 41;  // black stock brush
inline constexpr int kSolid = 0;   // solid in the current colour
}  // namespace fill

// The drawing surface of the current output, in device units (origin top left, x right,
// y down). Layouts draw only through this.
class PageCanvas {
  public:
    virtual ~PageCanvas() = default;

    // height = cell height (ascent + descent); weight 400/700/800; angle 0/1800/2700.
    virtual void SetFont(std::string_view face, int height, int weight, int angle) = 0;
    virtual void UseSystemFont() = 0;
    // Top-left corner of the first character cell, in the text's direction; current colour,
    // transparent background. An empty text draws nothing.
    virtual void PutText(int x, int y, std::string_view text) = 0;
    // Extent along the text's direction, in device units.
    virtual int TextWidth(std::string_view text) = 0;
    // End point not drawn.
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // Solid pen of w device pixels (w >= 1) in the current colour.
    virtual void SetPenWidth(int w) = 0;
    // Text, pen and later fills.
    virtual void SetColour(int r, int g, int b) = 0;
    // Outline covering x1..x2, y1..y2.
    virtual void DrawFrame(int x1, int y1, int x2, int y2) = 0;
    // The same rectangle filled with the current fill.
    virtual void DrawFilledBox(int x1, int y1, int x2, int y2) = 0;
    virtual void SetFill(int n) = 0;
    // Outlined with the pen and filled with the current fill.
    virtual void DrawPolygon(std::span<const DevicePoint> points) = 0;
    // Stretches the bitmap's source rectangle into (x, y, w, h); negative sizes mirror.
    virtual void DrawBitmap(int x, int y, int w, int h, const DibView& dib) = 0;
    // The same for pixels named for a canvas that writes each picture into its document once:
    // the same name, the same pixels.
    virtual void DrawNamedBitmap(int x, int y, int w, int h, const DibView& dib,
                                 std::string_view /*name*/) {
        DrawBitmap(x, y, w, h, dib);
    }
    // Places a JPEG upright into (x, y, w, h). A canvas that embeds JPEG files takes the bytes
    // as they stand and turns them by their orientation; this one draws the decoded pixels.
    virtual void DrawJpeg(int x, int y, int w, int h, const JpegView& jpeg);
    // Whether DrawJpeg takes a JPEG that passes through whole, without its decoded pixels: a
    // canvas that keeps a drawing for later then keeps no decoded copy for it.
    virtual bool TakesJpegWhole() const { return false; }
    // Whether the document already holds the picture of that name, drawn before by DrawJpeg or
    // DrawNamedBitmap: then either draws it again from the name and sizes alone, without bytes.
    virtual bool HoldsPicture(std::string_view /*name*/) const { return false; }
    // What is drawn from now on shows only within x1..x2, y1..y2 of the page, until Unclip;
    // the end of a page ends it. A canvas that cannot clip shows everything.
    virtual void ClipTo(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
    virtual void Unclip() {}
    virtual void EndPage() = 0;
    // Names the page the next drawing lands on, as a bookmark of a PDF: level 0 is a top
    // entry, level 1 sits under the last entry of level 0. Only a document keeps it.
    virtual void MarkPage(std::string_view /*title*/, int /*level*/) {}
    // The same for the page pagesAhead pages after the one the next drawing lands on, for an
    // output that lays its pages in another order than they were drawn; a canvas that keeps
    // no bookmarks of later pages marks only the next page.
    virtual void MarkLaterPage(std::string_view title, int level, int pagesAhead) {
        if (pagesAhead == 0) MarkPage(title, level);
    }
    // Names a rectangle (device units) of the page the next drawing lands on, so that links
    // and bookmarks can lead to it; a name is given once. Only a document keeps it.
    virtual void NameView(std::string_view /*name*/, int /*x1*/, int /*y1*/, int /*x2*/,
                          int /*y2*/) {}
    // A rectangle (device units) of the page the next drawing lands on that leads, when
    // tapped, to the named view, on this page or on any other of the document, named before
    // or later. It prints nothing.
    virtual void Link(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/, std::string_view /*view*/) {}
    // A bookmark that leads to a named view.
    virtual void MarkView(std::string_view /*title*/, int /*level*/, std::string_view /*view*/) {}

    virtual DeviceInfo Device() const = 0;
};

// Clips a canvas for as long as it lives.
class CanvasClip {
  public:
    CanvasClip(PageCanvas& canvas, int x1, int y1, int x2, int y2) : canvas_(canvas) {
        canvas_.ClipTo(x1, y1, x2, y2);
    }
    ~CanvasClip() { canvas_.Unclip(); }
    CanvasClip(const CanvasClip&) = delete;
    CanvasClip& operator=(const CanvasClip&) = delete;

  private:
    PageCanvas& canvas_;
};

}  // namespace orvalo
