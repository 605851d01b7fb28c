#pragma once

// How GoogleTest prints recorded colours, texts and drawings in a failure message.

#include <ostream>
#include <string>

#include "output/recording_canvas.h"
#include "output/trace_writer.h"
#include "support/recording_tools.h"

namespace orvalo {

inline void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "rgb(" << c.r << " " << c.g << " " << c.b << ")";
}

inline void PrintTo(const TextOp& t, std::ostream* os) {
    *os << t.x << " " << t.y << " " << t.width << " \"" << t.text << "\"";
}

// A trace shown from its start; a page's trace runs to thousands of lines.
inline void PrintTraceStart(const std::string& trace, std::ostream* os) {
    constexpr std::size_t kShown = 4000;
    *os << "\n" << trace.substr(0, kShown);
    if (trace.size() > kShown) *os << "... (" << trace.size() << " bytes of trace)";
}

inline void PrintTo(const PageDrawing& d, std::ostream* os) {
    PrintTraceStart(PageTraceText(d), os);
}

inline void PrintTo(const Recording& r, std::ostream* os) { PrintTraceStart(TraceText(r), os); }

}  // namespace orvalo
