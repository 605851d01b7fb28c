#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "output/jpeg_header.h"
#include "pdf/pdf_canvas.h"

namespace orvalo {

void PdfCanvas::ReleasePagePictures() {
    for (cairo_surface_t* picture : pagePictures_) cairo_surface_destroy(picture);
    pagePictures_.clear();
}

void PdfCanvas::PlaceImage(_cairo* cr, _cairo_surface* image, int x, int y, int w, int h, int sw,
                           int sh) {
    if (sw <= 0 || sh <= 0) return;
    cairo_save(cr);
    cairo_set_matrix(cr, &device_);
    cairo_translate(cr, x, y);
    // Negative sizes run the picture from the far edge back: mirrored.
    cairo_scale(cr, static_cast<double>(w) / sw, static_cast<double>(h) / sh);
    // A pixel standing for a named picture is placed as the picture it stands for: cairo
    // refers to that one at the size it was written.
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, sw, sh);
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

void FreeName(void* name) { delete static_cast<std::string*>(name); }

}  // namespace

bool PdfCanvas::HoldsPicture(std::string_view name) const {
    return !name.empty() && held_.find(std::string(name)) != held_.end();
}

bool PdfCanvas::Name(_cairo_surface* image, std::string_view name) {
    // cairo keeps the first picture under its name and refers every later one of that name
    // to it.
    auto* id = new std::string(name);
    if (cairo_surface_set_mime_data(image, CAIRO_MIME_TYPE_UNIQUE_ID,
                                    reinterpret_cast<const unsigned char*>(id->data()), id->size(),
                                    &FreeName, id) != CAIRO_STATUS_SUCCESS) {
        FreeName(id);
        return false;
    }
    return true;
}

_cairo_surface* PdfCanvas::NamedSurface(std::string_view name) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS || !Name(image, name)) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    return image;
}

void PdfCanvas::DrawBitmap(int x, int y, int w, int h, const DibView& dib) {
    DrawNamedBitmap(x, y, w, h, dib, {});
}

void PdfCanvas::DrawNamedBitmap(int x, int y, int w, int h, const DibView& dib,
                                std::string_view name) {
    if (w == 0 || h == 0) return;
    if (const auto known = name.empty() ? held_.end() : held_.find(std::string(name));
        known != held_.end()) {
        cairo_t* cr = Ready();
        if (cr == nullptr) return;
        cairo_surface_t* image = NamedSurface(name);
        if (image == nullptr) {
            failed_ = true;
            return;
        }
        PlaceImage(cr, image, x, y, w, h, known->second.width, known->second.height);
        cairo_surface_destroy(image);
        return;
    }
    const std::optional<DibLayout> layout = MeasureDib(dib);
    if (!layout || layout->width <= 0 || layout->height <= 0) return;
    // The source rectangle starts at the picture's bottom left, as DIB rows count upwards.
    const int sw = dib.sourceWidth > 0 ? std::min(dib.sourceWidth, layout->width) : layout->width;
    const int sh =
        dib.sourceHeight > 0 ? std::min(dib.sourceHeight, layout->height) : layout->height;
    cairo_t* cr = Ready();
    if (cr == nullptr) return;
    // A surface of its own: cairo writes the picture when the page ends, after the caller's
    // pixels may have gone. Decoded straight into it, so a photo is not held twice. Pictures
    // are drawn opaque.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sw, sh);
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(image);
        // cairo's rows are whole 32-bit pixels apart.
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image));
        const auto stride =
            static_cast<std::size_t>(cairo_image_surface_get_stride(image)) / sizeof(std::uint32_t);
        DecodeDibRows(dib, *layout, layout->height - sh, sh, sw, data, stride);
        cairo_surface_mark_dirty(image);
        // Named once its pixels are in: marking it changed drops any name given before.
        if (!name.empty() && !Name(image, name)) {
            failed_ = true;
            cairo_surface_destroy(image);
            return;
        }
        PlaceImage(cr, image, x, y, w, h, sw, sh);
        pagePictures_.push_back(image);
        if (!name.empty()) held_.emplace(std::string(name), HeldPicture{sw, sh});
        return;
    }
    failed_ = true;
    cairo_surface_destroy(image);
}

