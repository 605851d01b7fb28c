// Speed of the preview redraw, of printing to PDF and of recording a print, for every product.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTransform>
#include <filesystem>
#include <string>

#include "document/calendar_file.h"
#include "output/trace_writer.h"
#include "platform_qt/qpainter_canvas.h"
#include "platform_qt/qt_picture_decoder.h"
#include "print/null_job_services.h"
#include "print/virtual_page.h"
#include "render/headless_run.h"
#include "render_qt/preview_image.h"

namespace orvalo {
namespace {

constexpr int kPrintDpi = 600;
constexpr int kZoom300 = 3;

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
    QImage image = PreviewImage();
    NullJobServices services;
    QtPictureDecoder decoder;
    for (auto _ : state) {
        PreviewOntoImage(doc, image, services, decoder, HeadlessPreview{kZoom300});
        benchmark::DoNotOptimize(image.constBits());
    }
    SetPeakMemory(state);
}

// The preview window's redraw of the wall calendar as the program draws it: upright as drawn
// or turned as the sheet hangs (range 0 / 1), in the screen's device pixels at a desktop scale
// of 1 or 2 (range 1).
void BM_PreviewWindowWall300(benchmark::State& state) {
    Document doc = Example();
    doc.table.SetSlot(slot::kCalendarKind, "1");
    const int ratio = static_cast<int>(state.range(1));
    DeviceInfo surface = PreviewWindowSurface();
    surface.widthPx *= ratio;
    surface.heightPx *= ratio;
    surface.logPixelsX *= ratio;
    surface.logPixelsY *= ratio;
    QImage image(surface.widthPx, surface.heightPx, QImage::Format_RGB32);
    NullJobServices services;
    QtPictureDecoder decoder;
    // The hung sheet's top edge is the device page's right one: 210 mm at 300 %.
    const double pageWidth = 2100 * PreviewScale(surface.widthPx, surface.widthMm, kZoom300);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainterCanvas canvas(image, surface);
        if (state.range(0) != 0)
            canvas.SetView(QTransform(0, -1, 1, 0, 0, static_cast<int>(pageWidth)));
        PreviewHeadless(doc, canvas, services, decoder, HeadlessPreview{kZoom300});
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
    NullJobServices services;
    QtPictureDecoder decoder;
    double pages = 0;
    for (auto _ : state) {
        pages += PrintPdf(doc, path, services, decoder, HeadlessPrint{kPrintDpi}).pages;
    }
    state.counters["pages"] = benchmark::Counter(pages, benchmark::Counter::kAvgIterations);
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    SetPeakMemory(state);
}

// The whole print recorded as the tests and orvalo-render --trace record it.
void BM_RecordPrint(benchmark::State& state) {
    Document doc = Example();
    doc.table.SetSlot(slot::kCalendarKind, std::to_string(state.range(0)));
    NullJobServices services;
    QtPictureDecoder decoder;
    for (auto _ : state) {
        Recording recording;
        RecordPrint(doc, recording, services, decoder, HeadlessPrint{kPrintDpi});
        benchmark::DoNotOptimize(recording.pages.data());
    }
    SetPeakMemory(state);
}

// The recording canvas alone: a month's grid of day cells, each a state change, a frame, a
// filled box, a line and two texts, without a layout or a measurer's cost around it.
void BM_RecordOperations(benchmark::State& state) {
    FixedWidthMeasurer measurer(10);
    const DeviceInfo device{4960, 7016, 210, 297, 600, 600};
    const std::string days[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    std::int64_t operations = 0;
    for (auto _ : state) {
        Recording recording;
        RecordingCanvas canvas(recording, device, measurer);
        for (int page = 0; page < 12; ++page) {
            for (int day = 0; day < 31; ++day) {
                const int x = 100 + (day % 7) * 600, y = 400 + (day / 7) * 900;
                canvas.SetFont("Arial", 120, font_weight::kBold, font_angle::kNone);
                canvas.SetColour(day % 7 == 6 ? 255 : 0, 0, 0);
                canvas.SetPenWidth(2);
                canvas.SetFill(fill::kSolid);
                canvas.DrawFrame(x, y, x + 580, y + 880);
                canvas.DrawFilledBox(x, y, x + 580, y + 140);
                canvas.DrawLine(x, y + 300, x + 580, y + 300);
                canvas.PutText(x + 20, y + 10, std::to_string(day + 1));
                canvas.PutText(x + 200, y + 10, days[day % 7]);
            }
            canvas.EndPage();
        }
        operations += 12 * 31 * 9;
        benchmark::DoNotOptimize(recording.pages.data());
    }
    state.counters["operations_per_s"] =
        benchmark::Counter(static_cast<double>(operations), benchmark::Counter::kIsRate);
}

// The trace of a recorded print written out, as orvalo-render --trace writes it.
void BM_TraceText(benchmark::State& state) {
    Document doc = Example();
    doc.table.SetSlot(slot::kCalendarKind, std::to_string(state.range(0)));
    NullJobServices services;
    QtPictureDecoder decoder;
    Recording recording;
    RecordPrint(doc, recording, services, decoder, HeadlessPrint{kPrintDpi});
    for (auto _ : state) {
        const std::string trace = TraceText(recording);
        benchmark::DoNotOptimize(trace.data());
    }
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
BENCHMARK(BM_PreviewWindowWall300)
    ->ArgNames({"turned", "scale"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({1, 2})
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
BENCHMARK(BM_RecordPrint)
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
BENCHMARK(BM_RecordOperations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TraceText)->ArgName("kind")->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvalo
