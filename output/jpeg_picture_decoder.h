#pragma once

#include "output/picture_decoder.h"

namespace orvalo {

// JPEG files read without Qt: measured from their markers, turned upright by their EXIF
// orientation and decoded by libjpeg, as Qt's decoder reads them. Only files whose markers
// read cleanly are taken; for any other bytes Measure finds nothing and Decode gives null, so
// a decoder behind it can be asked instead.
class JpegPictureDecoder final : public PictureDecoder {
  public:
    // Whether the bytes are a JPEG file this decoder takes.
    static bool Takes(std::span<const std::uint8_t> bytes);
    std::optional<PictureInfo> Measure(std::span<const std::uint8_t> bytes) override;
    std::shared_ptr<const DecodedPicture> Decode(std::span<const std::uint8_t> bytes, int width,
                                                 int height) override;
};

}  // namespace orvalo
