#include "layouts/picture_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/picture_bmp_writer.h"
#include "layouts/picture_run_test.h"
#include "output/recording_canvas.h"

namespace orvalo {
namespace {

using picture_test::BmpOptions;
using picture_test::MakeBmp;
using picture_test::PictureRunTest;
using picture_test::ShownAlert;
using picture_test::WriteFile;

// The box of the one-month-a-page calendar, in tenths of a millimetre.
constexpr PictureBox kMonthlyBox{1700, 1300, 200, 1250};

constexpr std::string_view kDamagedText =
    " ist beschädigt:|die Angaben im Kopf der BMP - Datei passen nicht zu ihrem Inhalt!";

std::vector<std::uint8_t> Picture24(int w, int h) {
    return MakeBmp(w, h, BmpOptions{}, [](int x, int y) {
        return static_cast<std::uint32_t>(x * 40 << 16 | y * 40 << 8 | 0x80);
    });
}

std::vector<std::uint8_t> Picture8(int w, int h, std::uint32_t coloursUsed, int entries) {
    BmpOptions o;
    o.bitsPerPixel = 8;
    o.coloursUsed = coloursUsed;
    for (int i = 0; i < entries; ++i)
        o.colourTable.push_back(static_cast<std::uint32_t>(i << 16 | (255 - i) << 8 | i / 2));
    return MakeBmp(
        w, h, o, [entries](int x, int y) { return static_cast<std::uint32_t>((x + y) % entries); });
}

class PictureFiles : public PictureRunTest {
  protected:
    PictureFiles() : PictureRunTest("orvalo-pictures-") {}

    void Load(const std::string& slotText, int month = 1) {
        doc_.table.SetSlot(month, slotText);
        LoadMonthPicture(*run_, pictures_, month);
    }
};

TEST_F(PictureFiles, PathGetsTheExtensionUnlessItEndsInBmpOfAnyCase) {
    struct Case {
        const char* field;
        const char* file;
    } cases[] = {{"urlaub", "urlaub.BMP"},   {"foto.bmp", "foto.bmp"}, {"FOTO.Bmp", "FOTO.Bmp"},
                 {"bild.bm", "bild.bm.BMP"}, {"bmp", "bmp.BMP"},       {"a.BMP", "a.BMP"}};
    for (const Case& c : cases) {
        Write(c.file, Picture24(4, 3));
        Load(PathOf(c.field));
        EXPECT_TRUE(pictures_.ready) << c.field;
        EXPECT_EQ(pictures_.path, PathOf(c.file)) << c.field;
    }
    EXPECT_TRUE(services_.alerts.empty());
}

TEST_F(PictureFiles, FileNameIsFoundWithoutRegardToCase) {
    Write("urlaub.bmp", Picture24(4, 3));
    Write("Sommer.Bmp", Picture24(4, 3));
    Write("zwei.bmp", Picture24(4, 3));
    Write("ZWEI.BMP", Picture24(4, 3));
    struct Case {
        const char* field;
        const char* file;  // the one measured and drawn
    } cases[] = {{"urlaub", "urlaub.bmp"}, {"URLAUB.BMP", "urlaub.bmp"}, {"sommer", "Sommer.Bmp"},
                 {"zwei.bmp", "zwei.bmp"}, {"ZWEI.BMP", "ZWEI.BMP"},     {"Zwei", "ZWEI.BMP"}};
    for (const Case& c : cases) {
        Load(PathOf(c.field));
        EXPECT_TRUE(pictures_.ready) << c.field;
        EXPECT_EQ(pictures_.path, PathOf(c.file)) << c.field;
    }
    EXPECT_TRUE(services_.alerts.empty());
    PlacePicture(*run_, pictures_, kMonthlyBox);
    EXPECT_EQ(Bitmaps().size(), 1u);
}

TEST_F(PictureFiles, MissingFileIsNamedInAnAlertUnlessTheFieldIsEmpty) {
    Load("");
    EXPECT_FALSE(pictures_.ready);
    EXPECT_EQ(pictures_.path, ".BMP");
    EXPECT_TRUE(services_.alerts.empty());

    Load(PathOf("urlaub"));
    EXPECT_FALSE(pictures_.ready);
    ASSERT_EQ(services_.alerts.size(), 1u);
    const ShownAlert& a = services_.alerts[0];
    EXPECT_EQ(a.kind, AlertKind::Exclamation);
    EXPECT_EQ(a.text, PathOf("urlaub.BMP") + " konnte nicht gefunden werden!");
    EXPECT_EQ(a.defaultButton, 1);
    EXPECT_EQ(a.buttons, "Ok");

    // A directory of that name is no picture file either.
    std::filesystem::create_directories(PathOf("ordner.bmp"));
    Load(PathOf("ordner.bmp"));
    EXPECT_FALSE(pictures_.ready);
    EXPECT_EQ(services_.alerts.size(), 2u);

    PlacePicture(*run_, pictures_, kMonthlyBox);
    EXPECT_TRUE(Bitmaps().empty());
}

TEST_F(PictureFiles, CompressedAndShortFilesAreRefusedWithTheCompressionAlert) {
    const std::string kText =
        " ist eine komprimierte Datei,|welche von diesem Programm nicht unterstützt wird !|"
        "Verwandeln Sie die BMP - Datei mit Ihrem Zeichenprogramm|in eine unkomprimierte BMP - "
        "Datei!";
    BmpOptions rle;
    rle.bitsPerPixel = 8;
    rle.compression = 1;
    rle.colourTable.assign(256, 0);
    const std::vector<std::uint8_t> valid = Picture24(4, 3);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"rle.bmp", MakeBmp(4, 3, rle, [](int, int) { return 0u; })},
        {"empty.bmp", {}},
        // 33 bytes: the last byte of the compression field is beyond the file, so a blank.
        {"cut33.bmp", {valid.begin(), valid.begin() + 33}},
    };
    for (const Case& c : cases) {
        services_.alerts.clear();
        Load(Write(c.name, c.bytes));
        EXPECT_FALSE(pictures_.ready) << c.name;
        ASSERT_EQ(services_.alerts.size(), 1u) << c.name;
        EXPECT_EQ(services_.alerts[0].text, PathOf(c.name) + kText);
        EXPECT_EQ(services_.alerts[0].kind, AlertKind::Exclamation);
        EXPECT_EQ(services_.alerts[0].buttons, "Ok");
    }
}

