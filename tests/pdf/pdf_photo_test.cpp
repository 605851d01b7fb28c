// Photos on the PDF canvas as a viewer shows them: the JPEG's own bytes in the file, turned
// upright by its orientation tag and filling its box without being stretched.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "output/picture_decoder.h"
#include "pdf/pdf_canvas.h"
#include "pdf/pdf_file.h"
#include "support/file_text.h"
#include "support/pdf_tools.h"
#include "support/photo_bytes.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;
using photo_test::Bytes;

constexpr int kDpi = 600;

DeviceInfo A4() {
    DeviceInfo d;
    d.widthMm = 210;
    d.heightMm = 297;
    d.widthPx = 4961;
    d.heightPx = 7016;
    d.logPixelsX = kDpi;
    d.logPixelsY = kDpi;
    return d;
}

// A page rendered by poppler, as rows of red, green, blue.
struct Rendered {
    int width = 0;
    int height = 0;
    std::string rgb;

    QRgb At(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        return qRgb(static_cast<unsigned char>(rgb[at]), static_cast<unsigned char>(rgb[at + 1]),
                    static_cast<unsigned char>(rgb[at + 2]));
    }
};

Rendered RenderPage(const std::string& pdf, int page, int dpi, const fs::path& dir) {
    const fs::path prefix = dir / "page";
    const std::string n = std::to_string(page);
    test::RunCommand("pdftoppm -r " + std::to_string(dpi) + " -f " + n + " -l " + n +
                     " -singlefile " + test::Quoted(pdf) + " " + test::Quoted(prefix.string()));
    const std::string ppm = test::ReadAll(prefix.string() + ".ppm");
    Rendered r;
    int max = 0, used = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &r.width, &r.height, &max, &used) != 3) return {};
    r.rgb = ppm.substr(static_cast<std::size_t>(used) + 1);
    if (r.rgb.size() != static_cast<std::size_t>(r.width) * r.height * 3) return {};
    return r;
}

// Which of the marked picture's colours a pixel is nearest: r, g, b, or '?' for none.
char ColourOf(QRgb c) {
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    if (r > 160 && g < 90 && b < 90) return 'r';
    if (g > 100 && r < 90 && b < 90) return 'g';
    if (b > 160 && r < 90 && g < 90) return 'b';
    return '?';
}

class PdfPhotoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string missing = test::MissingPdfTool();
        if (missing.empty() && !test::OnPath("pdftoppm")) missing = "pdftoppm";
        if (!missing.empty()) ORVALO_SKIP_MISSING_PART(missing + " is not installed");
        std::string pattern = (fs::temp_directory_path() / "pdf_photo_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    std::string Path() const { return (dir_ / "out.pdf").string(); }
    const fs::path& Dir() const { return dir_; }

    // Draws each photo on a page of its own and completes the checked file.
    void Write(const std::vector<std::pair<JpegView, QRect>>& photos) {
        PdfFile file;
        PdfCanvas canvas(
            A4(), PdfOutputHooks{[&] { return file.Open(Path(), PdfFile::Create::Replace); },
                                 [&](std::span<const unsigned char> b) { return file.Write(b); }});
        for (const auto& [view, box] : photos) {
            canvas.DrawJpeg(box.x(), box.y(), box.width(), box.height(), view);
            canvas.EndPage();
        }
        canvas.Finish();
        ASSERT_FALSE(canvas.Failed());
        ASSERT_TRUE(file.Complete());
        std::string report;
        EXPECT_TRUE(test::QpdfChecksClean(Path(), &report)) << report;
    }

  private:
    fs::path dir_;
};

// A view of the bytes as the layouts hand it over; decoding it counts in `decodes`.
JpegView ViewOf(const Bytes& bytes, int orientation, int* decodes) {
    QImageReader reader;
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    QBuffer buffer(&data);
    reader.setDevice(&buffer);
    const QSize stored = reader.size();
    JpegView view;
    view.bytes = bytes;
    view.storedWidth = stored.width();
    view.storedHeight = stored.height();
    view.orientation = orientation;
    view.decodedWidth = 8;
    view.decodedHeight = 8;
    view.decode = [decodes]() {
        ++*decodes;
        return std::make_shared<const DecodedPicture>(BlankPicture(8, 8));
    };
    return view;
}

