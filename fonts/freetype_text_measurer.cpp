#include "fonts/freetype_text_measurer.h"

namespace orvalo {

int FreeTypeTextMeasurer::TextWidth(const CanvasFont& font, int logPixelsY, std::string_view text) {
    FontFace* face = Faces().FaceOf(font);
    if (face == nullptr) return 0;
    return face->Width(text, FontFaces::CellHeightOf(font, logPixelsY));
}

double FreeTypeTextMeasurer::Ascent(const CanvasFont& font, int logPixelsY) {
    FontFace* face = Faces().FaceOf(font);
    if (face == nullptr) return 0;
    return face->ReferenceAscent() * face->ScaleFor(FontFaces::CellHeightOf(font, logPixelsY));
}

}  // namespace orvalo
