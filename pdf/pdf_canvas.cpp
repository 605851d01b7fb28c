#include "pdf/pdf_canvas.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <numbers>
#include <optional>
#include <utility>

#include "output/device_units.h"
#include "output/jpeg_header.h"
#include "pdf/fast_deflate.h"
#include "pdf/fast_numbers.h"

namespace orvalo {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kTenthsPerHalfTurn = 1800;
constexpr double kSubpixels = 64;
constexpr std::size_t kWriteBlock = 64 * 1024;

double Points(double millimetres) { return millimetres / kMmPerInch * kPointsPerInch; }

double Channel(std::uint8_t v) { return v / 255.0; }

std::uint8_t Clamped(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// cairo opens a deflate stream of about 256 kB for every page and closes it when the page is
// written; the C library hands that memory back each time, so every page faults it in fresh.
// A few megabytes kept at the top of the heap let each page reuse the last one's. Setting any
// of these ends the C library's own sliding limit for mapping large blocks, which would have
// kept a photo's buffers on the heap after the first one; so the limit is set where that slide
// ends, else every photo of a calendar would be mapped and faulted in anew. Once a process.
constexpr int kKeptHeapTop = 4 * 1024 * 1024;
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;

void KeepPageMemory() {
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
        mallopt(M_TRIM_THRESHOLD, kKeptHeapTop);
    });
#endif
}

}  // namespace

PdfCanvas::PdfCanvas(DeviceInfo info, PdfOutputHooks hooks, PdfDocumentInfo about,
                     PageHolding holding)
    : info_(info), hooks_(std::move(hooks)), about_(std::move(about)), holding_(holding) {}

PdfCanvas::~PdfCanvas() {
    Finish();
    for (const CairoFace& f : cairoFaces_) cairo_font_face_destroy(f.cairo);
}

// cairo 1.16 crashes finishing a surface whose stream once failed, so it is never told: a
// failed write is kept here, the rest of the bytes are dropped, and drawing stops.
struct PdfCanvasStream {
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
        static_cast<PdfCanvas*>(closure)->Append(std::span(data, length));
        return CAIRO_STATUS_SUCCESS;
    }
};

// cairo hands over its output a few bytes at a time; gathered, they reach the file in blocks.
bool PdfCanvas::Append(std::span<const unsigned char> bytes) {
    if (writeFailed_) return false;
    if (capturedPage_ > 0) Capture(bytes);
    written_ += bytes.size();
    if (watchingTail_) WatchTail(bytes);
    if (pending_.size() + bytes.size() > kWriteBlock) Flush();
    if (bytes.size() >= kWriteBlock) {
        if (!writeFailed_ && (!hooks_.write || !hooks_.write(bytes))) writeFailed_ = true;
    } else {
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    }
    return !writeFailed_;
}

void PdfCanvas::Flush() {
    if (!pending_.empty() && !writeFailed_ && (!hooks_.write || !hooks_.write(pending_)))
        writeFailed_ = true;
    pending_.clear();
}

bool PdfCanvas::Failed() const {
    if (failed_ || writeFailed_) return true;
    return surface_ != nullptr && cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS;
}

void PdfCanvas::WatchTail(std::span<const unsigned char> bytes) {
    static constexpr std::string_view kStreamEnd = "endstream";
    const std::size_t before = tail_.size();
    tail_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Only the new bytes (and a marker cut between two pieces) are searched: cairo hands its
    // tail over a few bytes at a time.
    std::size_t last = std::string::npos;
    for (std::size_t at = tail_.find(
             kStreamEnd, before >= kStreamEnd.size() ? before - kStreamEnd.size() + 1 : 0);
         at != std::string::npos; at = tail_.find(kStreamEnd, at + 1))
        last = at;
    if (last != std::string::npos) tail_.erase(0, last + kStreamEnd.size());
}

void PdfCanvas::CaptureIfLinked() {
    if (links_.empty() || links_.back().page != pages_) return;
    capturedPage_ = pages_;
    capture_.clear();
    captureAt_ = written_;
    pageAt_ = std::string::npos;
}

