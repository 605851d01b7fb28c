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

// What the header of a DIB says, once every size in it has been checked against the bytes.
struct DibLayout {
    int width = 0;
    int height = 0;              // always positive
    bool topDown = false;        // the header's height was negative
    int bitsPerPixel = 0;        // 1, 4, 8, 16, 24 or 32
    int headerSize = 0;          // 12 (core) or 40 and more
    int colourCount = 0;         // entries of the colour table used (0 above 8 bits)
    std::int64_t rowStride = 0;  // bytes per row, padded to 4
};

// Refused: widths or heights above this, or more decoded pixels than kMaxDibPixels
// (64 MiB as 32-bit pixels), or more than kMaxDibBytes of pixel rows.
inline constexpr int kMaxDibSide = 20000;
inline constexpr std::int64_t kMaxDibPixels = std::int64_t{16} * 1024 * 1024;
inline constexpr std::int64_t kMaxDibBytes = std::int64_t{64} * 1024 * 1024;

// Checks an uncompressed DIB without decoding it: the header, its colour table and all pixel
// rows must lie inside the bytes given. Nothing when anything does not fit.
std::optional<DibLayout> MeasureDib(const DibView& dib);

// Decodes an uncompressed DIB (1, 4, 8, 16, 24 or 32 bits; 12-byte core or 40-byte and larger
// info headers; bottom-up or top-down rows). Every offset, size and count is checked against
// the bytes given; anything that does not fit, or that would be absurdly large, gives nothing.
std::optional<DecodedDib> DecodeDib(const DibView& dib);
// The same into out, whose pixel buffer is reused; false (out unspecified) when DecodeDib
// would give nothing.
bool DecodeDibInto(const DibView& dib, DecodedDib& out);
// Rows firstRow.. of the picture measured as layout, counted from the top, their first width
// pixels each, into out, stride pixels apart: as DecodeDibInto gives them, without a picture
// of its own. False when the rows or width lie outside it.
bool DecodeDibRows(const DibView& dib, const DibLayout& layout, int firstRow, int rows, int width,
                   std::uint32_t* out, std::size_t stride);

}  // namespace orvalo
