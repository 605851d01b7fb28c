// orvalo-render prints the photo calendars of the examples: every month has its photo, the one
// turned by its orientation tag standing upright, and nothing is refused.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <utility>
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

TEST(PicturePhotosRender, PhotoResolutionMakesPrintedPhotosNoFinerForThatRunOnly) {
    QTemporaryDir dir;
    auto run = [&dir](const QStringList& extra, const QString& trace) {
        QProcess p;
        p.setWorkingDirectory(ORVALO_SOURCE_DIR "/examples");
        p.start(ORVALO_RENDER_BIN,
                QStringList{"fotos.kal", "--trace", dir.filePath(trace)} + extra);
        EXPECT_TRUE(p.waitForFinished(120000));
        QFile file(dir.filePath(trace));
        std::pair<int, std::string> out{p.exitCode(), p.readAllStandardError().toStdString()};
        if (file.open(QIODevice::ReadOnly)) out.second = file.readAll().toStdString();
        return out;
    };
    const auto [plainExit, plain] = run({}, "ohne.txt");
    const auto [coarseExit, coarse] = run({"--photo-ppi", "50"}, "grob.txt");
    ASSERT_EQ(plainExit, 0);
    ASSERT_EQ(coarseExit, 0) << coarse;
    const std::vector<Drawn> before = Bitmaps(plain);
    const std::vector<Drawn> after = Bitmaps(coarse);
    ASSERT_EQ(before.size(), 12u);
    ASSERT_EQ(after.size(), 12u);
    for (std::size_t m = 0; m < after.size(); ++m) {
        SCOPED_TRACE(m + 1);
        // In the same place, from no more than 50 pixels an inch: 335 across 170 mm.
        EXPECT_EQ(std::vector({after[m].x, after[m].y, after[m].w, after[m].h}),
                  std::vector({before[m].x, before[m].y, before[m].w, before[m].h}));
        EXPECT_LE(after[m].sourceW, 335);
        EXPECT_LE(after[m].sourceH, 256);
        EXPECT_GT(before[m].sourceW, after[m].sourceW);
    }
    for (const char* wrong : {"abc", "49", "1201", "300.5", ""}) {
        const auto [exit, err] = run({"--photo-ppi", wrong}, "falsch.txt");
        EXPECT_EQ(exit, 2) << wrong;
        EXPECT_NE(err.find("--photo-ppi muss eine ganze Zahl von 50 bis 1200 sein."),
                  std::string::npos)
            << wrong << "\n"
            << err;
    }
}

}  // namespace
}  // namespace orvalo
