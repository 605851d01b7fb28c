#pragma once

#include <optional>

#include "output/jpeg_picture_decoder.h"
#include "output/picture_decoder.h"

namespace orvalo {

// Reads JPEG files whose markers read cleanly without Qt, and every other picture through the
// Qt module's decoder, loading the module with the first such picture; without the module those
// cannot be read.
class LazyPictureDecoder final : public PictureDecoder {
  public:
    std::optional<PictureInfo> Measure(std::span<const std::uint8_t> bytes) override;
    std::shared_ptr<const DecodedPicture> Decode(std::span<const std::uint8_t> bytes, int width,
                                                 int height) override;
    // JPEG files read whole as Decode reads them; the others as the Qt module's decoder goes.
    std::optional<PictureInfo> MeasureFile(int fd, std::int64_t size) override;
    std::shared_ptr<const DecodedPicture> DecodeFile(int fd, std::int64_t size, int width,
                                                     int height) override;

  private:
    JpegPictureDecoder jpeg_;
};

}  // namespace orvalo
