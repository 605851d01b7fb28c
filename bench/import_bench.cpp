// How long the import of dates takes: a club's year of events, a phone's contacts, the merge
// into a long day-info text, and the worst recurrence rule.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "document/number_text.h"
#include "import/day_info_merge.h"
#include "import/icalendar_reader.h"
#include "import/vcard_reader.h"

namespace orvalo {
namespace {

std::string Two(int n) { return (n < 10 ? "0" : "") + NumText(n); }

std::string ClubCalendar(int events) {
    std::string ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvalo//Bench//DE\r\n";
    for (int i = 0; i < events; ++i) {
        const std::string day = "2027" + Two(i % 12 + 1) + Two(i % 28 + 1);
        ics += "BEGIN:VEVENT\r\nUID:e" + NumText(i) + "\r\n";
        switch (i % 3) {
            case 0:
                ics += "DTSTART;VALUE=DATE:" + day + "\r\nDURATION:P5D\r\n";
                break;
            case 1:
                ics += "DTSTART;TZID=Europe/Berlin:" + day +
                       "T193000\r\nRRULE:FREQ=WEEKLY;COUNT=10\r\nEXDATE;TZID=Europe/Berlin:" + day +
                       "T193000\r\n";
                break;
            default:
                ics += "DTSTART:" + day + "T120000Z\r\n";
                break;
        }
        ics += "SUMMARY:Termin " + NumText(i) + "\r\nEND:VEVENT\r\n";
    }
    return ics + "END:VCALENDAR\r\n";
}

std::string Contacts(int count) {
    std::string vcf;
    for (int i = 0; i < count; ++i)
        vcf +=
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FC"
            "ller " +
            NumText(i) + ";J=FCrgen\r\nBDAY:19" + Two(i % 90 + 10) + Two(i % 12 + 1) +
            Two(i % 28 + 1) + "\r\nEND:VCARD\r\n";
    return vcf;
}

void SetBerlin() {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
}

void BM_ClubCalendar(benchmark::State& state) {
    SetBerlin();
    const std::string ics = ClubCalendar(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(EventNotes(ics, 2027));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClubCalendar)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Contacts(benchmark::State& state) {
    const std::string vcf = Contacts(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(BirthdayNotes(ReadVCards(vcf), 2027));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Contacts)->Arg(2000)->Unit(benchmark::kMillisecond);

// Contacts into a text that already holds a line for every day of the year and many more.
void BM_MergeIntoLongText(benchmark::State& state) {
    std::string typed;
    for (int i = 0; i < state.range(0); ++i)
        typed +=
            NumText(i % 28 + 1) + "." + NumText(i / 28 % 12 + 1) + ". Notiz " + NumText(i) + "\r\n";
    const std::vector<DayNote> notes = BirthdayNotes(ReadVCards(Contacts(2000)), 2027);
    for (auto _ : state) benchmark::DoNotOptimize(MergeDayNotes(typed, notes));
}
BENCHMARK(BM_MergeIntoLongText)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SecondlyRule(benchmark::State& state) {
    SetBerlin();
    const std::string ics =
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:19700101T000000\r\nRRULE:FREQ=SECONDLY;"
        "COUNT=2000000000\r\nSUMMARY:Flut\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(EventNotes(ics, 2027));
}
BENCHMARK(BM_SecondlyRule)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvalo
