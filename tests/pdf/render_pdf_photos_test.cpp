// The photo calendar as orvalo-render writes it to PDF: the photos' own bytes in the file, the
// one turned by its tag standing upright in its true proportions, a CMYK photo in its true
// colours.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <QTransform>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/pdf_tools.h"
#include "support/photo_bytes.h"
#include "support/render_process.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;
using photo_test::Bytes;

void Save(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Where the pixels of one colour lie on a rendered page.
struct Spread {
    long count = 0;
    double x = 0, y = 0;  // centre
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

struct PhotoColours {
    Spread red, green, blue, inverted;  // inverted: cyan or yellow, red and blue turned over
};

// The colours above the month's grid of a page rendered at dpi.
PhotoColours ColoursOfPage(const std::string& pdf, int page, const fs::path& dir) {
    const fs::path png = dir / "page.png";
    const std::string n = std::to_string(page);
    test::RunCommand("pdftoppm -r 40 -png -singlefile -f " + n + " -l " + n + " " +
                     test::Quoted(pdf) + " " + test::Quoted((dir / "page").string()));
    const QImage image(QString::fromStdString(png.string()));
    PhotoColours found;
    const auto add = [](Spread& s, int x, int y) {
        ++s.count;
        s.x += x;
        s.y += y;
        s.left = std::min(s.left, x);
        s.right = std::max(s.right, x);
        s.top = std::min(s.top, y);
        s.bottom = std::max(s.bottom, y);
    };
    for (int y = 0; y < image.height() * 2 / 3; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int r = qRed(c), g = qGreen(c), b = qBlue(c);
            if (r > 170 && g < 80 && b < 80) add(found.red, x, y);
            if (g > 110 && r < 80 && b < 80) add(found.green, x, y);
            if (b > 170 && r < 80 && g < 80) add(found.blue, x, y);
            if ((g > 170 && b > 170 && r < 80) || (r > 170 && g > 170 && b < 80))
                add(found.inverted, x, y);
        }
    }
    for (Spread* s : {&found.red, &found.green, &found.blue, &found.inverted}) {
        if (s->count == 0) continue;
        s->x /= static_cast<double>(s->count);
        s->y /= static_cast<double>(s->count);
    }
    return found;
}

// Every clean JPEG of the folder is found in the PDF as it stands in its file; the CMYK
// January is not among them.
void ExpectPhotosAsTheyStand(const std::string& pdf, const fs::path& photos, const fs::path& out) {
    ASSERT_EQ(test::RunCommand("pdfimages -j " + test::Quoted(pdf) + " " +
                               test::Quoted((out / "img").string()))
                  .status,
              0);
    std::set<std::string> embedded;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".jpg") embedded.insert(test::ReadAll(entry.path()));
    int jpegs = 0;
    for (const auto& entry : fs::directory_iterator(photos)) {
        if (entry.path().extension() != ".jpg" || entry.path().filename() == "januar.jpg") continue;
        ++jpegs;
        EXPECT_TRUE(embedded.count(test::ReadAll(entry.path())) == 1) << entry.path();
    }
    EXPECT_EQ(jpegs, 10);
    EXPECT_EQ(embedded.size(), 10u);
}

// The photos made smaller are JPEGs still, each no finer than ppi on the page.
void ExpectPhotosNoFinerThan(const std::string& pdf, int ppi) {
    const std::string list = test::RunCommand("pdfimages -list " + test::Quoted(pdf)).out;
    std::istringstream lines(list);
    std::string line;
    int jpegs = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.size() < 14 || w[2] != "image") continue;
        SCOPED_TRACE(line);
        if (w[8] == "jpeg") ++jpegs;
        EXPECT_LE(std::stoi(w[12]), ppi + 1);
        EXPECT_LE(std::stoi(w[13]), ppi + 1);
    }
    EXPECT_EQ(jpegs, 10) << list;
}

// January (page 2): red above blue, nothing turned over to cyan or yellow. June (page 7):
// upright, red left of blue and both above green, 3 : 4 as drawn.
void ExpectTrueColoursAndUpright(const std::string& pdf, const fs::path& out) {
    const PhotoColours january = ColoursOfPage(pdf, 2, out);
    EXPECT_GT(january.red.count, 2000);
    EXPECT_GT(january.blue.count, 2000);
    EXPECT_LT(january.red.y, january.blue.y);
    EXPECT_LT(january.inverted.count, 20);

    const PhotoColours june = ColoursOfPage(pdf, 7, out);
    ASSERT_GT(june.red.count, 500);
    ASSERT_GT(june.blue.count, 500);
    ASSERT_GT(june.green.count, 1000);
    EXPECT_LT(june.red.x, june.blue.x);
    EXPECT_LT(june.red.y, june.green.y);
    EXPECT_LT(june.blue.y, june.green.y);
    const double wide =
        std::max(june.blue.right, june.green.right) - std::min(june.red.left, june.green.left) + 1;
    const double high = june.green.bottom - std::min(june.red.top, june.blue.top) + 1;
    EXPECT_NEAR(wide / high, 0.75, 0.03);
}