void PdfCanvas::Capture(std::span<const unsigned char> bytes) {
    static constexpr std::string_view kStreamEnd = "endstream";
    static constexpr std::string_view kPage = "<< /Type /Page %";
    static constexpr std::string_view kObjectEnd = "endobj";
    std::size_t before = capture_.size();
    capture_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Only the new bytes (and a marker cut between two pieces) are searched. The page's object
    // follows its content stream and any picture's.
    std::size_t last = std::string::npos;
    for (std::size_t at = capture_.find(
             kStreamEnd, before >= kStreamEnd.size() ? before - kStreamEnd.size() + 1 : 0);
         at != std::string::npos; at = capture_.find(kStreamEnd, at + 1))
        last = at;
    if (last != std::string::npos) {
        capture_.erase(0, last + kStreamEnd.size());
        captureAt_ += last + kStreamEnd.size();
        pageAt_ = std::string::npos;
        before = 0;
    }
    std::size_t from = before >= kObjectEnd.size() ? before - kObjectEnd.size() + 1 : 0;
    if (pageAt_ == std::string::npos) {
        pageAt_ = capture_.find(kPage, before >= kPage.size() ? before - kPage.size() + 1 : 0);
        if (pageAt_ == std::string::npos) return;
        from = pageAt_;
    }
    const std::size_t end = capture_.find(kObjectEnd, std::max(from, pageAt_));
    if (end == std::string::npos) return;
    // "N 0 obj" stands on the line before the dictionary.
    const std::size_t newline =
        pageAt_ >= 2 ? capture_.rfind('\n', pageAt_ - 2) : std::string::npos;
    const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
    long number = 0;
    const char* head = capture_.data() + start;
    const auto [numberEnd, error] = std::from_chars(head, capture_.data() + pageAt_, number);
    if (error == std::errc() && numberEnd != head &&
        std::string_view(numberEnd, static_cast<std::size_t>(capture_.data() + pageAt_ -
                                                             numberEnd)) == " 0 obj\n")
        linkedPages_.push_back(
            {capturedPage_, number, captureAt_ + start, capture_.substr(pageAt_, end - pageAt_)});
    capturedPage_ = 0;
    capture_.clear();
}

void PdfCanvas::AppendLinksAndViews() {
    if ((views_.empty() && links_.empty()) || writeFailed_) return;
    // The update is read from cairo's tail while its own bytes are appended behind it.
    const std::string tail = std::move(tail_);
    tail_.clear();
    watchingTail_ = false;
    // A file cairo wrote otherwise than its 1.16 does keeps its pages; nothing leads anywhere.
    WriteLinksAndViewsUpdate(
        tail, views_, links_, linkedPages_, written_, [this](std::string_view piece) {
            Append(std::span(reinterpret_cast<const unsigned char*>(piece.data()), piece.size()));
        });
}

void PdfCanvas::Finish() {
    if (finished_) return;
    finished_ = true;
    if (cr_ != nullptr) {
        if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) failed_ = true;
        cairo_destroy(cr_);
        cr_ = nullptr;
    }
    if (surface_ != nullptr) {
        const FastDeflateScope fast;
        const FastNumbersScope numbers;
        // The last page is written as the surface finishes.
        CaptureIfLinked();
        cairo_surface_finish(surface_);
        capturedPage_ = 0;
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) failed_ = true;
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        if (!failed_) AppendLinksAndViews();
    }
    ReleasePagePictures();
    Flush();
}

void PdfCanvas::ReleasePagePictures() {
    for (cairo_surface_t* picture : pagePictures_) cairo_surface_destroy(picture);
    pagePictures_.clear();
}

void PdfCanvas::StartPage() {
    const double width = Points(info_.widthMm);
    const double height = Points(info_.heightMm);
    const bool turned = holding_ == PageHolding::Turned;
    cairo_pdf_surface_set_size(surface_, turned ? height : width, turned ? width : height);
    double sx = info_.widthPx > 0 ? width / info_.widthPx : 1;
    double sy = info_.heightPx > 0 ? height / info_.heightPx : 1;
    // Square device pixels stay square: the page's whole pixels miss its millimetres by less
    // than a pixel, and a scale that differs between the axes would make cairo wrap every
    // line it strokes in a matrix of its own.
    if (info_.logPixelsX > 0 && info_.logPixelsX == info_.logPixelsY)
        sx = sy = kPointsPerInch / info_.logPixelsX;
    cairo_matrix_t m;
    if (turned) {
        // The sheet turned a quarter counter-clockwise: the device's top edge is the page's
        // left edge, read from the bottom up.
        cairo_matrix_init(&m, 0, -sx, sy, 0, 0, width);
    } else {
        cairo_matrix_init(&m, sx, 0, 0, sy, 0, 0);
    }
    device_ = m;
    penScale_ = std::sqrt(sx * sy);
    // Drawing happens in the page's own points: a matrix cairo had to apply would wrap every
    // stroke of a turned page in a transformation of its own.
    cairo_identity_matrix(cr_);
}