TEST_F(PictureFiles, ShortFileIsMeasuredFromTheBytesItHas) {
    const std::vector<std::uint8_t> valid = Picture24(64, 48);
    Load(Write("kopf.bmp", {valid.begin(), valid.begin() + 54}));
    EXPECT_TRUE(pictures_.ready);
    EXPECT_EQ(pictures_.width, 64);
    EXPECT_EQ(pictures_.height, 48);
    EXPECT_TRUE(services_.alerts.empty());
    // The drawer finds no pixel rows and draws nothing; the user is told.
    PlacePicture(*run_, pictures_, kMonthlyBox);
    EXPECT_TRUE(Bitmaps().empty());
    ASSERT_EQ(services_.alerts.size(), 1u);
    EXPECT_EQ(services_.alerts[0].text, PathOf("kopf.bmp") + std::string(kDamagedText));
}

TEST_F(PictureFiles, HeightIsMeasuredInTheDevicesHorizontalPixels) {
    UseDevice(DeviceInfo{2480, 3508, 210, 297, 300, 600});
    Load(Write("a.bmp", Picture24(64, 48)));
    EXPECT_EQ(pictures_.width, 64);
    EXPECT_EQ(pictures_.height, 96);
}

TEST_F(PictureFiles, TopDownPictureIsMeasuredAndDrawnUpright) {
    BmpOptions o;
    o.topDown = true;
    Load(Write("td.bmp", MakeBmp(40, 30, o, [](int, int) { return 0x336699u; })));
    ASSERT_TRUE(pictures_.ready);
    EXPECT_EQ(pictures_.height, 30);
    PlacePicture(*run_, pictures_, kMonthlyBox);
    ASSERT_EQ(Bitmaps().size(), 1u);
    const BitmapOp b = Bitmaps()[0];
    EXPECT_EQ(b.h, 1275);
    EXPECT_EQ(b.sourceWidth, 40);
    EXPECT_EQ(b.sourceHeight, 30);
}

