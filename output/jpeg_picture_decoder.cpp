#include "output/jpeg_picture_decoder.h"

#include "output/jpeg_codec.h"
#include "output/jpeg_header.h"

namespace orvalo {

bool JpegPictureDecoder::Takes(std::span<const std::uint8_t> bytes) {
    const std::optional<JpegHeader> header = ReadJpegHeader(bytes);
    return header && header->precision == 8 && JpegHeaderReads(bytes);
}

std::optional<PictureInfo> JpegPictureDecoder::Measure(std::span<const std::uint8_t> bytes) {
    if (!Takes(bytes)) return std::nullopt;
    const std::optional<JpegHeader> header = ReadJpegHeader(bytes);
    if (!header) return std::nullopt;
    PictureInfo info;
    info.stored = PictureSize{header->width, header->height};
    info.orientation = header->orientation;
    info.upright = UprightSize(info.stored, info.orientation);
    info.jpegFile = true;
    // JPEG is scaled while it is decoded: only the pixels count.
    info.tooLarge = std::int64_t{header->width} * header->height > kMaxPicturePixels;
    info.jpeg = header;
    return info;
}

std::shared_ptr<const DecodedPicture> JpegPictureDecoder::Decode(
    std::span<const std::uint8_t> bytes, int width, int height) {
    if (BlankPicture(width, height).width == 0 || !Takes(bytes)) return nullptr;
    const std::optional<JpegHeader> header = ReadJpegHeader(bytes);
    if (!header || std::int64_t{header->width} * header->height > kMaxPicturePixels) return nullptr;
    return DecodeJpeg(bytes, header->orientation, width, height, kDecodeBudgetBytes);
}

}  // namespace orvalo
