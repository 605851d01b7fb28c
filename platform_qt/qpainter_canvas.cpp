#include "platform_qt/qpainter_canvas.h"

#include <QGlyphRun>
#include <QImage>
#include <QPaintDevice>
#include <QPolygon>
#include <QTransform>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "output/dib_decoder.h"

namespace orvalo {

namespace {

constexpr double kTenthsPerDegree = 10;

// A view of the decoded pixels, valid while dib is unchanged. Pictures are drawn opaque, and
// an image without alpha spares the PDF writer a soft mask.
QImage ImageOver(const DecodedDib& dib) {
    return QImage(reinterpret_cast<const uchar*>(dib.pixels.data()), dib.width, dib.height,
                  static_cast<qsizetype>(dib.width) * 4, QImage::Format_RGB32);
}

// A 32-bit picture with top-down rows and every fourth byte 0xFF is already laid out as Qt's
// RGB32 image: drawn straight from the bytes (photos come so). Null for every other bitmap.
QImage OpaqueTopDownImage(const DibView& dib) {
    const std::optional<DibLayout> layout = MeasureDib(dib);
    if (!layout || layout->bitsPerPixel != 32 || !layout->topDown ||
        layout->rowStride != std::int64_t{layout->width} * 4) {
        return QImage();
    }
    const std::size_t bytes =
        static_cast<std::size_t>(layout->rowStride) * static_cast<std::size_t>(layout->height);
    for (std::size_t i = 3; i < bytes; i += 4) {
        if (dib.bits[i] != 0xFF) return QImage();
    }
    return QImage(dib.bits.data(), layout->width, layout->height,
                  static_cast<qsizetype>(layout->rowStride), QImage::Format_RGB32);
}

}  // namespace

QPainterCanvas::QPainterCanvas(DeviceInfo info, PaintDeviceHooks hooks)
    : info_(info), hooks_(std::move(hooks)) {}

QPainterCanvas::QPainterCanvas(QPaintDevice& device, DeviceInfo info)
    : QPainterCanvas(info, PaintDeviceHooks{[&device] { return &device; }, nullptr}) {}

QPainterCanvas::~QPainterCanvas() { Finish(); }

void QPainterCanvas::Finish() {
    if (painter_ && painter_->isActive()) painter_->end();
    painter_.reset();
    finished_ = true;
}

QPainter* QPainterCanvas::Ready() {
    if (finished_ || failed_) return nullptr;
    if (!opened_) {
        opened_ = true;
        device_ = hooks_.open ? hooks_.open() : nullptr;
        if (device_ == nullptr) {
            failed_ = true;
            return nullptr;
        }
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(device_)) {
            painter_.reset();
            failed_ = true;
            return nullptr;
        }
        painter_->setTransform(view_);
        pages_ = 1;
        pageBreaksPending_ = 0;
        rawFont_ = nullptr;
    }
    for (; pageBreaksPending_ > 0; --pageBreaksPending_) {
        if (!hooks_.newPage) continue;
        hooks_.newPage();
        ++pages_;
    }
    if (!clipApplied_) {
        if (clip_)
            painter_->setClipRect(*clip_);
        else
            painter_->setClipping(false);
        clipApplied_ = true;
    }
    drawnOnPage_ = true;
    return painter_.get();
}

QPen QPainterCanvas::CurrentPen() const {
    QPen pen(colour_);
    pen.setWidth(penWidth_);
    pen.setCosmetic(false);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QBrush QPainterCanvas::CurrentBrush() const {
    if (fill_ == fill::kBlack) return QBrush(Qt::black);
    if (fill_ == fill::kSolid) return QBrush(colour_);
    return QBrush(Qt::white);
}

void QPainterCanvas::SetFont(std::string_view face, int height, int weight, int angle) {
    font_ = fonts_.Create(face, height, weight, angle);
    canvasFont_ = CanvasFont{std::string(face), height, weight, angle, false};
    rawFont_ = nullptr;
}

void QPainterCanvas::UseSystemFont() {
    font_ = fonts_.System(info_.logPixelsY);
    canvasFont_ = CanvasFont{};
    rawFont_ = nullptr;
}

void QPainterCanvas::PutText(int x, int y, std::string_view text) {
    if (text.empty()) return;
    QPainter* p = Ready();
    if (p == nullptr) return;
    const CellFont& font = CurrentFont();
    // On a printer or PDF the outlines are scaled exactly, so all sizes of a face share the
    // reference font; an image gets fonts rasterised at their own size.
    const bool vector = device_->devType() != QInternal::Image &&
                        device_->devType() != QInternal::Pixmap &&
                        device_->devType() != QInternal::Widget;
    if (!rawFont_) {
        rawFont_ = &RawFontFor(vector ? font.Reference() : font.FontFor(*device_));
        p->setRenderHint(QPainter::TextAntialiasing, true);
    }
    const double scale = vector ? font.Scale() : 1;
    if (!(scale > 0)) return;
    // The glyphs are placed here with the same kerned advances that measured the text, which
    // spares the painter shaping and resolving the font for every single text; the same
    // texts (day numbers, weekdays) come back on every page, so their runs are kept.
    const QString string = ToQString(text);
    QGlyphRun& run = rawFont_->runs[string];
    if (run.glyphIndexes().isEmpty()) {
        const QList<quint32> glyphs = rawFont_->font.glyphIndexesForString(string);
        const QList<QPointF> advances =
            rawFont_->font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        QPointF pen(0, 0);
        for (const QPointF& advance : advances) {
            positions.append(pen);
            pen += advance;
        }
        run.setRawFont(rawFont_->font);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
    }
    p->setPen(colour_);
    QTransform place;
    place.translate(x, y);
    // Angles count counter-clockwise on the page; y runs down, so Qt turns the other way.
    place.rotate(-font.Angle() / kTenthsPerDegree);
    place.scale(scale, scale);
    p->setTransform(place * view_);
    p->drawGlyphRun(QPointF(0, font.Ascent() / scale), run);
    p->setTransform(view_);
}

QPainterCanvas::DrawingFont& QPainterCanvas::RawFontFor(const QFont& font) {
    for (DrawingFont& known : rawFonts_)
        if (known.key == font) return known;
    rawFonts_.push_back({font, QRawFont::fromFont(font), {}});
    return rawFonts_.back();
}

int QPainterCanvas::TextWidth(std::string_view text) {
    return measurer_.TextWidth(canvasFont_, info_.logPixelsY, text);
}

void QPainterCanvas::DrawLine(int x1, int y1, int x2, int y2) {
    QPainter* p = Ready();
    if (p == nullptr || (x1 == x2 && y1 == y2)) return;
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(CurrentPen());
    p->drawLine(x1, y1, x2, y2);
}

void QPainterCanvas::SetPenWidth(int w) { penWidth_ = std::max(1, w); }

void QPainterCanvas::SetColour(int r, int g, int b) {
    colour_ = QColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

void QPainterCanvas::DrawFrame(int x1, int y1, int x2, int y2) {
    QPainter* p = Ready();
    if (p == nullptr) return;
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(CurrentPen());
    p->setBrush(Qt::NoBrush);
    p->drawRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                      QSize(std::abs(x2 - x1), std::abs(y2 - y1))));
}

