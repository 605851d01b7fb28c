#include "output/bmp_header.h"

#include "output/dib_decoder.h"

namespace orvalo {

using little_endian::I16;
using little_endian::I32;
using little_endian::U16;
using little_endian::U32;

namespace {

constexpr int kPaletteDepth = 8;
constexpr std::uint32_t kFullPalette = 256;
constexpr std::uint16_t kPaletteVersion = 0x0300;
// Offsets of the 40-byte layout, counted from the start of the file.
constexpr std::size_t kWidthAt = 18;
constexpr std::size_t kHeightAt = 22;
constexpr std::size_t kDepthAt = 28;
constexpr std::size_t kCompressionAt = 30;
constexpr std::size_t kColoursUsedAt = 46;
constexpr std::size_t kColourTableAt = 54;
constexpr std::size_t kMeasuredBytes = kColoursUsedAt + 4;

std::vector<std::uint8_t> PaletteRecord(std::span<const std::uint8_t> header) {
    std::uint32_t n = U32(header, kColoursUsedAt);
    // More than 256 colours cannot belong to 8 bits a pixel.
    if (n == 0 || n > kFullPalette) n = kFullPalette;
    // Nothing is read beyond the header the caller gave.
    const std::size_t room = (header.size() - kColourTableAt) / 4;
    if (n > room) n = static_cast<std::uint32_t>(room);
    std::vector<std::uint8_t> record;
    record.reserve(4 + 4 * n);
    record.push_back(kPaletteVersion & 0xFF);
    record.push_back(kPaletteVersion >> 8);
    record.push_back(static_cast<std::uint8_t>(n % 256));
    record.push_back(static_cast<std::uint8_t>(n / 256));
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::size_t at = kColourTableAt + 4 * static_cast<std::size_t>(i);
        record.push_back(header[at + 2]);  // red
        record.push_back(header[at + 1]);  // green
        record.push_back(header[at]);      // blue
        record.push_back(header[at + 3]);  // flags
    }
    return record;
}

}  // namespace

bool StartsAsBmp(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

BmpMeasure MeasureBmpHeader(std::span<const std::uint8_t> header) {
    BmpMeasure m;
    // Too short to say: read like a file whose missing bytes are blanks, so compressed.
    if (header.size() < kMeasuredBytes) {
        m.compressed = true;
        return m;
    }
    if (U32(header, kCompressionAt) != 0) {
        m.compressed = true;
        return m;
    }
    std::int64_t width = I32(header, kWidthAt);
    std::int64_t height = I32(header, kHeightAt);
    if (U32(header, kBmpFileHeaderSize) == kCoreHeaderSize) {
        // The 40-byte offsets would read width and height of a core header as one 32-bit
        // number and planes with depth as the other.
        width = U16(header, kWidthAt);
        height = U16(header, 20);
    }
    // Rows stored top-down have a negative height; the picture is as high either way.
    if (height < 0) height = -height;
    // A picture without width cannot be fitted; an absurd one is never decoded.
    if (width > 0 && height > 0 && width <= kMaxDibSide && height <= kMaxDibSide) {
        m.width = width;
        m.height = height;
    }
    if (U16(header, kDepthAt) == kPaletteDepth && header.size() >= kColourTableAt) {
        m.palette = PaletteRecord(header);
    }
    return m;
}

std::optional<DibView> BmpFileBitmap(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kBmpFileHeaderSize + 2 || !StartsAsBmp(bytes)) return std::nullopt;
    // The pixel offset is read as a signed 16-bit number; a negative one, or one whose upper
    // half is set (the pixels then lie elsewhere), points at no pixels.
    const int offset = I16(bytes, 10);
    if (offset < 0 || U16(bytes, 12) != 0) return std::nullopt;
    const std::size_t headerSize = U16(bytes, kBmpFileHeaderSize);
    if (kBmpFileHeaderSize + headerSize > bytes.size()) return std::nullopt;
    int sourceWidth = 0;
    int sourceHeight = 0;
    switch (headerSize) {
        case 12:
            sourceWidth = I16(bytes, 18);
            sourceHeight = I16(bytes, 20);
            break;
        case 40:
        case 108:  // V4 and V5 headers begin with the 40-byte one
        case 124:
            sourceWidth = I16(bytes, 18);
            sourceHeight = I16(bytes, 22);
            break;
        default:
            return std::nullopt;  // no known source size
    }
    const auto pixels = static_cast<std::size_t>(offset);
    if (pixels < kBmpFileHeaderSize + headerSize || pixels > bytes.size()) return std::nullopt;

    // Top-down rows come with a negative height; the decoder turns them, so the source
    // rectangle is always the upright picture.
    if (sourceHeight < 0) sourceHeight = -sourceHeight;
    const DibView dib{bytes.subspan(kBmpFileHeaderSize), bytes.subspan(pixels), sourceWidth,
                      sourceHeight};
    const std::optional<DibLayout> layout = MeasureDib(dib);
    if (!layout || layout->width != sourceWidth || layout->height != sourceHeight) {
        return std::nullopt;
    }
    return dib;
}

}  // namespace orvalo
