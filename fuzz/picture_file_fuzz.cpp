// Feeds arbitrary bytes as a month picture through the loader, the placer and the drawer onto
// a small image, and straight into the bitmap decoder. Nothing may crash or read outside the
// bytes, whatever the file claims about itself.
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "layouts/picture_files.h"
#include "output/dib_decoder.h"
#include "output/qpainter_canvas.h"

namespace {

class SilentServices final : public orvalo::JobServices {
  public:
    void SetProgressText(std::string_view) override {}
    void ShowSpoolWindow(bool) override {}
    void SetBusyCursor(bool) override {}
    int Alert(orvalo::AlertKind, std::string_view, int, std::string_view) override { return 1; }
};

std::string TempPath() {
    return (std::filesystem::temp_directory_path() /
            ("orvalo_picture_fuzz_" + std::to_string(getpid()) + ".bmp"))
        .string();
}

}  // namespace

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
    static const std::string path = TempPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // An A4 page at 25.4 dpi: one pixel per millimetre keeps every drawing small.
    const orvalo::DeviceInfo device{210, 297, 210, 297, 25, 25};
    QImage image(device.widthPx, device.heightPx, QImage::Format_RGB32);
    image.fill(Qt::white);
    orvalo::QPainterCanvas canvas(image, device);
    orvalo::Document doc;
    doc.table.SetSlot(1, path);
    orvalo::PrintJob job;
    SilentServices services;
    {
        orvalo::PrintRun run(doc, job, orvalo::OutputTargets{nullptr, &canvas}, services);
        job.mapping = orvalo::PageMapping{0.1, 0.1, 0, 0};
        orvalo::PictureState pictures;
        orvalo::LoadMonthPicture(run, pictures, 1);
        orvalo::PlacePicture(run, pictures, orvalo::PictureBox{1700, 1300, 200, 1250});
        // The drawer alone, without the loader's checks in front of it.
        orvalo::DrawPictureFile(run, path, -5, -5, 300, 400);
    }
    canvas.Finish();

    const std::span<const std::uint8_t> bytes(data, size);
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
