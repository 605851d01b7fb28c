// orvalo-render prints the photo calendars of the examples: every month has its photo, the one
// turned by its orientation tag standing upright, and nothing is refused.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

namespace orvalo {
namespace {

struct Drawn {
    int x, y, w, h, sourceW, sourceH;
};

// The bitmaps of a trace, in order.
std::vector<Drawn> Bitmaps(const std::string& trace) {
    std::vector<Drawn> out;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string op;
        Drawn d{};
        if (words >> op && op == "bitmap" &&
            words >> d.x >> d.y >> d.w >> d.h >> d.sourceW >> d.sourceH)
            out.push_back(d);
    }
    return out;
}

TEST(PicturePhotosRender, ExamplePhotoCalendarsPrintEveryMonthUpright) {
    struct Case {
        const char* calendar;
        double boxW, boxH;  // millimetres
    } cases[] = {{"fotos.kal", 170.0, 130.0}, {"fotos_zwei_monate.kal", 65.0, 55.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calendar);
        QTemporaryDir dir;
        const QString trace = dir.filePath("druck.txt");
        QProcess p;
        p.setWorkingDirectory(ORVALO_SOURCE_DIR "/examples");
        p.start(ORVALO_RENDER_BIN, {c.calendar, "--trace", trace});
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0);
        const std::string errors = p.readAllStandardError().toStdString();
        EXPECT_EQ(errors.find("konnte nicht gefunden"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("komprimierte"), std::string::npos) << errors;
        QFile file(trace);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::vector<Drawn> bitmaps = Bitmaps(file.readAll().toStdString());
        ASSERT_EQ(bitmaps.size(), 12u);
        const double pxPerMm = 600 / 25.4;  // the virtual printer of orvalo-render
        for (std::size_t m = 0; m < bitmaps.size(); ++m) {
            const Drawn& b = bitmaps[m];
            SCOPED_TRACE(m + 1);
            // June stands upright (3 : 4), filling the box's height; all others lie (4 : 3)
            // and fill its width.
            if (m == 5) {
                EXPECT_NEAR(b.h, c.boxH * pxPerMm, 2);
                EXPECT_NEAR(1.0 * b.w / b.h, 0.75, 0.01);
            } else {
                EXPECT_NEAR(b.w, c.boxW * pxPerMm, 2);
                EXPECT_NEAR(1.0 * b.w / b.h, 4.0 / 3, 0.01);
            }
        }
    }
}

}  // namespace
}  // namespace orvalo
