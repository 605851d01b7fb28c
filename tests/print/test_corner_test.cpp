#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fonts/freetype_text_measurer.h"
#include "output/recording_canvas.h"
#include "output/trace_writer.h"
#include "print/print_job.h"
#include "support/golden_digest.h"
#include "support/recorded_run.h"
#include "support/recording_print.h"
#include "support/recording_services.h"

namespace orvalo {
namespace {

constexpr double kPxPerMm = 2400.0 / 203;  // a 300-dpi printer, 2400 x 3300 px, 203 x 280 mm
constexpr double kPxPerMmV = 3300.0 / 280;

Recording PrintCorner(Document& doc) {
    Recording rec;
    FreeTypeTextMeasurer measurer;
    RecordingPrinter printer(rec, DeviceInfo{2400, 3300, 203, 280, 300, 300}, measurer);
    RecordingServices services;
    PrintJob job;
    PrintTestCorner(doc, job, printer, services);
    EXPECT_TRUE(services.progress.empty());
    return rec;
}

TEST(TestCorner, CornerMovesWithTheAlignmentAndTheTextsStay) {
    struct Case {
        double horizontal, vertical;
        double cornerXmm, cornerYmm;
    };
    const Case cases[] = {{25, 25, 20, 20}, {30, 25, 25, 20}, {25, 20, 20, 15}, {1, 50, -4, 45}};
    std::vector<int> firstTexts;
    for (const Case& c : cases) {
        Document doc;
        doc.HorizontalAlignment = c.horizontal;
        doc.VerticalAlignment = c.vertical;
        const Recording t = PrintCorner(doc);
        SCOPED_TRACE(std::to_string(c.horizontal) + "/" + std::to_string(c.vertical));
        const RecordedPage& page = t.pages.at(0);
        ASSERT_EQ(page.All<LineOp>().size(), 2u);
        const LineOp& across = page.All<LineOp>()[0];
        const LineOp& down = page.All<LineOp>()[1];
        // Both strokes start at the corner and are 2 cm long.
        EXPECT_EQ(across.x1, down.x1);
        EXPECT_EQ(across.y1, down.y1);
        EXPECT_NEAR(across.x1 / kPxPerMm, c.cornerXmm, 0.1);
        EXPECT_NEAR(across.y1 / kPxPerMmV, c.cornerYmm, 0.1);
        EXPECT_NEAR((across.x2 - across.x1) / kPxPerMm, 20, 0.1);
        EXPECT_EQ(across.y2, across.y1);
        EXPECT_EQ(down.x2, down.x1);
        EXPECT_NEAR((down.y2 - down.y1) / kPxPerMmV, 20, 0.1);
        std::vector<int> texts;
        for (const TextOp& text : page.All<TextOp>()) texts.insert(texts.end(), {text.x, text.y});
        EXPECT_EQ(texts, (std::vector<int>{591, 589, 591, 707}));
    }
}

TEST(TestCorner, OwnFormatAndPageCounterLeaveTheTestPageAlone) {
    Document doc;
    const Recording plain = PrintCorner(doc);
    doc.table.SetSlot(slot::kPageFormat, "eigen");
    doc.table.SetSlot(slot::kOwnWidth, "105");
    doc.table.SetSlot(slot::kOwnHeight, "148");
    const Recording own = PrintCorner(doc);
    EXPECT_EQ(plain, own);
    // One job of one page in the stock font.
    ASSERT_EQ(plain.jobs.size(), 1u);
    EXPECT_EQ(plain.jobs[0].name, "Orvalo0");
    EXPECT_TRUE(plain.jobs[0].ended);
    ASSERT_EQ(plain.EndPages(), 1);
    ASSERT_FALSE(plain.pages[0].All<FontOp>().empty());
    EXPECT_TRUE(plain.pages[0].All<FontOp>()[0].font.stock);
    EXPECT_FALSE(plain.pages[1].HasDrawing());
}

TEST(TestCorner, PrintMatchesItsGoldenTrace) {
    Document doc;
    ExpectGolden(RecordTestCorner(doc), "test_corner", {.full = {0}});
}

}  // namespace
}  // namespace orvalo
