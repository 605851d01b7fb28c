#include "print/page_tape.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "output/picture_decoder.h"

namespace orvalo {

void PageExtent::Add(int ax, int ay, int bx, int by) {
    const int left = std::min(ax, bx), right = std::max(ax, bx);
    const int top = std::min(ay, by), bottom = std::max(ay, by);
    if (!any) {
        any = true;
        x1 = left;
        y1 = top;
        x2 = right;
        y2 = bottom;
        return;
    }
    x1 = std::min(x1, left);
    y1 = std::min(y1, top);
    x2 = std::max(x2, right);
    y2 = std::max(y2, bottom);
}

double ScaleWithin(const PageExtent& e, const DeviceInfo& page, double roomWidth, double roomHeight,
                   double marginX, double marginY, double most) {
    double scale = most;
    if (!e.any) return scale;
    const double cx = page.widthPx / 2.0;
    const double cy = page.heightPx / 2.0;
    // How far the drawing reaches from the centre on each side (pixel x2 covers up to x2 + 1),
    // and how far it may.
    const double reach[4] = {cx - e.x1, e.x2 + 1 - cx, cy - e.y1, e.y2 + 1 - cy};
    const double room[4] = {roomWidth / 2 - marginX, roomWidth / 2 - marginX,
                            roomHeight / 2 - marginY, roomHeight / 2 - marginY};
    for (int side = 0; side < 4; ++side)
        if (reach[side] > 0) scale = std::min(scale, std::max(0.0, room[side]) / reach[side]);
    // A margin that leaves no room at all still draws the page, as a speck rather than
    // nothing.
    return std::max(scale, 0.01);
}

void ApplyState(PageCanvas& canvas, const PageTape::State& s) {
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

void PageTape::Cover(int x1, int y1, int x2, int y2) {
    if (!withExtent_) return;
    int left = std::min(x1, x2), right = std::max(x1, x2);
    int top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (clip_) {
        left = std::max(left, clip_->x1);
        right = std::min(right, clip_->x2);
        top = std::max(top, clip_->y1);
        bottom = std::min(bottom, clip_->y2);
        if (left > right || top > bottom) return;
    }
    current_.extent.Add(left, top, right, bottom);
}

void PageTape::CoverStroke(int x1, int y1, int x2, int y2) {
    const int half = PenHalf();
    Cover(std::min(x1, x2) - half, std::min(y1, y2) - half, std::max(x1, x2) + half,
          std::max(y1, y2) + half);
}

void PageTape::SetFont(std::string_view face, int height, int weight, int angle) {
    state_.font = CanvasFont{std::string(face), height, weight, angle, false};
    Keep([f = std::string(face), height, weight, angle](PageCanvas& c) {
        c.SetFont(f, height, weight, angle);
    });
}

void PageTape::UseSystemFont() {
    state_.font = CanvasFont{};
    Keep([](PageCanvas& c) { c.UseSystemFont(); });
}

void PageTape::PutText(int x, int y, std::string_view text) {
    if (text.empty()) return;
    if (withExtent_ && state_.font) {
        // The text's cell: height across the text's direction, its width along it.
        const int w = TextWidth(text);
        const int h = state_.font->height;
        switch (state_.font->angle) {
            case font_angle::kUpsideDown:
                Cover(x - w, y - h, x, y);
                break;
            case font_angle::kDown:
                Cover(x - h, y, x, y + w);
                break;
            case 900:
                Cover(x, y - w, x + h, y);
                break;
            default:
                Cover(x, y, x + w, y + h);
        }
    }
    Keep([x, y, t = std::string(text)](PageCanvas& c) { c.PutText(x, y, t); });
}

int PageTape::TextWidth(std::string_view text) {
    if (state_.font != measuredFont_) {
        measuredFont_ = state_.font;
        ApplyState(measure_, State{state_.font, {}, {}, {}});
    }
    return measure_.TextWidth(text);
}

void PageTape::DrawLine(int x1, int y1, int x2, int y2) {
    CoverStroke(x1, y1, x2, y2);
    Keep([=](PageCanvas& c) { c.DrawLine(x1, y1, x2, y2); });
}

void PageTape::SetPenWidth(int w) {
    state_.pen = w;
    Keep([w](PageCanvas& c) { c.SetPenWidth(w); });
}

void PageTape::SetColour(int r, int g, int b) {
    state_.colour = Rgb{r, g, b};
    Keep([=](PageCanvas& c) { c.SetColour(r, g, b); });
}

void PageTape::DrawFrame(int x1, int y1, int x2, int y2) {
    CoverStroke(x1, y1, x2, y2);
    Keep([=](PageCanvas& c) { c.DrawFrame(x1, y1, x2, y2); });
}

void PageTape::DrawFilledBox(int x1, int y1, int x2, int y2) {
    CoverStroke(x1, y1, x2, y2);
    Keep([=](PageCanvas& c) { c.DrawFilledBox(x1, y1, x2, y2); });
}

void PageTape::SetFill(int n) {
    state_.fill = n;
    Keep([n](PageCanvas& c) { c.SetFill(n); });
}

void PageTape::DrawPolygon(std::span<const DevicePoint> points) {
    for (const DevicePoint& p : points) CoverStroke(p.x, p.y, p.x, p.y);
    Keep([p = std::vector<DevicePoint>(points.begin(), points.end())](PageCanvas& c) {
        c.DrawPolygon(p);
    });
}

void PageTape::DrawBitmap(int x, int y, int w, int h, const DibView& dib) {
    Cover(x, y, x + w, y + h);
    // The view's bytes live only during this call: the page keeps a copy.
    Keep([=, header = std::vector<std::uint8_t>(dib.header.begin(), dib.header.end()),
          bits = std::vector<std::uint8_t>(dib.bits.begin(), dib.bits.end()), sw = dib.sourceWidth,
          sh = dib.sourceHeight](PageCanvas& c) {
        c.DrawBitmap(x, y, w, h, DibView{header, bits, sw, sh});
    });
}

void PageTape::DrawNamedBitmap(int x, int y, int w, int h, const DibView& dib,
                               std::string_view name) {
    Cover(x, y, x + w, y + h);
    Keep([=, header = std::vector<std::uint8_t>(dib.header.begin(), dib.header.end()),
          bits = std::vector<std::uint8_t>(dib.bits.begin(), dib.bits.end()), sw = dib.sourceWidth,
          sh = dib.sourceHeight, n = std::string(name)](PageCanvas& c) {
        c.DrawNamedBitmap(x, y, w, h, DibView{header, bits, sw, sh}, n);
    });
}

void PageTape::DrawJpeg(int x, int y, int w, int h, const JpegView& jpeg) {
    Cover(x, y, x + w, y + h);
    // The view's bytes and decoder live only during this call: the page keeps the file and,
    // for a canvas that decodes, the picture decoded now.
    JpegView kept = jpeg;
    kept.bytes = {};
    kept.decode = nullptr;
    const bool whole = measure_.TakesJpegWhole();
    std::shared_ptr<const DecodedPicture> decoded = jpeg.decode && !whole ? jpeg.decode() : nullptr;
    // The file the bytes belong to is held instead of a copy where it is all of them.
    std::shared_ptr<const std::vector<std::uint8_t>> bytes = jpeg.owner;
    if (!bytes || bytes->data() != jpeg.bytes.data() || bytes->size() != jpeg.bytes.size())
        bytes =
            std::make_shared<const std::vector<std::uint8_t>>(jpeg.bytes.begin(), jpeg.bytes.end());
    kept.owner = bytes;
    Keep([=, decoded = std::move(decoded)](PageCanvas& c) {
        JpegView view = kept;
        view.bytes = *view.owner;
        if (!whole) view.decode = [decoded] { return decoded; };
        c.DrawJpeg(x, y, w, h, view);
    });
}

void PageTape::MarkPage(std::string_view title, int level) {
    current_.marks.push_back({std::string(title), level});
}

void PageTape::NameView(std::string_view name, int x1, int y1, int x2, int y2) {
    Keep([=, n = std::string(name)](PageCanvas& c) { c.NameView(n, x1, y1, x2, y2); });
}

void PageTape::Link(int x1, int y1, int x2, int y2, std::string_view view) {
    Keep([=, v = std::string(view)](PageCanvas& c) { c.Link(x1, y1, x2, y2, v); });
}

void PageTape::ClipTo(int x1, int y1, int x2, int y2) {
    clip_ =
        PageExtent{true, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    Keep([=](PageCanvas& c) { c.ClipTo(x1, y1, x2, y2); });
}

void PageTape::Unclip() {
    clip_.reset();
    Keep([](PageCanvas& c) { c.Unclip(); });
}

void PageTape::EndPage() {
    ++ended_;
    clip_.reset();
    KeptPage page = std::move(current_);
    current_ = KeptPage{state_, {}, {}, {}};
    if (place_)
        place_(std::move(page));
    else
        pages_.push_back(std::move(page));
}

PageTape::KeptPage PageTape::TakeUnended() {
    KeptPage page = std::move(current_);
    current_ = KeptPage{state_, {}, {}, {}};
    clip_.reset();
    return page;
}

std::vector<PageTape::KeptPage> PageTape::TakePages() {
    if (!current_.steps.empty()) EndPage();
    std::vector<KeptPage> pages = std::move(pages_);
    pages_.clear();
    ended_ = 0;
    current_ = KeptPage{state_, {}, {}, {}};
    return pages;
}

}  // namespace orvalo
