#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform_qt/qt_text.h"

class QPaintDevice;

namespace orvalo {

// A font as the page canvas knows it: its cell (ascent + descent) is a given number of device
// pixels. Every canvas that prints or records text measures it here, so a recorded trace and
// the printed page agree on every width: widths come from unhinted outlines at one reference
// size and scale linearly, whatever the device's resolution.
class CellFont {
  public:
    // height = cell height in device pixels; weight 400/700/800; angle in tenths of a degree.
    static CellFont Create(std::string_view face, int height, int weight, int angle);
    // The stock font: a bold sans serif of 16 pixels on a 96-dpi screen, as tall in
    // millimetres on every device.
    static CellFont System(int logPixelsY);

    // The font to draw with on device, sized so that its cell is the height asked for.
    QFont FontFor(const QPaintDevice& device) const;
    // Cell height in device pixels and the baseline's distance from the cell's top.
    double CellHeight() const { return cellHeight_; }
    double Ascent() const;
    // Extent along the text's direction, rounded to whole device pixels.
    int TextWidth(std::string_view utf8) const;
    int TextWidth(const QString& text) const;
    int Angle() const { return angle_; }
    // The font at its reference size, and device pixels per reference pixel: a vector device
    // draws the reference outlines scaled, so every text size shares one font.
    const QFont& Reference() const { return reference_; }
    double Scale() const { return scale_; }

  private:
    friend class CellFontCache;
    CellFont(QFont reference, double cellHeight, int angle);
    using WidthCache = QHash<QString, qreal>;
    CellFont(QFont reference, QFontMetricsF metrics, double cellHeight, int angle,
             std::shared_ptr<WidthCache> widths = nullptr);

    QFont reference_;
    QFontMetricsF metrics_;
    // The drawing font of the last device asked for: texts in one font draw with one QFont.
    mutable QFont drawFont_;
    mutable int drawDpi_ = 0;
    double cellHeight_ = 0;
    double scale_ = 0;  // device pixels per reference pixel
    int angle_ = 0;
    double referenceAscent_ = 0;
    std::shared_ptr<WidthCache> widths_;  // reference advances of texts already measured
};

// Makes CellFonts as CellFont::Create and CellFont::System do, but resolves each face and
// weight only once: a layout sets a font for nearly every text, and resolving a family
// through the font database each time costs more than drawing the text.
class CellFontCache {
  public:
    CellFont Create(std::string_view face, int height, int weight, int angle);
    CellFont System(int logPixelsY);

  private:
    struct Reference {
        std::string face;
        int weight = 0;
        QFont font;
        QFontMetricsF metrics;
        std::shared_ptr<CellFont::WidthCache> widths;
    };
    const Reference& Find(std::string_view face, int weight);

    std::vector<Reference> references_;
};

}  // namespace orvalo
