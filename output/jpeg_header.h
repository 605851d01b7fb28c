#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace orvalo {

// What the markers of a JPEG file up to its first scan say.
struct JpegHeader {
    int width = 0;  // as stored, before any orientation is applied
    int height = 0;
    int components = 0;  // 1 grey, 3 colour, 4 CMYK or YCCK
    int precision = 0;   // bits per sample
    bool progressive = false;
    // Baseline or extended sequential with Huffman coding, or progressive: what document
    // formats take as it stands. Arithmetic coding, lossless and hierarchical files are not.
    bool plainCoding = false;
    bool adobe = false;  // an Adobe APP14 segment: CMYK samples are stored inverted
    // The file ends with its end-of-image marker (a cut-off file does not).
    bool complete = false;
    // The coefficient blocks of all components at full size, two bytes a coefficient, padded
    // to whole sampling units as libjpeg allocates them: what a progressive file holds while
    // it is decoded, at any scale.
    std::int64_t coefficientBytes = 0;
    // How the picture is turned upright, as the orientation tag of its EXIF data (the APP1
    // segments before the scan) says: 1 to 8, or 1 when there is none or it does not read.
    int orientation = 1;
};

// Walks the markers from the start of the image to the first scan without decoding anything.
// Nothing when the bytes are no JPEG or its structure does not read cleanly: a segment running
// past the end, a frame header of the wrong length, no frame before the scan, two frames, or a
// frame of zero width or height.
std::optional<JpegHeader> ReadJpegHeader(std::span<const std::uint8_t> bytes);

// Whether a document may carry the file byte for byte: a complete 8-bit grey or colour JPEG
// in plain coding. CMYK is left out, as document writers store it without the inverting
// decode the Adobe samples need.
bool PassesThrough(const JpegHeader& header);

}  // namespace orvalo
