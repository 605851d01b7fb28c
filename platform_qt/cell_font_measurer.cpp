#include "platform_qt/cell_font_measurer.h"

namespace orvalo {

int CellFontMeasurer::TextWidth(const CanvasFont& font, int logPixelsY, std::string_view text) {
    if (!last_ || font != lastFont_ || (font.stock && logPixelsY != lastDpi_)) {
        last_ = font.stock ? fonts_.System(logPixelsY)
                           : fonts_.Create(font.face, font.height, font.weight, font.angle);
        lastFont_ = font;
        lastDpi_ = logPixelsY;
    }
    return last_->TextWidth(text);
}

}  // namespace orvalo
