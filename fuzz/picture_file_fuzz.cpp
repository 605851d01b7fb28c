// Feeds arbitrary bytes as a month picture file through everything that reads one, in
// memory: the loader's header measure, the drawer's bitmap view and the bitmap decoder for
// BMP files, Qt's photo readers for every other file, and whatever they give onto a small
// image. Nothing may crash, hang or read outside the bytes, whatever the file claims.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "layouts/picture_files.h"
#include "output/bmp_header.h"
#include "output/dib_decoder.h"
#include "platform_qt/qpainter_canvas.h"
#include "platform_qt/qt_picture_decoder.h"

// Fontconfig keeps part of its parsed configuration unreachable for the life of the process;
// that is no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    // One picture drawn before fuzzing starts, so that what the painter sets up once is not
    // counted against the first input.
    static const uint8_t kOnePixel[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0,   0, 0,  40,
                                        0,   0,   0,  1, 0, 0, 0, 1, 0, 0, 0,  1,   0, 24, 0,
                                        0,   0,   0,  0, 4, 0, 0, 0, 0, 0, 0,  0,   0, 0,  0,
                                        0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  255, 0};
    LLVMFuzzerTestOneInput(kOnePixel, sizeof kOnePixel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // An A4 page at 25.4 dpi: one pixel per millimetre keeps every drawing small.
    const orvalo::DeviceInfo device{210, 297, 210, 297, 25, 25};
    QImage image(device.widthPx, device.heightPx, QImage::Format_RGB32);
    image.fill(Qt::white);
    orvalo::QPainterCanvas canvas(image, device);

    if (orvalo::StartsAsBmp(bytes)) {
        // The loader's header: the first bytes, blanks where the file ends.
        std::array<std::uint8_t, orvalo::kPictureHeaderBytes> header;
        header.fill(0x20);
        std::copy_n(data, std::min<std::size_t>(size, header.size()), header.begin());
        const orvalo::BmpMeasure measure = orvalo::MeasureBmpHeader(header);
        if (measure.palette.size() > 4 + 4 * 284) std::abort();
        if (const std::optional<orvalo::DibView> dib = orvalo::BmpFileBitmap(bytes)) {
            canvas.DrawBitmap(-5, -5, 300, 400, *dib);
        }
    } else {
        // Qt's readers, at sizes the input chooses, kept small.
        static orvalo::QtPictureDecoder decoder;
        if (const std::optional<orvalo::PictureInfo> measured = decoder.Measure(bytes)) {
            const int w = 1 + (size > 0 ? data[size - 1] % 96 : 0);
            const int h = 1 + (size > 1 ? data[size - 2] % 96 : 0);
            if (const auto picture = decoder.Decode(bytes, w, h)) {
                if (picture->width != w || picture->height != h ||
                    picture->bits.size() !=
                        static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
                    std::abort();
                canvas.DrawBitmap(3, 7, 150, 120, picture->View());
            }
        }
    }
    canvas.Finish();

    if (size >= 14) {
        const std::size_t split = size > 14 ? 14 + data[10] % (size - 14) : 14;
        const auto decoded =
            orvalo::DecodeDib(orvalo::DibView{bytes.subspan(14), bytes.subspan(split), 0, 0});
        if (decoded && decoded->pixels.size() != static_cast<std::size_t>(decoded->width) *
                                                     static_cast<std::size_t>(decoded->height))
            std::abort();
    }
    return 0;
}
