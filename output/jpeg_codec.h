#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "output/jpeg_header.h"
#include "output/picture_decoder.h"

namespace orvalo {

// JPEG files read and written with libjpeg, without Qt. Decoding scales on the way: libjpeg
// decodes at 1/8 .. 8/8 of the stored size almost as fast as it reads, so a picture is
// decoded at the smallest of those steps that still has the pixels it prints with.

// Whether libjpeg reads the file's header and tables up to its first scan, as every reader
// built on it does before it tells a picture's size.
bool JpegHeaderReads(std::span<const std::uint8_t> bytes);

// The upright size of a picture stored as stored and turned by orientation (EXIF 1..8).
PictureSize UprightSize(PictureSize stored, int orientation);

// The step, in eighths, at which a picture decodes to at least width x height stored pixels.
int JpegScaleEighths(const JpegHeader& header, int width, int height);

// The bytes decoding to width x height upright pixels holds at its peak: a progressive file
// keeps all its coefficients, two bytes per sample at full size whatever the scale; every file
// its scaled pixels, those resampled, and the picture made of them.
std::int64_t JpegDecodeBytes(const JpegHeader& header, int orientation, int width, int height);

// The picture turned upright by orientation and resampled to exactly width x height, or null
// when it cannot be decoded. Grey, colour, CMYK and YCCK (Adobe's inverted samples too) come
// out in their colours; a cut-off file gives what could be read. libjpeg is held to
// memoryLimit bytes; a file of absurdly many scans is given up.
std::shared_ptr<const DecodedPicture> DecodeJpeg(std::span<const std::uint8_t> bytes,
                                                 int orientation, int width, int height,
                                                 std::int64_t memoryLimit);

// The picture as a baseline JPEG of the quality (1..100); empty when it cannot be written.
std::vector<std::uint8_t> EncodeJpeg(const DecodedPicture& picture, int quality);

}  // namespace orvalo
