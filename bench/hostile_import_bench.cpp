// How long the import of files made to hang a reader takes, and the peak memory of a process
// that reads one of them (counter peak_MB, measured in a child process of its own).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "document/number_text.h"
#include "import/calendar_days.h"
#include "import/icalendar_reader.h"
#include "import/vcard_reader.h"

namespace orvalo {
namespace {

std::string Calendar(const std::string& events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvalo//Bench//DE\r\n"
           "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270808\r\nSUMMARY:Sommerfest\r\nEND:VEVENT\r\n" +
           events + "END:VCALENDAR\r\n";
}

std::string Event(const std::string& lines) {
    return "BEGIN:VEVENT\r\n" + lines + "END:VEVENT\r\n";
}

enum Hostile {
    kMinutelyOn30February,
    kThousandSecondlyEvents,
    kTenThousandRules,
    kThreeHundredThousandExdates,
    kFoldedVCardLine,
    kLineFeedsVCard,
    kLongIcsLine,
    kCountFrom1700,
    kHourlyCountFrom2010,
};

std::string HostileFile(int which) {
    switch (which) {
        case kMinutelyOn30February:
            return Calendar(
                Event("DTSTART:00010101T000000\r\nRRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30\r\n"
                      "SUMMARY:Flut\r\n"));
        case kThousandSecondlyEvents: {
            std::string events;
            for (int i = 0; i < 1000; ++i)
                events += Event("DTSTART:20270101T000000\r\nRRULE:FREQ=SECONDLY\r\nSUMMARY:Flut " +
                                NumText(i) + "\r\n");
            return Calendar(events);
        }
        case kTenThousandRules: {
            std::string lines = "DTSTART:20270101T000000\r\nSUMMARY:Flut\r\n";
            for (int i = 1; i <= 10000; ++i)
                lines += "RRULE:FREQ=SECONDLY;INTERVAL=" + NumText(i) + "\r\n";
            return Calendar(Event(lines));
        }
        case kThreeHundredThousandExdates: {
            std::string lines = "DTSTART:13000101T100000\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Flut\r\n";
            for (int day = 0; day < 300000; ++day) {
                const CivilDate d = CivilDateOf(DayNumberOf({1300, 1, 1}) + day);
                char line[40];
                std::snprintf(line, sizeof line, "EXDATE:%04d%02d%02dT100000\r\n", d.year, d.month,
                              d.day);
                lines += line;
            }
            return Calendar(Event(lines));
        }
        case kFoldedVCardLine: {
            std::string vcf = "BEGIN:VCARD\r\nFN:Anna\r\nBDAY:19870304\r\nNOTE";
            for (int i = 0; i < 3900000; ++i) vcf += "\r\n x";
            return vcf + "\r\nEND:VCARD\r\n";
        }
        case kLineFeedsVCard:
            return "BEGIN:VCARD\r\nFN:Anna\r\nBDAY:19870304\r\n" + std::string(15000000, '\n') +
                   "END:VCARD\r\n";
        case kLongIcsLine:
            return Calendar(Event("DTSTART:20270101T100000\r\nSUMMARY:Lang\r\nDESCRIPTION:" +
                                  std::string(15000000, 'x') + "\r\n"));
        case kCountFrom1700:
            return Calendar(Event(
                "DTSTART;VALUE=DATE:17000101\r\nRRULE:FREQ=DAILY;COUNT=200000\r\nSUMMARY:Tag\r\n"));
        default:
            return Calendar(
                Event("DTSTART;TZID=Europe/Berlin:20100101T000000\r\n"
                      "RRULE:FREQ=HOURLY;COUNT=200000\r\nSUMMARY:Stunde\r\n"));
    }
}

constexpr const char* kChildVariable = "ORVALO_HOSTILE_CHILD";

std::size_t Read(const std::string& bytes, int which) {
    if (which == kFoldedVCardLine || which == kLineFeedsVCard)
        return BirthdayNotes(ReadVCards(bytes), 2027).size();
    return ReadEvents(bytes, 2027).notes.size();
}

// The peak resident memory of this process so far, in kB, as the kernel keeps it.
long PeakKilobytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    char line[256];
    long peak = -1;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1) break;
    std::fclose(status);
    return peak;
}

// A fresh process of this program that only makes one file, reads it and prints its peak
// memory: set up before main.
const bool kIsChild = [] {
    const char* which = std::getenv(kChildVariable);
    if (which == nullptr) return false;
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    const int w = std::atoi(which);
    Read(HostileFile(w), w);
    std::printf("%ld\n", PeakKilobytes());
    std::fflush(stdout);
    _exit(0);
}();

// The peak resident memory of such a process, in MB.
double PeakMegabytes(int which) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return -1;
    self[length] = 0;
    const std::string command =
        std::string(kChildVariable) + "=" + std::to_string(which) + " '" + self + "'";
    std::FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) return -1;
    long kilobytes = -1;
    if (std::fscanf(child, "%ld", &kilobytes) != 1) kilobytes = -1;
    pclose(child);
    return static_cast<double>(kilobytes) / 1024.0;
}

void BM_HostileFile(benchmark::State& state) {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    const int which = static_cast<int>(state.range(0));
    const std::string bytes = HostileFile(which);
    std::size_t notes = 0;
    for (auto _ : state) benchmark::DoNotOptimize(notes = Read(bytes, which));
    state.counters["notes"] = static_cast<double>(notes);
    state.counters["MB_file"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["peak_MB"] = PeakMegabytes(which);
}
BENCHMARK(BM_HostileFile)
    ->ArgName("file")
    ->DenseRange(kMinutelyOn30February, kHourlyCountFrom2010)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace orvalo
