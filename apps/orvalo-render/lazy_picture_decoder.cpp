#include "lazy_picture_decoder.h"

#include "qt_module.h"

namespace orvalo {

namespace {

PictureDecoder* Loaded() {
    const QtModule* module = LoadQtModule();
    return module != nullptr ? module->pictureDecoder() : nullptr;
}

}  // namespace

std::optional<PictureInfo> LazyPictureDecoder::Measure(std::span<const std::uint8_t> bytes) {
    if (JpegPictureDecoder::Takes(bytes)) return jpeg_.Measure(bytes);
    PictureDecoder* decoder = Loaded();
    if (decoder == nullptr) return std::nullopt;
    return decoder->Measure(bytes);
}

std::shared_ptr<const DecodedPicture> LazyPictureDecoder::Decode(
    std::span<const std::uint8_t> bytes, int width, int height) {
    if (JpegPictureDecoder::Takes(bytes)) return jpeg_.Decode(bytes, width, height);
    PictureDecoder* decoder = Loaded();
    if (decoder == nullptr) return nullptr;
    return decoder->Decode(bytes, width, height);
}

}  // namespace orvalo
