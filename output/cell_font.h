#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <optional>
#include <string_view>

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

  private:
    CellFont(QFont reference, double cellHeight, int angle);

    QFont reference_;
    QFontMetricsF metrics_;
    double cellHeight_ = 0;
    double scale_ = 0;  // device pixels per reference pixel
    int angle_ = 0;
};

inline QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace orvalo
