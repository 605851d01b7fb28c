#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "output/print_job.h"
#include "output/trace_canvas.h"
#include "support/recording_services.h"
#include "support/trace_run.h"

namespace orvalo {
namespace {

constexpr double kPxPerMm = 2400.0 / 203;  // a 300-dpi printer, 2400 x 3300 px, 203 x 280 mm
constexpr double kPxPerMmV = 3300.0 / 280;

struct CornerTrace {
    std::vector<std::string> lines;
    std::vector<std::string> all;
};

CornerTrace PrintCorner(Document& doc) {
    std::string out;
    TracePrinter printer(DeviceInfo{2400, 3300, 203, 280, 300, 300}, out);
    RecordingServices services;
    PrintJob job;
    PrintTestCorner(doc, job, printer, services);
    EXPECT_TRUE(services.progress.empty());
    CornerTrace t;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        t.all.push_back(line);
        if (line.rfind("line ", 0) == 0) t.lines.push_back(line);
    }
    return t;
}

std::vector<int> Numbers(const std::string& line) {
    std::istringstream in(line.substr(line.find(' ') + 1));
    std::vector<int> v;
    for (int n; in >> n;) v.push_back(n);
    return v;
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
        const CornerTrace t = PrintCorner(doc);
        SCOPED_TRACE(std::to_string(c.horizontal) + "/" + std::to_string(c.vertical));
        ASSERT_EQ(t.lines.size(), 2u);
        const std::vector<int> across = Numbers(t.lines[0]);
        const std::vector<int> down = Numbers(t.lines[1]);
        // Both strokes start at the corner and are 2 cm long.
        EXPECT_EQ(across[0], down[0]);
        EXPECT_EQ(across[1], down[1]);
        EXPECT_NEAR(across[0] / kPxPerMm, c.cornerXmm, 0.1);
        EXPECT_NEAR(across[1] / kPxPerMmV, c.cornerYmm, 0.1);
        EXPECT_NEAR((across[2] - across[0]) / kPxPerMm, 20, 0.1);
        EXPECT_EQ(across[3], across[1]);
        EXPECT_EQ(down[2], down[0]);
        EXPECT_NEAR((down[3] - down[1]) / kPxPerMmV, 20, 0.1);
        std::vector<int> texts;
        for (const std::string& line : t.all)
            if (line.rfind("text ", 0) == 0) {
                const std::vector<int> n = Numbers(line);
                texts.insert(texts.end(), {n[0], n[1]});
            }
        EXPECT_EQ(texts, (std::vector<int>{591, 589, 591, 707}));
    }
}

TEST(TestCorner, OwnFormatAndPageCounterLeaveTheTestPageAlone) {
    Document doc;
    const CornerTrace plain = PrintCorner(doc);
    doc.table.SetSlot(slot::kPageFormat, "eigen");
    doc.table.SetSlot(slot::kOwnWidth, "105");
    doc.table.SetSlot(slot::kOwnHeight, "148");
    const CornerTrace own = PrintCorner(doc);
    EXPECT_EQ(plain.all, own.all);
    ASSERT_GE(plain.all.size(), 3u);
    EXPECT_EQ(plain.all.front(), "job \"Orvalo0\" 2400 3300 203 280");
    EXPECT_EQ(plain.all[1], "sysfont");
    EXPECT_EQ(plain.all[plain.all.size() - 2], "endpage");
    EXPECT_EQ(plain.all.back(), "enddoc");
}

TEST(TestCorner, GoldenTrace) {
    Document doc;
    ExpectMatchesGolden(TraceTestCorner(doc), "test_corner");
}

}  // namespace
}  // namespace orvalo
