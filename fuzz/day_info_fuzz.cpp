// Feeds arbitrary bytes as a day-info field: the one-pass index the products print from must
// give every date the note that the date-by-date lookup finds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "document/day_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const orvalo::DayInfoIndex index(text);
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 31; ++day)
            if (index.Note(day, month) != orvalo::DayInfoLookup(text, day, month)) std::abort();
    return 0;
}
