#include "print/two_up_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "output/picture_decoder.h"
#include "output/recording_canvas.h"

namespace orvalo {
namespace {

constexpr int kWidthPerByte = 10;

// A4 at one device unit per tenth of a millimetre: positions read as millimetres.
DeviceInfo LandscapeA4() { return DeviceInfo{2970, 2100, 297, 210, 254, 254}; }
DeviceInfo UprightA4() { return DeviceInfo{2100, 2970, 210, 297, 254, 254}; }

// Draws n A5 pages, each with its number as a text at (x, y) and a line, through the printer
// as a print run does: in spool jobs, the last one still open when the run ends.
void DrawPages(TwoUpPrinter& printer, int n, int x, int y) {
    std::unique_ptr<SpoolJob> job = printer.BeginDocument("Orvalo1");
    for (int p = 1; p <= n; ++p) {
        PageCanvas& c = job->Canvas();
        c.SetFont("times new roman", 50, font_weight::kNormal, font_angle::kDown);
        c.SetColour(255, 0, 0);
        c.PutText(x, y, "Seite " + std::to_string(p));
        c.DrawLine(0, 0, 100, 0);
        c.EndPage();
        if (p == 3) {  // a spool restart within the run
            job->EndDocument();
            job = printer.BeginDocument("Orvalo3");
        }
    }
    printer.Finish();
}

struct Placed {
    std::string text;
    int x, y, angle;
    bool operator==(const Placed&) const = default;
};

std::vector<Placed> TextsOf(const RecordedPage& page) {
    std::vector<Placed> out;
    for (const TextOp& t : page.All<TextOp>()) out.push_back({t.text, t.x, t.y, t.font.angle});
    return out;
}

TEST(TwoUpPrinter, LandscapeSheetsHoldTheTurnedPagesSideBySideInCutAndStackOrder) {
    Recording rec;
    FixedWidthMeasurer measurer(kWidthPerByte);
    RecordingPrinter sheets(rec, LandscapeA4(), measurer);
    {
        TwoUpPrinter printer(sheets, PlannerPaper::TwoOnA4);
        // Page x 200 mm (near the reader's top), page y 30 mm from the reader's left.
        DrawPages(printer, 5, 2000, 300);
    }
    ASSERT_EQ(rec.jobs.size(), 1u) << "one job on the sheets for the whole run";
    EXPECT_EQ(rec.jobs[0].name, "Orvalo1");
    ASSERT_EQ(rec.EndPages(), 3);
    // Turned: the page's y runs to the right from the half's left edge, its x up from the
    // sheet's bottom (2100 - 1 - 2000 = 99); texts run left to right.
    const std::vector<std::vector<Placed>> expected = {
        {{"Seite 1", 300, 99, 0}, {"Seite 4", 1485 + 300, 99, 0}},
        {{"Seite 2", 300, 99, 0}, {"Seite 5", 1485 + 300, 99, 0}},
        {{"Seite 3", 300, 99, 0}},
    };
    for (std::size_t side = 0; side < expected.size(); ++side) {
        SCOPED_TRACE(side);
        EXPECT_EQ(TextsOf(rec.pages[side]), expected[side]);
        // Every half starts in the colour its page chose, even after the cut line.
        for (const TextOp& t : rec.pages[side].All<TextOp>()) EXPECT_EQ(t.colour, (Rgb{255, 0, 0}));
    }
}

// The cut line runs down the middle of the sheet: short solid marks at both edges and dashes
// between them, none crossing into a mark.
TEST(TwoUpPrinter, CutLineIsDashedDownTheMiddleWithMarksAtTheEdges) {
    Recording rec;
    FixedWidthMeasurer measurer(kWidthPerByte);
    RecordingCanvas sheet(rec, LandscapeA4(), measurer);
    DrawCutLine(sheet);
    const OpList<LineOp> lines = rec.pages[0].All<LineOp>();
    ASSERT_GT(lines.size(), 20u);
    for (const LineOp& l : lines) {
        EXPECT_EQ(l.x1, 1485);
        EXPECT_EQ(l.x2, 1485);
    }
    EXPECT_EQ(lines[0].y1, 0);
    EXPECT_EQ(lines[0].y2, 80);
    EXPECT_EQ(lines[1].y2, 2099);
    EXPECT_GT(lines[0].pen, lines[2].pen) << "the marks are stronger than the dashes";
    for (std::size_t i = 2; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].y2 - lines[i].y1, 30);
        EXPECT_GT(lines[i].y1, 80);
        EXPECT_LT(lines[i].y2, 2099 - 80);
    }
}

TEST(TwoUpPrinter, UprightSheetsHoldTheUnturnedPagesAboveEachOther) {
    Recording rec;
    FixedWidthMeasurer measurer(kWidthPerByte);
    RecordingPrinter sheets(rec, UprightA4(), measurer);
    {
        TwoUpPrinter printer(sheets, PlannerPaper::TwoOnA4);
        DrawPages(printer, 2, 2000, 300);
    }
    ASSERT_EQ(rec.EndPages(), 1);
    EXPECT_EQ(TextsOf(rec.pages[0]),
              (std::vector<Placed>{{"Seite 1", 2000, 300, font_angle::kDown},
                                   {"Seite 2", 2000, 1485 + 300, font_angle::kDown}}));
    // The cut line runs across.
    EXPECT_EQ(rec.pages[0].All<LineOp>().at(0).y1, 1485);
    EXPECT_EQ(rec.pages[0].All<LineOp>().at(0).y2, 1485);
}

