#pragma once

#include <optional>

#include "output/picture_decoder.h"

namespace orvalo {

// Reads pictures through the Qt module's decoder, loading the module with the first picture
// that is no BMP file; without the module such pictures cannot be read.
class LazyPictureDecoder final : public PictureDecoder {
  public:
    std::optional<PictureInfo> Measure(std::span<const std::uint8_t> bytes) override;
    std::shared_ptr<const DecodedPicture> Decode(std::span<const std::uint8_t> bytes, int width,
                                                 int height) override;
};

}  // namespace orvalo
