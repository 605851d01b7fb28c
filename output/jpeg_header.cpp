#include "output/jpeg_header.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace orvalo {

namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kApp14 = 0xEE;
constexpr std::uint8_t kTem = 0x01;

// Start-of-frame markers: 0xC0..0xCF without DHT (C4), JPG (C8) and DAC (CC).
bool IsFrame(std::uint8_t m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}
bool IsRestart(std::uint8_t m) { return m >= 0xD0 && m <= 0xD7; }

int Be16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] << 8 | b[at + 1]; }

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

// As libjpeg's jdinput.c and jdcoefct.c size a component's whole-image coefficient array;
// zero when a sampling factor is out of range.
std::int64_t CoefficientBytes(int width, int height, std::span<const std::uint8_t> components) {
    constexpr std::int64_t kBlock = 8;
    constexpr std::int64_t kBytesPerBlock = 64 * 2;
    int maxH = 1, maxV = 1;
    for (std::size_t c = 0; c + 3 <= components.size(); c += 3) {
        const int h = components[c + 1] >> 4, v = components[c + 1] & 0x0F;
        if (h < 1 || h > 4 || v < 1 || v > 4) return 0;
        maxH = std::max(maxH, h);
        maxV = std::max(maxV, v);
    }
    std::int64_t bytes = 0;
    for (std::size_t c = 0; c + 3 <= components.size(); c += 3) {
        const int h = components[c + 1] >> 4, v = components[c + 1] & 0x0F;
        const std::int64_t across = CeilDiv(std::int64_t{width} * h, kBlock * maxH);
        const std::int64_t down = CeilDiv(std::int64_t{height} * v, kBlock * maxV);
        bytes += CeilDiv(across, h) * h * CeilDiv(down, v) * v * kBytesPerBlock;
    }
    return bytes;
}

constexpr std::uint8_t kApp1 = 0xE1;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
// EXIF allows five IFDs; a few more are read for what later versions may add.
constexpr int kMostIfds = 10;
constexpr std::size_t kExifStart = 6;  // "Exif" and two zero bytes before the TIFF header
constexpr std::size_t kIfdEntry = 12;

// The orientation tag of the EXIF data (APP1 segments, one after the other), as a photo
// program finds it: the first one in the IFDs read in their chain, only forward through the
// data; 0 for none, -1 for data that does not read or a tag that is not one short of 1 to 8.
int ExifOrientation(std::span<const std::uint8_t> exif) {
    static constexpr std::uint8_t kExif[kExifStart] = {'E', 'x', 'i', 'f', 0, 0};
    if (exif.size() < kExifStart + 8 || !std::equal(kExif, kExif + kExifStart, exif.begin()))
        return -1;
    const std::span<const std::uint8_t> tiff = exif.subspan(kExifStart);
    bool little = false;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        little = true;
    else if (!(tiff[0] == 'M' && tiff[1] == 'M'))
        return -1;
    const auto u16 = [&](std::size_t at) -> std::uint32_t {
        const std::uint32_t first = tiff[at];
        const std::uint32_t second = tiff[at + 1];
        return little ? first | second << 8 : first << 8 | second;
    };
    const auto u32 = [&](std::size_t at) -> std::uint32_t {
        return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    if (u16(2) != 42) return -1;
    std::uint32_t offset = u32(4);
    std::size_t at = 8;  // what has been read
    for (int ifd = 0; ifd < kMostIfds; ++ifd) {
        // Never backwards, though the format allows it.
        if (offset < at || offset >= tiff.size()) return -1;
        at = offset;
        if (at + 2 > tiff.size()) return -1;
        std::uint32_t entries = u16(at);
        at += 2;
        for (; entries > 0; --entries, at += kIfdEntry) {
            if (at + kIfdEntry > tiff.size()) return -1;
            if (u16(at) != kOrientationTag) continue;
            const std::uint32_t value = u16(at + 8);
            if (u16(at + 2) != kShortType || u32(at + 4) != 1 || value < 1 || value > 8) return -1;
            return static_cast<int>(value);
        }
        if (at + 4 > tiff.size()) return -1;
        offset = u32(at);
        at += 4;
        if (offset == 0) return 0;
    }
    return -1;
}

bool EndsWithEndOfImage(std::span<const std::uint8_t> bytes) {
    // Some writers pad the file after the marker; zeros only.
    std::size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == 0) --end;
    return end >= 2 && bytes[end - 2] == kMarker && bytes[end - 1] == kEndOfImage;
}

}  // namespace

std::optional<JpegHeader> ReadJpegHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != kMarker || bytes[1] != kStartOfImage) return std::nullopt;
    JpegHeader header;
    bool frame = false;
    std::vector<std::uint8_t> exif;
    std::size_t at = 2;
    for (;;) {
        if (at >= bytes.size() || bytes[at] != kMarker) return std::nullopt;
        // Any number of fill bytes may stand before a marker.
        while (at < bytes.size() && bytes[at] == kMarker) ++at;
        if (at >= bytes.size()) return std::nullopt;
        const std::uint8_t marker = bytes[at++];
        if (marker == kTem) continue;
        // Another start, an end or a restart before the first scan: no sound file.
        if (marker == 0 || marker == kStartOfImage || marker == kEndOfImage || IsRestart(marker))
            return std::nullopt;
        if (at + 2 > bytes.size()) return std::nullopt;
        const auto length = static_cast<std::size_t>(Be16(bytes, at));
        if (length < 2 || at + length > bytes.size()) return std::nullopt;
        const std::span<const std::uint8_t> data = bytes.subspan(at + 2, length - 2);
        at += length;
        if (IsFrame(marker)) {
            if (frame || data.size() < 6) return std::nullopt;
            frame = true;
            header.precision = data[0];
            header.height = Be16(data, 1);
            header.width = Be16(data, 3);
            header.components = data[5];
            if (data.size() != 6 + 3 * static_cast<std::size_t>(header.components) ||
                header.width == 0 || header.height == 0 || header.components == 0)
                return std::nullopt;
            header.progressive = marker == 0xC2;
            header.coefficientBytes =
                CoefficientBytes(header.width, header.height, data.subspan(6));
            if (header.coefficientBytes == 0) return std::nullopt;
            header.plainCoding = marker == 0xC0 || marker == 0xC1 || marker == 0xC2;
        } else if (marker == kApp1) {
            exif.insert(exif.end(), data.begin(), data.end());
        } else if (marker == kApp14) {
            header.adobe = data.size() >= 5 && data[0] == 'A' && data[1] == 'd' && data[2] == 'o' &&
                           data[3] == 'b' && data[4] == 'e';
        } else if (marker == kStartOfScan) {
            if (!frame) return std::nullopt;
            header.complete = EndsWithEndOfImage(bytes);
            if (!exif.empty()) header.orientation = std::max(1, ExifOrientation(exif));
            return header;
        }
    }
}

bool PassesThrough(const JpegHeader& header) {
    return header.plainCoding && header.complete && header.precision == 8 &&
           (header.components == 1 || header.components == 3);
}

}  // namespace orvalo
