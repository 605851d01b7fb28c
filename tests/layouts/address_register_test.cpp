// The address register closing every printed planner.

#include "layouts/address_register.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "layouts/planner_runs.h"

namespace orvalo::planner_test {
namespace {

Recording PrintRegisterOnly(Document& doc) {
    Recording rec;
    FixedWidthMeasurer measurer(kWidthPerByte);
    RecordingPrinter printer(rec, ScaledA5(), measurer);
    NullJobServices services;
    PrintJob job;
    job.PrintMode = true;
    RunPrintJob(doc, job, OutputTargets{&printer, nullptr}, services,
                [](PrintRun& run, int) { PrintAddressRegister(run); });
    rec.pages.pop_back();
    return rec;
}

TEST(AddressRegister, HasTwentyFourPagesFromAToXZ) {
    Document doc = PlannerDocument(8, 2026);
    doc.FontName2 = "Text";
    const Recording rec = PrintRegisterOnly(doc);
    ASSERT_EQ(rec.pages.size(), 24u);
    EXPECT_EQ(rec.EndPages(), 24);
    std::string letters;
    for (const Page& page : rec.pages) {
        ASSERT_EQ(page.All<TextOp>().size(), 2u);
        const TextOp& title = page.All<TextOp>()[0];
        EXPECT_EQ(title.text, "Adressenregister");
        EXPECT_EQ(title.x, 3860);
        EXPECT_EQ(title.y, 200);
        EXPECT_EQ(title.font.height, 50);
        EXPECT_EQ(title.font.weight, 700);
        const TextOp& letter = page.All<TextOp>()[1];
        EXPECT_EQ(letter.x, 3940);
        EXPECT_EQ(letter.y, 1300 - 10 * static_cast<int>(letter.text.size()));
        EXPECT_EQ(letter.font.height, 100);
        EXPECT_EQ(letter.font.weight, 700);
        for (const TextOp& t : page.All<TextOp>()) {
            EXPECT_EQ(t.font.angle, 2700);
            EXPECT_EQ(t.font.face, "Text");
        }
        letters += letter.text + " ";
    }
    EXPECT_EQ(letters, "A B C D E F G H I J K L M N O P Q R S T U V W X-Z ");
}

TEST(AddressRegister, RuledLikeAWeekPageWithoutMonthRegister) {
    Document doc = PlannerDocument(10, 2026);  // the register's lines do not depend on the kind
    const Recording rec = PrintRegisterOnly(doc);
    const Page& page = rec.pages.at(23);
    EXPECT_TRUE(page.All<PolygonOp>().empty());
    std::map<int, int> pens;
    bool headerRule = false, corner = false, punch = false;
    for (const LineOp& l : page.All<LineOp>()) {
        if (l.y1 == 200 && l.y2 == 1300 && l.x1 == 3740) headerRule = l.pen == 6;
        if (l.y1 == 200 && l.y2 == 1300 && (1850 - l.x1 / 2) % 60 == 0)
            pens[(1850 - l.x1 / 2) / 60] = l.pen;
        // The corner mark's leg at 210 mm lies on the page's last column, down to its last row.
        if (l.x1 == 4199 && l.y1 == 1285 && l.x2 == 4199 && l.y2 == 1479) corner = true;
        if (l.x1 == 2100 && l.y1 == 120 && l.x2 == 2100 && l.y2 == 150) punch = true;
    }
    EXPECT_TRUE(headerRule);
    EXPECT_TRUE(corner);
    EXPECT_TRUE(punch);
    ASSERT_EQ(pens.size(), 28u);
    for (const auto& [i, pen] : pens) EXPECT_EQ(pen, i % 4 == 0 ? 2 : 1) << "line " << i;
}

}  // namespace
}  // namespace orvalo::planner_test
