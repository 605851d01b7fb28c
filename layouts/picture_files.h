#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "output/picture_decoder.h"
#include "print/print_job.h"

namespace orvalo {

class DecodedPictureStore;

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

    // Reads the pictures that are not BMP files; without one they are refused as unreadable.
    PictureDecoder* decoder = nullptr;
    // The folder a month field's relative path is found from (alerts name the field as
    // typed); empty: the current folder, which the program makes the calendar's own.
    std::string folder;
    // What the loader found: a BMP file, or a picture for the decoder (then width and height
    // are its upright size).
    bool bmp = true;
    PictureInfo measured;  // the decoder's picture in its own pixels
    std::string named;     // the path as the alerts name it
    int month = 0;
    // The last photo was drawn from its decoded pixels.
    bool canvasDecodes = false;
    // The canvas that drew the last JPEG which could have gone into its document whole, and
    // whether it decoded it instead: printing decodes ahead only what a page will draw decoded,
    // so a canvas that embeds JPEG files gets none of them decoded.
    const PageCanvas* jpegCanvas = nullptr;
    bool jpegCanvasDecodes = false;
    // Decoded pictures kept for the next redraw, and those decoded ahead while printing.
    std::shared_ptr<DecodedPictureStore> decoded;
};

// The picture area of a layout, in tenths of a millimetre of the page.
struct PictureBox {
    double width = 0;
    double height = 0;
    double left = 0;
    double verticalCentre = 0;
};

// kalender.par entry 35: "ja" = every picture covers its box, centred, what stands over cut
// away by a clip; anything else = it fits inside the box, keeping its proportions.
inline constexpr int kPhotosFillFrameEntry = ParameterEntryNumber("Bilder füllen den Rahmen");
bool PhotosFillFrame(const Document& doc);

// The loader reads this much of a file to measure it.
inline constexpr int kPictureHeaderBytes = 1190;
// Files larger than this are not drawn: no picture the decoder accepts needs more.
inline constexpr std::int64_t kMaxPictureFileBytes = std::int64_t{80} * 1024 * 1024;

// Checks and measures the picture of the month (slot 1..12); ready tells whether it is drawn.
void LoadMonthPicture(PrintRun& run, PictureState& pictures, int month);
// Fits the measured picture into the box, keeping its proportions, and draws it; or, when
// the photos fill their frame, covers the box with it and clips it to the box.
void PlacePicture(PrintRun& run, PictureState& pictures, const PictureBox& box);
// Reads the whole file and stretches its pixels into (x, y, w, h), in device units: a BMP file
// as it stands, any other picture through the decoder of the state.
void DrawPictureFile(PrintRun& run, PictureState& pictures, const std::string& path, double x,
                     double y, double w, double h);
// The same for BMP files only.
void DrawPictureFile(PrintRun& run, const std::string& path, double x, double y, double w,
                     double h);

// Pictures are decoded at most at this resolution on paper; more pixels add nothing visible.
inline constexpr int kMaxPictureDpi = 300;

}  // namespace orvalo
