#pragma once

namespace orvalo {

// Millimetres in an inch: device resolutions are given per inch, paper in millimetres.
inline constexpr double kMmPerInch = 25.4;

// The screen resolution the preview is laid out for, and what a canvas assumes unless told.
inline constexpr int kScreenDpi = 96;

}  // namespace orvalo
