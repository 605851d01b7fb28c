#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "output/page_canvas.h"

namespace orvalo {

// The pixels of a DIB as 0xAARRGGBB, rows top to bottom.
struct DecodedDib {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Decodes an uncompressed DIB (1, 4, 8, 16, 24 or 32 bits; 12-byte core or 40-byte and larger
// info headers; bottom-up or top-down rows). Every offset, size and count is checked against
// the bytes given; anything that does not fit, or that would be absurdly large, gives nothing.
std::optional<DecodedDib> DecodeDib(const DibView& dib);

}  // namespace orvalo
