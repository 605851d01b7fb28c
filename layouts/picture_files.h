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
    // flags per entry. Empty = none.
    std::vector<std::uint8_t> palette;
};

// The picture area of a layout, in millimetres.
struct PictureBox {
    double width = 0;
    double height = 0;
    double left = 0;
    double verticalCentre = 0;
};

void LoadMonthPicture(PrintRun& run, PictureState& pictures, int month);
void PlacePicture(PrintRun& run, PictureState& pictures, const PictureBox& box);
void DrawPictureFile(PrintRun& run, const std::string& path, double x, double y, double w, double h);

}  // namespace orvalo
