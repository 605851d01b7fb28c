// Feeds arbitrary bytes to the parameter file reader and checks that the 200 entries survive
// a save and a second reading.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "document/calendar_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<orvalo::ParameterFileContent> first = orvalo::ParseParameterFile(bytes);
    if (!first) return 0;  // a byte-order mark in front of no text of its kind
    orvalo::HolidayChoices choices;
    orvalo::ApplyParameterFile(*first, choices);
    const std::optional<orvalo::ParameterFileContent> second =
        orvalo::ParseParameterFile(orvalo::ParameterFileBytes(choices));
    if (!second || *second != *first) std::abort();
    return 0;
}
