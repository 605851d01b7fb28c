// orvalo-render meeting hostile and damaged pictures: each is refused with a line naming the
// file and why, the rest of the calendar prints, and the run stays small in memory.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/photo_bytes.h"
#include "support/render_process.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;
using photo_test::Bytes;

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TEST(PictureBombsRender, EachBadPictureIsToldAndTheRestOfTheYearPrintsInLittleMemory) {
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    fs::copy_file(fs::path(ORVALO_SOURCE_DIR) / "examples/fotos.kal", root / "fotos.kal");
    fs::create_directories(root / "bilder/fotos");
    const fs::path photos = fs::path(ORVALO_SOURCE_DIR) / "examples/bilder/fotos";
    const char* const months[] = {"januar", "februar", "maerz",     "april",   "mai",     "juni",
                                  "juli",   "august",  "september", "oktober", "november"};
    // January as it is; March a BMP file cut off after its header; every other month of
    // February to November a 17 KB progressive JPEG claiming 20,000 x 20,000 pixels.
    const Bytes bomb = photo_test::ProgressiveBomb();
    Bytes cut = {'B', 'M'};
    cut.resize(54, 0);
    cut[10] = 54;
    cut[14] = 40;
    cut[18] = 64;  // 64 x 48, 24 bits, no rows
    cut[22] = 48;
    cut[26] = 1;
    cut[28] = 24;
    fs::copy_file(photos / "januar.jpg", root / "bilder/fotos/januar.jpg");
    fs::copy_file(photos / "dezember.png", root / "bilder/fotos/dezember.png");
    for (int m = 1; m < 11; ++m)
        WriteBytes(root / "bilder/fotos" / (std::string(months[m]) + ".jpg"), m == 2 ? cut : bomb);

    const test::RenderRun r = test::RunRender({"fotos.kal", "--pdf", "fotos.pdf"}, root.string(),
                                              {{"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_TRUE(r.finished);
    // Everything else printed, but pictures were refused: a batch can tell.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    for (int m = 1; m < 11; ++m) {
        SCOPED_TRACE(months[m]);
        const std::string named = "bilder/fotos/" + std::string(months[m]) + ".jpg";
        const std::string says = m == 2 ? named + " ist beschädigt:\n"
                                        : named + " ist zu groß:\n20000 × 20000 Bildpunkte";
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    }
    EXPECT_EQ(r.err.find("komprimierte"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("januar"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("dezember"), std::string::npos) << r.err;
    EXPECT_GT(fs::file_size(root / "fotos.pdf"), 10000u);

#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "peak memory not looked at: AddressSanitizer's shadow memory counts in it";
#else
    // Ten bombs would hold 12 GB if decoded; the whole run stays far below the budget.
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 400 * 1024) << "peak kilobytes of orvalo-render";
#endif
}

}  // namespace
}  // namespace orvalo
