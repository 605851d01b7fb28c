#pragma once

#include <string_view>

#include "calendar/year_days.h"
#include "output/colour.h"
#include "print/print_job.h"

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

// The symbol's width in device units at the given height and angle; leaves its font set.
int MoonSymbolWidth(PrintRun& run, std::string_view symbol, double heightTenths, int angle);

// The symbol in black, in the face that holds it, placed like any text of the run; nothing
// for no symbol.
void DrawMoonSymbol(PrintRun& run, std::string_view symbol, double x, double y, double heightTenths,
                    int angle, double dxDevice = 0, double dyDevice = 0);

// Where a day text and the moon's symbol share a text's room: the symbol takes the room's end
// and the text stops a gap before it. Offsets are device units from the text's start.
struct RoomBesideMoon {
    int textRoom = 0;
    int symbolAt = 0;
};
RoomBesideMoon ShareRoomWithMoon(const PrintRun& run, int room, int symbolWidth);

// A range's bar from (x1, y1) to (x2, y2), pen width in tenths of a millimetre; black and
// the pen penAfter (device units) afterwards, as the day's drawing goes on with them.
void DrawRangeBar(PrintRun& run, double x1, double y1, double x2, double y2, double penTenths,
                  int penAfter);

}  // namespace orvalo
