#pragma once

// Writes small BMP files for the picture tests and the example pictures: every depth the
// program draws, both row orders and the header sizes that occur in practice.

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace orvalo::picture_test {

struct BmpOptions {
    int bitsPerPixel = 24;  // 1, 4, 8, 16, 24 or 32
    int headerSize = 40;    // 12 (core), 40, 108 or 124
    bool topDown = false;   // negative height (not for core headers)
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;           // written into the header as it is
    std::vector<std::uint32_t> colourTable;  // 0xRRGGBB, written as given
};

// pixel(x, y) with y counted from the top: a colour index up to 8 bits, 0xRRGGBB above.
inline std::vector<std::uint8_t> MakeBmp(int width, int height, const BmpOptions& o,
                                         const std::function<std::uint32_t(int, int)>& pixel) {
    std::vector<std::uint8_t> out;
    auto put16 = [&out](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const bool core = o.headerSize == 12;
    const std::uint32_t entry = core ? 3 : 4;
    const std::uint32_t tableBytes = static_cast<std::uint32_t>(o.colourTable.size()) * entry;
    const std::uint32_t offset = 14 + static_cast<std::uint32_t>(o.headerSize) + tableBytes;
    const std::uint32_t stride = (static_cast<std::uint32_t>(width * o.bitsPerPixel) + 31) / 32 * 4;
    const std::uint32_t imageBytes = stride * static_cast<std::uint32_t>(height);

    out.push_back('B');
    out.push_back('M');
    put32(offset + imageBytes);
    put32(0);
    put32(offset);
    put32(static_cast<std::uint32_t>(o.headerSize));
    if (core) {
        put16(static_cast<std::uint32_t>(width));
        put16(static_cast<std::uint32_t>(height));
        put16(1);
        put16(static_cast<std::uint32_t>(o.bitsPerPixel));
    } else {
        put32(static_cast<std::uint32_t>(width));
        put32(static_cast<std::uint32_t>(o.topDown ? -height : height));
        put16(1);
        put16(static_cast<std::uint32_t>(o.bitsPerPixel));
        put32(o.compression);
        put32(imageBytes);
        put32(2835);  // 72 dpi
        put32(2835);
        put32(o.coloursUsed);
        put32(0);
        for (int i = 40; i < o.headerSize; ++i) out.push_back(0);
    }
    for (std::uint32_t c : o.colourTable) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8 & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 16 & 0xFF));
        if (!core) out.push_back(0);
    }
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        const int y = o.topDown ? fileRow : height - 1 - fileRow;
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = pixel(x, y);
            switch (o.bitsPerPixel) {
                case 1:
                    row[x / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - x % 8));
                    break;
                case 4:
                    row[x / 2] |= static_cast<std::uint8_t>((v & 0xF) << (x % 2 ? 0 : 4));
                    break;
                case 8:
                    row[x] = static_cast<std::uint8_t>(v);
                    break;
                case 16: {
                    const std::uint32_t p =
                        (v >> 19 & 0x1F) << 10 | (v >> 11 & 0x1F) << 5 | (v >> 3 & 0x1F);
                    row[x * 2] = static_cast<std::uint8_t>(p & 0xFF);
                    row[x * 2 + 1] = static_cast<std::uint8_t>(p >> 8);
                    break;
                }
                default: {
                    const int bytes = o.bitsPerPixel / 8;
                    row[x * bytes] = static_cast<std::uint8_t>(v & 0xFF);
                    row[x * bytes + 1] = static_cast<std::uint8_t>(v >> 8 & 0xFF);
                    row[x * bytes + 2] = static_cast<std::uint8_t>(v >> 16 & 0xFF);
                    break;
                }
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

inline bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace orvalo::picture_test
