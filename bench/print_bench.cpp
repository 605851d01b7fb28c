// Speed of the preview redraw and of printing to PDF, for every product.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QImage>
#include <QTemporaryDir>
#include <filesystem>
#include <string>

#include "document/calendar_file.h"
#include "print/null_job_services.h"
#include "render/headless_run.h"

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
    for (auto _ : state) {
        PreviewOntoImage(doc, image, services, HeadlessPreview{kZoom300});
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
    double pages = 0;
    for (auto _ : state) {
        pages += PrintPdf(doc, path, services, HeadlessPrint{kPrintDpi}).pages;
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
