#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "output/page_canvas.h"

namespace orvalo {

// Little-endian fields of a picture file; the caller makes sure they lie inside the bytes.
namespace little_endian {
inline std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}
inline std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}
inline int I16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(U16(b, at)));
}
inline std::int32_t I32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(U32(b, at));
}
}  // namespace little_endian

inline constexpr std::size_t kBmpFileHeaderSize = 14;  // "BM", file size, reserved, pixel offset
// Sizes of the two header layouts of a bitmap: the old core header and the info header.
inline constexpr std::uint32_t kCoreHeaderSize = 12;
inline constexpr std::uint32_t kInfoHeaderSize = 40;

// Whether the bytes begin as a BMP file does ("BM").
bool StartsAsBmp(std::span<const std::uint8_t> bytes);

// What the loader learns from the first bytes of a BMP file (blanks where the file was
// shorter), read at the offsets of the 40-byte info header whatever its size says.
struct BmpMeasure {
    bool compressed = false;  // compression field not 0: the file is refused
    // Width and height in pixels, 0 when the picture has no usable size.
    std::int64_t width = 0;
    std::int64_t height = 0;
    // The logical palette of an 8-bit picture: version, count, then red, green, blue, flags per
    // entry. Empty for other depths.
    std::vector<std::uint8_t> palette;
};
BmpMeasure MeasureBmpHeader(std::span<const std::uint8_t> header);

// The bitmap a whole BMP file holds, as views into its bytes, or nothing when the file is not
// one that can be drawn safely (not "BM", pixel offset or header size pointing outside, no
// known source size, rows that do not fit).
std::optional<DibView> BmpFileBitmap(std::span<const std::uint8_t> file);

}  // namespace orvalo
