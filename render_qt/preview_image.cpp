#include "render_qt/preview_image.h"

#include "document/number_text.h"
#include "output/device_units.h"
#include "platform_qt/qpainter_canvas.h"
#include "print/virtual_page.h"

namespace orvalo {

namespace {

constexpr double kInchesPerMetre = 1000 / kMmPerInch;

}  // namespace

QImage PreviewImage() {
    const DeviceInfo surface = PreviewWindowSurface();
    QImage image(surface.widthPx, surface.heightPx, QImage::Format_RGB32);
    const int dotsPerMetre = FloorToInt(kScreenDpi * kInchesPerMetre + 0.5);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    return image;
}

void PreviewOntoImage(Document& doc, QImage& image, JobServices& services, PictureDecoder& decoder,
                      const HeadlessPreview& preview) {
    // What the preview window's erase does before a redraw draws.
    image.fill(Qt::white);
    QPainterCanvas canvas(image, PreviewWindowSurface());
    PreviewHeadless(doc, canvas, services, decoder, preview);
    canvas.Finish();
}

}  // namespace orvalo
