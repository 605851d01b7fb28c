#pragma once

#include <mutex>

#include "output/picture_decoder.h"

class QImageReader;

namespace orvalo {

// Photos measured by Qt's image readers: JPEG and PNG built in, WebP, TIFF and GIF when their
// image format plugins are installed; turned upright by their orientation tag. JPEG files are
// decoded by libjpeg, scaled on the way; the others by Qt's readers.
class QtPictureDecoder final : public PictureDecoder {
  public:
    std::optional<PictureInfo> Measure(std::span<const std::uint8_t> bytes) override;
    // A JPEG file read whole; any other as far as Qt's reader reads for its header.
    std::optional<PictureInfo> MeasureFile(int fd, std::int64_t size) override;
    std::shared_ptr<const DecodedPicture> Decode(std::span<const std::uint8_t> bytes, int width,
                                                 int height) override;
    // A JPEG file read whole; any other read from the file as Qt's reader goes.
    std::shared_ptr<const DecodedPicture> DecodeFile(int fd, std::int64_t size, int width,
                                                     int height) override;

  private:
    // What the reader finds; bytes are the file's, needed for a JPEG (none: nothing found).
    std::optional<PictureInfo> MeasureWith(QImageReader& reader,
                                           std::span<const std::uint8_t> bytes);
    // The picture the reader gives, on white and scaled; bytes are the file's, needed for a
    // JPEG (none: the picture is not decoded here).
    std::shared_ptr<const DecodedPicture> DecodeWith(QImageReader& reader,
                                                     std::span<const std::uint8_t> bytes, int width,
                                                     int height);

    std::mutex wholeReads_;
};

}  // namespace orvalo
