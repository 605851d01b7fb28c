#include "output/cell_font.h"

#include <QFontInfo>
#include <QPaintDevice>
#include <algorithm>

#include "document/number_text.h"

namespace orvalo {

namespace {

// Big enough that the outlines' advances come out in whole font units.
constexpr int kReferencePixels = 2048;
constexpr int kSystemFontPixelsAt96Dpi = 16;
constexpr int kScreenDpi = 96;
constexpr int kSystemFontWeight = 700;
constexpr double kPointsPerInch = 72;

QFont ReferenceFont(const QString& family, int weight) {
    QFont font(family);
    font.setPixelSize(kReferencePixels);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

}  // namespace

CellFont::CellFont(QFont reference, double cellHeight, int angle)
    : reference_(std::move(reference)),
      metrics_(reference_),
      cellHeight_(std::max(1.0, cellHeight)),
      angle_(angle) {
    const double referenceCell = metrics_.ascent() + metrics_.descent();
    scale_ = referenceCell > 0 ? cellHeight_ / referenceCell : 0;
}

CellFont CellFont::Create(std::string_view face, int height, int weight, int angle) {
    return CellFont(ReferenceFont(ToQString(face), weight), height, angle);
}

CellFont CellFont::System(int logPixelsY) {
    const int height = FloorToInt(
        static_cast<double>(std::max(1, logPixelsY)) * kSystemFontPixelsAt96Dpi / kScreenDpi + 0.5);
    return CellFont(ReferenceFont(QStringLiteral("Liberation Sans"), kSystemFontWeight), height, 0);
}

QFont CellFont::FontFor(const QPaintDevice& device) const {
    QFont font = reference_;
    const double pixels = kReferencePixels * scale_;
    const int dpi = std::max(1, device.logicalDpiY());
    font.setPointSizeF(std::max(0.01, pixels * kPointsPerInch / dpi));
    return font;
}

double CellFont::Ascent() const { return metrics_.ascent() * scale_; }

int CellFont::TextWidth(std::string_view utf8) const { return TextWidth(ToQString(utf8)); }

int CellFont::TextWidth(const QString& text) const {
    return FloorToInt(metrics_.horizontalAdvance(text) * scale_ + 0.5);
}

}  // namespace orvalo
