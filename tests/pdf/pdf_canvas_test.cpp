// The PDF canvas read back as a user's tools read it: qpdf for the structure, poppler for the
// pages, words, fonts, pictures and the outline a viewer shows.

#include "pdf/pdf_canvas.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "layouts/picture_bmp_writer.h"
#include "pdf/pdf_file.h"
#include "support/file_text.h"
#include "support/pdf_tools.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;
using test::Bookmark;

constexpr double kPointsPerMm = 72 / 25.4;
constexpr int kDpi = 600;

DeviceInfo Page(double widthMm, double heightMm, int dpi = kDpi) {
    DeviceInfo d;
    d.widthMm = widthMm;
    d.heightMm = heightMm;
    d.widthPx = static_cast<int>(std::lround(widthMm / 25.4 * dpi));
    d.heightPx = static_cast<int>(std::lround(heightMm / 25.4 * dpi));
    d.logPixelsX = dpi;
    d.logPixelsY = dpi;
    return d;
}

class PdfCanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string missing = test::MissingPdfTool();
        if (!missing.empty()) ORVALO_SKIP_MISSING_PART(missing + " is not installed");
        std::string pattern = (fs::temp_directory_path() / "pdf_canvas_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    std::string Path() const { return (dir_ / "out.pdf").string(); }

    // A canvas onto out.pdf; `opens` counts how often it asked for the file.
    std::unique_ptr<PdfCanvas> Canvas(DeviceInfo page, PdfDocumentInfo about = {},
                                      PageHolding holding = PageHolding::AsDrawn) {
        return std::make_unique<PdfCanvas>(
            page,
            PdfOutputHooks{[this] {
                               ++opens;
                               return file_.Open(Path(), PdfFile::Create::Replace);
                           },
                           [this](std::span<const unsigned char> b) { return file_.Write(b); }},
            std::move(about), holding);
    }
    // Finishes the canvas and the file, and checks the file as qpdf sees it.
    void Complete(PdfCanvas& canvas) {
        canvas.Finish();
        ASSERT_FALSE(canvas.Failed());
        ASSERT_TRUE(file_.Complete());
        std::string report;
        EXPECT_TRUE(test::QpdfChecksClean(Path(), &report)) << report;
    }

    int opens = 0;

  private:
    fs::path dir_;
    PdfFile file_;
};

