#include "output/dib_decoder.h"

#include <cstddef>

#include "output/bmp_header.h"

namespace orvalo {

using little_endian::I32;
using little_endian::U16;
using little_endian::U32;

namespace {

constexpr std::uint32_t kUncompressed = 0;

bool KnownDepth(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

std::uint32_t Opaque(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// The colour table as 0xAARRGGBB: RGBTRIPLEs after a core header, RGBQUADs otherwise.
std::vector<std::uint32_t> ColourTable(const DibView& dib, const DibLayout& layout) {
    const std::size_t entry = layout.headerSize == kCoreHeaderSize ? 3 : 4;
    std::vector<std::uint32_t> table(static_cast<std::size_t>(layout.colourCount));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(layout.headerSize) + i * entry;
        table[i] = Opaque(dib.header[at + 2], dib.header[at + 1], dib.header[at]);
    }
    return table;
}

std::uint32_t Expand5(std::uint32_t v) { return v << 3 | v >> 2; }

}  // namespace

std::optional<DibLayout> MeasureDib(const DibView& dib) {
    const auto& h = dib.header;
    if (h.size() < 4) return std::nullopt;
    const std::uint32_t headerSize = U32(h, 0);
    DibLayout layout;
    std::int64_t height = 0;
    std::uint32_t clrUsed = 0;
    if (headerSize == kCoreHeaderSize) {
        if (h.size() < kCoreHeaderSize) return std::nullopt;
        layout.width = static_cast<int>(U16(h, 4));
        height = U16(h, 6);
        layout.bitsPerPixel = static_cast<int>(U16(h, 10));
    } else if (headerSize >= kInfoHeaderSize && headerSize <= h.size()) {
        // Later headers (V4, V5) extend the 40-byte one; their extra fields are not needed
        // for uncompressed pixels.
        layout.width = I32(h, 4);
        height = I32(h, 8);
        layout.bitsPerPixel = static_cast<int>(U16(h, 14));
        if (U32(h, 16) != kUncompressed) return std::nullopt;
        clrUsed = U32(h, 32);
    } else {
        return std::nullopt;
    }
    layout.headerSize = static_cast<int>(headerSize);
    layout.topDown = height < 0;
    if (height < 0) height = -height;
    if (layout.width <= 0 || height <= 0) return std::nullopt;
    if (layout.width > kMaxDibSide || height > kMaxDibSide) return std::nullopt;
    layout.height = static_cast<int>(height);
    if (!KnownDepth(layout.bitsPerPixel)) return std::nullopt;
    if (std::int64_t{layout.width} * layout.height > kMaxDibPixels) return std::nullopt;

    if (layout.bitsPerPixel <= 8) {
        const std::uint32_t full = 1u << layout.bitsPerPixel;
        layout.colourCount = static_cast<int>(clrUsed == 0 || clrUsed > full ? full : clrUsed);
        const std::size_t entry = headerSize == kCoreHeaderSize ? 3 : 4;
        if (headerSize + static_cast<std::size_t>(layout.colourCount) * entry > h.size()) {
            return std::nullopt;
        }
    }

    layout.rowStride = (std::int64_t{layout.width} * layout.bitsPerPixel + 31) / 32 * 4;
    const std::int64_t bytes = layout.rowStride * layout.height;
    if (bytes > kMaxDibBytes || bytes > static_cast<std::int64_t>(dib.bits.size())) {
        return std::nullopt;
    }
    return layout;
}

std::optional<DecodedDib> DecodeDib(const DibView& dib) {
    DecodedDib out;
    if (!DecodeDibInto(dib, out)) return std::nullopt;
    return out;
}

namespace {

// The first count pixels of the picture's row (counted from the top) into dst.
void DecodeRow(const DibView& dib, const DibLayout& layout, const std::vector<std::uint32_t>& table,
               int row, std::size_t count, std::uint32_t* dst) {
    // An index past the colour table has no colour of its own; it is drawn black.
    auto indexed = [&table](std::uint32_t i) {
        return i < table.size() ? table[i] : Opaque(0, 0, 0);
    };
    // Bottom-up files store the lowest row first.
    const int fileRow = layout.topDown ? row : layout.height - 1 - row;
    const auto rowStart = static_cast<std::size_t>(fileRow * layout.rowStride);
    const std::span<const std::uint8_t> src =
        dib.bits.subspan(rowStart, static_cast<std::size_t>(layout.rowStride));
    // One loop per depth: the depth is the same for every pixel.
    switch (layout.bitsPerPixel) {
        case 1:
            for (std::size_t x = 0; x < count; ++x)
                dst[x] = indexed((src[x / 8] >> (7 - x % 8)) & 1u);
            break;
        case 4:
            for (std::size_t x = 0; x < count; ++x)
                dst[x] = indexed((src[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xFu);
            break;
        case 8:
            for (std::size_t x = 0; x < count; ++x) dst[x] = indexed(src[x]);
            break;
        case 16:
            for (std::size_t x = 0; x < count; ++x) {
                const std::uint32_t v = U16(src, x * 2);  // x-5-5-5
                dst[x] = Opaque(Expand5(v >> 10 & 0x1F), Expand5(v >> 5 & 0x1F), Expand5(v & 0x1F));
            }
            break;
        case 24:
            for (std::size_t x = 0; x < count; ++x)
                dst[x] = Opaque(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
            break;
        default:
            for (std::size_t x = 0; x < count; ++x)
                dst[x] = Opaque(src[x * 4 + 2], src[x * 4 + 1], src[x * 4]);
            break;
    }
}

}  // namespace

bool DecodeDibInto(const DibView& dib, DecodedDib& out) {
    const std::optional<DibLayout> measured = MeasureDib(dib);
    if (!measured) return false;
    const DibLayout& layout = *measured;
    const std::vector<std::uint32_t> table = ColourTable(dib, layout);
    out.width = layout.width;
    out.height = layout.height;
    out.pixels.resize(static_cast<std::size_t>(layout.width) *
                      static_cast<std::size_t>(layout.height));
    const auto width = static_cast<std::size_t>(layout.width);
    for (int row = 0; row < layout.height; ++row)
        DecodeRow(dib, layout, table, row, width,
                  out.pixels.data() + static_cast<std::size_t>(row) * width);
    return true;
}

bool DecodeDibRows(const DibView& dib, const DibLayout& layout, int firstRow, int rows, int width,
                   std::uint32_t* out, std::size_t stride) {
    if (firstRow < 0 || rows < 0 || firstRow + rows > layout.height || width < 0 ||
        width > layout.width)
        return false;
    const std::vector<std::uint32_t> table = ColourTable(dib, layout);
    for (int row = 0; row < rows; ++row)
        DecodeRow(dib, layout, table, firstRow + row, static_cast<std::size_t>(width),
                  out + static_cast<std::size_t>(row) * stride);
    return true;
}

}  // namespace orvalo
