// Photos in the picture calendars: JPEG and PNG files read through Qt's image readers land
// where a BMP of the same proportions would, upright, decoded at the size they print, and no
// file, however damaged or hostile, crashes, hangs or eats the memory.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "layouts/picture_bmp_writer.h"
#include "layouts/picture_files.h"
#include "layouts/picture_run_test.h"
#include "output/recording_canvas.h"
#include "platform_qt/qt_picture_decoder.h"
#include "support/required_parts.h"

namespace orvalo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The colour at (px, py) of a recorded picture, rows counted from the top, as 0xRRGGBB.
std::uint32_t ColourAt(const BitmapOp& b, int px, int py) {
    const std::size_t at = (static_cast<std::size_t>(py) * static_cast<std::size_t>(b.sourceWidth) +
                            static_cast<std::size_t>(px)) *
                           4;
    return static_cast<std::uint32_t>(b.bits.at(at + 2) << 16 | b.bits.at(at + 1) << 8 |
                                      b.bits.at(at));
}

// Counts what the real decoder is asked to do.
class CountingDecoder final : public PictureDecoder {
  public:
    std::optional<PictureInfo> Measure(std::span<const std::uint8_t> bytes) override {
        return qt.Measure(bytes);
    }
    std::shared_ptr<const DecodedPicture> Decode(std::span<const std::uint8_t> bytes, int width,
                                                 int height) override {
        ++decodes;
        return qt.Decode(bytes, width, height);
    }
    QtPictureDecoder qt;
    std::atomic<int> decodes{0};
};

constexpr PictureBox kMonthlyBox{1700, 1300, 200, 1250};
constexpr std::string_view kCompressedStart = " ist eine komprimierte Datei,|";

// A w x h picture, red in its top left quarter, blue in its top right, green below.
QImage Marked(int w, int h, bool transparentBottom = false) {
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

Bytes Encoded(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(95);
    EXPECT_TRUE(writer.write(image)) << format;
    return Bytes(data.begin(), data.end());
}

// An EXIF block with only the orientation tag, put right after the JPEG's start marker.
Bytes WithOrientation(const Bytes& jpeg, int orientation) {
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

Bytes Bmp24(int w, int h) {
    return picture_test::MakeBmp(w, h, picture_test::BmpOptions{},
                                 [](int, int) { return 0x808080u; });
}

std::uint32_t Crc(const Bytes& b, std::size_t from, std::size_t to) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < to; ++i) {
        crc ^= b[i];
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

void Put32Be(Bytes& b, std::size_t at, std::uint32_t v) { qToBigEndian(v, b.data() + at); }

// A real PNG whose header is made to claim w x h pixels (its checksum made right again).
Bytes PngClaiming(std::uint32_t w, std::uint32_t h) {
    Bytes png = Encoded(Marked(8, 8), "png");
    Put32Be(png, 16, w);  // IHDR data starts after signature (8), length (4), type (4)
    Put32Be(png, 20, h);
    Put32Be(png, 29, Crc(png, 12, 29));
    return png;
}

// A JPEG whose frame header claims w x h pixels; its scan data is that of a small picture.
Bytes JpegClaiming(int w, int h) {
    Bytes jpeg = Encoded(Marked(64, 48), "jpeg");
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

class PicturePhotos : public picture_test::PictureRunTest {
  protected:
    PicturePhotos() : PictureRunTest("orvalo-photos-") { pictures_.decoder = &decoder_; }
    // Pictures decoded ahead use the decoder: they go before it does.
    ~PicturePhotos() override {
        run_.reset();
        pictures_.decoded.reset();
    }

    // Loads and places one month's picture; the bitmap drawn, if any.
    std::optional<BitmapOp> Place(const std::string& field, int month = 1) {
        ForgetDrawing();
        doc_.table.SetSlot(month, field);
        LoadMonthPicture(*run_, pictures_, month);
        PlacePicture(*run_, pictures_, kMonthlyBox);
        const std::vector<BitmapOp> drawn = Bitmaps();
        if (drawn.empty()) return std::nullopt;
        EXPECT_EQ(drawn.size(), 1u);
        return drawn.back();
    }

    CountingDecoder decoder_;
};

TEST_F(PicturePhotos, PhotosAreFittedLikeABmpOfTheSameProportions) {
    struct Case {
        const char* name;
        Bytes bytes;
        int uprightW, uprightH;
    } cases[] = {
        {"quer.jpg", Encoded(Marked(640, 480), "jpeg"), 640, 480},
        {"hoch.png", Encoded(Marked(100, 400), "png"), 100, 400},
        {"durchsichtig.png", Encoded(Marked(300, 200, true), "png"), 300, 200},
        // Stored lying, turned by its tag: printed standing.
        {"gedreht.jpg", WithOrientation(Encoded(Marked(640, 480), "jpeg"), 6), 480, 640},
        {"gedreht8.jpg", WithOrientation(Encoded(Marked(400, 300), "jpeg"), 8), 300, 400},
        {"kopf.jpg", WithOrientation(Encoded(Marked(400, 300), "jpeg"), 3), 400, 300},
        // Named without an extension: found as it stands.
        {"ohne_endung", Encoded(Marked(320, 240), "png"), 320, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<BitmapOp> bmp =
            Place(Write("vergleich.bmp", Bmp24(c.uprightW, c.uprightH)));
        const std::optional<BitmapOp> photo = Place(Write(c.name, c.bytes));
        ASSERT_TRUE(bmp && photo);
        EXPECT_TRUE(services_.alerts.empty());
        EXPECT_EQ(photo->x, bmp->x);
        EXPECT_EQ(photo->y, bmp->y);
        EXPECT_EQ(photo->w, bmp->w);
        EXPECT_EQ(photo->h, bmp->h);
        // Never decoded larger than the file holds; proportions those of the box drawn.
        EXPECT_LE(photo->sourceWidth, c.uprightW);
        EXPECT_NEAR(1.0 * photo->sourceWidth / photo->sourceHeight, 1.0 * photo->w / photo->h,
                    0.02);
    }
}

TEST_F(PicturePhotos, TurnedPhotosAreDecodedUpright) {
    // Stored picture: red top left, blue top right, green below. Upright after each tag:
    struct Case {
        int orientation;
        std::uint32_t topLeft, topRight, bottomLeft;
    } cases[] = {
        {1, 0xFF0000, 0x0000FF, 0x00A000},
        {3, 0x00A000, 0x00A000, 0x0000FF},  // half a turn
        {6, 0x00A000, 0xFF0000, 0x00A000},  // a quarter clockwise
        {8, 0x0000FF, 0x00A000, 0xFF0000},  // a quarter counter-clockwise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const std::optional<BitmapOp> b = Place(
            Write("foto.jpg", WithOrientation(Encoded(Marked(400, 300), "jpeg"), c.orientation)));
        ASSERT_TRUE(b);
        auto near = [](std::uint32_t got, std::uint32_t want) {
            for (int shift : {16, 8, 0}) {
                const int d =
                    static_cast<int>(got >> shift & 0xFF) - static_cast<int>(want >> shift & 0xFF);
                if (d > 40 || d < -40) return false;
            }
            return true;
        };
        const int w = b->sourceWidth, h = b->sourceHeight;
        EXPECT_TRUE(near(ColourAt(*b, w / 8, h / 8), c.topLeft))
            << std::hex << ColourAt(*b, w / 8, h / 8);
        EXPECT_TRUE(near(ColourAt(*b, w - 1 - w / 8, h / 8), c.topRight))
            << std::hex << ColourAt(*b, w - 1 - w / 8, h / 8);
        EXPECT_TRUE(near(ColourAt(*b, w / 8, h - 1 - h / 8), c.bottomLeft))
            << std::hex << ColourAt(*b, w / 8, h - 1 - h / 8);
    }
}

TEST_F(PicturePhotos, OrientationWrittenByAPhotoToolIsHonoured) {
    if (std::system("command -v exiftool >/dev/null 2>&1") != 0) {
        ORVALO_SKIP_MISSING_PART("exiftool (libimage-exiftool-perl) is not installed");
    }
    const std::string path = Write("kamera.jpg", Encoded(Marked(400, 300), "jpeg"));
    ASSERT_EQ(
        std::system(("exiftool -q -overwrite_original -n -Orientation=6 '" + path + "'").c_str()),
        0);
    const std::optional<BitmapOp> bmp = Place(Write("vergleich.bmp", Bmp24(300, 400)));
    const std::optional<BitmapOp> photo = Place(path);
    ASSERT_TRUE(bmp && photo);
    EXPECT_EQ(std::vector({photo->x, photo->y, photo->w, photo->h}),
              std::vector({bmp->x, bmp->y, bmp->w, bmp->h}));
    // Turned a quarter clockwise: the red top left of the stored picture is now top right.
    const std::uint32_t topRight =
        ColourAt(*photo, photo->sourceWidth - 1 - photo->sourceWidth / 8, photo->sourceHeight / 8);
    EXPECT_GT(topRight >> 16 & 0xFF, 200u) << std::hex << topRight;
    EXPECT_LT(topRight & 0xFF, 60u) << std::hex << topRight;
}

TEST_F(PicturePhotos, DecodedAtTheSizeItPrintsAndAtMostThreeHundredDpi) {
    const std::string path = Write("gross.jpg", Encoded(Marked(4000, 3000), "jpeg"));
    struct Case {
        int dpi;
        double scale;  // device units per tenth of a millimetre
        int decodedW;  // pixels across the 170 mm box
    } cases[] = {
        {96, 96 / 254.0, 643},     // the preview: what it shows
        {300, 300 / 254.0, 2008},  // a 300 dpi printer
        {600, 600 / 254.0, 2008},  // a 600 dpi printer, or the PDF: no more than 300 dpi
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        DeviceInfo device = kA4At300;
        device.logPixelsX = device.logPixelsY = c.dpi;
        UseDevice(device);
        ForgetDrawing();
        doc_.table.SetSlot(1, path);
        LoadMonthPicture(*run_, pictures_, 1);
        job_.mapping = PageMapping{c.scale, c.scale, 0, 0};
        PlacePicture(*run_, pictures_, kMonthlyBox);
        ASSERT_EQ(Bitmaps().size(), 1u);
        EXPECT_NEAR(Bitmaps()[0].sourceWidth, c.decodedW, 1);
        EXPECT_NEAR(Bitmaps()[0].sourceHeight, c.decodedW * 3 / 4, 1);
    }
}

TEST_F(PicturePhotos, PreviewKeepsTheDecodedPictureWhileScrolling) {
    const std::string path = Write("foto.jpg", Encoded(Marked(800, 600), "jpeg"));
    for (int redraw = 0; redraw < 5; ++redraw) {
        job_.mapping = PageMapping{1, 1, 0, -30.0 * redraw};  // scrolled
        ASSERT_TRUE(Place(path));
    }
    EXPECT_EQ(decoder_.decodes, 1);
    // A rewritten file is read anew.
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    ASSERT_TRUE(Place(path));
    EXPECT_EQ(decoder_.decodes, 2);
}

TEST_F(PicturePhotos, PrintingDecodesEachMonthOnceAndAheadOfItsPage) {
    StartRun(true);
    std::vector<std::string> paths;
    for (int m = 1; m <= 12; ++m) {
        paths.push_back(Write("monat" + std::to_string(m) + ".jpg",
                              Encoded(Marked(300 + 20 * m, 200), "jpeg")));
        doc_.table.SetSlot(m, paths.back());
    }
    std::vector<BitmapOp> printed;
    for (int m = 1; m <= 12; ++m) {
        const std::optional<BitmapOp> b = Place(paths[static_cast<std::size_t>(m - 1)], m);
        ASSERT_TRUE(b) << m;
        printed.push_back(*b);
    }
    EXPECT_EQ(decoder_.decodes, 12);
    // The same as each month drawn on its own.
    for (int m = 1; m <= 12; ++m) {
        QtPictureDecoder qt;  // outlives the pictures decoded ahead with it
        PictureState alone;
        alone.decoder = &qt;
        ForgetDrawing();
        LoadMonthPicture(*run_, alone, m);
        PlacePicture(*run_, alone, kMonthlyBox);
        ASSERT_EQ(Bitmaps().size(), 1u);
        const BitmapOp b = Bitmaps()[0];
        const BitmapOp& p = printed[static_cast<std::size_t>(m - 1)];
        EXPECT_EQ(std::vector({b.x, b.y, b.w, b.h, b.sourceWidth, b.sourceHeight}),
                  std::vector({p.x, p.y, p.w, p.h, p.sourceWidth, p.sourceHeight}))
            << m;
        EXPECT_TRUE(b.bits == p.bits) << m;
    }
}

TEST_F(PicturePhotos, HostileFilesAreRefusedOrDrawnPartly) {
    const Bytes jpeg = Encoded(Marked(640, 480), "jpeg");
    enum class Outcome { kDrawnOrLeft, kUnreadable, kTooLarge };
    struct Case {
        const char* name;
        Bytes bytes;
        Outcome outcome;  // refused ones get their alert and nothing drawn
        // What the too-large alert says after the file's name, and what it ends with.
        const char* reason = "";
        const char* limit = "";
    } cases[] = {
        {"leer.jpg", {}, Outcome::kUnreadable},
        {"text.jpg", Bytes{'k', 'e', 'i', 'n', ' ', 'B', 'i', 'l', 'd'}, Outcome::kUnreadable},
        {"halb.jpg", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)),
         Outcome::kDrawnOrLeft},
        {"nur_kopf.jpg", Bytes(jpeg.begin(), jpeg.begin() + 700), Outcome::kDrawnOrLeft},
        {"riesig.png", PngClaiming(100000, 100000), Outcome::kTooLarge,
         " ist zu groß:|100000 × 100000 Bildpunkte brauchen beim Entpacken ",
         " MB,|mehr als die 128 MB, die für Bilder bereitstehen."},
        // Would need 256 MB to unpack whole, more than a reader may take.
        {"bombe.png", PngClaiming(8000, 8000), Outcome::kTooLarge,
         " ist zu groß:|8000 × 8000 Bildpunkte brauchen beim Entpacken ",
         " MB,|mehr als die 128 MB, die für Bilder bereitstehen."},
        {"riesig.jpg", JpegClaiming(65000, 65000), Outcome::kTooLarge,
         " ist zu groß:|65000 × 65000 Bildpunkte brauchen beim Entpacken ",
         " MB,|mehr als die 512 MB, die für Bilder bereitstehen."},
        // A photo-sized frame around a few bytes of scan: read what is there.
        {"gross_wenig.jpg", JpegClaiming(12000, 9000), Outcome::kDrawnOrLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services_.alerts.clear();
        const std::string path = Write(c.name, c.bytes);
        const std::optional<BitmapOp> b = Place(path);
        switch (c.outcome) {
            case Outcome::kUnreadable:
                EXPECT_FALSE(b);
                ASSERT_EQ(services_.alerts.size(), 1u);
                EXPECT_EQ(services_.alerts[0].text,
                          path + std::string(kCompressedStart) +
                              "welche von diesem Programm nicht unterstützt wird "
                              "!|Verwandeln Sie die BMP - Datei mit Ihrem "
                              "Zeichenprogramm|in eine unkomprimierte BMP - "
                              "Datei!");
                break;
            case Outcome::kTooLarge:
                EXPECT_FALSE(b);
                ASSERT_EQ(services_.alerts.size(), 1u);
                EXPECT_TRUE(services_.alerts[0].text.starts_with(path + c.reason) &&
                            services_.alerts[0].text.ends_with(c.limit))
                    << services_.alerts[0].text;
                EXPECT_EQ(services_.alerts[0].text.find(kCompressedStart), std::string::npos);
                break;
            case Outcome::kDrawnOrLeft:
                EXPECT_TRUE(services_.alerts.empty());
                if (b) {
                    EXPECT_GT(b->w, 0);
                }
                break;
        }
    }
}

TEST_F(PicturePhotos, FileChangedBetweenMeasuringAndDrawingIsDrawnInTheMeasuredPlaceOrNotAtAll) {
    struct Case {
        const char* name;
        Bytes later;  // what the file holds when it is drawn
        bool drawn;
    } cases[] = {
        {"anders.jpg", Encoded(Marked(100, 400), "jpeg"), true},
        {"bmp_jetzt.jpg", Bmp24(100, 400), true},
        {"kaputt.jpg", Bytes{1, 2, 3, 4}, false},
        {"weg.jpg", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, Encoded(Marked(640, 480), "jpeg"));
        ForgetDrawing();
        doc_.table.SetSlot(1, path);
        LoadMonthPicture(*run_, pictures_, 1);
        ASSERT_TRUE(pictures_.ready);
        if (c.later.empty()) {
            std::filesystem::remove(path);
        } else {
            Write(c.name, c.later);
        }
        PlacePicture(*run_, pictures_, kMonthlyBox);
        ASSERT_EQ(Bitmaps().size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            // 640 x 480 in the box: 170.0 x 127.5 mm from x 20.0 mm, y 61.25 mm.
            EXPECT_EQ(Bitmaps()[0].x, 200);
            EXPECT_EQ(Bitmaps()[0].y, 612);
            EXPECT_EQ(Bitmaps()[0].w, 1700);
            EXPECT_EQ(Bitmaps()[0].h, 1275);
        }
    }
}

TEST_F(PicturePhotos, WithoutADecoderOtherFilesGetTheUnreadableAlertAndBmpFilesAreDrawn) {
    pictures_.decoder = nullptr;
    EXPECT_FALSE(Place(Write("foto.jpg", Encoded(Marked(64, 48), "jpeg"))));
    ASSERT_EQ(services_.alerts.size(), 1u);
    EXPECT_NE(services_.alerts[0].text.find(kCompressedStart), std::string::npos);
    EXPECT_TRUE(Place(Write("bild.bmp", Bmp24(64, 48))));
}

TEST(QtPictureDecoder, MeasuresAndDecodesFromSeveralThreadsAtOnce) {
    const Bytes jpeg = Encoded(Marked(1200, 900), "jpeg");
    QtPictureDecoder decoder;
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i) {
        threads.emplace_back([&decoder, &jpeg, &good, i] {
            const auto size = decoder.Measure(jpeg);
            const auto picture = decoder.Decode(jpeg, 300 + i, 225);
            if (size && size->upright.width == 1200 && picture && picture->width == 300 + i) ++good;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(good, 6);
}

}  // namespace
}  // namespace orvalo