// Grey, colour, progressive and turned JPEGs reach the file as they stand, never decoded; a
// CMYK one, which a PDF would show inverted, is drawn from its decoded pixels instead.
TEST_F(PdfPhotoTest, CleanJpegsGoIntoThePdfByteForByte) {
    QImage grey = photo_test::Grainy(90, 70).convertToFormat(QImage::Format_Grayscale8);
    struct Case {
        const char* name;
        Bytes bytes;
        int orientation;
        bool passes;
    };
    const Case cases[] = {
        {"baseline colour", photo_test::Encoded(photo_test::Grainy(120, 80), "jpeg"), 1, true},
        {"progressive", photo_test::Encoded(photo_test::Grainy(64, 96), "jpeg", true), 1, true},
        {"grey", photo_test::Encoded(grey, "jpeg"), 1, true},
        {"turned by its tag",
         photo_test::WithOrientation(photo_test::Encoded(photo_test::Grainy(100, 60), "jpeg"), 6),
         6, true},
        {"CMYK", photo_test::CmykJpeg(40, 30), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int decodes = 0;
        Write({{ViewOf(c.bytes, c.orientation, &decodes), QRect(600, 600, 1200, 900)}});
        EXPECT_EQ(decodes, c.passes ? 0 : 1);
        const std::string list = test::RunCommand("pdfimages -list " + test::Quoted(Path())).out;
        const fs::path prefix = Dir() / "img";
        ASSERT_EQ(test::RunCommand("pdfimages -j " + test::Quoted(Path()) + " " +
                                   test::Quoted(prefix.string()))
                      .status,
                  0);
        const std::string extracted = test::ReadAll(prefix.string() + "-000.jpg");
        if (c.passes) {
            EXPECT_NE(list.find("jpeg"), std::string::npos) << list;
            EXPECT_EQ(extracted, std::string(c.bytes.begin(), c.bytes.end()));
        } else {
            EXPECT_EQ(list.find("jpeg"), std::string::npos) << list;
            EXPECT_TRUE(extracted.empty());
        }
        for (const auto& entry : fs::directory_iterator(Dir()))
            if (entry.path().filename().string().rfind("img-", 0) == 0) fs::remove(entry.path());
    }
}

// For every orientation the page shows the picture as Qt's reader turns it upright, filling
// exactly its box: nothing of it outside, every part where the upright picture has it.
TEST_F(PdfPhotoTest, EveryOrientationStandsUprightAndUnstretched) {
    // Stored 96 x 64: red top left, blue top right, green below.
    const Bytes stored = photo_test::Encoded(photo_test::Marked(96, 64), "jpeg");
    constexpr int kScale = 20;      // device pixels per upright pixel
    constexpr int kShownDpi = 60;   // a tenth of the device's
    const QPoint corner(600, 900);  // device pixels
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const Bytes tagged = photo_test::WithOrientation(stored, orientation);
        QByteArray data(reinterpret_cast<const char*>(tagged.data()),
                        static_cast<int>(tagged.size()));
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        const QImage upright = reader.read();
        ASSERT_FALSE(upright.isNull());
        int decodes = 0;
        const QRect box(corner, QSize(upright.width() * kScale, upright.height() * kScale));
        Write({{ViewOf(tagged, orientation, &decodes), box}});
        EXPECT_EQ(decodes, 0);

        const Rendered page = RenderPage(Path(), 1, kShownDpi, Dir());
        ASSERT_GT(page.width, 0);
        const double shown = static_cast<double>(kShownDpi) / kDpi;
        const QRectF expected(box.x() * shown, box.y() * shown, box.width() * shown,
                              box.height() * shown);
        // Unstretched: the drawn pixels cover the box and nothing beyond it.
        int left = page.width, top = page.height, right = -1, bottom = -1;
        for (int y = 0; y < page.height; ++y) {
            for (int x = 0; x < page.width; ++x) {
                if (page.At(x, y) == qRgb(255, 255, 255)) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        EXPECT_NEAR(left, expected.left(), 1.5);
        EXPECT_NEAR(top, expected.top(), 1.5);
        EXPECT_NEAR(right + 1, expected.right(), 1.5);
        EXPECT_NEAR(bottom + 1, expected.bottom(), 1.5);
        // Upright: each part of the box shows what the upright picture has there.
        std::string want, got;
        for (const double fy : {0.2, 0.4, 0.6, 0.8}) {
            for (const double fx : {0.2, 0.4, 0.6, 0.8}) {
                want += ColourOf(upright.pixel(static_cast<int>(fx * upright.width()),
                                               static_cast<int>(fy * upright.height())));
                got += ColourOf(page.At(static_cast<int>(expected.left() + fx * expected.width()),
                                        static_cast<int>(expected.top() + fy * expected.height())));
            }
        }
        EXPECT_EQ(want.find('?'), std::string::npos) << want;
        EXPECT_EQ(got, want);
    }
}

}  // namespace
}  // namespace orvalo
