#include "platform_qt/cell_font.h"

#include <QFontInfo>
#include <QPaintDevice>
#include <algorithm>

#include "document/number_text.h"
#include "output/device_units.h"

namespace orvalo {

namespace {

// Big enough that the outlines' advances come out in whole font units.
constexpr int kReferencePixels = 2048;
constexpr int kSystemFontPixelsAt96Dpi = 16;
constexpr int kSystemFontWeight = 700;
constexpr double kPointsPerInch = 72;
constexpr const char* kSystemFace = "Liberation Sans";

QFont ReferenceFont(const QString& family, int weight) {
    QFont font(family);
    font.setPixelSize(kReferencePixels);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

int SystemFontHeight(int logPixelsY) {
    return FloorToInt(
        static_cast<double>(std::max(1, logPixelsY)) * kSystemFontPixelsAt96Dpi / kScreenDpi + 0.5);
}

}  // namespace

CellFont::CellFont(QFont reference, double cellHeight, int angle)
    : CellFont(reference, QFontMetricsF(reference), cellHeight, angle) {}

CellFont::CellFont(QFont reference, QFontMetricsF metrics, double cellHeight, int angle)
    : reference_(std::move(reference)),
      metrics_(std::move(metrics)),
      cellHeight_(std::max(1.0, cellHeight)),
      angle_(angle),
      referenceAscent_(metrics_.ascent()) {
    const double referenceCell = referenceAscent_ + metrics_.descent();
    scale_ = referenceCell > 0 ? cellHeight_ / referenceCell : 0;
}

CellFont CellFont::Create(std::string_view face, int height, int weight, int angle) {
    return CellFont(ReferenceFont(ToQString(face), weight), height, angle);
}

CellFont CellFont::System(int logPixelsY) {
    return CellFont(ReferenceFont(QString::fromLatin1(kSystemFace), kSystemFontWeight),
                    SystemFontHeight(logPixelsY), 0);
}

QFont CellFont::FontFor(const QPaintDevice& device) const {
    const int dpi = std::max(1, device.logicalDpiY());
    if (dpi != drawDpi_) {
        drawFont_ = reference_;
        const double pixels = kReferencePixels * scale_;
        drawFont_.setPointSizeF(std::max(0.01, pixels * kPointsPerInch / dpi));
        drawDpi_ = dpi;
    }
    return drawFont_;
}

CellFont CellFontCache::Create(std::string_view face, int height, int weight, int angle) {
    const Reference& r = Find(face, weight);
    return CellFont(r.font, r.metrics, height, angle);
}

CellFont CellFontCache::System(int logPixelsY) {
    const Reference& r = Find(kSystemFace, kSystemFontWeight);
    return CellFont(r.font, r.metrics, SystemFontHeight(logPixelsY), 0);
}

const CellFontCache::Reference& CellFontCache::Find(std::string_view face, int weight) {
    for (const Reference& r : references_)
        if (r.weight == weight && r.face == face) return r;
    QFont font = ReferenceFont(ToQString(face), weight);
    QFontMetricsF metrics(font);
    references_.push_back({std::string(face), weight, std::move(font), std::move(metrics)});
    return references_.back();
}

double CellFont::Ascent() const { return referenceAscent_ * scale_; }

}  // namespace orvalo