TEST(RenderPdfPhotos, PhotosKeepTheirBytesStandUprightAndShowTheirTrueColours) {
    std::string missing = test::MissingPdfTool();
    if (missing.empty() && !test::OnPath("pdftoppm")) missing = "pdftoppm";
    if (!missing.empty()) ORVALO_SKIP_MISSING_PART(missing + " is not installed");
    std::string pattern = (fs::temp_directory_path() / "pdf_photos_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path examples = fs::path(ORVALO_SOURCE_DIR) / "examples";
    fs::create_directories(dir / "bilder");
    fs::copy(examples / "bilder" / "fotos", dir / "bilder" / "fotos");
    fs::copy_file(examples / "fotos.kal", dir / "fotos.kal");
    // January a CMYK photo, red above and blue below; June stands 3 : 4 upright (red top
    // left, blue top right, green below), stored lying and turned by its tag.
    Save(dir / "bilder/fotos/januar.jpg", photo_test::CmykJpeg(400, 300));
    const QImage lying = photo_test::Marked(300, 400).transformed(QTransform().rotate(-90));
    Save(dir / "bilder/fotos/juni.jpg",
         photo_test::WithOrientation(photo_test::Encoded(lying, "jpeg"), 6));

    struct Case {
        const char* name;
        std::vector<std::string> extra;
        bool asTheyStand;  // the photos' bytes unchanged, or made no finer than 50 ppi
    };
    const Case cases[] = {{"as they stand", {}, true},
                          {"made smaller", {"--photo-ppi", "50"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = dir / (c.asTheyStand ? "whole" : "smaller");
        fs::create_directories(out);
        const std::string pdf = (out / "fotos.pdf").string();
        std::vector<std::string> args = {"fotos.kal", "--pdf", pdf};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const test::RenderRun run = test::RunRender(args, dir.string());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::string report;
        EXPECT_TRUE(test::QpdfChecksClean(pdf, &report)) << report;
        if (c.asTheyStand) {
            ExpectPhotosAsTheyStand(pdf, dir / "bilder" / "fotos", out);
        } else {
            ExpectPhotosNoFinerThan(pdf, 50);
        }
        ExpectTrueColoursAndUpright(pdf, out);
    }
    fs::remove_all(dir);
}

// The image objects a PDF holds, whatever pages draw them.
std::set<std::string> ImageObjects(const std::string& pdf) {
    const std::string list = test::RunCommand("pdfimages -list " + test::Quoted(pdf)).out;
    std::istringstream lines(list);
    std::set<std::string> objects;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.size() >= 12 && w[2] == "image") objects.insert(w[10] + " " + w[11]);
    }
    return objects;
}

// Copies of a calendar of JPEG, PNG and BMP pictures hold each picture once: the file of three
// copies is hardly larger than that of one, and every copy's pages look like the first's.
TEST(RenderPdfPhotos, CopiesHoldEachPictureOnce) {
    std::string missing = test::MissingPdfTool();
    if (missing.empty() && !test::OnPath("pdftoppm")) missing = "pdftoppm";
    if (!missing.empty()) ORVALO_SKIP_MISSING_PART(missing + " is not installed");
    std::string pattern = (fs::temp_directory_path() / "pdf_copies_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    fs::copy(fs::path(ORVALO_SOURCE_DIR) / "examples" / "bilder", dir / "bilder",
             fs::copy_options::recursive);
    // March a BMP file; December is a PNG, the others JPEGs.
    std::string calendar = test::ReadAll(fs::path(ORVALO_SOURCE_DIR) / "examples" / "fotos.kal");
    const std::string march = "bilder/fotos/maerz.jpg";
    ASSERT_NE(calendar.find(march), std::string::npos);
    calendar.replace(calendar.find(march), march.size(), "bilder/maerz.bmp");
    { std::ofstream(dir / "fotos.kal", std::ios::binary) << calendar; }
    const int pagesOfOne = 13;
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, std::vector<std::string>{"--photo-ppi", "50"}}) {
        SCOPED_TRACE(extra.empty() ? "as they stand" : "made smaller");
        std::vector<std::string> one = {"fotos.kal", "--pdf", (dir / "one.pdf").string()};
        std::vector<std::string> three = {"fotos.kal", "--pdf", (dir / "three.pdf").string(),
                                          "--copies", "3"};
        one.insert(one.end(), extra.begin(), extra.end());
        three.insert(three.end(), extra.begin(), extra.end());
        for (const auto& args : {one, three}) {
            const test::RenderRun run = test::RunRender(args, dir.string());
            ASSERT_EQ(run.exitCode, 0) << run.err;
        }
        const std::string pdf = (dir / "three.pdf").string();
        std::string report;
        EXPECT_TRUE(test::QpdfChecksClean(pdf, &report)) << report;
        EXPECT_EQ(test::InfoField(test::RunCommand("pdfinfo " + test::Quoted(pdf)).out, "Pages"),
                  std::to_string(3 * pagesOfOne));
        const std::set<std::string> images = ImageObjects(pdf);
        EXPECT_EQ(images.size(), 12u);
        EXPECT_EQ(images.size(), ImageObjects((dir / "one.pdf").string()).size());
        // Two more copies add their pages' drawing, far less than the pictures.
        std::uintmax_t pictureBytes = 0;
        for (const auto& entry : fs::recursive_directory_iterator(dir / "bilder"))
            if (entry.is_regular_file()) pictureBytes += entry.file_size();
        EXPECT_LT(fs::file_size(pdf) - fs::file_size(dir / "one.pdf"), pictureBytes / 4);
        for (int page = 1; page <= pagesOfOne; ++page) {
            SCOPED_TRACE(page);
            std::vector<std::string> shown;
            for (int copy = 0; copy < 3; ++copy) {
                const std::string n = std::to_string(page + copy * pagesOfOne);
                test::RunCommand("pdftoppm -r 20 -singlefile -f " + n + " -l " + n + " " +
                                 test::Quoted(pdf) + " " + test::Quoted((dir / "page").string()));
                shown.push_back(test::ReadAll(dir / "page.ppm"));
            }
            EXPECT_FALSE(shown[0].empty());
            EXPECT_TRUE(shown[1] == shown[0] && shown[2] == shown[0]);
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orvalo
