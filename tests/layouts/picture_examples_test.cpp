// The month pictures the examples ship with stay small and decode in full; that they are what
// examples/tools/make_example_pictures makes is checked by running it.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "layouts/picture_bmp_writer.h"
#include "output/bmp_header.h"
#include "output/dib_decoder.h"

namespace orvalo {
namespace {

TEST(PictureExamples, MonthPicturesAreSmallAndDecodeInFull) {
    static const std::array<const char*, 12> kNames = {
        "januar", "februar", "maerz",     "april",   "mai",      "juni",
        "juli",   "august",  "september", "oktober", "november", "dezember"};
    for (const char* name : kNames) {
        const std::string path =
            std::string(ORVALO_SOURCE_DIR) + "/examples/bilder/" + name + ".bmp";
        const std::vector<std::uint8_t> bytes = picture_test::ReadFile(path);
        EXPECT_GT(bytes.size(), 0u) << path;
        EXPECT_LT(bytes.size(), 150u * 1024u) << path;
        const std::optional<DibView> dib = BmpFileBitmap(bytes);
        ASSERT_TRUE(dib) << path;
        const auto decoded = DecodeDib(*dib);
        ASSERT_TRUE(decoded) << path;
        EXPECT_EQ(decoded->width, 240);
        EXPECT_EQ(decoded->height, 180);
    }
}

}  // namespace
}  // namespace orvalo
