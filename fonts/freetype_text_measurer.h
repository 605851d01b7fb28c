#pragma once

#include "fonts/font_faces.h"
#include "output/text_measurer.h"

namespace orvalo {

// Measures texts with FreeType's unhinted advances and the font's pair kerning at the reference
// size, scaled linearly to the cell: the numbers the PDF canvas places its glyphs with, and the
// same widths Qt's text layout gives for these fonts.
class FreeTypeTextMeasurer final : public TextMeasurer {
  public:
    FreeTypeTextMeasurer() = default;
    explicit FreeTypeTextMeasurer(FontFaces& faces) : faces_(&faces) {}

    int TextWidth(const CanvasFont& font, int logPixelsY, std::string_view text) override;
    // The baseline's distance from the cell's top, in device pixels.
    double Ascent(const CanvasFont& font, int logPixelsY);

  private:
    FontFaces& Faces() { return faces_ != nullptr ? *faces_ : own_; }

    FontFaces own_;
    FontFaces* faces_ = nullptr;
};

}  // namespace orvalo
