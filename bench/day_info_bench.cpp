// A day-info field of 100,000 notes on one day ("11.05. Termin N"). For 1 May each of them
// holds a "1.05" that is rejected; every other day searches the whole field for nothing. The
// lookup alone for a whole year, date by date and by the one-pass index the products use, the
// wall calendar and the day planner printed to PDF, and the wall calendar's preview. Then the
// year's days built from 100,000 and 1,000,000 range notes ("d.m. Ferien (bis 31.12.)"), each
// date covered by thousands of them.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>
#include <string>

#include "calendar/year_days.h"
#include "document/day_info.h"
#include "platform_qt/qt_picture_decoder.h"
#include "print/null_job_services.h"
#include "render/headless_run.h"
#include "render_qt/preview_image.h"

namespace orvalo {
namespace {

constexpr int kNotes = 100000;
constexpr int kPrintDpi = 600;
constexpr int kPreviewZoom = 2;

const std::string& Notes() {
    static const std::string notes = [] {
        std::string text;
        for (int n = 1; n <= kNotes; ++n) text += "11.05. Termin " + std::to_string(n) + "\r\n";
        return text;
    }();
    return notes;
}

Document NotesDocument(CalendarKind kind) {
    Document doc;
    doc.table.SetSlot(slot::kYear, "2027");
    doc.table.SetSlot(slot::kDayInfo, Notes());
    doc.table.SetSlot(slot::kHeading, "Termine 2027");
    doc.table.SetSlot(slot::kCalendarKind, std::to_string(static_cast<int>(kind)));
    return doc;
}

void BM_LookupWholeYear(benchmark::State& state) {
    const std::string& notes = Notes();
    for (auto _ : state) {
        std::size_t found = 0;
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 31; ++day) found += DayInfoLookup(notes, day, month).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["text_MB"] = static_cast<double>(notes.size()) / 1e6;
}

void BM_IndexWholeYear(benchmark::State& state) {
    const std::string& notes = Notes();
    for (auto _ : state) {
        const DayInfoIndex index(notes);
        benchmark::DoNotOptimize(index.Note(11, 5).size());
    }
}

void BM_PrintPdf(benchmark::State& state) {
    Document doc = NotesDocument(static_cast<CalendarKind>(state.range(0)));
    QTemporaryDir dir;
    const std::string path = dir.filePath("notes.pdf").toStdString();
    NullJobServices services;
    QtPictureDecoder decoder;
    for (auto _ : state) {
        const PdfPrint printed = PrintPdf(doc, path, services, decoder, HeadlessPrint{kPrintDpi});
        state.counters["pages"] = printed.pages;
    }
}

void BM_WallPreview(benchmark::State& state) {
    Document doc = NotesDocument(CalendarKind::WallHalfYear);
    QImage image = PreviewImage();
    NullJobServices services;
    QtPictureDecoder decoder;
    for (auto _ : state) {
        PreviewOntoImage(doc, image, services, decoder, HeadlessPreview{kPreviewZoom});
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_YearDaysOfRangeNotes(benchmark::State& state) {
    std::string text;
    for (long n = 0; n < state.range(0); ++n)
        text += std::to_string(n % 28 + 1) + "." + std::to_string(n / 28 % 12 + 1) +
                ". Ferien (bis 31.12.)\r\n";
    Document doc;
    doc.table.SetSlot(slot::kDayInfo, text);
    for (auto _ : state) {
        const YearDays days(doc, 2027);
        benchmark::DoNotOptimize(days.At(24, 12).ranges.size());
    }
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
}

BENCHMARK(BM_LookupWholeYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexWholeYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintPdf)
    ->ArgName("kind")
    ->Arg(static_cast<int>(CalendarKind::WallHalfYear))
    ->Arg(static_cast<int>(CalendarKind::PlannerDay))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearDaysOfRangeNotes)
    ->ArgName("notes")
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvalo
