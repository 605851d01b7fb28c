// Feeds arbitrary bytes to the parameter file reader, then checks that the 200 entries survive
// a save and a second load.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "document/calendar_file.h"

namespace {

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("orvalo_parameter_fuzz_" + std::to_string(getpid()) + "_" + name))
        .string();
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string input = TempPath("in.par");
    static const std::string output = TempPath("out.par");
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

    orvalo::HolidayChoices first;
    if (orvalo::LoadParameterFile(first, input) != orvalo::FileResult::Ok) std::abort();
    if (orvalo::SaveParameterFile(first, output) != orvalo::FileResult::Ok) std::abort();
    orvalo::HolidayChoices second;
    if (orvalo::LoadParameterFile(second, output) != orvalo::FileResult::Ok) std::abort();
    for (int k = 0; k < orvalo::HolidayChoices::kEntryCount; ++k)
        if (first.Entry(k) != second.Entry(k)) std::abort();
    return 0;
}
