// Links and named views as the PDF canvas writes them after cairo: read back through qpdf, on
// pages as drawn and turned, on the first, a middle and the last page.

#include "support/pdf_links.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "pdf/pdf_canvas.h"
#include "pdf/pdf_file.h"
#include "pdf/pdf_views.h"
#include "support/file_text.h"
#include "support/pdf_tools.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

constexpr int kDpi = 600;
constexpr double kPointsPerPixel = 72.0 / kDpi;

DeviceInfo A5() {
    DeviceInfo d;
    d.widthMm = 148;
    d.heightMm = 210;
    d.widthPx = static_cast<int>(std::lround(148 / 25.4 * kDpi));
    d.heightPx = static_cast<int>(std::lround(210 / 25.4 * kDpi));
    d.logPixelsX = kDpi;
    d.logPixelsY = kDpi;
    return d;
}

class PdfLinksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string missing = test::MissingPdfTool();
        if (!missing.empty()) ORVALO_SKIP_MISSING_PART(missing + " is not installed");
        std::string pattern = (fs::temp_directory_path() / "pdf_links_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    std::string Path() const { return (dir_ / "out.pdf").string(); }

    std::unique_ptr<PdfCanvas> Canvas(PageHolding holding = PageHolding::AsDrawn) {
        return std::make_unique<PdfCanvas>(
            A5(),
            PdfOutputHooks{[this] { return file_.Open(Path(), PdfFile::Create::Replace); },
                           [this](std::span<const unsigned char> b) { return file_.Write(b); }},
            PdfDocumentInfo{}, holding);
    }
    void Complete(PdfCanvas& canvas) {
        canvas.Finish();
        ASSERT_FALSE(canvas.Failed());
        ASSERT_TRUE(file_.Complete());
        std::string report;
        EXPECT_TRUE(test::QpdfChecksClean(Path(), &report)) << report;
    }

  private:
    fs::path dir_;
    PdfFile file_;
};

// Five pages, each with a text and a view of its own; pages 1, 3 and 5 hold links to every
// view, page 5 (written as the surface finishes) one more to a name no view has.
void DrawFivePages(PdfCanvas& canvas) {
    canvas.SetFont("times new roman", 100, font_weight::kNormal, font_angle::kNone);
    const DeviceInfo page = A5();
    for (int p = 1; p <= 5; ++p) {
        const std::string view = "v" + std::to_string(p);
        canvas.NameView(view, 0, 0, page.widthPx - 1, page.heightPx - 1);
        if (p % 2 == 1) {
            for (int to = 1; to <= 5; ++to)
                canvas.Link(100 * to, 200, 100 * to + 80, 300, "v" + std::to_string(to));
            if (p == 5) canvas.Link(10, 10, 50, 50, "nowhere");
        }
        canvas.PutText(500, 500 + 100 * p, "Seite " + std::to_string(p));
        canvas.EndPage();
    }
}

TEST_F(PdfLinksTest, LinksStandOnTheirPagesAndLeadToTheirViewsAsDrawnAndTurned) {
    for (const PageHolding holding : {PageHolding::AsDrawn, PageHolding::Turned}) {
        SCOPED_TRACE(holding == PageHolding::Turned ? "turned" : "as drawn");
        auto canvas = Canvas(holding);
        DrawFivePages(*canvas);
        Complete(*canvas);

        const test::PdfLinks read = test::ReadPdfLinks(Path());
        ASSERT_TRUE(read.error.empty()) << read.error;
        ASSERT_EQ(read.pages.size(), 5u);
        ASSERT_EQ(read.links.size(), 15u);
        const double height = read.pages[0].top - read.pages[0].bottom;
        for (std::size_t i = 0; i < read.links.size(); ++i) {
            const test::PdfLink& link = read.links[i];
            const int to = static_cast<int>(i % 5) + 1;
            SCOPED_TRACE("link " + std::to_string(i));
            EXPECT_EQ(link.page, 2 * static_cast<int>(i / 5) + 1);
            EXPECT_EQ(link.view, "v" + std::to_string(to));
            // Device pixels x1..x2 whole; turned, the device's top edge is the page's left.
            double left = 100 * to * kPointsPerPixel, right = (100 * to + 81) * kPointsPerPixel;
            double bottom = height - 301 * kPointsPerPixel, top = height - 200 * kPointsPerPixel;
            if (holding == PageHolding::Turned) {
                left = 200 * kPointsPerPixel;
                right = 301 * kPointsPerPixel;
                bottom = (100 * to) * kPointsPerPixel;
                top = (100 * to + 81) * kPointsPerPixel;
            }
            EXPECT_NEAR(link.rect.left, left, 0.011);
            EXPECT_NEAR(link.rect.right, right, 0.011);
            EXPECT_NEAR(link.rect.bottom, bottom, 0.011);
            EXPECT_NEAR(link.rect.top, top, 0.011);
            const auto view = read.views.find(link.view);
            ASSERT_NE(view, read.views.end());
            EXPECT_EQ(view->second.page, to);
            EXPECT_EQ(view->second.kind, "/Fit");
        }
        // No border, nothing printed, no structure tree or marked content behind the links.
        const std::string qdf =
            test::RunCommand("qpdf --qdf --object-streams=disable " + test::Quoted(Path()) + " -")
                .out;
        EXPECT_EQ(qdf.find("/StructTreeRoot"), std::string::npos);
        EXPECT_EQ(qdf.find("/StructParent"), std::string::npos);
        EXPECT_EQ(qdf.find("/F "), std::string::npos);
        std::size_t borders = 0;
        for (std::size_t at = qdf.find("/Border"); at != std::string::npos;
             at = qdf.find("/Border", at + 1))
            ++borders;
        EXPECT_EQ(borders, 15u);
        const std::vector<test::PdfWord> words = test::Words(Path());
        EXPECT_EQ(words.size(), 10u);  // the drawing is untouched: "Seite n" on each page
    }
}

