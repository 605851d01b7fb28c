#include "output/trace_canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "output/cell_font.h"

namespace orvalo {
namespace {

const DeviceInfo kA4At300{2480, 3508, 210, 297, 300, 300};

TEST(TraceCanvas, EveryOperationIsOneLine) {
    std::string out;
    TraceCanvas canvas(kA4At300, out);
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
    canvas.DrawBitmap(100, 200, -300, 400, DibView{bytes, bytes, 640, 480});
    canvas.EndPage();

    const int width = CellFont::Create("times new roman", 59, 700, 2700)
                          .TextWidth(std::string_view("24 \"Hl.\" \\ Abend äöü"));
    EXPECT_GT(width, 0);
    EXPECT_EQ(out,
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
                  "bitmap 100 200 -300 400 640 480\n"
                  "endpage\n");
    EXPECT_EQ(canvas.TextWidth("24 \"Hl.\" \\ Abend äöü"),
              CellFont::System(300).TextWidth(std::string_view("24 \"Hl.\" \\ Abend äöü")));
}

TEST(TracePrinter, JobsShowEvenWhenTheyDrawNothing) {
    std::string out;
    TracePrinter printer(DeviceInfo{1240, 874, 210, 148, 150, 150}, out);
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
    EXPECT_EQ(out,
              "job \"Orvalo1\" 1240 874 210 148\nline 0 0 1 1\nendpage\nenddoc\n"
              "job \"Orvalo\\\"2\" 1240 874 210 148\nenddoc\n");
}

TEST(TracePrinter, MillimetresKeepTheirFraction) {
    std::string out;
    TracePrinter printer(DeviceInfo{2400, 3300, 203.2, 279.4, 300, 300}, out);
    printer.BeginDocument("Orvalo1")->EndDocument();
    EXPECT_EQ(out, "job \"Orvalo1\" 2400 3300 203.2 279.4\nenddoc\n");
}

}  // namespace
}  // namespace orvalo
