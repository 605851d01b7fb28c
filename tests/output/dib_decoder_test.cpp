#include "output/dib_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "layouts/picture_bmp_writer.h"

namespace orvalo {
namespace {

using picture_test::BmpOptions;
using picture_test::MakeBmp;

// The view DrawPictureFile hands over: header from offset 14, pixels from the pixel offset.
DibView ViewOf(const std::vector<std::uint8_t>& file) {
    const std::span<const std::uint8_t> bytes(file);
    const std::size_t offset = bytes[10] | bytes[11] << 8;
    return DibView{bytes.subspan(14), bytes.subspan(offset), 0, 0};
}

constexpr std::uint32_t kOpaque = 0xFF000000u;

TEST(DibDecoder, HandMadeBottomUp24BitFileIsReadBlueGreenRed) {
    // Two rows of two pixels, 2 padding bytes each; the first row in the file is the bottom one.
    const std::vector<std::uint8_t> file = {
        'B',  'M',  70,   0,    0,    0,    0, 0, 0, 0, 54, 0, 0, 0,  // file header
        40,   0,    0,    0,    2,    0,    0, 0, 2, 0, 0,  0, 1, 0,
        24,   0,  // size, w, h, planes, bpp
        0,    0,    0,    0,    16,   0,    0, 0, 0, 0, 0,  0, 0, 0,
        0,    0,                                    // compression, image size
        0,    0,    0,    0,    0,    0,    0, 0,   // colours used, important
        0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0, 0,   // bottom: blue, green
        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};  // top: red, white
    const auto dib = DecodeDib(ViewOf(file));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->width, 2);
    EXPECT_EQ(dib->height, 2);
    EXPECT_EQ(dib->pixels,
              (std::vector<std::uint32_t>{0xFFFF0000u, 0xFFFFFFFFu, 0xFF0000FFu, 0xFF00FF00u}));
}

TEST(DibDecoder, HandMadeOneBitCoreFileUsesItsTripleColourTable) {
    // Core header, two RGBTRIPLE entries (dark blue, yellow), one row of three pixels 1 0 1.
    const std::vector<std::uint8_t> file = {
        'B', 'M', 36, 0, 0, 0, 0, 0, 0,    0,    32,   0,    0,    0,    12,         0, 0, 0,
        3,   0,   1,  0, 1, 0, 1, 0, 0xC0, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0b10100000, 0, 0, 0};
    const auto dib = DecodeDib(ViewOf(file));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->pixels, (std::vector<std::uint32_t>{0xFFFFFF00u, 0xFF0000C0u, 0xFFFFFF00u}));
}

// Channels that survive 5-bit quantisation unchanged, so one expectation serves all depths.
constexpr std::array<std::uint32_t, 4> kChannels = {0x00, 0x42, 0x84, 0xFF};

std::uint32_t TrueColour(int x, int y) {
    return kChannels[x % 4] << 16 | kChannels[y % 4] << 8 | kChannels[(x + y) % 4];
}

struct DepthCase {
    int bpp;
    int headerSize;
    bool topDown;
};

// "24-bit, 40-byte header, bottom-up" in a failure; "Bits24Header40BottomUp" as the name.
void PrintTo(const DepthCase& c, std::ostream* os) {
    *os << c.bpp << "-bit, " << c.headerSize << "-byte header, "
        << (c.topDown ? "top-down" : "bottom-up");
}

std::string DepthName(const ::testing::TestParamInfo<DepthCase>& info) {
    const DepthCase& c = info.param;
    return "Bits" + std::to_string(c.bpp) + "Header" + std::to_string(c.headerSize) +
           (c.topDown ? "TopDown" : "BottomUp");
}

class DibDepths : public ::testing::TestWithParam<DepthCase> {};