namespace {

// How a stored picture's pixel (u, v) lands on the upright picture, for EXIF orientations 1 to
// 8: transposed takes v across and u down; each flip runs its axis from the far edge back.
struct Turn {
    bool transposed;
    bool flipAcross;
    bool flipDown;
};
constexpr Turn kTurns[8] = {
    {false, false, false}, {false, true, false}, {false, true, true}, {false, false, true},
    {true, false, false},  {true, true, false},  {true, true, true},  {true, false, true},
};

void FreeBytes(void* owner) {
    delete static_cast<std::shared_ptr<const std::vector<std::uint8_t>>*>(owner);
}

}  // namespace

void PdfCanvas::DrawJpeg(int x, int y, int w, int h, const JpegView& jpeg) {
    if (w == 0 || h == 0) return;
    const int sw = jpeg.storedWidth;
    const int sh = jpeg.storedHeight;
    if (const auto known = jpeg.name.empty() ? held_.end() : held_.find(jpeg.name);
        known != held_.end() && jpeg.orientation >= 1 && jpeg.orientation <= 8) {
        cairo_t* cr = Ready();
        if (cr == nullptr) return;
        cairo_surface_t* image = NamedSurface(jpeg.name);
        if (image == nullptr) {
            failed_ = true;
            return;
        }
        PlaceJpeg(cr, image, x, y, w, h, known->second.width, known->second.height,
                  jpeg.orientation);
        cairo_surface_destroy(image);
        return;
    }
    const std::optional<JpegHeader> header = ReadJpegHeader(jpeg.bytes);
    // cairo takes the file only as far as its own reading of the header goes; what it would
    // refuse is drawn decoded here, so its fallback never meets the unfilled surface below.
    if (!header || !PassesThrough(*header) || header->width != sw || header->height != sh ||
        jpeg.orientation < 1 || jpeg.orientation > 8) {
        PageCanvas::DrawJpeg(x, y, w, h, jpeg);
        return;
    }
    cairo_t* cr = Ready();
    if (cr == nullptr) return;
    // The file is the picture: cairo writes it whole at its own size and places it in the unit
    // square of its surface, so one pixel of surface does. A surface of the stored size would
    // be copied whole by cairo when it is let go (tens of megabytes a photo).
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    // cairo writes the picture when the page ends, after the caller's bytes may have gone: the
    // file is held, when the bytes are all of it, or else copied.
    std::shared_ptr<const std::vector<std::uint8_t>> owner = jpeg.owner;
    if (!owner || owner->data() != jpeg.bytes.data() || owner->size() != jpeg.bytes.size())
        owner =
            std::make_shared<const std::vector<std::uint8_t>>(jpeg.bytes.begin(), jpeg.bytes.end());
    const std::uint8_t* data = owner->data();
    auto* held = new std::shared_ptr<const std::vector<std::uint8_t>>(std::move(owner));
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_mime_data(image, CAIRO_MIME_TYPE_JPEG, data, held->get()->size(),
                                    &FreeBytes, held) != CAIRO_STATUS_SUCCESS) {
        FreeBytes(held);
        cairo_surface_destroy(image);
        failed_ = true;
        return;
    }
    if (!jpeg.name.empty() && !Name(image, jpeg.name)) {
        cairo_surface_destroy(image);
        failed_ = true;
        return;
    }
    PlaceJpeg(cr, image, x, y, w, h, sw, sh, jpeg.orientation);
    cairo_surface_destroy(image);
    if (!jpeg.name.empty()) held_.emplace(jpeg.name, HeldPicture{sw, sh});
}

void PdfCanvas::PlaceJpeg(_cairo* cr, _cairo_surface* image, int x, int y, int w, int h, int sw,
                          int sh, int orientation) {
    const Turn turn = kTurns[orientation - 1];
    const double uprightWidth = turn.transposed ? sh : sw;
    const double uprightHeight = turn.transposed ? sw : sh;
    const double across = w / uprightWidth;  // device pixels per upright pixel
    const double down = h / uprightHeight;
    // Device x = x + across * (u or v, or its flip); y likewise from the other axis.
    const double alongU = turn.flipAcross ? -across : across;
    const double alongV = turn.flipDown ? -down : down;
    cairo_matrix_t m;
    if (turn.transposed) {
        cairo_matrix_init(&m, 0, alongV, alongU, 0, x + (turn.flipAcross ? across * sh : 0),
                          y + (turn.flipDown ? down * sw : 0));
    } else {
        cairo_matrix_init(&m, alongU, 0, 0, alongV, x + (turn.flipAcross ? across * sw : 0),
                          y + (turn.flipDown ? down * sh : 0));
    }
    cairo_save(cr);
    cairo_set_matrix(cr, &device_);
    cairo_transform(cr, &m);
    cairo_scale(cr, sw, sh);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace orvalo
