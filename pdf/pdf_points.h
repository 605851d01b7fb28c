#pragma once

#include "output/device_units.h"

namespace orvalo {

// The PDF's unit: a page's millimetres in points, shared by the canvas and its views.
inline constexpr double kPointsPerInch = 72;

inline double Points(double millimetres) { return millimetres / kMmPerInch * kPointsPerInch; }

}  // namespace orvalo
