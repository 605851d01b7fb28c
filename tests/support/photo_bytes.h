#pragma once

// Picture files made for the photo tests: marked pictures in Qt's formats, JPEGs turned by an
// orientation tag, CMYK JPEGs, and headers that claim more pixels than the file holds.

// jpeglib.h needs the size types declared before it.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace orvalo::photo_test {

using Bytes = std::vector<std::uint8_t>;

// A w x h picture, red in its top left quarter, blue in its top right, green below.
inline QImage Marked(int w, int h, bool transparentBottom = false) {
    QImage image(w, h, transparentBottom ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            QRgb c = y < h / 2 ? (x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255)) : qRgb(0, 160, 0);
            if (transparentBottom && y >= h / 2) c = qRgba(0, 0, 0, 0);
            image.setPixel(x, y, c);
        }
    }
    return image;
}

inline Bytes Encoded(const QImage& image, const char* format, bool progressive = false) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(95);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << format;
    return Bytes(data.begin(), data.end());
}

// An EXIF block with only the orientation tag, put right after the JPEG's start marker.
inline Bytes WithOrientation(const Bytes& jpeg, int orientation) {
    const Bytes tiff = {'I',  'I',  42, 0, 8, 0, 0, 0,  // little-endian, first IFD at 8
                        1,    0,                        // one entry
                        0x12, 0x01, 3,  0, 1, 0, 0, 0, static_cast<std::uint8_t>(orientation),
                        0,    0,    0,  0, 0, 0, 0};  // no next IFD
    Bytes app1 = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    const std::size_t length = app1.size() - 2;
    app1[2] = static_cast<std::uint8_t>(length >> 8);
    app1[3] = static_cast<std::uint8_t>(length & 0xFF);
    Bytes out = jpeg;
    out.insert(out.begin() + 2, app1.begin(), app1.end());
    return out;
}

inline std::uint32_t Crc(const Bytes& b, std::size_t from, std::size_t to) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < to; ++i) {
        crc ^= b[i];
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

inline void Put32Be(Bytes& b, std::size_t at, std::uint32_t v) { qToBigEndian(v, b.data() + at); }

// A real PNG whose header is made to claim w x h pixels (its checksum made right again).
inline Bytes PngClaiming(std::uint32_t w, std::uint32_t h) {
    Bytes png = Encoded(Marked(8, 8), "png");
    Put32Be(png, 16, w);  // IHDR data starts after signature (8), length (4), type (4)
    Put32Be(png, 20, h);
    Put32Be(png, 29, Crc(png, 12, 29));
    return png;
}

// A JPEG whose frame header claims w x h pixels; its scan data is that of a small picture.
inline Bytes JpegClaiming(int w, int h, const QImage& small = Marked(64, 48),
                          bool progressive = false) {
    Bytes jpeg = Encoded(small, "jpeg", progressive);
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(h >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(h & 0xFF);
            jpeg[i + 7] = static_cast<std::uint8_t>(w >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(w & 0xFF);
            break;
        }
    }
    return jpeg;
}

// A CMYK JPEG as photo tools write it (Adobe's inverted samples): red above, blue below.
inline Bytes CmykJpeg(int w, int h) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(w) * 4);
    while (info.next_scanline < info.image_height) {
        const bool top = info.next_scanline < info.image_height / 2;
        // Stored as 255 - ink: red is magenta and yellow ink, blue cyan and magenta.
        const JSAMPLE pixel[4] = {static_cast<JSAMPLE>(top ? 255 : 0), 0,
                                  static_cast<JSAMPLE>(top ? 0 : 255), 255};
        for (int x = 0; x < w; ++x) std::copy(pixel, pixel + 4, row.begin() + x * 4);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// Grain that compresses like a photo: a small noisy picture makes a JPEG of some kilobytes.
inline QImage Grainy(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int g = static_cast<int>(seed >> 24);
            image.setPixel(x, y, qRgb(g, (g + x) & 0xFF, (g + y) & 0xFF));
        }
    }
    return image;
}

// A 17 KB progressive JPEG whose frame claims 20,000 x 20,000 pixels: decoding it would hold
// all its coefficients, 1.2 GB.
inline Bytes ProgressiveBomb() { return JpegClaiming(20000, 20000, Grainy(96, 72), true); }

}  // namespace orvalo::photo_test
