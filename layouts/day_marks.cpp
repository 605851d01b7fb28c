#include "layouts/day_marks.h"

namespace orvalo {

std::string_view MoonSymbol(std::string_view phase) {
    if (phase == MoonPhaseName(MoonPhase::Neumond)) return "\u25CF";
    if (phase == MoonPhaseName(MoonPhase::ErstesViertel)) return "\u25D0";
    if (phase == MoonPhaseName(MoonPhase::Vollmond)) return "\u25CB";
    if (phase == MoonPhaseName(MoonPhase::LetztesViertel)) return "\u25D1";
    return {};
}

std::string NoteAtRowStart(const DayRecord& day) {
    std::vector<const DayRange*> continued;
    for (const DayRange* r : day.ranges)
        if (!r->BeginsOn(day.day, day.month)) continued.push_back(r);
    return NoteWithRanges(day.note, continued);
}

}  // namespace orvalo
