#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/print_job.h"

namespace orvalo {

// The month picture of the page being laid out; lives as long as the program.
struct PictureState {
    bool ready = false;
    std::string path;
    double width = 0;
    double height = 0;  // in the same device-pixel measure as width
    // The logical palette of the last 8-bit picture: version, count, then red, green, blue,
    // flags per entry. Empty = none. Bitmaps are drawn in their own colours on every output
    // this program knows (none of them has a hardware palette), so it is kept for what it
    // records, not to change colours.
    std::vector<std::uint8_t> palette;
};

// The picture area of a layout, in tenths of a millimetre of the page.
struct PictureBox {
    double width = 0;
    double height = 0;
    double left = 0;
    double verticalCentre = 0;
};

// The loader reads this much of a file to measure it.
inline constexpr int kPictureHeaderBytes = 1190;
// Files larger than this are not drawn: no picture the decoder accepts needs more.
inline constexpr std::int64_t kMaxPictureFileBytes = std::int64_t{80} * 1024 * 1024;

// Checks and measures the picture of the month (slot 1..12); ready tells whether it is drawn.
void LoadMonthPicture(PrintRun& run, PictureState& pictures, int month);
// Fits the measured picture into the box, keeping its proportions, and draws it.
void PlacePicture(PrintRun& run, PictureState& pictures, const PictureBox& box);
// Reads the whole file and stretches its pixels into (x, y, w, h), in device units.
void DrawPictureFile(PrintRun& run, const std::string& path, double x, double y, double w,
                     double h);

}  // namespace orvalo
