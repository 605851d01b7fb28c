#include "output/jpeg_codec.h"

// jpeglib.h needs the size types declared before it.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace orvalo {

namespace {

constexpr int kBytesPerPixel = 4;
constexpr int kEighths = 8;
// Cameras write ten or so scans; thousands only come from files made to stall a reader.
constexpr int kMaxScans = 500;

bool Turned(int orientation) { return orientation >= 5 && orientation <= 8; }

std::int64_t PixelBytes(std::int64_t w, std::int64_t h) { return w * h * kBytesPerPixel; }

int ScaledSide(int side, int eighths) {
    return static_cast<int>((std::int64_t{side} * eighths + kEighths - 1) / kEighths);
}

// libjpeg reports errors by calling a function that must not return: it jumps back.
struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

// Warnings of a damaged file are not for the terminal: what can be read is drawn.
void Quiet(j_common_ptr) {}

void CountScans(j_common_ptr info) {
    if (info->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
        info->err->msg_code = JERR_UNKNOWN_MARKER;
        info->err->error_exit(info);
    }
}

// Pixels as blue, green, red, 0xFF, rows top-down: as DecodedPicture and Qt's RGB32 hold them.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};

// The file decoded at eighths/8 of its size, as stored; false when libjpeg gives up before
// the first row.
bool DecodeScaled(std::span<const std::uint8_t> bytes, int eighths, std::int64_t memoryLimit,
                  Pixels& out) {
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = JumpBack;
    trap.manager.output_message = Quiet;
    progress.progress_monitor = CountScans;
    if (setjmp(trap.jump) != 0) {
        // Rows read before a late error are kept: a damaged picture is drawn partly.
        const bool some = info.output_scanline > 0;
        jpeg_destroy_decompress(&info);
        return some;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = static_cast<long>(std::min<std::int64_t>(memoryLimit, LONG_MAX));
    info.progress = &progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    info.scale_num = static_cast<unsigned int>(eighths);
    info.scale_denom = kEighths;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    if (PixelBytes(info.output_width, info.output_height) > memoryLimit) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    const auto stride = static_cast<std::size_t>(out.width) * kBytesPerPixel;
    // Grey where rows are missing, as libjpeg fills a cut-off file.
    out.bytes.assign(stride * static_cast<std::size_t>(out.height), 0x80);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.bytes.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (cmyk) {
        // Adobe's files store 255 - ink; others the ink itself.
        const bool inverted = info.saw_Adobe_marker != 0;
        for (std::size_t i = 0; i < out.bytes.size(); i += kBytesPerPixel) {
            std::uint8_t* p = out.bytes.data() + i;
            int c = p[0], m = p[1], y = p[2], k = p[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            p[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
            p[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
            p[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
            p[3] = 0xFF;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Where each target pixel of a row or column takes its source: the source pixels its area
// covers, each with the share it covers.
struct Taps {
    std::vector<int> first;  // per target pixel, index into source and weight
    std::vector<int> count;
    std::vector<int> source;
    std::vector<float> weight;
};

Taps AreaTaps(int from, int to) {
    Taps t;
    t.first.resize(static_cast<std::size_t>(to));
    t.count.resize(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        double lo = i * step;
        double hi = (i + 1) * step;
        if (hi - lo < 1) {
            // Enlarging: one source pixel's width around the centre.
            const double centre = (lo + hi) / 2;
            lo = std::max(0.0, centre - 0.5);
            hi = std::min(static_cast<double>(from), lo + 1);
        }
        t.first[static_cast<std::size_t>(i)] = static_cast<int>(t.source.size());
        const int a = std::clamp(static_cast<int>(lo), 0, from - 1);
        const int b = std::clamp(static_cast<int>(hi - 1e-9), a, from - 1);
        double total = 0;
        const std::size_t start = t.weight.size();
        for (int s = a; s <= b; ++s) {
            const double w = std::min<double>(hi, s + 1) - std::max<double>(lo, s);
            if (w <= 0) continue;
            t.source.push_back(s);
            t.weight.push_back(static_cast<float>(w));
            total += w;
        }
        if (t.weight.size() == start) {
            t.source.push_back(a);
            t.weight.push_back(1);
            total = 1;
        }
        for (std::size_t k = start; k < t.weight.size(); ++k)
            t.weight[k] = static_cast<float>(t.weight[k] / total);
        t.count[static_cast<std::size_t>(i)] = static_cast<int>(t.weight.size() - start);
    }
    return t;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

// Each target pixel the average of the source area it covers.
Pixels Resampled(const Pixels& in, int width, int height) {
    if (in.width == width && in.height == height) return in;
    const Taps across = AreaTaps(in.width, width);
    const Taps down = AreaTaps(in.height, height);
    Pixels wide{width, in.height, {}};
    wide.bytes.resize(static_cast<std::size_t>(PixelBytes(width, in.height)));
    for (int y = 0; y < in.height; ++y) {
        const std::uint8_t* src =
            in.bytes.data() + static_cast<std::size_t>(PixelBytes(in.width, y));
        std::uint8_t* dst = wide.bytes.data() + static_cast<std::size_t>(PixelBytes(width, y));
        for (int x = 0; x < width; ++x) {
            float acc[3] = {0, 0, 0};
            const auto f = static_cast<std::size_t>(across.first[static_cast<std::size_t>(x)]);
            for (int k = 0; k < across.count[static_cast<std::size_t>(x)]; ++k) {
                const std::uint8_t* p =
                    src + static_cast<std::size_t>(across.source[f + static_cast<std::size_t>(k)]) *
                              kBytesPerPixel;
                const float w = across.weight[f + static_cast<std::size_t>(k)];
                for (int c = 0; c < 3; ++c) acc[c] += w * p[c];
            }
            for (int c = 0; c < 3; ++c) dst[x * kBytesPerPixel + c] = Byte(acc[c]);
            dst[x * kBytesPerPixel + 3] = 0xFF;
        }
    }
    Pixels out{width, height, {}};
    out.bytes.resize(static_cast<std::size_t>(PixelBytes(width, height)));
    const auto stride = static_cast<std::size_t>(width) * kBytesPerPixel;
    std::vector<float> acc(stride);
    for (int y = 0; y < height; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        const auto f = static_cast<std::size_t>(down.first[static_cast<std::size_t>(y)]);
        for (int k = 0; k < down.count[static_cast<std::size_t>(y)]; ++k) {
            const std::uint8_t* row =
                wide.bytes.data() +
                static_cast<std::size_t>(down.source[f + static_cast<std::size_t>(k)]) * stride;
            const float w = down.weight[f + static_cast<std::size_t>(k)];
            for (std::size_t i = 0; i < stride; ++i) acc[i] += w * row[i];
        }
        std::uint8_t* dst = out.bytes.data() + static_cast<std::size_t>(y) * stride;
        for (std::size_t i = 0; i < stride; ++i) dst[i] = Byte(acc[i]);
        for (std::size_t i = 3; i < stride; i += kBytesPerPixel) dst[i] = 0xFF;
    }
    return out;
}

// The stored pixel an upright pixel (x, y) shows, for a stored picture of w x h.
std::size_t StoredIndex(int orientation, int x, int y, int w, int h) {
    int sx = x, sy = y;
    switch (orientation) {
        case 2:
            sx = w - 1 - x;
            break;
        case 3:
            sx = w - 1 - x;
            sy = h - 1 - y;
            break;
        case 4:
            sy = h - 1 - y;
            break;
        case 5:
            sx = y;
            sy = x;
            break;
        case 6:
            sx = y;
            sy = h - 1 - x;
            break;
        case 7:
            sx = w - 1 - y;
            sy = h - 1 - x;
            break;
        case 8:
            sx = w - 1 - y;
            sy = x;
            break;
        default:
            break;
    }
    return static_cast<std::size_t>(PixelBytes(w, sy) + PixelBytes(sx, 1));
}

}  // namespace

bool JpegHeaderReads(std::span<const std::uint8_t> bytes) {
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = JumpBack;
    trap.manager.output_message = Quiet;
    if (setjmp(trap.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    const bool read = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    jpeg_destroy_decompress(&info);
    return read;
}

PictureSize UprightSize(PictureSize stored, int orientation) {
    return Turned(orientation) ? PictureSize{stored.height, stored.width} : stored;
}

int JpegScaleEighths(const JpegHeader& header, int width, int height) {
    for (int eighths = 1; eighths < kEighths; ++eighths) {
        if (ScaledSide(header.width, eighths) >= width &&
            ScaledSide(header.height, eighths) >= height)
            return eighths;
    }
    return kEighths;
}

std::int64_t JpegDecodeBytes(const JpegHeader& header, int orientation, int width, int height) {
    const PictureSize stored = UprightSize(PictureSize{width, height}, orientation);
    const int eighths = JpegScaleEighths(header, stored.width, stored.height);
    const std::int64_t sw = ScaledSide(header.width, eighths);
    const std::int64_t sh = ScaledSide(header.height, eighths);
    const std::int64_t components = std::max(1, header.components);
    // Rows of samples libjpeg keeps while it converts: a few rows of 16 at full width.
    std::int64_t bytes = std::int64_t{header.width} * components * 16 * 3;
    bytes += PixelBytes(sw, sh) + PixelBytes(stored.width, sh) +
             PixelBytes(stored.width, stored.height) + PixelBytes(width, height);
    if (header.progressive) bytes += header.coefficientBytes;
    return bytes;
}

std::shared_ptr<const DecodedPicture> DecodeJpeg(std::span<const std::uint8_t> bytes,
                                                 int orientation, int width, int height,
                                                 std::int64_t memoryLimit) {
    DecodedPicture out = BlankPicture(width, height);
    if (out.width == 0 || bytes.empty()) return nullptr;
    const std::optional<JpegHeader> header = ReadJpegHeader(bytes);
    const PictureSize stored = UprightSize(PictureSize{width, height}, orientation);
    // A file whose markers do not read cleanly is still given to libjpeg, at full size.
    const int eighths = header ? JpegScaleEighths(*header, stored.width, stored.height) : kEighths;
    Pixels scaled;
    if (!DecodeScaled(bytes, eighths, memoryLimit, scaled) || scaled.width <= 0 ||
        scaled.height <= 0)
        return nullptr;
    const Pixels resampled = Resampled(scaled, stored.width, stored.height);
    scaled = Pixels{};
    if (orientation <= 1 || orientation > 8) {
        out.bits = resampled.bytes;
    } else {
        std::uint8_t* dst = out.bits.data();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x, dst += kBytesPerPixel) {
                std::memcpy(dst,
                            resampled.bytes.data() +
                                StoredIndex(orientation, x, y, stored.width, stored.height),
                            kBytesPerPixel);
            }
        }
    }
    return std::make_shared<const DecodedPicture>(std::move(out));
}

namespace {

bool Encode(const DecodedPicture& picture, int quality, unsigned char*& buffer,
            unsigned long& size) {
    jpeg_compress_struct info{};
    ErrorTrap trap{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = JumpBack;
    trap.manager.output_message = Quiet;
    if (setjmp(trap.jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = kBytesPerPixel;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    const auto stride = static_cast<std::size_t>(picture.width) * kBytesPerPixel;
    while (info.next_scanline < info.image_height) {
        // libjpeg does not write through the row pointer.
        auto* row = const_cast<JSAMPLE*>(picture.bits.data() + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const DecodedPicture& picture, int quality) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.bits.size() != static_cast<std::size_t>(PixelBytes(picture.width, picture.height)))
        return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> out;
    if (Encode(picture, quality, buffer, size) && buffer != nullptr)
        out.assign(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace orvalo
