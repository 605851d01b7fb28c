#pragma once

#include <optional>

#include "output/text_measurer.h"
#include "platform_qt/cell_font.h"

namespace orvalo {

// Measures texts exactly as the printing canvases do, so a recording and the printed page
// agree on every width.
class CellFontMeasurer final : public TextMeasurer {
  public:
    int TextWidth(const CanvasFont& font, int logPixelsY, std::string_view text) override;

  private:
    CellFontCache fonts_;
    // The font of the last text; layouts measure many texts in one font.
    CanvasFont lastFont_;
    int lastDpi_ = 0;
    std::optional<CellFont> last_;
};

}  // namespace orvalo
