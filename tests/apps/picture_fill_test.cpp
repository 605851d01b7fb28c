// "Bilder füllen den Rahmen": every month's picture covers its frame, centred, and a clip
// cuts away what stands over, so all twelve have the frame's size.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvalo {
namespace {

struct Rect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive
};

// Each bitmap of a trace with the clip it was drawn in; clipped = false when there was none.
struct Drawn {
    Rect picture;
    bool clipped = false;
    Rect clip;
};

std::vector<Drawn> BitmapsOf(const std::string& trace, int& clipsLeftOpen) {
    std::vector<Drawn> out;
    std::istringstream in(trace);
    bool clipped = false;
    Rect clip;
    clipsLeftOpen = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string op;
        words >> op;
        if (op == "clip") {
            words >> clip.x1 >> clip.y1 >> clip.x2 >> clip.y2;
            clipped = true;
        } else if (op == "unclip") {
            clipped = false;
        } else if (op == "endpage" && clipped) {
            ++clipsLeftOpen;
            clipped = false;
        } else if (op == "bitmap") {
            int x = 0, y = 0, w = 0, h = 0;
            words >> x >> y >> w >> h;
            out.push_back({{x, y, x + w - 1, y + h - 1}, clipped, clip});
        }
    }
    return out;
}

std::string Trace(const QString& calendar, const QString& par, QTemporaryDir& dir) {
    const QString trace = dir.filePath("druck.txt");
    QProcess p;
    p.setWorkingDirectory(ORVALO_SOURCE_DIR "/examples");
    p.start(ORVALO_RENDER_BIN, {calendar, "--trace", trace, "--par", par});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return {};
    std::ifstream in(trace.toStdString(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

QString ParameterFile(QTemporaryDir& dir, const std::string& entry35) {
    const QString path = dir.filePath("kalender.par");
    std::ofstream par(path.toStdString(), std::ios::binary);
    for (int k = 1; k <= 200; ++k) par << (k == 35 ? entry35 : "") << "\r\n";
    return path;
}

TEST(PictureFill, EveryMonthsPictureCoversItsFrameExactly) {
    struct Case {
        const char* calendar;
        double boxW, boxH;  // millimetres
    } cases[] = {{"fotos.kal", 170.0, 130.0},
                 {"fotos_zwei_monate.kal", 65.0, 55.0},
                 {"monthly.kal", 170.0, 130.0}};
    const double pxPerMm = 600 / 25.4;  // the virtual printer of orvalo-render
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calendar);
        QTemporaryDir dir;
        const std::string trace = Trace(c.calendar, ParameterFile(dir, "ja"), dir);
        ASSERT_FALSE(trace.empty());
        int leftOpen = 0;
        const std::vector<Drawn> bitmaps = BitmapsOf(trace, leftOpen);
        EXPECT_EQ(leftOpen, 0) << "every clip is taken away after its picture";
        ASSERT_EQ(bitmaps.size(), 12u);
        for (std::size_t m = 0; m < bitmaps.size(); ++m) {
            SCOPED_TRACE(m + 1);
            const Drawn& d = bitmaps[m];
            ASSERT_TRUE(d.clipped);
            const Rect& f = d.clip;
            const Rect& p = d.picture;
            // The clip is the frame.
            EXPECT_NEAR(f.x2 - f.x1 + 1, c.boxW * pxPerMm, 1.5);
            EXPECT_NEAR(f.y2 - f.y1 + 1, c.boxH * pxPerMm, 1.5);
            // The picture covers it whole, centred on it ...
            EXPECT_LE(p.x1, f.x1);
            EXPECT_LE(p.y1, f.y1);
            EXPECT_GE(p.x2, f.x2);
            EXPECT_GE(p.y2, f.y2);
            EXPECT_NEAR(p.x1 + p.x2, f.x1 + f.x2, 2);
            EXPECT_NEAR(p.y1 + p.y2, f.y1 + f.y2, 2);
            // ... and reaches over it in one direction only: it is not larger than it must be.
            const int overW = (p.x2 - p.x1) - (f.x2 - f.x1);
            const int overH = (p.y2 - p.y1) - (f.y2 - f.y1);
            EXPECT_LE(std::min(overW, overH), 2) << overW << " " << overH;
        }
    }
}

// Off (the entry empty or anything but "ja"), the pictures fit inside their frame as always:
// no clip, and the same trace as without a parameter file's word.
TEST(PictureFill, OffLeavesThePrintAsItWas) {
    QTemporaryDir dir;
    const std::string plain = Trace("fotos.kal", ParameterFile(dir, ""), dir);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.find("clip"), std::string::npos);
    EXPECT_EQ(Trace("fotos.kal", ParameterFile(dir, "nein"), dir), plain);
    EXPECT_EQ(Trace("fotos.kal", ParameterFile(dir, "Ja"), dir), plain);
}

}  // namespace
}  // namespace orvalo
