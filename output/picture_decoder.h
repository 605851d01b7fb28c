#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "output/jpeg_header.h"
#include "output/page_canvas.h"

namespace orvalo {

// The upright size of a picture in pixels, its orientation already applied.
struct PictureSize {
    int width = 0;
    int height = 0;
};

// What measuring a picture finds, without decoding it.
struct PictureInfo {
    PictureSize upright;  // orientation applied
    PictureSize stored;   // as the file holds it
    int orientation = 1;  // EXIF orientation: 1 as stored, 2..8 mirrored and turned
    bool jpegFile = false;
    // More than the decoder will read, whatever memory there is.
    bool tooLarge = false;
    // The markers of a JPEG file, when they read cleanly up to its first scan.
    std::optional<JpegHeader> jpeg;

    // What decoding it to width x height upright pixels holds in memory at its peak.
    std::int64_t DecodeBytes(int width, int height) const;
};

// All decodes of one run together hold at most this much. A 24-megapixel progressive JPEG
// needs about 170 MB at its peak, a 50-megapixel one 330 MB: every camera's photo fits, and
// two pictures of phones decode side by side, while a header that claims 20,000 x 20,000
// pixels (2.4 GB) is refused before anything is decoded.
inline constexpr std::int64_t kDecodeBudgetBytes = std::int64_t{512} * 1024 * 1024;

// A picture that is read whole (all but JPEG) may hold at most this much; Qt's readers are
// held to it.
inline constexpr int kPictureAllocationLimitMb = 128;

// More pixels than any camera takes: such a header is a lie or a bomb.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{400} * 1000 * 1000;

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
    // Size and orientation from the header, or nothing when the bytes are no picture this
    // decoder reads.
    virtual std::optional<PictureInfo> Measure(std::span<const std::uint8_t> bytes) = 0;
    // The picture upright and scaled to exactly width x height pixels, or nothing when it
    // cannot be decoded (a damaged file may give a picture drawn partly).
    virtual std::shared_ptr<const DecodedPicture> Decode(std::span<const std::uint8_t> bytes,
                                                         int width, int height) = 0;
    // The same for the size bytes of an open file, read from its start: a decoder that reads a
    // picture whole may read the file as it goes, so the file's bytes are never held beside the
    // whole picture. This one reads the file whole first.
    virtual std::shared_ptr<const DecodedPicture> DecodeFile(int fd, std::int64_t size, int width,
                                                             int height);
    // What Measure finds in the size bytes of an open file, read from its start: a decoder that
    // reads a picture's header may read only that. This one reads the file whole first.
    virtual std::optional<PictureInfo> MeasureFile(int fd, std::int64_t size);
};

// The first size bytes of an open file, read from its start; false when they cannot all be read.
bool ReadFileStart(int fd, std::int64_t size, std::vector<std::uint8_t>& bytes);

}  // namespace orvalo
