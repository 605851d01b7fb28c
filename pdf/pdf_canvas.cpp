#include "pdf/pdf_canvas.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <numbers>
#include <optional>
#include <utility>

#include "output/device_units.h"
#include "pdf/fast_deflate.h"
#include "pdf/fast_numbers.h"
#include "pdf/pdf_points.h"

namespace orvalo {

namespace {

constexpr double kTenthsPerHalfTurn = 1800;
constexpr double kSubpixels = 64;
constexpr std::size_t kWriteBlock = 64 * 1024;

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

void PdfCanvas::EndPage() {
    // A page ended before anything was drawn is no page at all; one ended after a drawing
    // starts the next page when the next drawing comes.
    if (opened_ && !failed_) ++pageBreaksPending_;
    drawnOnPage_ = false;
    if (clip_) Unclip();
}

void PdfCanvas::EndJob() {
    if (drawnOnPage_) EndPage();
}

}  // namespace orvalo
