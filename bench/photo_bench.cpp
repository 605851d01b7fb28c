// Speed of the preview redraw at 300 % of a month with a 12-megapixel photo while the user
// scrolls: the first redraw decodes the photo, every later one draws the kept picture.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <string>

#include "layouts/layout_for_kind.h"
#include "platform_qt/qpainter_canvas.h"
#include "platform_qt/qt_picture_decoder.h"
#include "print/null_job_services.h"
#include "print/print_command.h"
#include "print/virtual_page.h"

namespace orvalo {
namespace {

constexpr int kZoom300 = 3;

class QuietServices final : public NullJobServices {
  public:
    explicit QuietServices(QImage& image) : image_(image) {}
    void ClearPreview() override { image_.fill(Qt::white); }

  private:
    QImage& image_;
};

// A 4000 x 3000 JPEG of gradients and rings, as large as a phone's photo.
std::string WritePhoto(const QTemporaryDir& dir) {
    QImage photo(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int ring = ((x - 2000) * (x - 2000) + (y - 1500) * (y - 1500)) / 4000 % 256;
            row[x] = qRgb(x * 255 / 4000, y * 255 / 3000, ring);
        }
    }
    const QString path = dir.filePath("foto.jpg");
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    writer.write(photo);
    return path.toStdString();
}

void BM_PhotoPreview300Scrolling(benchmark::State& state) {
    QTemporaryDir dir;
    Document doc;
    doc.table.SetSlot(1, WritePhoto(dir));
    doc.table.SetSlot(slot::kYear, "2027");
    doc.table.SetSlot(slot::kHeading, "Unser Jahr in Bildern");
    doc.table.SetSlot(slot::kCalendarKind, "4");
    const DeviceInfo surface = PreviewWindowSurface();
    QImage image(surface.widthPx, surface.heightPx, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QuietServices services(image);
    QtPictureDecoder decoder;
    PictureState pictures;
    pictures.decoder = &decoder;
    const Layout layout = LayoutForKind(pictures);
    PrintJob job;
    job.previewHScale = PreviewScale(surface.widthPx, surface.widthMm, kZoom300);
    job.previewVScale = PreviewScale(surface.heightPx, surface.heightMm, kZoom300);
    int step = 0;
    for (auto _ : state) {
        // A step down and back, 30 units: both positions show most of the picture.
        job.PreviewScrollY = step % 2 == 0 ? 0 : 30;
        ++step;
        QPainterCanvas canvas(image, surface);
        RunPreview(doc, job, canvas, services, layout);
        canvas.Finish();
        benchmark::DoNotOptimize(image.constBits());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_PhotoPreview300Scrolling)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvalo
