#include "output/trace_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "fonts/freetype_text_measurer.h"
#include "output/picture_decoder.h"
#include "output/recording_canvas.h"
#include "support/recording_print.h"
#include "support/recording_tools.h"

namespace orvalo {
namespace {

const DeviceInfo kA4At300{2480, 3508, 210, 297, 300, 300};

TEST(TraceWriter, EveryOperationIsOneLine) {
    Recording rec;
    FreeTypeTextMeasurer measurer;
    RecordingCanvas canvas(rec, kA4At300, measurer);
    canvas.SetFont("times new roman", 59, 700, 2700);
    canvas.PutText(10, -20, "24 \"Hl.\" \\ Abend äöü");
    canvas.PutText(1, 1, "");  // draws nothing
    canvas.UseSystemFont();
    canvas.SetPenWidth(3);
    canvas.SetColour(0, 0, 192);
    canvas.DrawLine(1, 2, 3, 4);
    canvas.DrawFrame(5, 6, 7, 8);
    canvas.SetFill(41);
    canvas.DrawFilledBox(9, 10, 11, 12);
    const DevicePoint triangle[] = {{0, 0}, {10, 0}, {5, -7}};
    canvas.DrawPolygon(triangle);
    const std::uint8_t bytes[4] = {};
    canvas.ClipTo(100, 200, 199, 599);
    canvas.DrawBitmap(100, 200, -300, 400, DibView{bytes, bytes, 640, 480});
    canvas.Unclip();
    canvas.EndPage();

    FreeTypeTextMeasurer widths;
    const int width = widths.TextWidth(CanvasFont{"times new roman", 59, 700, 2700, false}, 300,
                                       "24 \"Hl.\" \\ Abend äöü");
    EXPECT_GT(width, 0);
    EXPECT_EQ(TraceText(rec),
              "font \"times new roman\" 59 700 2700\n"
              "text 10 -20 " +
                  std::to_string(width) +
                  " \"24 \\\"Hl.\\\" \\\\ Abend äöü\"\n"
                  "sysfont\n"
                  "pen 3\n"
                  "colour 0 0 192\n"
                  "line 1 2 3 4\n"
                  "frame 5 6 7 8\n"
                  "fill 41\n"
                  "box 9 10 11 12\n"
                  "polygon 0 0 10 0 5 -7\n"
                  "clip 100 200 199 599\n"
                  "bitmap 100 200 -300 400 640 480\n"
                  "unclip\n"
                  "endpage\n");
    EXPECT_EQ(canvas.TextWidth("24 \"Hl.\" \\ Abend äöü"),
              widths.TextWidth(CanvasFont{}, 300, "24 \"Hl.\" \\ Abend äöü"));
}

TEST(TraceWriter, TextsAreQuotedWithControlCharactersEscaped) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {"Heiligabend", "\"Heiligabend\""},
        {"Straße äöü €", "\"Straße äöü €\""},
        {"sagt \"ja\"", "\"sagt \\\"ja\\\"\""},
        {"C:\\kal", "\"C:\\\\kal\""},
        {"Zeile 1\r\nZeile 2", "\"Zeile 1\\r\\nZeile 2\""},
        {"\tein\tgerückt", "\"\\tein\\tgerückt\""},
        {std::string("\0\x01\x1b\x1f\x7f", 5), "\"\\x00\\x01\\x1B\\x1F\\x7F\""},
        {"\\n", "\"\\\\n\""},  // a backslash and an n stay two characters
        {"", "\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(TraceQuoted(c.text), c.quoted) << c.quoted;
}

TEST(TraceWriter, ATextWithLineBreaksStaysOnItsLine) {
    Recording rec;
    FixedWidthMeasurer measurer(10);
    RecordingCanvas canvas(rec, kA4At300, measurer);
    canvas.PutText(1, 2, "5.5 Grillen\r\nGarten\n");
    canvas.DrawLine(0, 0, 1, 1);
    rec.AddAlert("Zeile 1|Zeile 2\nZeile 3");
    const std::string trace = TraceText(rec);
    EXPECT_EQ(trace,
              "text 1 2 200 \"5.5 Grillen\\r\\nGarten\\n\"\n"
              "line 0 0 1 1\n"
              "alert \"Zeile 1|Zeile 2\\nZeile 3\"\n");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 3);
    EXPECT_EQ(rec.pages[0].All<TextOp>()[0].text, "5.5 Grillen\r\nGarten\n");  // recorded unchanged
}

TEST(TraceWriter, JobsShowEvenWhenTheyDrawNothing) {
    Recording rec;
    FixedWidthMeasurer measurer(10);
    RecordingPrinter printer(rec, DeviceInfo{1240, 874, 210, 148, 150, 150}, measurer);
    {
        auto first = printer.BeginDocument("Orvalo1");
        first->Canvas().DrawLine(0, 0, 1, 1);
        first->Canvas().EndPage();
        first->EndDocument();
        first->EndDocument();  // once only
    }
    auto empty = printer.BeginDocument("Orvalo\"2");
    EXPECT_EQ(empty->Canvas().Device().heightPx, 874);
    empty->EndDocument();
    EXPECT_EQ(TraceText(rec),
              "job \"Orvalo1\" 1240 874 210 148\nline 0 0 1 1\nendpage\nenddoc\n"
              "job \"Orvalo\\\"2\" 1240 874 210 148\nenddoc\n");
    EXPECT_EQ(PageTraceText(rec.pages[0].drawing), "line 0 0 1 1\nendpage\n");
    EXPECT_EQ(PageTraceText(rec.pages[1].drawing), "");
}

TEST(TraceWriter, MillimetresKeepTheirFraction) {
    Recording rec;
    FixedWidthMeasurer measurer(10);
    RecordingPrinter printer(rec, DeviceInfo{2400, 3300, 203.2, 279.4, 300, 300}, measurer);
    printer.BeginDocument("Orvalo1")->EndDocument();
    EXPECT_EQ(TraceText(rec), "job \"Orvalo1\" 2400 3300 203.2 279.4\nenddoc\n");
}

TEST(RecordingCanvas, EveryOperationKeepsTheStateItWasDrawnIn) {
    Recording rec;
    FixedWidthMeasurer measurer(7);
    RecordingCanvas canvas(rec, kA4At300, measurer);
    canvas.PutText(0, 0, "ab");  // the stock font, black
    canvas.SetFont("Kopf", 50, 800, 1800);
    canvas.SetColour(255, 0, 0);
    canvas.SetPenWidth(4);
    canvas.PutText(5, 6, "abc");
    canvas.DrawLine(1, 2, 3, 4);
    canvas.SetFill(0);
    canvas.DrawFilledBox(1, 1, 9, 9);
    canvas.DrawFrame(2, 2, 8, 8);
    canvas.EndPage();
    canvas.UseSystemFont();
    canvas.PutText(7, 8, "x");

    ASSERT_EQ(rec.pages.size(), 2u);
    const RecordedPage& first = rec.pages[0];
    ASSERT_EQ(first.All<TextOp>().size(), 2u);
    EXPECT_EQ(first.All<TextOp>()[0], (TextOp{0, 0, 14, "ab", CanvasFont{}, colour::kBlack}));
    EXPECT_EQ(first.All<TextOp>()[1],
              (TextOp{5, 6, 21, "abc", CanvasFont{"Kopf", 50, 800, 1800, false}, colour::kRed}));
    EXPECT_EQ(first.All<LineOp>().at(0), (LineOp{1, 2, 3, 4, 4, colour::kRed}));
    EXPECT_EQ(first.All<BoxOp>().at(0), (BoxOp{1, 1, 9, 9, 4, 0, colour::kRed}));
    EXPECT_EQ(first.All<FrameOp>().at(0), (FrameOp{2, 2, 8, 8, 4, colour::kRed}));
    EXPECT_TRUE(first.drawing.ended);
    // The canvas keeps its state across the page end; only the font changed.
    const RecordedPage& second = rec.pages[1];
    EXPECT_EQ(second.All<TextOp>().at(0), (TextOp{7, 8, 7, "x", CanvasFont{}, colour::kRed}));
    EXPECT_FALSE(second.drawing.ended);
    EXPECT_EQ(rec.EndPages(), 1);
}

TEST(RecordingCanvas, DrawingsCompareOperationsButNotJobsOrAlerts) {
    Recording rec;
    FixedWidthMeasurer measurer(10);
    RecordingPrinter printer(rec, kA4At300, measurer);
    const auto page = [&](PageCanvas& c, int y) {
        c.SetPenWidth(2);
        c.PutText(1, y, "Januar");
        c.DrawLine(0, y, 5, y);
        c.EndPage();
    };
    auto job = printer.BeginDocument("Orvalo1");
    page(job->Canvas(), 1);
    rec.AddAlert("Bitte die zweite Blattseite des Kalenders einlegen!");
    job->EndDocument();
    job = printer.BeginDocument("Orvalo2");
    page(job->Canvas(), 1);
    page(job->Canvas(), 2);
    job->EndDocument();
    ASSERT_EQ(rec.EndPages(), 3);
    EXPECT_EQ(rec.pages[0].drawing, rec.pages[1].drawing);
    EXPECT_NE(rec.pages[1].drawing, rec.pages[2].drawing);
    EXPECT_NE(rec.pages[0].drawing, rec.pages[3].drawing);  // the last holds no page
    // Between the first page's end and the second page's drawing, in the order they happened.
    const std::vector<PageEvent> between{
        {0, AlertNote{"Bitte die zweite Blattseite des Kalenders einlegen!"}},
        {0, JobEnd{}},
        {0, JobStart{1}}};
    EXPECT_TRUE(rec.pages[1].events == between);
    EXPECT_EQ(rec.TextsOf("Januar", 2).at(0).y, 2);
    EXPECT_EQ(rec.AllTexts().size(), 3u);
    EXPECT_FALSE(rec.DrewNothing());
}

// Every kind of operation in a state other than the canvas's first one.
void DrawEveryKind(PageCanvas& canvas, const DecodedPicture& picture) {
    canvas.PutText(3, 4, "vor dem ersten Font");
    canvas.SetFont("Kopf", 50, 800, 1800);
    canvas.SetColour(255, 0, 0);
    canvas.SetPenWidth(4);
    canvas.SetFill(41);
    canvas.PutText(5, 6, "Mai");
    canvas.DrawLine(1, 2, 3, 4);
    canvas.DrawFrame(2, 2, 8, 8);
    canvas.DrawFilledBox(1, 1, 9, 9);
    const DevicePoint triangle[] = {{0, 0}, {10, 0}, {5, -7}};
    canvas.DrawPolygon(triangle);
    canvas.UseSystemFont();
    canvas.PutText(7, 8, "x");
    canvas.ClipTo(10, 20, 40, 60);
    canvas.DrawBitmap(10, 20, -30, 40, picture.View());
    canvas.Unclip();
    canvas.EndPage();
    canvas.SetColour(0, 0, 192);
    canvas.DrawLine(0, 0, 1, 1);
}

TEST(RecordingCanvas, AReplayedDrawingIsTheSameDrawing) {
    DecodedPicture picture = BlankPicture(2, 3);
    picture.bits[0] = 0xFF;
    for (const bool keepsBytes : {false, true}) {
        FixedWidthMeasurer measurer(7);
        Recording drawn;
        drawn.keepsBitmapBytes = keepsBytes;
        RecordingCanvas first(drawn, kA4At300, measurer);
        DrawEveryKind(first, picture);
        ASSERT_EQ(drawn.pages.size(), 2u);

        Recording replayed;
        replayed.keepsBitmapBytes = keepsBytes;
        RecordingCanvas second(replayed, kA4At300, measurer);
        for (const RecordedPage& page : drawn.pages) Replay(page.drawing, second);
        EXPECT_EQ(replayed, drawn) << keepsBytes;
        // A copy holds its own operations, equal to the first ones.
        Recording copy = drawn;
        copy.pages[0].drawing.ops.pop_back();
        EXPECT_NE(copy, drawn);
        copy = drawn;
        EXPECT_EQ(copy, drawn);
        EXPECT_EQ(TraceText(replayed), TraceText(drawn)) << keepsBytes;
    }
}

TEST(RecordingCanvas, AJpegIsRecordedAndReplayedAsTheBitmapItDecodesTo) {
    const std::shared_ptr<const DecodedPicture> decoded =
        std::make_shared<DecodedPicture>(BlankPicture(4, 2));
    const std::uint8_t file[10] = {0xFF, 0xD8};
    JpegView jpeg{file, 2, 4, 6, 4, 2, [decoded] { return decoded; }, {}, nullptr};
    FixedWidthMeasurer measurer(7);
    Recording drawn;
    drawn.keepsBitmapBytes = true;
    RecordingCanvas canvas(drawn, kA4At300, measurer);
    canvas.DrawJpeg(1, 2, 30, 60, jpeg);

    const BitmapOp& bitmap = drawn.pages[0].All<BitmapOp>().at(0);
    EXPECT_EQ(bitmap.jpeg, (JpegRecord{10, 2, 4, 6}));
    EXPECT_EQ(bitmap.header, decoded->header);
    EXPECT_EQ(bitmap.bits, decoded->bits);
    EXPECT_EQ(TraceText(drawn), "bitmap 1 2 30 60 4 2\n");

    // A replay draws the pixels: the same trace, no longer a JPEG.
    Recording replayed;
    replayed.keepsBitmapBytes = true;
    RecordingCanvas second(replayed, kA4At300, measurer);
    Replay(drawn.pages[0].drawing, second);
    EXPECT_EQ(TraceText(replayed), TraceText(drawn));
    const BitmapOp& again = replayed.pages[0].All<BitmapOp>().at(0);
    EXPECT_FALSE(again.jpeg.has_value());
    EXPECT_EQ(again.bits, decoded->bits);
}

}  // namespace
}  // namespace orvalo