TEST_P(DibDepths, DecodesEveryPixelInItsPlace) {
    const DepthCase c = GetParam();
    constexpr int kWidth = 7;  // odd, so rows need padding at every depth
    constexpr int kHeight = 3;
    BmpOptions o;
    o.bitsPerPixel = c.bpp;
    o.headerSize = c.headerSize;
    o.topDown = c.topDown;
    std::vector<std::uint32_t> expected;
    std::function<std::uint32_t(int, int)> pixel;
    if (c.bpp <= 8) {
        const int n = 1 << c.bpp;
        for (int i = 0; i < n; ++i) o.colourTable.push_back(TrueColour(i, i / 4 + 1));
        pixel = [n](int x, int y) { return static_cast<std::uint32_t>((x + 3 * y) % n); };
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                expected.push_back(kOpaque | o.colourTable[pixel(x, y)]);
    } else {
        pixel = TrueColour;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) expected.push_back(kOpaque | TrueColour(x, y));
    }
    const std::vector<std::uint8_t> file = MakeBmp(kWidth, kHeight, o, pixel);
    const auto dib = DecodeDib(ViewOf(file));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->width, kWidth);
    EXPECT_EQ(dib->height, kHeight);
    EXPECT_EQ(dib->pixels, expected);

    // Rows decoded straight into another picture's rows (a canvas's surface, wider than the
    // part taken): the same pixels, and nothing written past the part.
    const std::optional<DibLayout> layout = MeasureDib(ViewOf(file));
    ASSERT_TRUE(layout);
    constexpr int kPart = kWidth - 2;
    constexpr std::size_t kStride = kWidth + 3;
    constexpr std::uint32_t kUntouched = 0x12345678;
    std::vector<std::uint32_t> rows(kStride * 2, kUntouched);
    ASSERT_TRUE(DecodeDibRows(ViewOf(file), *layout, 1, 2, kPart, rows.data(), kStride));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < static_cast<int>(kStride); ++x)
            EXPECT_EQ(
                rows[static_cast<std::size_t>(y) * kStride + static_cast<std::size_t>(x)],
                x < kPart ? expected[static_cast<std::size_t>((y + 1) * kWidth + x)] : kUntouched)
                << x << ", " << y;
    EXPECT_FALSE(DecodeDibRows(ViewOf(file), *layout, 2, 2, kPart, rows.data(), kStride));
    EXPECT_FALSE(DecodeDibRows(ViewOf(file), *layout, 0, 1, kWidth + 1, rows.data(), kStride));
}

INSTANTIATE_TEST_SUITE_P(AllDepths, DibDepths,
                         ::testing::Values(DepthCase{1, 40, false}, DepthCase{4, 40, false},
                                           DepthCase{8, 40, false}, DepthCase{16, 40, false},
                                           DepthCase{24, 40, false}, DepthCase{32, 40, false},
                                           DepthCase{1, 40, true}, DepthCase{8, 40, true},
                                           DepthCase{24, 40, true}, DepthCase{32, 40, true},
                                           DepthCase{1, 12, false}, DepthCase{4, 12, false},
                                           DepthCase{8, 12, false}, DepthCase{24, 12, false},
                                           DepthCase{8, 108, false}, DepthCase{24, 124, true}),
                         DepthName);

TEST(DibDecoder, ColourCountOfTheHeaderLimitsTheTable) {
    // 8 bits with two colours used: the pixel data follows right after two entries, and an
    // index past them is black.
    BmpOptions o;
    o.bitsPerPixel = 8;
    o.coloursUsed = 2;
    o.colourTable = {0xFF0000, 0x00FF00};
    const auto file = MakeBmp(3, 1, o, [](int x, int) { return static_cast<std::uint32_t>(x); });
    const auto dib = DecodeDib(ViewOf(file));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->pixels, (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF00FF00u, 0xFF000000u}));
}

TEST(DibDecoder, MeasureReportsTheCheckedLayout) {
    BmpOptions o;
    o.bitsPerPixel = 4;
    o.topDown = true;
    o.colourTable.assign(16, 0);
    const auto file = MakeBmp(9, 5, o, [](int, int) { return 0u; });
    const auto layout = MeasureDib(ViewOf(file));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, 9);
    EXPECT_EQ(layout->height, 5);
    EXPECT_TRUE(layout->topDown);
    EXPECT_EQ(layout->colourCount, 16);
    EXPECT_EQ(layout->rowStride, 8);
}

// Patches a little-endian value into a copy of a valid 24-bit file.
struct Patch {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    int bytes;
};

void PrintTo(const Patch& p, std::ostream* os) { *os << p.what; }

// "header larger than the file" becomes "HeaderLargerThanTheFile".
std::string PatchName(const ::testing::TestParamInfo<Patch>& info) {
    std::string name;
    bool wordStart = true;
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (!std::isalnum(u)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(u)) : *c;
        wordStart = false;
    }
    return name;
}

class DibRefused : public ::testing::TestWithParam<Patch> {};

