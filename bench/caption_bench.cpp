// What the main window's caption costs after each keystroke: whether the document differs
// from the saved file is asked by writing the calendar file's bytes, for a calendar of a few
// notes and for one of 100,000 notes (2 MB of day-info text).

#include <benchmark/benchmark.h>

#include <string>

#include "document/calendar_file.h"
#include "document/document.h"

namespace orvalo {
namespace {

Document WithNotes(int notes) {
    Document doc;
    doc.table.SetSlot(slot::kYear, "2027");
    doc.table.SetSlot(slot::kHeading, "Familienkalender 2027");
    std::string text;
    for (int n = 1; n <= notes; ++n) text += "11.05. Termin " + std::to_string(n) + "\r\n";
    doc.table.SetSlot(slot::kDayInfo, text);
    return doc;
}

// One keystroke's question: the document as the window holds it (a copy) against the bytes
// of the last save.
void BM_UnsavedEditsCheck(benchmark::State& state) {
    const Document doc = WithNotes(static_cast<int>(state.range(0)));
    const std::string saved = CalendarFileBytes(doc);
    for (auto _ : state) {
        Document current = doc;
        benchmark::DoNotOptimize(CalendarFileBytes(current) != saved);
    }
}
BENCHMARK(BM_UnsavedEditsCheck)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvalo
