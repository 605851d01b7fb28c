#pragma once

#include <mutex>

#include "output/picture_decoder.h"

namespace orvalo {

// Photos read by Qt's image readers: JPEG and PNG built in, WebP, TIFF and GIF when their
// image format plugins are installed; turned upright by their orientation tag.
class QtPictureDecoder final : public PictureDecoder {
  public:
    std::optional<PictureSize> Measure(std::span<const std::uint8_t> bytes) override;
    std::shared_ptr<const DecodedPicture> Decode(std::span<const std::uint8_t> bytes, int width,
                                                 int height) override;

  private:
    // Pictures read whole (all but JPEG) are read one at a time, so pictures decoded side by
    // side never hold more than one allocation limit of whole pictures.
    std::mutex wholeReads_;
};

// A reader never allocates more than this for one picture; a picture that could only be
// read whole and needs more is refused when it is measured.
inline constexpr int kPictureAllocationLimitMb = 128;

}  // namespace orvalo
