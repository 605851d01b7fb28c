#pragma once

#include <string_view>

#include "calendar/year_days.h"
#include "output/colour.h"

namespace orvalo {

// The moon's main phase as the day cells show it: ● Neumond, ◐ Erstes Viertel, ○ Vollmond,
// ◑ Letztes Viertel; empty for no phase.
std::string_view MoonSymbol(std::string_view phase);

// The bar that marks the days of a range note: light blue in colour, black otherwise (the
// run draws every colour black without colour printing).
// A face that holds the four symbols; the calendar's own face may lack the half moons.
inline constexpr std::string_view kMoonSymbolFace = "DejaVu Sans";

inline constexpr Rgb kRangeBar{120, 160, 230};

// The note of a day cell that starts a row or a page: its own note with the texts of the
// ranges that began before it, so that a row inside a range still names it. (A range's first
// day holds the range in its own note.)
std::string NoteAtRowStart(const DayRecord& day);

}  // namespace orvalo
