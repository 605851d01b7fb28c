// Photos in the picture calendars: JPEG and PNG files read through Qt's image readers land
// where a BMP of the same proportions would, upright, decoded at the size they print, and no
// file, however damaged or hostile, crashes, hangs or eats the memory.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "layouts/decoded_picture_store.h"
#include "layouts/picture_bmp_writer.h"
#include "layouts/picture_files.h"
#include "layouts/picture_run_test.h"
#include "output/jpeg_codec.h"
#include "output/jpeg_header.h"
#include "output/jpeg_picture_decoder.h"
#include "output/null_canvas.h"
#include "output/printer_port.h"
#include "output/recording_canvas.h"
#include "platform_qt/qt_picture_decoder.h"
#include "support/photo_bytes.h"
#include "support/required_parts.h"

namespace orvalo {
namespace {

using namespace photo_test;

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

Bytes Bmp24(int w, int h) {
    return picture_test::MakeBmp(w, h, picture_test::BmpOptions{},
                                 [](int, int) { return 0x808080u; });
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

// A canvas that embeds JPEG files: keeps what it is handed.
class JpegTakingCanvas final : public NullCanvas {
  public:
    struct Taken {
        Bytes bytes;
        int storedWidth, storedHeight, orientation;
        int x, y, w, h;
    };
    void DrawJpeg(int x, int y, int w, int h, const JpegView& jpeg) override {
        taken.push_back({Bytes(jpeg.bytes.begin(), jpeg.bytes.end()), jpeg.storedWidth,
                         jpeg.storedHeight, jpeg.orientation, x, y, w, h});
    }
    void DrawBitmap(int, int, int, int, const DibView&) override { ++bitmaps; }
    DeviceInfo Device() const override { return DeviceInfo{2480, 3508, 210, 297, 300, 300}; }
    std::vector<Taken> taken;
    int bitmaps = 0;
};

TEST_F(PicturePhotos, CleanJpegsGoToTheCanvasAsTheyStandOthersAreDecoded) {
    QImage grey = Marked(320, 240).convertToFormat(QImage::Format_Grayscale8);
    const Bytes jpeg = Encoded(Marked(640, 480), "jpeg");
    struct Case {
        const char* name;
        Bytes bytes;
        bool whole;  // handed over as it stands; else decoded and drawn as pixels
        int storedW = 0, storedH = 0, orientation = 1;
    } cases[] = {
        {"baseline.jpg", jpeg, true, 640, 480},
        {"progressiv.jpg", Encoded(Marked(640, 480), "jpeg", true), true, 640, 480},
        {"grau.jpg", Encoded(grey, "jpeg"), true, 320, 240},
        {"gedreht.jpg", WithOrientation(jpeg, 6), true, 640, 480, 6},
        {"kopf.jpg", WithOrientation(jpeg, 3), true, 640, 480, 3},
        {"cmyk.jpg", CmykJpeg(200, 100), false},
        {"bild.png", Encoded(Marked(640, 480), "png"), false},
        {"halb.jpg", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JpegTakingCanvas canvas;
        run_.reset();
        run_ =
            std::make_unique<PrintRun>(doc_, job_, OutputTargets{&*printer_, &canvas}, services_);
        PictureState pictures;
        pictures.decoder = &decoder_;
        decoder_.decodes = 0;
        doc_.table.SetSlot(1, Write(c.name, c.bytes));
        LoadMonthPicture(*run_, pictures, 1);
        PlacePicture(*run_, pictures, kMonthlyBox);
        EXPECT_TRUE(services_.alerts.empty());
        if (!c.whole) {
            EXPECT_TRUE(canvas.taken.empty());
            EXPECT_EQ(canvas.bitmaps, 1);
            continue;
        }
        ASSERT_EQ(canvas.taken.size(), 1u);
        const JpegTakingCanvas::Taken& t = canvas.taken[0];
        EXPECT_TRUE(t.bytes == c.bytes);
        EXPECT_EQ(std::vector({t.storedWidth, t.storedHeight, t.orientation}),
                  std::vector({c.storedW, c.storedH, c.orientation}));
        // Placed upright: a turned photo takes its standing proportions.
        const bool turned = c.orientation >= 5;
        EXPECT_NEAR(1.0 * t.w / t.h,
                    turned ? 1.0 * c.storedH / c.storedW : 1.0 * c.storedW / c.storedH, 0.01);
        EXPECT_EQ(canvas.bitmaps, 0);
        EXPECT_EQ(decoder_.decodes, 0) << "taken whole, never decoded";
    }
    run_.reset();
}

// A printer whose pages embed JPEG files.
class JpegTakingPrinter final : public PrinterPort {
  public:
    class Job final : public SpoolJob {
      public:
        explicit Job(JpegTakingCanvas& canvas) : canvas_(canvas) {}
        PageCanvas& Canvas() override { return canvas_; }
        void EndDocument() override {}

      private:
        JpegTakingCanvas& canvas_;
    };
    std::unique_ptr<SpoolJob> BeginDocument(std::string_view) override {
        return std::make_unique<Job>(canvas);
    }
    JpegTakingCanvas canvas;
};

// Printing a year decodes each month at most once, and ahead of its page only what that page
// draws decoded: a canvas that embeds JPEG files gets none of them decoded beside a PNG, while
// one that draws pixels gets every picture decoded; photos made smaller for the photo resolution
// are each decoded once, ahead of their pages.
TEST_F(PicturePhotos, PrintingDecodesAheadOnlyWhatItsPagesDrawDecoded) {
    const Bytes jpeg = Encoded(Marked(640, 480), "jpeg");
    const Bytes png = Encoded(Marked(640, 480), "png");
    struct Case {
        const char* name;
        bool embeds;  // the canvas takes JPEG files as they stand
        int pngMonth;
        const char* ppi;
        int decodes;
        int taken;  // JPEG files handed to the canvas
    } cases[] = {
        {"PNG in January", true, 1, "", 1, 7},
        {"PNG in May", true, 5, "", 1, 7},
        {"a canvas of pixels", false, 1, "", 8, 0},
        {"made smaller", true, 5, "50", 8, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JpegTakingPrinter embedding;
        job_.PrintMode = true;
        run_.reset();
        pictures_ = PictureState{};
        pictures_.decoder = &decoder_;
        run_ = c.embeds ? std::make_unique<PrintRun>(
                              doc_, job_, OutputTargets{&embedding, &embedding.canvas}, services_)
                        : std::make_unique<PrintRun>(
                              doc_, job_, OutputTargets{&*printer_, &*canvas_}, services_);
        run_->OpenSpool();
        doc_.holidayChoices.SetEntry(36, c.ppi);
        ForgetDrawing();
        decoder_.decodes = 0;
        for (int m = 1; m <= 8; ++m) {
            const std::string name =
                "monat" + std::to_string(m) + (m == c.pngMonth ? ".png" : ".jpg");
            doc_.table.SetSlot(m, Write(name, m == c.pngMonth ? png : jpeg));
        }
        doc_.LastMonth = 8;
        for (int m = 1; m <= 8; ++m) {
            LoadMonthPicture(*run_, pictures_, m);
            PlacePicture(*run_, pictures_, kMonthlyBox);
        }
        EXPECT_TRUE(services_.alerts.empty());
        EXPECT_EQ(decoder_.decodes, c.decodes);
        EXPECT_EQ(embedding.canvas.taken.size(), static_cast<std::size_t>(c.taken));
        EXPECT_EQ(embedding.canvas.bitmaps + static_cast<int>(Bitmaps().size()), 8 - c.taken);
        // Made smaller ahead, the same as on its own page: 50 ppi of the 170 mm box.
        for (const JpegTakingCanvas::Taken& t : embedding.canvas.taken) {
            const std::optional<JpegHeader> header = ReadJpegHeader(t.bytes);
            ASSERT_TRUE(header);
            EXPECT_EQ(header->width, *c.ppi != 0 ? 335 : 640);
        }
        run_.reset();
        pictures_.decoded.reset();
    }
    doc_.holidayChoices.SetEntry(36, "");
    doc_.LastMonth = 12;
}

TEST_F(PicturePhotos, PrintedPhotosFinerThanThePhotoResolutionAreMadeThatFineOnce) {
    // The box is 170 x 130 mm: 669 pixels across at 100 ppi; a standing photo fills its
    // height, 256 pixels at 50 ppi.
    const Bytes large = Encoded(Marked(2000, 1500), "jpeg");
    struct Case {
        const char* name;
        Bytes bytes;
        const char* ppi;  // entry 36
        bool printing;
        bool whole;       // the file as it stands
        int storedW = 0;  // else the size written
        int storedH = 0;
    } cases[] = {
        {"gross.jpg", large, "100", true, false, 669, 502},
        {"gedreht.jpg", WithOrientation(large, 6), "50", true, false, 192, 256},
        {"klein.jpg", Encoded(Marked(640, 480), "jpeg"), "100", true, true},
        {"ohne.jpg", large, "", true, true},
        {"unsinn.jpg", large, "viel", true, true},
        {"vorschau.jpg", large, "100", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JpegTakingPrinter printer;
        job_.PrintMode = c.printing;
        run_.reset();
        run_ = std::make_unique<PrintRun>(doc_, job_, OutputTargets{&printer, &printer.canvas},
                                          services_);
        if (c.printing) run_->OpenSpool();
        doc_.holidayChoices.SetEntry(36, c.ppi);
        PictureState pictures;
        pictures.decoder = &decoder_;
        decoder_.decodes = 0;
        doc_.table.SetSlot(1, Write(c.name, c.bytes));
        LoadMonthPicture(*run_, pictures, 1);
        PlacePicture(*run_, pictures, kMonthlyBox);
        ASSERT_EQ(printer.canvas.taken.size(), 1u);
        const JpegTakingCanvas::Taken& t = printer.canvas.taken[0];
        if (c.whole) {
            EXPECT_TRUE(t.bytes == c.bytes);
            EXPECT_EQ(decoder_.decodes, 0);
            continue;
        }
        const std::optional<JpegHeader> written = ReadJpegHeader(t.bytes);
        ASSERT_TRUE(written);
        EXPECT_TRUE(PassesThrough(*written));
        EXPECT_NEAR(written->width, c.storedW, 1);
        EXPECT_NEAR(written->height, c.storedH, 1);
        EXPECT_EQ(std::vector({t.storedWidth, t.storedHeight, t.orientation}),
                  std::vector({written->width, written->height, 1}))
            << "written upright";
        EXPECT_EQ(decoder_.decodes, 1) << "decoded once, for the writing";
    }
    run_.reset();
}

TEST_F(PicturePhotos, AJpegIsRecordedAsTheBitmapADecodingCanvasDraws) {
    const std::string path =
        Write("foto.jpg", WithOrientation(Encoded(Marked(800, 600), "jpeg"), 6));
    recording_.keepsBitmapBytes = false;
    const std::optional<BitmapOp> bare = Place(path);
    EXPECT_EQ(decoder_.decodes, 0);
    recording_.keepsBitmapBytes = true;
    pictures_.decoded.reset();
    const std::optional<BitmapOp> decoded = Place(path);
    EXPECT_EQ(decoder_.decodes, 1);
    ASSERT_TRUE(bare && decoded);
    EXPECT_EQ(
        std::vector({bare->x, bare->y, bare->w, bare->h, bare->sourceWidth, bare->sourceHeight}),
        std::vector({decoded->x, decoded->y, decoded->w, decoded->h, decoded->sourceWidth,
                     decoded->sourceHeight}));
    EXPECT_TRUE(bare->bits.empty());
    EXPECT_EQ(decoded->bits.size(), static_cast<std::size_t>(decoded->sourceWidth) *
                                        static_cast<std::size_t>(decoded->sourceHeight) * 4);
    ASSERT_TRUE(bare->jpeg);
    EXPECT_EQ(bare->jpeg->orientation, 6);
    // Stored lying, drawn standing.
    EXPECT_LT(bare->sourceWidth, bare->sourceHeight);
}

TEST_F(PicturePhotos, CmykJpegIsDrawnInItsTrueColours) {
    const std::optional<BitmapOp> b = Place(Write("cmyk.jpg", CmykJpeg(200, 100)));
    ASSERT_TRUE(b);
    const std::uint32_t top = ColourAt(*b, b->sourceWidth / 2, b->sourceHeight / 4);
    const std::uint32_t bottom = ColourAt(*b, b->sourceWidth / 2, b->sourceHeight * 3 / 4);
    EXPECT_GT(top >> 16 & 0xFF, 220u) << std::hex << top;
    EXPECT_LT(top & 0xFFFF, 0x2020u) << std::hex << top;
    EXPECT_LT(bottom >> 8, 0x2020u) << std::hex << bottom;
    EXPECT_GT(bottom & 0xFF, 220u) << std::hex << bottom;
}

TEST_F(PicturePhotos, ProgressiveBombsAreRefusedAndTheRestOfTheYearPrints) {
    const Bytes bomb = ProgressiveBomb();
    ASSERT_LT(bomb.size(), 20000u);
    const std::optional<JpegHeader> header = ReadJpegHeader(bomb);
    ASSERT_TRUE(header && header->progressive);
    EXPECT_GT(JpegDecodeBytes(*header, 1, 100, 100), kDecodeBudgetBytes);
    StartRun(true);
    std::vector<std::string> paths;
    for (int m = 1; m <= 12; ++m) {
        const bool good = m == 1 || m == 12;
        paths.push_back(Write("monat" + std::to_string(m) + ".jpg",
                              good ? Encoded(Marked(400, 300), "jpeg", true) : bomb));
        doc_.table.SetSlot(m, paths.back());
    }
    int drawn = 0;
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        services_.alerts.clear();
        const bool good = m == 1 || m == 12;
        const std::optional<BitmapOp> b = Place(paths[static_cast<std::size_t>(m - 1)], m);
        EXPECT_EQ(b.has_value(), good);
        if (b) ++drawn;
        if (good) {
            EXPECT_TRUE(services_.alerts.empty());
        } else {
            ASSERT_EQ(services_.alerts.size(), 1u);
            EXPECT_TRUE(services_.alerts[0].text.starts_with(
                paths[static_cast<std::size_t>(m - 1)] +
                " ist zu groß:|20000 × 20000 Bildpunkte brauchen beim Entpacken "))
                << services_.alerts[0].text;
        }
    }
    EXPECT_EQ(drawn, 2);
    ASSERT_TRUE(pictures_.decoded);
    EXPECT_LE(pictures_.decoded->Budget().Peak(), kDecodeBudgetBytes);
}

TEST(JpegDecoding, LibjpegIsHeldToTheMemoryCountedForAProgressiveFile) {
    const Bytes progressive = Encoded(Grainy(1600, 1200), "jpeg", true);
    const std::optional<JpegHeader> header = ReadJpegHeader(progressive);
    ASSERT_TRUE(header && header->progressive);
    // 4:2:0 at 1600 x 1200: 200 x 150 luma blocks and 100 x 75 of each chroma, 128 bytes each.
    EXPECT_EQ(header->coefficientBytes, (200 * 150 + 2 * 100 * 75) * 128);
    struct Case {
        std::int64_t limit;
        bool decoded;
    } cases[] = {
        {JpegDecodeBytes(*header, 1, 200, 150), true},
        {header->coefficientBytes / 2, false},  // libjpeg itself gives up
        {header->coefficientBytes * 3 / 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(DecodeJpeg(progressive, 1, 200, 150, c.limit) != nullptr, c.decoded);
    }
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

// A picture read from its open file as Qt's reader goes (as pictures decoded ahead of their page
// are) is the picture read from the file's bytes, measured alike; a file cut off gives the part
// that could be read in both ways, and bytes that are no picture nothing in either.
TEST(QtPictureDecoder, ReadsAnOpenFileAsItReadsTheFilesBytes) {
    const Bytes png = Encoded(Marked(120, 90), "png");
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"PNG", png},
        {"PNG with transparent parts", Encoded(Marked(120, 90, true), "png")},
        {"PNG cut off", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"JPEG turned", WithOrientation(Encoded(Marked(120, 90), "jpeg"), 6)},
        {"no picture", Bytes(300, 0x41)},
    };
    char dir[] = "/tmp/orvalo-open-file-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    QtPictureDecoder qt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string(dir) + "/picture";
        {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(std::fwrite(c.bytes.data(), 1, c.bytes.size(), f), c.bytes.size());
            std::fclose(f);
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const auto size = static_cast<std::int64_t>(c.bytes.size());
        const std::optional<PictureInfo> fromBytes = qt.Measure(c.bytes);
        const std::optional<PictureInfo> fromFile = qt.MeasureFile(fd, size);
        ASSERT_EQ(fromBytes.has_value(), fromFile.has_value());
        if (fromBytes) {
            EXPECT_EQ(std::vector({fromFile->stored.width, fromFile->stored.height,
                                   fromFile->upright.width, fromFile->upright.height,
                                   fromFile->orientation}),
                      std::vector({fromBytes->stored.width, fromBytes->stored.height,
                                   fromBytes->upright.width, fromBytes->upright.height,
                                   fromBytes->orientation}));
            EXPECT_EQ(fromFile->jpeg.has_value(), fromBytes->jpeg.has_value());
        }
        const auto a = qt.Decode(c.bytes, 50, 40);
        const auto b = qt.DecodeFile(fd, size, 50, 40);
        ::close(fd);
        ASSERT_EQ(a != nullptr, b != nullptr);
        if (a) {
            EXPECT_TRUE(a->bits == b->bits);
        }
    }
    std::filesystem::remove_all(dir);
}

// A JPEG with an APP1 segment of these bytes after its start.
Bytes WithApp1(const Bytes& jpeg, const Bytes& data) {
    Bytes app1 = {0xFF, 0xE1, static_cast<std::uint8_t>((data.size() + 2) >> 8),
                  static_cast<std::uint8_t>((data.size() + 2) & 0xFF)};
    app1.insert(app1.end(), data.begin(), data.end());
    Bytes out = jpeg;
    out.insert(out.begin() + 2, app1.begin(), app1.end());
    return out;
}

// EXIF data of one IFD chain: TIFF header in the byte order, IFD0 at 8 with these entries
// (tag, type, count, value), then a second IFD with the orientation when second is set.
Bytes Exif(bool little, std::vector<std::array<std::uint32_t, 4>> entries, int second = 0) {
    Bytes b = {'E', 'x', 'i', 'f', 0, 0};
    auto put16 = [&](std::uint32_t v) {
        const auto lo = static_cast<std::uint8_t>(v & 0xFF),
                   hi = static_cast<std::uint8_t>(v >> 8 & 0xFF);
        b.push_back(little ? lo : hi);
        b.push_back(little ? hi : lo);
    };
    auto put32 = [&](std::uint32_t v) {
        little ? (put16(v & 0xFFFF), put16(v >> 16)) : (put16(v >> 16), put16(v & 0xFFFF));
    };
    b.push_back(little ? 'I' : 'M');
    b.push_back(little ? 'I' : 'M');
    put16(42);
    put32(8);
    put16(static_cast<std::uint32_t>(entries.size()));
    for (const auto& [tag, type, count, value] : entries) {
        put16(tag);
        put16(type);
        put32(count);
        put16(value);
        put16(0);
    }
    const std::uint32_t next = 8 + 2 + 12 * static_cast<std::uint32_t>(entries.size()) + 4;
    put32(second != 0 ? next : 0);
    if (second != 0) {
        put16(1);
        put16(0x0112);
        put16(3);
        put32(1);
        put16(static_cast<std::uint32_t>(second));
        put16(0);
        put32(0);
    }
    return b;
}

// orvalo-render reads JPEG files without Qt: whatever the markers and EXIF data say, each file
// it takes is measured and decoded as Qt's decoder does; what it does not take is left to Qt.
TEST(JpegPictureDecoder, ReadsJpegFilesAsQtsDecoderDoes) {
    const Bytes jpeg = Encoded(Marked(64, 48), "jpeg");
    const std::array<std::uint32_t, 4> width{0x0100, 3, 1, 64};
    struct Case {
        const char* name;
        Bytes bytes;
        bool taken;
    };
    std::vector<Case> cases = {
        {"plain", jpeg, true},
        {"progressive", Encoded(Marked(64, 48), "jpeg", true), true},
        {"grey", Encoded(Marked(64, 48).convertToFormat(QImage::Format_Grayscale8), "jpeg"), true},
        {"cmyk", CmykJpeg(40, 30), true},
        {"tagged by the test helper", WithOrientation(jpeg, 6), true},
        {"after another tag, big-endian", WithApp1(jpeg, Exif(false, {width, {0x0112, 3, 1, 8}})),
         true},
        {"in the second IFD", WithApp1(jpeg, Exif(true, {width}, 3)), true},
        {"out of range", WithApp1(jpeg, Exif(true, {{0x0112, 3, 1, 9}})), true},
        {"of the wrong type", WithApp1(jpeg, Exif(true, {{0x0112, 4, 1, 6}})), true},
        {"counted twice", WithApp1(jpeg, Exif(false, {{0x0112, 3, 2, 6}})), true},
        {"no orientation", WithApp1(jpeg, Exif(true, {width})), true},
        {"unknown byte order",
         [&] {
             Bytes e = Exif(true, {{0x0112, 3, 1, 6}});
             e[6] = 'X';
             return WithApp1(jpeg, e);
         }(),
         true},
        {"cut short",
         [&] {
             Bytes e = Exif(true, {{0x0112, 3, 1, 6}});
             e.resize(e.size() - 14);
             return WithApp1(jpeg, e);
         }(),
         true},
        {"XMP before the EXIF data",
         WithApp1(WithApp1(jpeg, Exif(true, {{0x0112, 3, 1, 6}})),
                  Bytes{'h', 't', 't', 'p', ':', '/', '/', 'n', 's', 0}),
         true},
        {"cut off in its markers", Bytes(jpeg.begin(), jpeg.begin() + 100), false},
        {"no JPEG", Encoded(Marked(64, 48), "png"), false},
    };
    // A table of quantisation values that libjpeg refuses.
    Bytes badTable = jpeg;
    for (std::size_t i = 2; i + 4 < badTable.size(); ++i) {
        if (badTable[i] == 0xFF && badTable[i + 1] == 0xDB) {
            badTable[i + 4] = 0x0F;  // precision 0, table number 15
            break;
        }
    }
    cases.push_back({"bad table", badTable, false});
    QtPictureDecoder qt;
    JpegPictureDecoder own;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JpegPictureDecoder::Takes(c.bytes), c.taken);
        if (!c.taken) {
            EXPECT_FALSE(own.Measure(c.bytes));
            EXPECT_FALSE(own.Decode(c.bytes, 16, 12));
            continue;
        }
        const std::optional<PictureInfo> mine = own.Measure(c.bytes);
        const std::optional<PictureInfo> theirs = qt.Measure(c.bytes);
        ASSERT_TRUE(mine && theirs);
        EXPECT_EQ(std::vector({mine->stored.width, mine->stored.height, mine->upright.width,
                               mine->upright.height, mine->orientation}),
                  std::vector({theirs->stored.width, theirs->stored.height, theirs->upright.width,
                               theirs->upright.height, theirs->orientation}));
        EXPECT_EQ(mine->jpegFile, theirs->jpegFile);
        EXPECT_EQ(mine->tooLarge, theirs->tooLarge);
        EXPECT_EQ(mine->jpeg.has_value(), theirs->jpeg.has_value());
        const auto a = own.Decode(c.bytes, mine->upright.width / 2, mine->upright.height / 2);
        const auto b = qt.Decode(c.bytes, mine->upright.width / 2, mine->upright.height / 2);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(a->bits == b->bits);
    }
}

}  // namespace
}  // namespace orvalo