const test::PdfWord* FindWord(const std::vector<test::PdfWord>& words, const std::string& text) {
    for (const test::PdfWord& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

// A text drawn in the direction a holding asks for reads upright in a viewer, on a page of
// the sheet's exact size as it is held, at the place the device coordinates name and as wide
// as the canvas measured it.
TEST_F(PdfCanvasTest, PagesHaveTheirExactSizeAndTextsReadUprightWhereTheyWereMeasured) {
    struct Case {
        const char* name;
        double widthMm, heightMm;
        PageHolding holding;
        int angle;
        double shownWidthMm, shownHeightMm;
    };
    const Case cases[] = {
        {"A4 portrait", 210, 297, PageHolding::AsDrawn, font_angle::kNone, 210, 297},
        {"A4 read turned", 210, 297, PageHolding::Turned, font_angle::kDown, 297, 210},
        {"A5 read turned", 210, 148, PageHolding::Turned, font_angle::kDown, 148, 210},
        {"own format", 123.4, 56.7, PageHolding::AsDrawn, font_angle::kNone, 123.4, 56.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = Canvas(Page(c.widthMm, c.heightMm), {}, c.holding);
        canvas->SetFont("times new roman", 200, font_weight::kNormal, c.angle);
        const int x = 500, y = 700;
        canvas->PutText(x, y, "Wochenübersicht");
        const int width = canvas->TextWidth("Wochenübersicht");
        Complete(*canvas);

        const std::vector<test::PageBox> sizes = test::ShownPageSizes(Path());
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_NEAR(sizes[0].width, c.shownWidthMm * kPointsPerMm, 0.01);
        EXPECT_NEAR(sizes[0].height, c.shownHeightMm * kPointsPerMm, 0.01);

        const std::vector<test::PdfWord> words = test::Words(Path());
        const test::PdfWord* word = FindWord(words, "Wochenübersicht");
        ASSERT_NE(word, nullptr) << words.size() << " words";
        const double pointsPerPixel = 72.0 / kDpi;
        // Upright: the word runs along the shown page's x axis.
        EXPECT_GT(word->xMax - word->xMin, 3 * (word->yMax - word->yMin));
        EXPECT_NEAR(word->xMax - word->xMin, width * pointsPerPixel, 0.5);
        // Drawn down the sheet, the device's top edge is the shown page's left edge.
        const double left = c.angle == font_angle::kDown ? y : x;
        EXPECT_NEAR(word->xMin, left * pointsPerPixel, 0.5);
    }
}

TEST_F(PdfCanvasTest, TheDocumentSaysWhatItIs) {
    auto canvas =
        Canvas(Page(210, 297), PdfDocumentInfo{"Familienkalender 2027", "Monatskalender 2027",
                                               "Orvalo Planer 1.2", "2026-05-04T10:30:00+02:00"});
    canvas->DrawLine(0, 0, 100, 100);
    Complete(*canvas);
    const std::string info = test::PdfInfo(Path());
    EXPECT_EQ(test::InfoField(info, "Title"), "Familienkalender 2027");
    EXPECT_EQ(test::InfoField(info, "Subject"), "Monatskalender 2027");
    EXPECT_EQ(test::InfoField(info, "Creator"), "Orvalo Planer 1.2");
    EXPECT_EQ(test::InfoField(info, "CreationDate"), "2026-05-04T10:30:00+02");
}

// Bookmarks lead to the page the next drawing lands on; a level-1 mark sits under the last
// level-0 one; two marks may lead to one page.
TEST_F(PdfCanvasTest, MarkedPagesBecomeNestedBookmarks) {
    auto canvas = Canvas(Page(210, 148), {}, PageHolding::Turned);
    canvas->MarkPage("Titelseite", 0);
    canvas->DrawLine(0, 0, 10, 10);
    canvas->EndPage();
    canvas->MarkPage("Januar", 0);
    canvas->DrawLine(0, 0, 10, 10);
    canvas->EndPage();
    canvas->MarkPage("Woche 1", 1);
    canvas->DrawLine(0, 0, 10, 10);
    canvas->EndPage();
    canvas->MarkPage("Woche 2", 1);
    canvas->DrawLine(0, 0, 10, 10);
    canvas->EndPage();
    canvas->MarkPage("Februar", 0);
    canvas->MarkPage("Adressen", 0);
    canvas->DrawLine(0, 0, 10, 10);
    canvas->EndPage();
    Complete(*canvas);
    EXPECT_EQ(test::Outline(Path()), (std::vector<Bookmark>{{0, "Titelseite", 1},
                                                            {0, "Januar", 2},
                                                            {1, "Woche 1", 3},
                                                            {1, "Woche 2", 4},
                                                            {0, "Februar", 5},
                                                            {0, "Adressen", 5}}));
    EXPECT_EQ(test::ShownPageSizes(Path()).size(), 5u);
}

// Weights 700 and 800 resolve to one bold file: one subset for both, beside the regular one.
TEST_F(PdfCanvasTest, FontsAreEmbeddedAsOneSubsetPerFontFile) {
    auto canvas = Canvas(Page(210, 297));
    const std::pair<int, const char*> texts[] = {
        {font_weight::kNormal, "Montag"},
        {font_weight::kBold, "Dienstag"},
        {font_weight::kHeavy, "Mittwoch"},
    };
    int y = 200;
    for (const auto& [weight, text] : texts) {
        canvas->SetFont("times new roman", 120, weight, font_angle::kNone);
        canvas->PutText(100, y += 200, text);
    }
    canvas->UseSystemFont();
    canvas->PutText(100, y += 200, "Druck");
    Complete(*canvas);
    const std::vector<std::string> fonts = test::FontLines(Path());
    ASSERT_EQ(fonts.size(), 3u) << fonts.size();
    int serifBold = 0;
    for (const std::string& line : fonts) {
        EXPECT_EQ(line[6], '+') << line;                               // "ABCDEF+Name": a subset
        EXPECT_NE(line.find(" yes yes "), std::string::npos) << line;  // embedded, subset
        if (line.find("LiberationSerif-Bold") != std::string::npos) ++serifBold;
    }
    EXPECT_EQ(serifBold, 1);
    for (const char* word : {"Montag", "Dienstag", "Mittwoch", "Druck"})
        EXPECT_NE(FindWord(test::Words(Path()), word), nullptr) << word;
}

// Pages open when something is drawn on them: a job's last EndPage leaves no blank page, and
// a canvas that draws nothing never opens its file.
TEST_F(PdfCanvasTest, OnlyDrawnPagesAreWrittenAndAnUndrawnCanvasOpensNoFile) {
    {
        auto canvas = Canvas(Page(210, 297));
        canvas->SetFont("times new roman", 50, 400, 0);
        canvas->TextWidth("nur gemessen");
        canvas->MarkPage("nie", 0);
        canvas->EndPage();
        canvas->Finish();
        EXPECT_FALSE(canvas->Opened());
        EXPECT_EQ(opens, 0);
    }
    auto canvas = Canvas(Page(210, 297));
    for (int page = 0; page < 3; ++page) {
        canvas->DrawFrame(10, 10, 500, 500);
        canvas->EndPage();
    }
    canvas->EndJob();
    canvas->EndPage();
    Complete(*canvas);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(canvas->PagesStarted(), 3);
    EXPECT_EQ(test::ShownPageSizes(Path()).size(), 3u);
}

TEST_F(PdfCanvasTest, AFailedWriteOrOpenIsAFailure) {
    for (const bool fileOpens : {false, true}) {
        SCOPED_TRACE(fileOpens);
        PdfCanvas canvas(Page(210, 297),
                         PdfOutputHooks{[fileOpens] { return fileOpens; },
                                        [](std::span<const unsigned char>) { return false; }});
        canvas.SetFont("times new roman", 100, 400, 0);
        canvas.PutText(10, 10, "verloren");
        canvas.EndPage();
        canvas.Finish();
        EXPECT_TRUE(canvas.Opened());
        EXPECT_TRUE(canvas.Failed());
    }
}

// A BMP picture keeps every pixel: stored lossless at its own size, never as a JPEG.
TEST_F(PdfCanvasTest, BitmapsAreStoredLosslessAtTheirOwnSize) {
    const auto pixel = [](int x, int y) -> std::uint32_t {
        return static_cast<std::uint32_t>((x * 37 % 256) << 16 | (y * 53 % 256) << 8 |
                                          ((x ^ y) * 11 % 256));
    };
    const std::vector<std::uint8_t> bmp = picture_test::MakeBmp(61, 23, {}, pixel);
    const std::uint32_t offset = bmp[10] | bmp[11] << 8 | bmp[12] << 16;
    DibView dib;
    dib.header = std::span(bmp).subspan(14);
    dib.bits = std::span(bmp).subspan(offset);
    dib.sourceWidth = 61;
    dib.sourceHeight = 23;
    auto canvas = Canvas(Page(210, 297));
    canvas->DrawBitmap(100, 100, 61 * 20, 23 * 20, dib);
    Complete(*canvas);

    const std::string list = test::RunCommand("pdfimages -list " + test::Quoted(Path())).out;
    EXPECT_EQ(list.find("jpeg"), std::string::npos) << list;
    const fs::path prefix = fs::path(Path()).parent_path() / "img";
    ASSERT_EQ(
        test::RunCommand("pdfimages " + test::Quoted(Path()) + " " + test::Quoted(prefix.string()))
            .status,
        0);
    const std::string ppm = test::ReadAll(prefix.string() + "-000.ppm");
    const std::string head = "P6\n61 23\n255\n";
    ASSERT_EQ(ppm.substr(0, head.size()), head);
    ASSERT_EQ(ppm.size(), head.size() + 61 * 23 * 3);
    int wrong = 0;
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 61; ++x) {
            const std::uint32_t want = pixel(x, y);
            const std::size_t at = head.size() + static_cast<std::size_t>(y * 61 + x) * 3;
            const auto got =
                static_cast<std::uint32_t>(static_cast<unsigned char>(ppm[at]) << 16 |
                                           static_cast<unsigned char>(ppm[at + 1]) << 8 |
                                           static_cast<unsigned char>(ppm[at + 2]));
            if (got != want) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The grey pixels of a 100 mm square page rendered at one pixel per millimetre, row by row.
std::vector<std::vector<int>> GreyPage(const std::string& pdf, int page, const fs::path& stem) {
    const std::string number = std::to_string(page);
    if (test::RunCommand("pdftoppm -q -gray -scale-to-x 100 -scale-to-y 100 -singlefile -f " +
                         number + " -l " + number + " " + test::Quoted(pdf) + " " +
                         test::Quoted(stem.string()))
            .status != 0)
        return {};
    const std::string pgm = test::ReadAll(stem.string() + ".pgm");
    int w = 0, h = 0, max = 0, used = 0;
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &w, &h, &max, &used) != 3 || w <= 0 || h <= 0)
        return {};
    const std::size_t start = static_cast<std::size_t>(used) + 1;
    if (pgm.size() < start + static_cast<std::size_t>(w * h)) return {};
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[static_cast<std::size_t>(y)].push_back(
                static_cast<unsigned char>(pgm[start + static_cast<std::size_t>(y * w + x)]));
    return rows;
}

// A clip shows the drawing within its box only, a picture as well as a fill; Unclip and the
// end of the page take it away.
TEST_F(PdfCanvasTest, ClipShowsOnlyItsBoxUntilUnclipOrThePageEnds) {
    const std::vector<std::uint8_t> bmp =
        picture_test::MakeBmp(4, 4, {}, [](int, int) -> std::uint32_t { return 0; });
    const std::uint32_t offset = bmp[10] | bmp[11] << 8 | bmp[12] << 16;
    const DibView dib{std::span(bmp).subspan(14), std::span(bmp).subspan(offset), 4, 4};
    // 10 device pixels a millimetre on a 100 mm square.
    auto canvas = Canvas(Page(100, 100, 254));
    canvas->SetFill(fill::kBlack);
    canvas->ClipTo(200, 200, 399, 599);  // 20..40 mm across, 20..60 mm down
    canvas->DrawFilledBox(0, 0, 999, 999);
    canvas->ClipTo(599, 599, 500, 500);  // corners in any order: 50..60 mm
    canvas->DrawBitmap(0, 0, 1000, 1000, dib);
    canvas->Unclip();
    canvas->DrawFilledBox(900, 900, 999, 999);  // 90..100 mm, unclipped
    canvas->ClipTo(0, 0, 99, 99);
    canvas->EndPage();
    canvas->DrawFilledBox(0, 0, 999, 999);  // the clip ended with its page
    Complete(*canvas);

    const fs::path stem = fs::path(Path()).parent_path() / "grey";
    const std::vector<std::vector<int>> first = GreyPage(Path(), 1, stem);
    ASSERT_EQ(first.size(), 100u);
    const auto inside = [](int x, int y, int x1, int y1, int x2, int y2) {
        return x >= x1 && x < x2 && y >= y1 && y < y2;
    };
    int wrong = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool dark = inside(x, y, 20, 20, 40, 60) || inside(x, y, 50, 50, 60, 60) ||
                              inside(x, y, 90, 90, 100, 100);
            // Pixels along an edge may be partly covered or rounded to the next row.
            const auto near = [](int v, std::initializer_list<int> edges) {
                return std::any_of(edges.begin(), edges.end(),
                                   [v](int e) { return v >= e - 1 && v <= e; });
            };
            const bool edge = near(x, {20, 40, 50, 60, 90}) || near(y, {20, 50, 60, 90});
            const int grey = first[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (!edge && (dark ? grey > 64 : grey < 192)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    const std::vector<std::vector<int>> second = GreyPage(Path(), 2, stem);
    ASSERT_EQ(second.size(), 100u);
    EXPECT_LT(second[5][5], 64);
    EXPECT_LT(second[50][50], 64);
}

}  // namespace
}  // namespace orvalo