void PdfCanvas::ToPage(double& x, double& y) const {
    cairo_matrix_transform_point(&device_, &x, &y);
}

void PdfCanvas::MoveTo(_cairo* cr, double x, double y) const {
    ToPage(x, y);
    cairo_move_to(cr, x, y);
}

void PdfCanvas::LineTo(_cairo* cr, double x, double y) const {
    ToPage(x, y);
    cairo_line_to(cr, x, y);
}

void PdfCanvas::Rectangle(_cairo* cr, double x1, double y1, double x2, double y2) const {
    // Pages map device axes onto page axes, turned or not, so a box stays a box.
    ToPage(x1, y1);
    ToPage(x2, y2);
    cairo_rectangle(cr, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

_cairo* PdfCanvas::Ready() {
    if (finished_ || failed_ || writeFailed_) return nullptr;
    if (!opened_) {
        opened_ = true;
        if (!hooks_.open || !hooks_.open()) {
            failed_ = true;
            return nullptr;
        }
        KeepPageMemory();
        surface_ = cairo_pdf_surface_create_for_stream(
            &PdfCanvasStream::Write, this, Points(info_.widthMm), Points(info_.heightMm));
        cairo_pdf_surface_restrict_to_version(surface_, CAIRO_PDF_VERSION_1_5);
        const std::pair<cairo_pdf_metadata_t, const std::string*> fields[] = {
            {CAIRO_PDF_METADATA_TITLE, &about_.title},
            {CAIRO_PDF_METADATA_SUBJECT, &about_.subject},
            {CAIRO_PDF_METADATA_CREATOR, &about_.creator},
            {CAIRO_PDF_METADATA_CREATE_DATE, &about_.createDate}};
        for (const auto& [field, text] : fields)
            if (!text->empty()) cairo_pdf_surface_set_metadata(surface_, field, text->c_str());
        cr_ = cairo_create(surface_);
        if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
            failed_ = true;
            return nullptr;
        }
        pages_ = 1;
        pageBreaksPending_ = 0;
        StartPage();
    }
    // A clip ends with its page; the page's matrix is set outside the clip's saved state.
    if (clipSaved_ && (clipChanged_ || pageBreaksPending_ > 0)) {
        cairo_restore(cr_);
        clipSaved_ = false;
    }
    for (; pageBreaksPending_ > 0; --pageBreaksPending_) {
        // A page's pictures and drawing are compressed as it ends.
        const FastDeflateScope fast;
        const FastNumbersScope numbers;
        CaptureIfLinked();
        cairo_show_page(cr_);
        capturedPage_ = 0;
        ReleasePagePictures();
        ++pages_;
        StartPage();
    }
    for (const Mark& mark : marksPending_) {
        const int level = std::max(0, mark.level);
        outline_.resize(static_cast<std::size_t>(level));
        const int parent = outline_.empty() ? CAIRO_PDF_OUTLINE_ROOT : outline_.back();
        // A later page, or a view, is only named here; cairo finds it when the document is
        // complete, and the views are written after it.
        const std::string target =
            mark.view.empty() ? "page=" + std::to_string(pages_ + std::max(0, mark.pagesAhead))
                              : "dest='" + mark.view + "'";
        outline_.push_back(cairo_pdf_surface_add_outline(
            surface_, parent, mark.title.c_str(), target.c_str(), CAIRO_PDF_OUTLINE_FLAG_OPEN));
    }
    marksPending_.clear();
    PlaceViewsAndLinks();
    ApplyClip(cr_);
    drawnOnPage_ = true;
    return cr_;
}

void PdfCanvas::ApplyClip(_cairo* cr) {
    if (!clipChanged_) return;
    clipChanged_ = false;
    if (!clip_) return;
    cairo_save(cr);
    clipSaved_ = true;
    // Device pixels x1..x2 whole: the rectangle reaches to the far edge of x2.
    Rectangle(cr, clip_->x1, clip_->y1, clip_->x2 + 1, clip_->y2 + 1);
    cairo_clip(cr);
}

void PdfCanvas::ClipTo(int x1, int y1, int x2, int y2) {
    clip_ = ClipBox{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    clipChanged_ = true;
}

void PdfCanvas::Unclip() {
    clip_.reset();
    clipChanged_ = true;
}

void PdfCanvas::UsePen(_cairo* cr) const {
    cairo_set_source_rgb(cr, Channel(red_), Channel(green_), Channel(blue_));
    cairo_set_line_width(cr, penWidth_ * penScale_);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void PdfCanvas::UseFillColour(_cairo* cr) const {
    if (fill_ == fill::kBlack)
        cairo_set_source_rgb(cr, 0, 0, 0);
    else if (fill_ == fill::kSolid)
        cairo_set_source_rgb(cr, Channel(red_), Channel(green_), Channel(blue_));
    else
        cairo_set_source_rgb(cr, 1, 1, 1);
}

void PdfCanvas::SetFont(std::string_view face, int height, int weight, int angle) {
    font_ = CanvasFont{std::string(face), height, weight, angle, false};
}

void PdfCanvas::UseSystemFont() { font_ = CanvasFont{}; }

int PdfCanvas::TextWidth(std::string_view text) {
    FontFace* face = faces_->FaceOf(font_);
    if (face == nullptr) return 0;
    return face->Width(text, FontFaces::CellHeightOf(font_, info_.logPixelsY));
}

namespace {

const cairo_user_data_key_t kFacesKey{};

void ReleaseFaces(void* faces) { delete static_cast<std::shared_ptr<FontFaces>*>(faces); }

}  // namespace

_cairo_font_face* PdfCanvas::CairoFaceFor(const FontFace& face) {
    for (const CairoFace& known : cairoFaces_)
        if (known.face == &face) return known.cairo;
    // cairo draws from the face the measurer opened through the checked reader, so it never
    // opens a font file by its name (which might meanwhile be a FIFO); glyph indexes are the
    // file's, the same the measurer placed. cairo may hold its font face after this canvas has
    // gone: the face it draws from lives until cairo lets go of it.
    cairo_font_face_t* cairo =
        cairo_ft_font_face_create_for_ft_face(face.Handle(), FT_LOAD_NO_HINTING);
    auto* holder = new std::shared_ptr<FontFaces>(faces_);
    if (cairo_font_face_status(cairo) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(cairo, &kFacesKey, holder, &ReleaseFaces) !=
            CAIRO_STATUS_SUCCESS) {
        ReleaseFaces(holder);
        cairo_font_face_destroy(cairo);
        return nullptr;
    }
    cairoFaces_.push_back({&face, cairo});
    return cairo;
}

void PdfCanvas::PutText(int x, int y, std::string_view text) {
    if (text.empty()) return;
    FontFace* face = faces_->FaceOf(font_);
    if (face == nullptr) return;
    const double scale = face->ScaleFor(FontFaces::CellHeightOf(font_, info_.logPixelsY));
    if (!(scale > 0)) return;
    const ShapedText& shaped = face->Shape(text);
    if (shaped.glyphs.empty()) return;
    cairo_t* cr = Ready();
    if (cr == nullptr) return;
    // Angles count counter-clockwise on the page; y runs down, so cairo turns the other way.
    const double turn = -font_.angle * std::numbers::pi / kTenthsPerHalfTurn;
    const double c = std::cos(turn);
    const double sn = std::sin(turn);
    const double baseline = face->ReferenceAscent() * scale;
    glyphs_.resize(shaped.glyphs.size());
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        const double along = static_cast<double>(shaped.positions[i]) / kSubpixels * scale;
        double gx = x + along * c - baseline * sn;
        double gy = y + along * sn + baseline * c;
        ToPage(gx, gy);
        glyphs_[i].index = shaped.glyphs[i];
        glyphs_[i].x = gx;
        glyphs_[i].y = gy;
    }
    // The font's own matrix carries its size and turn onto the page.
    cairo_matrix_t size;
    const double pixels = kReferencePixels * scale;
    cairo_matrix_init(&size, pixels * c, pixels * sn, -pixels * sn, pixels * c, 0, 0);
    cairo_matrix_t onPage = device_;
    onPage.x0 = onPage.y0 = 0;
    cairo_matrix_t font;
    cairo_matrix_multiply(&font, &size, &onPage);
    cairo_font_face_t* cairoFace = CairoFaceFor(*face);
    if (cairoFace == nullptr) {
        failed_ = true;
        return;
    }
    cairo_set_font_face(cr, cairoFace);
    cairo_set_font_matrix(cr, &font);
    cairo_set_source_rgb(cr, Channel(red_), Channel(green_), Channel(blue_));
    cairo_show_glyphs(cr, glyphs_.data(), static_cast<int>(glyphs_.size()));
}

void PdfCanvas::DrawLine(int x1, int y1, int x2, int y2) {
    cairo_t* cr = Ready();
    if (cr == nullptr || (x1 == x2 && y1 == y2)) return;
    UsePen(cr);
    MoveTo(cr, x1, y1);
    LineTo(cr, x2, y2);
    cairo_stroke(cr);
}

void PdfCanvas::SetPenWidth(int w) { penWidth_ = std::max(1, w); }

void PdfCanvas::SetColour(int r, int g, int b) {
    red_ = Clamped(r);
    green_ = Clamped(g);
    blue_ = Clamped(b);
}

void PdfCanvas::DrawFrame(int x1, int y1, int x2, int y2) {
    cairo_t* cr = Ready();
    if (cr == nullptr) return;
    UsePen(cr);
    Rectangle(cr, x1, y1, x2, y2);
    cairo_stroke(cr);
}

void PdfCanvas::DrawFilledBox(int x1, int y1, int x2, int y2) {
    cairo_t* cr = Ready();
    if (cr == nullptr) return;
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    const int width = std::abs(x2 - x1);
    const int height = std::abs(y2 - y1);
    // The fill covers x1..x2 whole; the outline in the pen runs along its edges.
    UseFillColour(cr);
    Rectangle(cr, left, top, left + width + 1, top + height + 1);
    cairo_fill(cr);
    UsePen(cr);
    Rectangle(cr, left, top, left + width, top + height);
    cairo_stroke(cr);
}

void PdfCanvas::SetFill(int n) { fill_ = n; }

void PdfCanvas::DrawPolygon(std::span<const DevicePoint> points) {
    if (points.empty()) return;
    cairo_t* cr = Ready();
    if (cr == nullptr) return;
    cairo_new_path(cr);
    for (const DevicePoint& p : points) LineTo(cr, p.x, p.y);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    UseFillColour(cr);
    cairo_fill_preserve(cr);
    UsePen(cr);
    cairo_stroke(cr);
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

void PdfCanvas::EndPage() {
    // A page ended before anything was drawn is no page at all; one ended after a drawing
    // starts the next page when the next drawing comes.
    if (opened_ && !failed_) ++pageBreaksPending_;
    drawnOnPage_ = false;
    if (clip_) Unclip();
}

void PdfCanvas::MarkPage(std::string_view title, int level) {
    marksPending_.push_back({std::string(title), level, 0, {}});
}

void PdfCanvas::MarkLaterPage(std::string_view title, int level, int pagesAhead) {
    marksPending_.push_back({std::string(title), level, pagesAhead, {}});
}

void PdfCanvas::NameView(std::string_view name, int x1, int y1, int x2, int y2) {
    if (!PlainViewName(name)) return;
    watchingTail_ = true;
    viewsPending_.push_back({std::string(name), x1, y1, x2, y2, false});
}

void PdfCanvas::Link(int x1, int y1, int x2, int y2, std::string_view view) {
    if (!PlainViewName(view)) return;
    watchingTail_ = true;
    viewsPending_.push_back({std::string(view), x1, y1, x2, y2, true});
}

void PdfCanvas::MarkView(std::string_view title, int level, std::string_view view) {
    if (!PlainViewName(view)) {
        MarkPage(title, level);
        return;
    }
    watchingTail_ = true;
    marksPending_.push_back({std::string(title), level, 0, std::string(view)});
}

void PdfCanvas::PlaceViewsAndLinks() {
    if (viewsPending_.empty()) return;
    const double width = Points(info_.widthMm);
    const double height = Points(info_.heightMm);
    const bool turned = holding_ == PageHolding::Turned;
    const double pageHeight = turned ? width : height;
    for (const PendingView& v : viewsPending_) {
        // Device pixels x1..x2 whole, as a filled box covers them.
        double ax = std::min(v.x1, v.x2), ay = std::min(v.y1, v.y2);
        double bx = std::max(v.x1, v.x2) + 1, by = std::max(v.y1, v.y2) + 1;
        ToPage(ax, ay);
        ToPage(bx, by);
        const double left = std::min(ax, bx), right = std::max(ax, bx);
        const double top = std::min(ay, by), bottom = std::max(ay, by);
        if (v.link) {
            links_.push_back({pages_, left, pageHeight - bottom, right, pageHeight - top, v.name});
            continue;
        }
        PdfView view;
        view.name = v.name;
        view.page = pages_;
        view.left = left;
        view.right = right;
        view.bottom = pageHeight - bottom;
        view.top = pageHeight - top;
        view.wholePage = std::min(v.x1, v.x2) <= 0 && std::min(v.y1, v.y2) <= 0 &&
                         std::max(v.x1, v.x2) >= info_.widthPx - 1 &&
                         std::max(v.y1, v.y2) >= info_.heightPx - 1;
        views_.push_back(std::move(view));
    }
    viewsPending_.clear();
}

void PdfCanvas::EndJob() {
    if (drawnOnPage_) EndPage();
}

}  // namespace orvalo
