#pragma once

#include <mutex>

#include "output/picture_decoder.h"

namespace orvalo {

// Photos measured by Qt's image readers: JPEG and PNG built in, WebP, TIFF and GIF when their
// image format plugins are installed; turned upright by their orientation tag. JPEG files are
// decoded by libjpeg, scaled on the way; the others by Qt's readers.
class QtPictureDecoder final : public PictureDecoder {
  public:
    std::optional<PictureInfo> Measure(std::span<const std::uint8_t> bytes) override;
    std::shared_ptr<const DecodedPicture> Decode(std::span<const std::uint8_t> bytes, int width,
                                                 int height) override;

  private:
    std::mutex wholeReads_;
};

}  // namespace orvalo
