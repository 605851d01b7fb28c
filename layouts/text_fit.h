#pragma once

#include <string>
#include <string_view>

#include "output/page_canvas.h"
#include "print/print_job.h"

namespace orvalo {

// What a cut text ends in.
inline constexpr std::string_view kCutMark = "…";

// The gap, in tenths of a millimetre, between a label and the text that follows it when the
// label is wider than the room the layout leaves for it, and between a text and what ends its
// room.
inline constexpr double kTextGap = 5;

// A text drawn on one line: every line break (CR, LF or CR LF) becomes one blank, so the
// device never shows a line-break character.
std::string OneLine(std::string_view text);

// The text as it fits into `room` device units in the canvas's current font: unchanged when it
// fits, otherwise its longest start (trailing blanks dropped) that fits together with the cut
// mark, followed by that mark; empty when not even the mark fits.
std::string FitToRoom(PageCanvas& canvas, std::string_view text, int room);

// Device units between two page positions (tenths of a millimetre) along the page's x or y
// axis, through the run's mapping; never negative.
int RoomAlongX(const PrintRun& run, double from, double to);
int RoomAlongY(const PrintRun& run, double from, double to);

}  // namespace orvalo
