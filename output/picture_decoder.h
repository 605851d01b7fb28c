#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "output/page_canvas.h"

namespace orvalo {

// The upright size of a picture in pixels, its orientation already applied.
struct PictureSize {
    int width = 0;
    int height = 0;
};

// Pixels decoded for one box, held as an uncompressed 32-bit device-independent bitmap with
// top-down rows, so every canvas draws them as it draws a BMP file's pixels.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> header;  // 40-byte info header
    std::vector<std::uint8_t> bits;    // rows of blue, green, red, unused

    DibView View() const { return DibView{header, bits, width, height}; }
};

// A black width x height picture for the decoder to fill; empty (0 x 0) when the canvas would
// refuse its size as a bitmap.
DecodedPicture BlankPicture(int width, int height);

// Reads pictures that are not BMP files (JPEG, PNG and whatever the platform offers). Every
// call must be safe on any bytes and may be made from several threads at once.
class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    // The upright size, or nothing when the bytes are no picture this decoder reads.
    virtual std::optional<PictureSize> Measure(std::span<const std::uint8_t> bytes) = 0;
    // The picture upright and scaled to exactly width x height pixels, or nothing when it
    // cannot be decoded (a damaged file may give a picture drawn partly).
    virtual std::shared_ptr<const DecodedPicture> Decode(std::span<const std::uint8_t> bytes,
                                                         int width, int height) = 0;
};

}  // namespace orvalo