// The update takes only a page object that stands where the file's cross-reference table
// says; anything else leaves the file as cairo wrote it.
TEST_F(PdfLinksTest, TheUpdateTakesOnlyThePageObjectTheFileNames) {
    auto canvas = Canvas();
    canvas->SetFont("times new roman", 100, font_weight::kNormal, font_angle::kNone);
    canvas->PutText(500, 500, "Eins");
    canvas->EndPage();
    canvas->PutText(500, 500, "Zwei");
    Complete(*canvas);
    const std::string file = test::ReadAll(Path());
    const std::size_t lastStream = file.rfind("endstream");
    ASSERT_NE(lastStream, std::string::npos);
    const std::string_view tail = std::string_view(file).substr(lastStream + 9);

    // The second page's object, found as the canvas finds it.
    const std::size_t dictionary = file.find("<< /Type /Page % 2");
    ASSERT_NE(dictionary, std::string::npos);
    const std::size_t start = file.rfind('\n', dictionary - 2) + 1;
    const long number = std::atol(file.c_str() + start);
    const std::size_t end = file.find("endobj", dictionary);
    PdfPageObject page{2, number, start, file.substr(dictionary, end - dictionary)};

    const PdfView views[] = {{"eins", 1, 0, 0, 0, 0, true}, {"zwei", 2, 10, 20, 110, 220, false}};
    const PdfLinkArea links[] = {{2, 10.004, 20.5, 30.126, 40, "eins"}};
    const std::optional<std::string> update =
        LinksAndViewsUpdate(tail, views, links, std::span(&page, 1), file.size());
    ASSERT_TRUE(update.has_value());
    // Rounded inwards to a hundredth of a point.
    EXPECT_NE(update->find("/Rect[10.01 20.5 30.12 40]"), std::string::npos) << *update;
    {
        PdfFile out;
        ASSERT_TRUE(out.Open(Path(), PdfFile::Create::Replace));
        ASSERT_TRUE(
            out.Write(std::span(reinterpret_cast<const unsigned char*>(file.data()), file.size())));
        ASSERT_TRUE(out.Write(
            std::span(reinterpret_cast<const unsigned char*>(update->data()), update->size())));
        ASSERT_TRUE(out.Complete());
    }
    std::string report;
    EXPECT_TRUE(test::QpdfChecksClean(Path(), &report)) << report;
    const test::PdfLinks read = test::ReadPdfLinks(Path());
    ASSERT_EQ(read.links.size(), 1u);
    EXPECT_EQ(read.links[0].page, 2);
    EXPECT_EQ(read.links[0].view, "eins");
    EXPECT_EQ(read.views.at("zwei").kind, "/FitR");
    EXPECT_EQ(read.views.at("zwei").page, 2);

    // A dictionary holding a string (a comment sign in it too) is written again as it is.
    PdfPageObject quoted = page;
    quoted.dictionary.insert(quoted.dictionary.rfind(">>"), "   /PieceInfo (50 % [x] <y>)\n");
    const std::optional<std::string> kept =
        LinksAndViewsUpdate(tail, views, links, std::span(&quoted, 1), file.size());
    ASSERT_TRUE(kept.has_value());
    EXPECT_NE(kept->find("   /PieceInfo (50 % [x] <y>)\n/Annots["), std::string::npos) << *kept;

    // A page object read elsewhere than the file says, of another number, or with links of
    // its own already is refused.
    PdfPageObject moved = page;
    moved.offset += 1;
    EXPECT_FALSE(LinksAndViewsUpdate(tail, views, links, std::span(&moved, 1), file.size()));
    PdfPageObject other = page;
    other.page = 1;
    const PdfLinkArea onFirst[] = {{1, 10, 20, 30, 40, "zwei"}};
    EXPECT_FALSE(LinksAndViewsUpdate(tail, views, onFirst, std::span(&other, 1), file.size()));
    PdfPageObject linked = page;
    linked.dictionary.insert(linked.dictionary.rfind(">>"), "/Annots []\n");
    EXPECT_FALSE(LinksAndViewsUpdate(tail, views, links, std::span(&linked, 1), file.size()));
    // A page that holds links but whose object was not kept.
    EXPECT_FALSE(LinksAndViewsUpdate(tail, views, links, {}, file.size()));
    // Links alone, to names no view has, change nothing.
    const PdfLinkArea lost[] = {{2, 10, 20, 30, 40, "drei"}};
    const std::optional<std::string> none =
        LinksAndViewsUpdate(tail, views, lost, std::span(&page, 1), file.size());
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->find("/Annots"), std::string::npos);
}

}  // namespace
}  // namespace orvalo
