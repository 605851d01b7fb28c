#include "pdf/fast_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QTemporaryDir>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/file_text.h"
#include "support/render_process.h"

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

// The replacement holds only while the program's own definition is the one the libraries'
// calls reach: a change of linking or visibility would lose it silently. So the real tool's PDF
// is read: every compressed stream of it (pages, pictures, fonts) begins with zlib's header of
// the fastest level (0x78 0x01; the default level writes 0x78 0x9C).
TEST(FastDeflate, EveryStreamOfTheRealToolsPdfIsAtTheFastestLevel) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pdf = dir.filePath("monat.pdf").toStdString();
    const std::string examples = (std::filesystem::path(ORVALO_SOURCE_DIR) / "examples").string();
    const test::RenderRun run = test::RunRender({"monthly.kal", "--pdf", pdf}, examples);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string bytes = test::ReadAll(pdf);
    int streams = 0;
    for (std::size_t at = bytes.find(">>"); at != std::string::npos;
         at = bytes.find(">>", at + 2)) {
        // A dictionary's end followed by the stream keyword; the dictionary runs from its
        // object's start.
        std::size_t start = bytes.find_first_not_of(" \r\n", at + 2);
        if (start == std::string::npos || bytes.compare(start, 6, "stream") != 0) continue;
        start += 6;
        if (bytes.compare(start, 2, "\r\n") == 0) ++start;
        ++start;
        const std::size_t object = bytes.rfind(" obj", at);
        if (object == std::string::npos ||
            bytes.substr(object, at - object).find("/FlateDecode") == std::string::npos)
            continue;
        ASSERT_LE(start + 2, bytes.size());
        EXPECT_EQ(static_cast<unsigned char>(bytes[start]), 0x78u) << "stream " << streams;
        EXPECT_EQ(static_cast<unsigned char>(bytes[start + 1]), 0x01u) << "stream " << streams;
        ++streams;
    }
    // The month pages, their pictures and the embedded fonts.
    EXPECT_GE(streams, 20);
}

}  // namespace
}  // namespace orvalo
