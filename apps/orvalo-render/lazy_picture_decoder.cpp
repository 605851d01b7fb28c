#include "lazy_picture_decoder.h"

#include <algorithm>
#include <array>

#include "qt_module.h"

namespace orvalo {

namespace {

// How every JPEG file starts: start of image, then a marker.
constexpr std::array<std::uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};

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

namespace {

bool StartsAsJpeg(int fd, std::int64_t size) {
    std::vector<std::uint8_t> start;
    return ReadFileStart(fd, std::min<std::int64_t>(size, kJpegSignature.size()), start) &&
           std::equal(kJpegSignature.begin(), kJpegSignature.end(), start.begin(), start.end());
}

}  // namespace

std::optional<PictureInfo> LazyPictureDecoder::MeasureFile(int fd, std::int64_t size) {
    if (StartsAsJpeg(fd, size)) return PictureDecoder::MeasureFile(fd, size);
    PictureDecoder* decoder = Loaded();
    if (decoder == nullptr) return std::nullopt;
    return decoder->MeasureFile(fd, size);
}

std::shared_ptr<const DecodedPicture> LazyPictureDecoder::DecodeFile(int fd, std::int64_t size,
                                                                     int width, int height) {
    if (StartsAsJpeg(fd, size)) return PictureDecoder::DecodeFile(fd, size, width, height);
    PictureDecoder* decoder = Loaded();
    if (decoder == nullptr) return nullptr;
    return decoder->DecodeFile(fd, size, width, height);
}

}  // namespace orvalo