TEST_P(DibRefused, GivesNothing) {
    const Patch p = GetParam();
    std::vector<std::uint8_t> file =
        MakeBmp(4, 4, BmpOptions{}, [](int x, int y) { return TrueColour(x, y); });
    for (int i = 0; i < p.bytes; ++i)
        file[p.at + i] = static_cast<std::uint8_t>(p.value >> (8 * i));
    EXPECT_FALSE(MeasureDib(ViewOf(file))) << p.what;
    EXPECT_FALSE(DecodeDib(ViewOf(file))) << p.what;
}

INSTANTIATE_TEST_SUITE_P(
    BadHeaders, DibRefused,
    ::testing::Values(
        Patch{"header size 0", 14, 0, 4}, Patch{"header size 13", 14, 13, 4},
        Patch{"header size 39", 14, 39, 4}, Patch{"header larger than the file", 14, 100000, 4},
        Patch{"width 0", 18, 0, 4}, Patch{"negative width", 18, 0xFFFFFFFCu, 4},
        Patch{"height 0", 22, 0, 4}, Patch{"most negative height", 22, 0x80000000u, 4},
        Patch{"more rows than bytes", 22, 5, 4}, Patch{"wider than the bytes", 18, 5, 4},
        Patch{"absurd width", 18, 30000, 4}, Patch{"absurd height", 22, 20001, 4},
        Patch{"unknown depth", 28, 7, 2}, Patch{"depth 0", 28, 0, 2},
        Patch{"run-length compressed", 30, 1, 4}, Patch{"bit fields", 30, 3, 4}),
    PatchName);

TEST(DibDecoder, RefusesTooManyPixelsEvenWhenEveryByteIsThere) {
    // 1 bit a pixel keeps the bytes small while the picture would not be.
    BmpOptions o;
    o.bitsPerPixel = 1;
    o.colourTable = {0, 0xFFFFFF};
    const auto file = MakeBmp(8, 8, o, [](int, int) { return 0u; });
    std::vector<std::uint8_t> big(file.begin(), file.begin() + 62);
    // 8192 x 4096 at 1 bit: 32 Mi pixels in 4 MiB of rows.
    for (auto [at, v] : {std::pair{18, 8192u}, std::pair{22, 4096u}}) {
        for (int i = 0; i < 4; ++i) big[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    big.resize(62 + 1024 * 4096, 0);
    EXPECT_FALSE(DecodeDib(ViewOf(big)));
}

TEST(DibDecoder, ColourTableCutByTheEndOfTheBytesIsRefused) {
    BmpOptions o;
    o.bitsPerPixel = 8;
    o.colourTable.assign(256, 0x123456);
    const auto file = MakeBmp(1, 1, o, [](int, int) { return 0u; });
    DibView view = ViewOf(file);
    view.header = view.header.first(40 + 4 * 100);
    EXPECT_FALSE(DecodeDib(view));
}

TEST(DibDecoder, TruncatedAndRandomBytesNeverReadOutside) {
    // Every prefix of a valid file, then random garbage: only bounds matter here (the
    // sanitizers watch the reads); a prefix shorter than the rows must give nothing.
    BmpOptions o;
    o.bitsPerPixel = 8;
    o.colourTable.assign(256, 0x808080);
    const auto file = MakeBmp(5, 3, o, [](int x, int) { return static_cast<std::uint32_t>(x); });
    for (std::size_t n = 0; n < file.size(); ++n) {
        const std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<long>(n));
        DibView view{std::span<const std::uint8_t>(cut).subspan(std::min<std::size_t>(14, n)),
                     std::span<const std::uint8_t>(cut).subspan(std::min<std::size_t>(1078, n)), 5,
                     3};
        EXPECT_FALSE(DecodeDib(view)) << n;
    }
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> junk(random() % 200);
        for (auto& b : junk) b = static_cast<std::uint8_t>(random());
        if (junk.size() >= 4 && round % 2 == 0) junk[0] = 40, junk[1] = junk[2] = junk[3] = 0;
        const std::span<const std::uint8_t> all(junk);
        const auto split = junk.empty() ? 0 : random() % junk.size();
        const auto dib = DecodeDib(DibView{all, all.subspan(split), 0, 0});
        if (dib) {
            EXPECT_EQ(dib->pixels.size(),
                      static_cast<std::size_t>(dib->width) * static_cast<std::size_t>(dib->height));
        }
    }
}

}  // namespace
}  // namespace orvalo