void QPainterCanvas::DrawFilledBox(int x1, int y1, int x2, int y2) {
    QPainter* p = Ready();
    if (p == nullptr) return;
    const QRect r(QPoint(std::min(x1, x2), std::min(y1, y2)),
                  QPoint(std::max(x1, x2), std::max(y1, y2)));
    p->setRenderHint(QPainter::Antialiasing, false);
    p->fillRect(r, CurrentBrush());
    // The outline in the pen, as a rectangle drawn with pen and brush.
    p->setPen(CurrentPen());
    p->setBrush(Qt::NoBrush);
    p->drawRect(QRect(r.topLeft(), QSize(r.width() - 1, r.height() - 1)));
}

void QPainterCanvas::SetFill(int n) { fill_ = n; }

void QPainterCanvas::DrawPolygon(std::span<const DevicePoint> points) {
    if (points.empty()) return;
    QPainter* p = Ready();
    if (p == nullptr) return;
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const DevicePoint& pt : points) polygon << QPoint(pt.x, pt.y);
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(CurrentPen());
    p->setBrush(CurrentBrush());
    p->drawPolygon(polygon, Qt::OddEvenFill);
}

void QPainterCanvas::DrawBitmap(int x, int y, int w, int h, const DibView& dib) {
    if (w == 0 || h == 0) return;
    QImage image = OpaqueTopDownImage(dib);
    if (image.isNull()) {
        // One buffer for every picture of the job: pictures come one per page.
        if (!DecodeDibInto(dib, decoded_) || decoded_.width <= 0 || decoded_.height <= 0) return;
        image = ImageOver(decoded_);
    }
    // The source rectangle starts at the picture's bottom left, as DIB rows count upwards.
    const int sw = dib.sourceWidth > 0 ? std::min(dib.sourceWidth, image.width()) : image.width();
    const int sh =
        dib.sourceHeight > 0 ? std::min(dib.sourceHeight, image.height()) : image.height();
    if (sw != image.width() || sh != image.height())
        image = image.copy(0, image.height() - sh, sw, sh);
    if (w < 0 || h < 0) image = image.mirrored(w < 0, h < 0);
    QPainter* p = Ready();
    if (p == nullptr) return;
    const QRect target(std::min(x, x + w), std::min(y, y + h), std::abs(w), std::abs(h));
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->drawImage(target, image);
}

void QPainterCanvas::ClipTo(int x1, int y1, int x2, int y2) {
    clip_ = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                  QPoint(std::max(x1, x2), std::max(y1, y2)));
    clipApplied_ = false;
}

void QPainterCanvas::Unclip() {
    clip_.reset();
    clipApplied_ = false;
}

void QPainterCanvas::EndPage() {
    // A page ended before anything was drawn on the device is no page at all; one ended after
    // a drawing starts the next page when the next drawing comes.
    if (opened_ && !failed_) ++pageBreaksPending_;
    drawnOnPage_ = false;
    clip_.reset();
    clipApplied_ = false;
}

void QPainterCanvas::EndJob() {
    if (drawnOnPage_) EndPage();
}

}  // namespace orvalo

namespace orvalo {

const CellFont& QPainterCanvas::CurrentFont() {
    if (!font_) font_ = fonts_.System(info_.logPixelsY);
    return *font_;
}

}  // namespace orvalo
