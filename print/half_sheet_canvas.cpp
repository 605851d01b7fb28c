#include "print/half_sheet_canvas.h"

#include <algorithm>
#include <vector>

#include "document/number_text.h"

namespace orvalo {

namespace {

constexpr int kQuarterTurn = 900;  // tenths of a degree

int RoundToInt(double v) { return FloorToInt(v + 0.5); }
constexpr int kFullTurn = 3600;

// An A5 page of the sheet's resolution; the turned one takes the sheet's vertical resolution
// along its width, which runs up the sheet.
HalfPlacement Half(const DeviceInfo& sheet, bool turned, int offsetX, int offsetY) {
    HalfPlacement h;
    h.quarterTurn = turned;
    h.offsetX = offsetX;
    h.offsetY = offsetY;
    DeviceInfo& p = h.page;
    if (turned) {
        p.widthPx = sheet.heightPx;
        p.heightPx = sheet.widthPx / 2;
        p.widthMm = sheet.heightMm;
        p.heightMm = sheet.widthMm / 2;
        p.logPixelsX = sheet.logPixelsY;
        p.logPixelsY = sheet.logPixelsX;
    } else {
        p.widthPx = sheet.widthPx;
        p.heightPx = sheet.heightPx / 2;
        p.widthMm = sheet.widthMm;
        p.heightMm = sheet.heightMm / 2;
        p.logPixelsX = sheet.logPixelsX;
        p.logPixelsY = sheet.logPixelsY;
    }
    return h;
}

}  // namespace

SheetHalves HalvesOf(const DeviceInfo& sheet) {
    if (sheet.widthPx > sheet.heightPx)
        return {Half(sheet, true, 0, 0), Half(sheet, true, sheet.widthPx / 2, 0)};
    return {Half(sheet, false, 0, 0), Half(sheet, false, 0, sheet.heightPx / 2)};
}

DevicePoint HalfSheetCanvas::Map(int x, int y) const {
    if (place_.scale != 1) {
        // About the page's centre, to the nearest pixel.
        const double cx = place_.page.widthPx / 2.0;
        const double cy = place_.page.heightPx / 2.0;
        x = RoundToInt(cx + (x - cx) * place_.scale);
        y = RoundToInt(cy + (y - cy) * place_.scale);
    }
    // Turned counter-clockwise: the page's right edge becomes the top, its top the left edge;
    // pixel columns are mirrored so that the page's pixels stay within the half.
    if (place_.quarterTurn)
        return {place_.offsetX + y, place_.offsetY + place_.page.widthPx - 1 - x};
    return {place_.offsetX + x, place_.offsetY + y};
}

int HalfSheetCanvas::Scaled(int size) const {
    if (place_.scale == 1) return size;
    return std::max(1, RoundToInt(size * place_.scale));
}

HalfSheetCanvas::Box HalfSheetCanvas::MapBox(int x1, int y1, int x2, int y2) const {
    const DevicePoint a = Map(x1, y1);
    const DevicePoint b = Map(x2, y2);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void HalfSheetCanvas::SetFont(std::string_view face, int height, int weight, int angle) {
    const int turned = place_.quarterTurn ? (angle + kQuarterTurn) % kFullTurn : angle;
    target_.SetFont(face, Scaled(height), weight, turned);
}

int HalfSheetCanvas::TextWidth(std::string_view text) {
    const int width = target_.TextWidth(text);
    if (place_.scale == 1 || place_.scale <= 0) return width;
    return RoundToInt(width / place_.scale);
}

void HalfSheetCanvas::NameView(std::string_view name, int x1, int y1, int x2, int y2) {
    const Box b = MapBox(x1, y1, x2, y2);
    target_.NameView(name, b.x1, b.y1, b.x2, b.y2);
}

void HalfSheetCanvas::Link(int x1, int y1, int x2, int y2, std::string_view view) {
    const Box b = MapBox(x1, y1, x2, y2);
    target_.Link(b.x1, b.y1, b.x2, b.y2, view);
}

void HalfSheetCanvas::PutText(int x, int y, std::string_view text) {
    const DevicePoint p = Map(x, y);
    target_.PutText(p.x, p.y, text);
}

void HalfSheetCanvas::DrawLine(int x1, int y1, int x2, int y2) {
    const DevicePoint a = Map(x1, y1);
    const DevicePoint b = Map(x2, y2);
    target_.DrawLine(a.x, a.y, b.x, b.y);
}

void HalfSheetCanvas::DrawFrame(int x1, int y1, int x2, int y2) {
    const DevicePoint a = Map(x1, y1);
    const DevicePoint b = Map(x2, y2);
    target_.DrawFrame(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                      std::max(a.y, b.y));
}

void HalfSheetCanvas::DrawFilledBox(int x1, int y1, int x2, int y2) {
    const DevicePoint a = Map(x1, y1);
    const DevicePoint b = Map(x2, y2);
    target_.DrawFilledBox(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                          std::max(a.y, b.y));
}

void HalfSheetCanvas::ClipTo(int x1, int y1, int x2, int y2) {
    const DevicePoint a = Map(x1, y1);
    const DevicePoint b = Map(x2, y2);
    target_.ClipTo(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

void HalfSheetCanvas::DrawPolygon(std::span<const DevicePoint> points) {
    std::vector<DevicePoint> mapped;
    mapped.reserve(points.size());
    for (const DevicePoint& p : points) mapped.push_back(Map(p.x, p.y));
    target_.DrawPolygon(mapped);
}

HalfSheetCanvas::Rect HalfSheetCanvas::MapRect(int x, int y, int w, int h) const {
    if (!place_.quarterTurn) {
        const DevicePoint p = Map(x, y);
        if (place_.scale == 1) return {p.x, p.y, w, h};
        return {p.x, p.y, RoundToInt(w * place_.scale), RoundToInt(h * place_.scale)};
    }
    const DevicePoint a = Map(x, y);
    const DevicePoint b = Map(x + w - 1, y + h - 1);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x) + 1,
            std::abs(b.y - a.y) + 1};
}

void HalfSheetCanvas::DrawBitmap(int x, int y, int w, int h, const DibView& dib) {
    const Rect r = MapRect(x, y, w, h);
    target_.DrawBitmap(r.x, r.y, r.w, r.h, dib);
}

void HalfSheetCanvas::DrawNamedBitmap(int x, int y, int w, int h, const DibView& dib,
                                      std::string_view name) {
    const Rect r = MapRect(x, y, w, h);
    target_.DrawNamedBitmap(r.x, r.y, r.w, r.h, dib, name);
}

void HalfSheetCanvas::DrawJpeg(int x, int y, int w, int h, const JpegView& jpeg) {
    const Rect r = MapRect(x, y, w, h);
    target_.DrawJpeg(r.x, r.y, r.w, r.h, jpeg);
}

}  // namespace orvalo
