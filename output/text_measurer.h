#pragma once

#include <string>
#include <string_view>

namespace orvalo {

// A font as a canvas was asked for it: a face of a cell height, weight and angle, or the stock
// font (chosen by UseSystemFont, and in use until a font is set).
struct CanvasFont {
    std::string face;
    int height = 0;
    int weight = 0;
    int angle = 0;
    bool stock = true;

    bool operator==(const CanvasFont&) const = default;
};

// Measures texts for a canvas that draws nothing itself. The Qt part measures with the fonts
// the printers draw with; tests that want plain arithmetic use FixedWidthMeasurer.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // Extent of text along its direction in device units, on a device of logPixelsY.
    virtual int TextWidth(const CanvasFont& font, int logPixelsY, std::string_view text) = 0;
};

// Every byte of a text is the same width, whatever the font.
class FixedWidthMeasurer final : public TextMeasurer {
  public:
    explicit FixedWidthMeasurer(int widthPerByte) : widthPerByte_(widthPerByte) {}
    int TextWidth(const CanvasFont&, int, std::string_view text) override {
        return widthPerByte_ * static_cast<int>(text.size());
    }

  private:
    int widthPerByte_;
};

}  // namespace orvalo
