#pragma once

#include <string>
#include <string_view>

#include "output/recording_canvas.h"

namespace orvalo {

// The trace format: one operation a line, integers in device units, texts in double quotes.
//   job "<name>" <width px> <height px> <width mm> <height mm> | font "<face>" <height>
//   <weight> <angle> | sysfont | text <x> <y> <width> "<text>" | line x1 y1 x2 y2 | pen w |
//   colour r g b | frame x1 y1 x2 y2 | fill n | box x1 y1 x2 y2 | polygon x1 y1 x2 y2 ... |
//   bitmap x y w h <source w> <source h> | endpage | enddoc | alert "<text>"
// Alerts appear only where the recording noted them.

// "text" in double quotes with \", \\, \r, \n, \t escaped and \xHH for every other control
// character, so an operation never spans two lines.
std::string TraceQuoted(std::string_view text);

// The whole recording in the trace format.
std::string TraceText(const Recording& recording);

}  // namespace orvalo