// The layout learns which page is a back while it draws it, and each set is laid out on
// sheets of its own.
TEST(TwoUpPrinter, DuplexSetsKnowTheirBackPagesAndGetSheetsOfTheirOwn) {
    Recording rec;
    FixedWidthMeasurer measurer(kWidthPerByte);
    RecordingPrinter sheets(rec, LandscapeA4(), measurer);
    std::vector<bool> backs;
    {
        TwoUpPrinter printer(sheets, PlannerPaper::TwoOnA4Duplex);
        std::unique_ptr<SpoolJob> job = printer.BeginDocument("Orvalo1");
        for (int set = 0; set < 2; ++set) {
            for (int p = 1; p <= 3; ++p) {
                backs.push_back(printer.DrawingBackPage());
                job->Canvas().PutText(0, 0, std::to_string(set) + "." + std::to_string(p));
                job->Canvas().EndPage();
            }
            printer.EndSet();
        }
        printer.Finish();
    }
    EXPECT_EQ(backs, (std::vector<bool>{false, true, false, false, true, false}));
    // Three pages: one sheet, front 1 | 3, back empty | 2; twice.
    ASSERT_EQ(rec.EndPages(), 4);
    std::vector<std::string> sides;
    for (int i = 0; i < 4; ++i) {
        std::string s;
        for (const TextOp& t : rec.pages[static_cast<std::size_t>(i)].All<TextOp>())
            s += (t.x < 1485 ? "L" : "R") + t.text + " ";
        sides.push_back(s);
    }
    EXPECT_EQ(sides, (std::vector<std::string>{"L0.1 R0.3 ", "R0.2 ", "L1.1 R1.3 ", "R1.2 "}));
}

TEST(TwoUpPrinter, AbortedPrintLaysNothingOnSheets) {
    Recording rec;
    FixedWidthMeasurer measurer(kWidthPerByte);
    RecordingPrinter sheets(rec, LandscapeA4(), measurer);
    {
        TwoUpPrinter printer(sheets, PlannerPaper::TwoOnA4);
        std::unique_ptr<SpoolJob> job = printer.BeginDocument("Orvalo1");
        job->Canvas().PutText(0, 0, "Seite 1");
        job->Canvas().EndPage();
        job->Abort();
        EXPECT_EQ(printer.BeginDocument("Orvalo2"), nullptr);
        printer.Finish();
    }
    EXPECT_EQ(rec.EndPages(), 0);
    EXPECT_TRUE(rec.DrewNothing());
}

// A photo and its clip reach the half of the sheet turned with the page: the tape keeps its
// own copy of the file and of the decoded picture, as the caller's bytes and decoder are
// gone once the call returns.
TEST(TwoUpPrinter, PhotosAndClipsLandTurnedInTheirHalf) {
    Recording rec;
    rec.keepsBitmapBytes = true;
    FixedWidthMeasurer measurer(kWidthPerByte);
    RecordingPrinter sheets(rec, LandscapeA4(), measurer);
    int decodes = 0;
    {
        TwoUpPrinter printer(sheets, PlannerPaper::TwoOnA4);
        std::unique_ptr<SpoolJob> job = printer.BeginDocument("Orvalo1");
        PageCanvas& c = job->Canvas();
        std::vector<std::uint8_t> file = {0xFF, 0xD8, 0xFF, 1, 2, 3, 0xFF, 0xD9};
        auto picture = std::make_shared<DecodedPicture>();
        picture->width = 1;
        picture->height = 1;
        picture->header.assign(40, 0);
        picture->bits = {10, 20, 30, 0};
        JpegView view;
        view.bytes = file;
        view.storedWidth = 40;
        view.storedHeight = 20;
        view.orientation = 6;
        view.decodedWidth = 1;
        view.decodedHeight = 1;
        view.decode = [&decodes, &picture] {
            ++decodes;
            return std::shared_ptr<const DecodedPicture>(picture);
        };
        c.ClipTo(100, 100, 600, 400);
        c.DrawJpeg(0, 0, 1000, 500, view);
        c.Unclip();
        c.EndPage();
        std::fill(file.begin(), file.end(), std::uint8_t{0});
        picture.reset();
        printer.Finish();
    }
    EXPECT_EQ(decodes, 1);
    ASSERT_EQ(rec.EndPages(), 1);
    const RecordedPage& side = rec.pages[0];
    // Turned: the page's y runs right from the half's left edge, its x up from the bottom.
    const OpList<ClipOp> clips = side.All<ClipOp>();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0], (ClipOp{100, 2100 - 1 - 600, 400, 2100 - 1 - 100, true}));
    EXPECT_EQ(clips[1], ClipOp{});
    ASSERT_EQ(side.All<BitmapOp>().size(), 1u);
    const BitmapOp& b = side.All<BitmapOp>()[0];
    EXPECT_EQ(std::vector<int>({b.x, b.y, b.w, b.h}), (std::vector<int>{0, 1100, 500, 1000}));
    EXPECT_EQ(b.jpeg, (JpegRecord{8, 40, 20, 6}));
    EXPECT_EQ(b.bits, (std::vector<std::uint8_t>{10, 20, 30, 0}));
}

}  // namespace
}  // namespace orvalo
