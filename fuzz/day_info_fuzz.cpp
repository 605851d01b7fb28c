// Feeds arbitrary bytes as a day-info field: the one-pass index the products print from must
// give every date the note that the date-by-date lookup finds, and the ranges read in the same
// pass must name, for every date, the first ones of all the field's ranges that cover it.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "calendar/day_ranges.h"
#include "document/day_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    orvalo::DayRangesOfYear year;
    const orvalo::DayInfoIndex index(text, [&year](std::string_view line) { year.AddLine(line); });
    const std::vector<orvalo::DayRange> all = orvalo::ReadDayRanges(text);
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            if (index.Note(day, month) != orvalo::DayInfoLookup(text, day, month)) std::abort();
            const std::vector<const orvalo::DayRange*>& named = year.Covering(day, month);
            std::size_t at = 0;
            bool begins = false;
            for (const orvalo::DayRange& r : all) {
                begins = begins || r.BeginsOn(day, month);
                if (!r.Covers(day, month) || at == orvalo::DayRangesOfYear::kMostRangesOfADay)
                    continue;
                if (at >= named.size() || named[at]->text != r.text ||
                    !named[at]->BeginsOn(r.firstDay, r.firstMonth) ||
                    named[at]->lastDay != r.lastDay || named[at]->lastMonth != r.lastMonth)
                    std::abort();
                ++at;
            }
            if (at != named.size() || begins != year.BeginsOn(day, month)) std::abort();
        }
    }
    return 0;
}
