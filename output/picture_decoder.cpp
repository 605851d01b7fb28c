#include "output/picture_decoder.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "output/bmp_header.h"
#include "output/dib_decoder.h"
#include "output/jpeg_codec.h"

namespace orvalo {

namespace {

constexpr std::uint16_t kDepth = 32;

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8 & 0xFF);
}
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

}  // namespace

std::int64_t PictureInfo::DecodeBytes(int width, int height) const {
    if (jpeg) return JpegDecodeBytes(*jpeg, orientation, width, height);
    // Read whole, made opaque, then scaled and copied out; a JPEG of unknown coding decoded
    // whole, with the coefficients of a progressive one.
    const std::int64_t pixels = std::int64_t{stored.width} * stored.height;
    const std::int64_t out = std::int64_t{width} * height * 4;
    if (jpegFile) return pixels * (4 + 4 + 3 * 2) + out;
    return 2 * pixels * 4 + 2 * out;
}

bool ReadFileStart(int fd, std::int64_t size, std::vector<std::uint8_t>& bytes) {
    if (size < 0) return false;
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            bytes.clear();
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::shared_ptr<const DecodedPicture> PictureDecoder::DecodeFile(int fd, std::int64_t size,
                                                                 int width, int height) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileStart(fd, size, bytes)) return nullptr;
    return Decode(bytes, width, height);
}

std::optional<PictureInfo> PictureDecoder::MeasureFile(int fd, std::int64_t size) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileStart(fd, size, bytes)) return std::nullopt;
    return Measure(bytes);
}

DecodedPicture BlankPicture(int width, int height) {
    DecodedPicture p;
    if (width <= 0 || height <= 0 || width > kMaxDibSide || height > kMaxDibSide ||
        std::int64_t{width} * height > kMaxDibPixels)
        return p;
    p.width = width;
    p.height = height;
    p.header.assign(kInfoHeaderSize, 0);
    Put32(p.header, 0, kInfoHeaderSize);
    Put32(p.header, 4, static_cast<std::uint32_t>(width));
    // A negative height: the rows run top-down.
    Put32(p.header, 8, static_cast<std::uint32_t>(-height));
    Put16(p.header, 12, 1);
    Put16(p.header, 14, kDepth);
    p.bits.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    return p;
}

}  // namespace orvalo