TEST_F(PictureFiles, DamagedPicturesAreToldAndLeftOut) {
    const std::vector<std::uint8_t> good = Picture24(8, 8);
    auto patched = [&good](std::size_t at, std::vector<std::uint8_t> bytes) {
        std::vector<std::uint8_t> f = good;
        for (std::size_t i = 0; i < bytes.size(); ++i) f[at + i] = bytes[i];
        return f;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"width0.bmp", patched(18, {0, 0, 0, 0})},
        {"negwidth.bmp", patched(18, {0xF0, 0xFF, 0xFF, 0xFF})},
        {"height0.bmp", patched(22, {0, 0, 0, 0})},
        {"huge.bmp", patched(18, {0xA0, 0x86, 0x01, 0x00})},
        {"offset_past_end.bmp", patched(10, {0xFF, 0x7F})},
        {"offset_in_header.bmp", patched(10, {20, 0})},
        {"header_size.bmp", patched(14, {64, 0})},
        {"cut_off.bmp", {good.begin(), good.end() - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services_.alerts.clear();
        ForgetDrawing();
        Load(Write(c.name, c.bytes));
        PlacePicture(*run_, pictures_, kMonthlyBox);
        EXPECT_TRUE(Bitmaps().empty());
        ASSERT_EQ(services_.alerts.size(), 1u);
        EXPECT_EQ(services_.alerts[0].text, PathOf(c.name) + std::string(kDamagedText));
        EXPECT_EQ(services_.alerts[0].kind, AlertKind::Exclamation);
        EXPECT_EQ(services_.alerts[0].buttons, "Ok");
    }
    // The same picture whole passes without a word.
    services_.alerts.clear();
    Load(Write("gut.bmp", good));
    EXPECT_TRUE(pictures_.ready);
    EXPECT_TRUE(services_.alerts.empty());
}

TEST_F(PictureFiles, EightBitPictureGivesAPaletteOfItsColoursUsed) {
    struct Case {
        std::uint32_t coloursUsed;
        int entries;
        int expected;
    } cases[] = {{0, 256, 256}, {16, 16, 16}, {1000, 256, 256}};
    for (const Case& c : cases) {
        Load(Write("p8.bmp", Picture8(8, 4, c.coloursUsed, c.entries)));
        ASSERT_TRUE(pictures_.ready);
        const std::vector<std::uint8_t>& p = pictures_.palette;
        ASSERT_EQ(p.size(), 4u + 4u * static_cast<std::size_t>(c.expected)) << c.coloursUsed;
        EXPECT_EQ(p[0], 0x00);
        EXPECT_EQ(p[1], 0x03);
        EXPECT_EQ(p[2], c.expected % 256);
        EXPECT_EQ(p[3], c.expected / 256);
        // Entry 5 of the file is blue 2, green 250, red 5, reserved 0.
        EXPECT_EQ(p[4 + 4 * 5], 5);
        EXPECT_EQ(p[4 + 4 * 5 + 1], 250);
        EXPECT_EQ(p[4 + 4 * 5 + 2], 2);
        EXPECT_EQ(p[4 + 4 * 5 + 3], 0);
    }
}

TEST_F(PictureFiles, OtherDepthsKeepThePaletteUntilPrintingReleasesIt) {
    Load(Write("p8.bmp", Picture8(8, 4, 16, 16)), 1);
    ASSERT_EQ(pictures_.palette.size(), 4u + 64u);
    Load(Write("p24.bmp", Picture24(8, 4)), 2);
    EXPECT_TRUE(pictures_.ready);
    EXPECT_EQ(pictures_.palette.size(), 4u + 64u);
    PlacePicture(*run_, pictures_, kMonthlyBox);
    EXPECT_TRUE(pictures_.ready) << "the preview keeps the picture";
    EXPECT_FALSE(pictures_.palette.empty());

    StartRun(true);
    LoadMonthPicture(*run_, pictures_, 1);
    PlacePicture(*run_, pictures_, kMonthlyBox);
    EXPECT_FALSE(pictures_.ready);
    EXPECT_TRUE(pictures_.palette.empty());
    EXPECT_EQ(Bitmaps().size(), 2u);
}

TEST_F(PictureFiles, FitsIntoTheBoxKeepingProportionsAndCentres) {
    struct Case {
        int w, h;
        PageMapping mapping;
        int x, y, dw, dh;
    } cases[] = {
        // 170.0 x 127.5 mm, left 20.0 mm, top 125.0 - 63.75 mm
        {640, 480, {1, 1, 0, 0}, 200, 612, 1700, 1275},
        // widened to 680 mm high, then reduced to 32.5 x 130.0 mm, left 20.0 + 68.75 mm
        {100, 400, {1, 1, 0, 0}, 887, 600, 325, 1300},
        // exactly as wide as the box: drawn as it is
        {1700, 100, {1, 1, 0, 0}, 200, 1200, 1700, 100},
        // doubled scale and offsets
        {640, 480, {2, 2, 10, -20}, 410, 1205, 3400, 2550},
        {100, 400, {2, 2, 10, -20}, 1785, 1180, 650, 2600},
    };
    for (const Case& c : cases) {
        ForgetDrawing();
        Load(Write("fit.bmp", Picture24(c.w, c.h)));
        job_.mapping = c.mapping;
        PlacePicture(*run_, pictures_, kMonthlyBox);
        ASSERT_EQ(Bitmaps().size(), 1u) << c.w << "x" << c.h;
        const BitmapOp b = Bitmaps()[0];
        EXPECT_EQ(b.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(b.y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(b.w, c.dw) << c.w << "x" << c.h;
        EXPECT_EQ(b.h, c.dh) << c.w << "x" << c.h;
        EXPECT_EQ(b.sourceWidth, c.w);
        EXPECT_EQ(b.sourceHeight, c.h);
    }
}

TEST_F(PictureFiles, DrawerHandsOverHeaderAndPixelsAsTheyStandInTheFile) {
    const std::vector<std::uint8_t> file = Picture8(5, 3, 16, 16);
    const std::string path = Write("d.bmp", file);
    DrawPictureFile(*run_, path, 10.9, -3.7, 100.5, 50.99);
    ASSERT_EQ(Bitmaps().size(), 1u);
    const BitmapOp b = Bitmaps()[0];
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.y, -3);
    EXPECT_EQ(b.w, 100);
    EXPECT_EQ(b.h, 50);
    EXPECT_EQ(b.sourceWidth, 5);
    EXPECT_EQ(b.sourceHeight, 3);
    EXPECT_EQ(b.header, std::vector<std::uint8_t>(file.begin() + 14, file.end()));
    EXPECT_EQ(b.bits, std::vector<std::uint8_t>(file.begin() + 14 + 40 + 64, file.end()));

    // Destinations beyond 16 bits are clamped to its range.
    DrawPictureFile(*run_, path, 40000.5, -40000.5, 70000, 1);
    ASSERT_EQ(Bitmaps().size(), 2u);
    EXPECT_EQ(Bitmaps()[1].x, 32767);
    EXPECT_EQ(Bitmaps()[1].y, -32768);
    EXPECT_EQ(Bitmaps()[1].w, 32767);
}

TEST_F(PictureFiles, DrawerTakesTheSourceSizeByHeaderSize) {
    BmpOptions v5;
    v5.headerSize = 124;
    Write("v5.bmp", MakeBmp(6, 2, v5, [](int, int) { return 0xFFFFFFu; }));
    // Core header: offsets 30..33 hold the second and third pixel of the bottom row, which are
    // black here, so the loader lets it pass.
    BmpOptions core;
    core.headerSize = 12;
    Write("core.bmp", MakeBmp(4, 2, core, [](int x, int y) {
              return y == 1 && (x == 1 || x == 2) ? 0u : 0xFFFFFFu;
          }));
    for (const char* name : {"v5.bmp", "core.bmp"}) {
        ForgetDrawing();
        Load(PathOf(name));
        ASSERT_TRUE(pictures_.ready) << name;
        PlacePicture(*run_, pictures_, kMonthlyBox);
        ASSERT_EQ(Bitmaps().size(), 1u) << name;
        EXPECT_EQ(Bitmaps()[0].sourceWidth, name[0] == 'v' ? 6 : 4);
        EXPECT_EQ(Bitmaps()[0].sourceHeight, 2);
        // Proportions from the picture's own size: 6 x 2 and 4 x 2 are both wider than the box.
        EXPECT_EQ(Bitmaps()[0].w, 1700) << name;
        EXPECT_EQ(Bitmaps()[0].h, name[0] == 'v' ? 566 : 850) << name;
    }
    EXPECT_TRUE(services_.alerts.empty());
}

TEST_F(PictureFiles, CoreHeaderIsJudgedAtTheInfoHeaderOffsets) {
    // Its colour table runs through offsets 26..31 and 32..37: a non-zero entry there reads as
    // a compression field.
    BmpOptions core;
    core.headerSize = 12;
    core.bitsPerPixel = 1;
    core.colourTable = {0x000000, 0xFFFFFF};
    Load(Write("core1.bmp", MakeBmp(8, 2, core, [](int x, int) { return x % 2u; })));
    EXPECT_FALSE(pictures_.ready);
    ASSERT_EQ(services_.alerts.size(), 1u);
    EXPECT_EQ(services_.alerts[0].text.find(PathOf("core1.bmp") + " ist eine komprimierte"), 0u);
}

TEST_F(PictureFiles, DrawerSkipsFilesItCannotReadSafely) {
    const std::vector<std::uint8_t> good = Picture24(4, 4);
    auto patched = [&good](std::size_t at, std::vector<std::uint8_t> bytes) {
        std::vector<std::uint8_t> f = good;
        for (std::size_t i = 0; i < bytes.size(); ++i) f[at + i] = bytes[i];
        return f;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"not BM", patched(0, {'X', 'M'})},
        {"negative pixel offset", patched(10, {0x00, 0x80})},
        {"pixel offset beyond 16 bits", patched(12, {0x01, 0x00})},
        {"pixel offset inside the header", patched(10, {20, 0})},
        {"pixel offset past the end", patched(10, {0xFF, 0x7F})},
        {"unknown header size", patched(14, {64, 0})},
        {"header size larger than the file", patched(14, {0xF0, 0x7F})},
        {"rows cut off", {good.begin(), good.end() - 1}},
        {"one byte", {'B'}},
        {"only the file header", {good.begin(), good.begin() + 14}},
        {"source width beyond 16 bits", patched(18, {0x00, 0x00, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        const std::string path = Write("bad.bmp", c.bytes);
        DrawPictureFile(*run_, path, 0, 0, 100, 100);
        EXPECT_TRUE(Bitmaps().empty()) << c.name;
        ForgetDrawing();
    }
    DrawPictureFile(*run_, PathOf("nicht-da.bmp"), 0, 0, 100, 100);
    DrawPictureFile(*run_, Write("ok.bmp", good), 0, 0, 0.9, 100);
    EXPECT_TRUE(Bitmaps().empty()) << "a destination truncated to nothing";
    EXPECT_TRUE(services_.alerts.empty());
}

TEST_F(PictureFiles, FileThatVanishesAfterMeasuringIsSkippedQuietly) {
    const std::string path = Write("weg.bmp", Picture24(8, 8));
    Load(path);
    ASSERT_TRUE(pictures_.ready);
    std::filesystem::remove(path);
    PlacePicture(*run_, pictures_, kMonthlyBox);
    EXPECT_TRUE(Bitmaps().empty());
    EXPECT_TRUE(services_.alerts.empty());
}

// A FIFO where a picture is expected has no writer: reading it would wait for ever. Each case
// runs on a thread of its own; one that does not return is freed by writing to the FIFO.
TEST_F(PictureFiles, FifoInThePicturesPlaceIsNeitherWaitedForNorRead) {
    struct Case {
        const char* name;
        bool swappedAfterLoading;  // else named by the field from the start
        bool throughLink;
    } cases[] = {
        {"rohr.bmp", false, false},
        {"rohr_spaeter.bmp", true, false},
        {"verweis.bmp", false, true},
        {"verweis_spaeter.bmp", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services_.alerts.clear();
        ForgetDrawing();
        const std::string path = PathOf(c.name);
        const std::string fifo = PathOf(std::string(c.name) + ".fifo");
        auto putFifo = [&] {
            std::filesystem::remove(path);
            ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
            if (c.throughLink) {
                std::filesystem::create_symlink(fifo, path);
            } else {
                std::filesystem::rename(fifo, path);
            }
        };
        if (c.swappedAfterLoading) {
            Write(c.name, Picture24(8, 8));
        } else {
            putFifo();
        }
        auto done = std::async(std::launch::async, [&] {
            doc_.table.SetSlot(1, path);
            LoadMonthPicture(*run_, pictures_, 1);
            if (c.swappedAfterLoading) {
                EXPECT_TRUE(pictures_.ready);
                putFifo();
            }
            PlacePicture(*run_, pictures_, kMonthlyBox);
        });
        if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "waited for the FIFO";
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        done.wait();
        EXPECT_TRUE(Bitmaps().empty());
        // Named from the start: not found as a picture; swapped in later: left out quietly.
        EXPECT_EQ(services_.alerts.size(), c.swappedAfterLoading ? 0u : 1u);
        std::filesystem::remove(path);
        std::filesystem::remove(fifo);
    }
}

}  // namespace
}  // namespace orvalo
