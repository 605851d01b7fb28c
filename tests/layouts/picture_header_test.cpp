// The BMP header readers work on the bytes alone: what the loader measures from the first bytes
// of a file and what the drawer takes from the whole of it.

#include <gtest/gtest.h>

#include <vector>

#include "layouts/picture_bmp_writer.h"
#include "output/bmp_header.h"

namespace orvalo {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Bmp(int w, int h, picture_test::BmpOptions o = {}) {
    return picture_test::MakeBmp(
        w, h, o, [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 2); });
}

Bytes Patched(Bytes b, std::size_t at, std::uint8_t v) {
    b[at] = v;
    return b;
}

TEST(PictureHeader, MeasureReadsSizeCompressionAndPalette) {
    picture_test::BmpOptions eight;
    eight.bitsPerPixel = 8;
    eight.coloursUsed = 16;
    for (int i = 0; i < 16; ++i)
        eight.colourTable.push_back(static_cast<std::uint32_t>(i * 0x010203));
    picture_test::BmpOptions core;
    core.headerSize = 12;
    picture_test::BmpOptions topDown;
    topDown.topDown = true;
    picture_test::BmpOptions rle;
    rle.compression = 1;
    struct Case {
        const char* name;
        Bytes bytes;
        bool compressed;
        std::int64_t width, height;
        std::size_t paletteEntries;
    } cases[] = {
        {"24 bit", Bmp(64, 48), false, 64, 48, 0},
        {"8 bit, 16 colours used", Bmp(10, 20, eight), false, 10, 20, 16},
        // Judged at the 40-byte offsets, which lie in its pixels: black ones pass.
        {"core header", picture_test::MakeBmp(30, 20, core, [](int, int) { return 0u; }), false, 30,
         20, 0},
        {"core header, offset 30 not 0", Bmp(30, 20, core), true, 0, 0, 0},
        {"rows top-down", Bmp(7, 9, topDown), false, 7, 9, 0},
        {"compressed", Bmp(8, 8, rle), true, 0, 0, 0},
        {"shorter than the compression field", Bytes{'B', 'M', 1, 2, 3}, true, 0, 0, 0},
        {"no width", Patched(Patched(Bmp(1, 1), 18, 0), 19, 0), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BmpMeasure m = MeasureBmpHeader(c.bytes);
        EXPECT_EQ(m.compressed, c.compressed);
        EXPECT_EQ(m.width, c.width);
        EXPECT_EQ(m.height, c.height);
        EXPECT_EQ(m.palette.empty() ? 0 : (m.palette.size() - 4) / 4, c.paletteEntries);
    }
}

TEST(PictureHeader, EightBitPaletteNeverReadsBeyondTheBytesGiven) {
    picture_test::BmpOptions eight;
    eight.bitsPerPixel = 8;
    eight.coloursUsed = 0;  // means 256
    eight.colourTable.assign(4, 0xFFFFFFu);
    Bytes b = Bmp(4, 4, eight);
    b.resize(54 + 4 * 3);  // room for three entries only
    const BmpMeasure m = MeasureBmpHeader(b);
    EXPECT_EQ(m.palette.size(), 4u + 4 * 3);
}

TEST(PictureHeader, WholeFileGivesItsBitmapOrNothing) {
    const Bytes good = Bmp(5, 3);
    const std::optional<DibView> dib = BmpFileBitmap(good);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->sourceWidth, 5);
    EXPECT_EQ(dib->sourceHeight, 3);
    EXPECT_EQ(dib->header.data(), good.data() + 14);
    EXPECT_EQ(dib->bits.data(), good.data() + 54);
    struct Case {
        const char* name;
        Bytes bytes;
    } refused[] = {
        {"not BM", Patched(good, 0, 'X')},
        {"pixel offset past the end", Patched(good, 10, 0xF0)},
        {"pixel offset inside the header", Patched(good, 10, 20)},
        {"unknown header size", Patched(good, 14, 52)},
        {"rows missing", Bytes(good.begin(), good.end() - 8)},
        {"too short for a header", Bytes(good.begin(), good.begin() + 15)},
    };
    for (const Case& c : refused) EXPECT_FALSE(BmpFileBitmap(c.bytes)) << c.name;
}

}  // namespace
}  // namespace orvalo
