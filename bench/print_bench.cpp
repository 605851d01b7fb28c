// Speed of the preview redraw and of printing to PDF, for every product.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/calendar_file.h"
#include "layouts/layout_for_kind.h"
#include "output/pdf_printer.h"
#include "output/print_command.h"
#include "output/qpainter_canvas.h"
#include "output/qt_picture_decoder.h"
#include "output/virtual_page.h"

namespace orvalo {
namespace {

constexpr int kPrintDpi = 600;
constexpr int kZoom300 = 3;

class QuietServices final : public JobServices {
  public:
    explicit QuietServices(QImage* image = nullptr) : image_(image) {}
    void SetProgressText(std::string_view) override {}
    void ShowSpoolWindow(bool) override {}
    void SetBusyCursor(bool) override {}
    int Alert(AlertKind, std::string_view, int, std::string_view) override { return 1; }
    void ClearPreview() override {
        if (image_ != nullptr) image_->fill(Qt::white);
    }

  private:
    QImage* image_;
};

// The example calendar; its pictures are found relative to its folder, so the benchmark
// runs there when it finds it above the executable.
Document ExampleDocument() {
    Document doc;
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (int up = 0; up < 6 && !dir.empty(); ++up, dir = dir.parent_path()) {
        const std::filesystem::path kal = dir / "examples" / "default.kal";
        if (std::filesystem::exists(kal) && LoadCalendarFile(doc, kal.string()) == FileResult::Ok) {
            std::filesystem::current_path(kal.parent_path(), ec);
            return doc;
        }
    }
    ParameterTable& t = doc.table;
    const char* months[] = {"januar", "februar", "maerz",     "april",   "mai",      "juni",
                            "juli",   "august",  "september", "oktober", "november", "dezember"};
    for (int m = 0; m < 12; ++m) t.SetSlot(m + 1, std::string("bilder/") + months[m] + ".bmp");
    t.SetSlot(slot::kYear, "2027");
    t.SetSlot(slot::kDayInfo,
              "1.1 Neujahrsempfang|~6.1 Sternsinger kommen|~14.2 Valentinstag|~"
              "24.12 Heiligabend bei Oma");
    t.SetSlot(slot::kHeading, "Familienkalender 2027");
    t.SetSlot(slot::kBottomLine, "Ein gutes Jahr wünscht Familie Berger");
    t.SetSlot(slot::kCalendarKind, "1");
    t.SetSlot(slot::kBirthDay, "10");
    t.SetSlot(slot::kBirthMonth, "3");
    t.SetSlot(slot::kBirthYear, "1990");
    t.SetSlot(slot::kBiorhythm, "an");
    doc.ColourPrinting = "an";
    doc.PrintHolidays = "an";
    return doc;
}

const Document& Example() {
    static const Document doc = ExampleDocument();
    return doc;
}

void SetPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_Preview300(benchmark::State& state) {
    Document doc = Example();
    doc.table.SetSlot(slot::kCalendarKind, std::to_string(state.range(0)));
    const DeviceInfo surface = PreviewWindowSurface();
    QImage image(surface.widthPx, surface.heightPx, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QuietServices services(&image);
    QtPictureDecoder decoder;
    PictureState pictures;
    pictures.decoder = &decoder;
    const Layout layout = LayoutForKind(pictures);
    PrintJob job;
    job.previewHScale = PreviewScale(surface.widthPx, surface.widthMm, kZoom300);
    job.previewVScale = PreviewScale(surface.heightPx, surface.heightMm, kZoom300);
    for (auto _ : state) {
        QPainterCanvas canvas(image, surface);
        RunPreview(doc, job, canvas, services, layout);
        canvas.Finish();
        benchmark::DoNotOptimize(image.constBits());
    }
    SetPeakMemory(state);
}

void BM_PrintPdf(benchmark::State& state) {
    Document doc = Example();
    doc.table.SetSlot(slot::kCalendarKind, std::to_string(state.range(0)));
    QTemporaryDir dir;
    const std::string path = dir.filePath("bench.pdf").toStdString();
    QuietServices services;
    double pages = 0;
    QtPictureDecoder decoder;
    for (auto _ : state) {
        PictureState pictures;
        pictures.decoder = &decoder;
        PrintJob job;
        SinglePdfPrinter printer(path, VirtualPrinterPage(doc.CalendarKindValue(), kPrintDpi));
        doc.FirstMonth = 0;
        doc.LastMonth = 0;
        RunPrintCommand(doc, job, OutputTargets{&printer, nullptr}, services,
                        LayoutForKind(pictures), nullptr);
        printer.Finish();
        pages += printer.Pages();
    }
    state.counters["pages"] = benchmark::Counter(pages, benchmark::Counter::kAvgIterations);
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    SetPeakMemory(state);
}

BENCHMARK(BM_Preview300)
    ->ArgName("kind")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Arg(8)
    ->Arg(9)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintPdf)
    ->ArgName("kind")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Arg(8)
    ->Arg(9)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvalo

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
