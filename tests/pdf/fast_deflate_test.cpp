#include "pdf/fast_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace orvalo {
namespace {

// Rows of a picture with soft gradients and some noise: level 1 and level 6 compress it to
// different sizes, so the bytes tell which level a stream ran at.
std::vector<std::uint8_t> PictureLikeBytes() {
    std::vector<std::uint8_t> bytes;
    std::uint32_t noise = 12345;
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 720; ++x) {
            noise = noise * 1103515245u + 12345u;
            bytes.push_back(static_cast<std::uint8_t>((x / 3 + y) / 2 + ((noise >> 28) & 3u)));
        }
    }
    return bytes;
}

enum class Open { Default, Explicit };

// What a library does: one stream, opened through deflateInit() or deflateInit2(), run to its end.
std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& in, Open how, int level) {
    z_stream s{};
    const int opened = how == Open::Default
                           ? deflateInit(&s, level)
                           : deflateInit2(&s, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    EXPECT_EQ(opened, Z_OK);
    std::vector<std::uint8_t> out(deflateBound(&s, static_cast<uLong>(in.size())));
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

TEST(FastDeflate, StreamsAtTheDefaultLevelRunFastestOnlyWhileAScopeLivesOnTheirThread) {
    const std::vector<std::uint8_t> in = PictureLikeBytes();
    const std::vector<std::uint8_t> fastest = Compress(in, Open::Explicit, Z_BEST_SPEED);
    const std::vector<std::uint8_t> standard = Compress(in, Open::Explicit, 6);
    const std::vector<std::uint8_t> best = Compress(in, Open::Explicit, Z_BEST_COMPRESSION);
    ASSERT_NE(fastest, standard);
    ASSERT_NE(standard, best);

    EXPECT_EQ(Compress(in, Open::Default, Z_DEFAULT_COMPRESSION), standard);
    {
        const FastDeflateScope fast;
        EXPECT_EQ(Compress(in, Open::Default, Z_DEFAULT_COMPRESSION), fastest);
        // A level asked for is kept.
        EXPECT_EQ(Compress(in, Open::Default, Z_BEST_COMPRESSION), best);
        {
            const FastDeflateScope nested;
            EXPECT_EQ(Compress(in, Open::Default, Z_DEFAULT_COMPRESSION), fastest);
        }
        EXPECT_EQ(Compress(in, Open::Default, Z_DEFAULT_COMPRESSION), fastest);
        // Another thread compresses as it always did.
        std::vector<std::uint8_t> elsewhere;
        std::thread other([&] { elsewhere = Compress(in, Open::Default, Z_DEFAULT_COMPRESSION); });
        other.join();
        EXPECT_EQ(elsewhere, standard);
    }
    EXPECT_EQ(Compress(in, Open::Default, Z_DEFAULT_COMPRESSION), standard);
}

// Every stream still inflates to what went in.
TEST(FastDeflate, FastStreamsInflateToTheirInput) {
    const std::vector<std::uint8_t> in = PictureLikeBytes();
    std::vector<std::uint8_t> packed;
    {
        const FastDeflateScope fast;
        packed = Compress(in, Open::Default, Z_DEFAULT_COMPRESSION);
    }
    std::vector<std::uint8_t> back(in.size());
    uLongf size = static_cast<uLongf>(back.size());
    ASSERT_EQ(uncompress(back.data(), &size, packed.data(), static_cast<uLong>(packed.size())),
              Z_OK);
    back.resize(size);
    EXPECT_EQ(back, in);
}

}  // namespace
}  // namespace orvalo
