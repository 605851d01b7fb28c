// Feeds arbitrary bytes to the calendar file reader, then checks that saving the loaded
// document and loading it again gives the same document.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "document/calendar_file.h"
#include "document/number_text.h"

namespace {

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("orvalo_calendar_fuzz_" + std::to_string(getpid()) + "_" + name))
        .string();
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

bool SameDocument(const orvalo::Document& a, const orvalo::Document& b) {
    for (int n = 0; n < orvalo::ParameterTable::kSlotCount; ++n)
        if (a.table.Slot(n) != b.table.Slot(n)) return false;
    // Numbers are written in their 15-digit form, which reads back to the same form.
    return orvalo::NumText(a.HorizontalAlignment) == orvalo::NumText(b.HorizontalAlignment) &&
           orvalo::NumText(a.VerticalAlignment) == orvalo::NumText(b.VerticalAlignment) &&
           a.ColourPrinting == b.ColourPrinting && a.PrintHolidays == b.PrintHolidays &&
           a.FontName1 == b.FontName1 && a.FontName2 == b.FontName2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string input = TempPath("in.kal");
    static const std::string output = TempPath("out.kal");
    static const bool cleanUp = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove(input, ignored);
            std::filesystem::remove(output, ignored);
        });
        return true;
    }();
    (void)cleanUp;
    WriteBytes(input, data, size);

    orvalo::Document first;
    if (orvalo::LoadCalendarFile(first, input) != orvalo::FileResult::Ok) std::abort();
    if (orvalo::SaveCalendarFile(first, output) != orvalo::FileResult::Ok) std::abort();
    orvalo::Document second;
    if (orvalo::LoadCalendarFile(second, output) != orvalo::FileResult::Ok) std::abort();
    if (!SameDocument(first, second)) std::abort();
    return 0;
}
