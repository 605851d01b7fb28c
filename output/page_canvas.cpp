#include "output/page_canvas.h"

#include "output/picture_decoder.h"

namespace orvalo {

void PageCanvas::DrawJpeg(int x, int y, int w, int h, const JpegView& jpeg) {
    if (!jpeg.decode) return;
    const std::shared_ptr<const DecodedPicture> picture = jpeg.decode();
    if (!picture || picture->width <= 0 || picture->height <= 0) return;
    DrawBitmap(x, y, w, h, picture->View());
}

}  // namespace orvalo
