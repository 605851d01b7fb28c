#pragma once

// How GoogleTest prints recorded colours and texts in a failure message.

#include <ostream>

#include "output/recording_canvas.h"

namespace orvalo {

inline void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "rgb(" << c.r << " " << c.g << " " << c.b << ")";
}

inline void PrintTo(const TextOp& t, std::ostream* os) {
    *os << t.x << " " << t.y << " " << t.width << " \"" << t.text << "\"";
}

}  // namespace orvalo
