#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform_qt/qt_text.h"

class QPaintDevice;

namespace orvalo {

// A font as the page canvas knows it, for drawing with Qt: its cell (ascent + descent) is a
// given number of device pixels. Texts are measured by the FreeType measurer, never here; this
// only says which Qt font draws them and where their baseline lies.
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
    int Angle() const { return angle_; }
    // The font at its reference size, and device pixels per reference pixel: a vector device
    // draws the reference outlines scaled, so every text size shares one font.
    const QFont& Reference() const { return reference_; }
    double Scale() const { return scale_; }

  private:
    friend class CellFontCache;
    CellFont(QFont reference, double cellHeight, int angle);
    CellFont(QFont reference, QFontMetricsF metrics, double cellHeight, int angle);

    QFont reference_;
    QFontMetricsF metrics_;
    // The drawing font of the last device asked for: texts in one font draw with one QFont.
    mutable QFont drawFont_;
    mutable int drawDpi_ = 0;
    double cellHeight_ = 0;
    double scale_ = 0;  // device pixels per reference pixel
    int angle_ = 0;
    double referenceAscent_ = 0;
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
    };
    const Reference& Find(std::string_view face, int weight);

    std::vector<Reference> references_;
};

}  // namespace orvalo
