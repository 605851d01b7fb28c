// Makes the month pictures of the examples, their photos and the small pictures of the
// picture tests and fuzz seeds, all drawn here from simple shapes, so nothing is downloaded.
//   make_example_pictures SOURCE_DIR           writes them into the source tree
//   make_example_pictures --check SOURCE_DIR   fails when a file there differs from what it
//                                              makes (with ORVALO_UPDATE_EXAMPLES=1 it writes)

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "layouts/picture_bmp_writer.h"

namespace orvalo {
namespace {

using picture_test::BmpOptions;
using picture_test::MakeBmp;
using Bytes = std::vector<std::uint8_t>;

struct Rgb8 {
    int r, g, b;
};

std::uint32_t Pack(Rgb8 c) {
    return static_cast<std::uint32_t>(std::clamp(c.r, 0, 255) << 16 | std::clamp(c.g, 0, 255) << 8 |
                                      std::clamp(c.b, 0, 255));
}

// t of n between a and b.
Rgb8 Mix(Rgb8 a, Rgb8 b, int t, int n) {
    t = std::clamp(t, 0, n);
    return {a.r + (b.r - a.r) * t / n, a.g + (b.g - a.g) * t / n, a.b + (b.b - a.b) * t / n};
}

bool InCircle(int x, int y, int cx, int cy, int r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Within half-width w of the segment (ax, ay)-(bx, by).
bool NearSegment(int x, int y, int ax, int ay, int bx, int by, int w) {
    const std::int64_t dx = bx - ax, dy = by - ay;
    const std::int64_t len2 = dx * dx + dy * dy;
    std::int64_t t = len2 == 0 ? 0 : ((x - ax) * dx + (y - ay) * dy);
    t = std::clamp<std::int64_t>(t, 0, len2);
    const std::int64_t px = len2 == 0 ? ax : ax + dx * t / len2;
    const std::int64_t py = len2 == 0 ? ay : ay + dy * t / len2;
    return (x - px) * (x - px) + (y - py) * (y - py) <= std::int64_t{w} * w;
}

// Fixed scattered points for snow, stars, flowers and leaves.
struct Dot {
    int x, y;
};
std::vector<Dot> Scatter(unsigned seed, int count, int top, int bottom) {
    std::vector<Dot> dots;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = static_cast<int>(seed >> 8) % 240;
        seed = seed * 1103515245u + 12345u;
        const int y = top + static_cast<int>(seed >> 8) % (bottom - top);
        dots.push_back({x, y});
    }
    return dots;
}

bool OnAnyDot(const std::vector<Dot>& dots, int x, int y, int r) {
    for (const Dot& d : dots)
        if (InCircle(x, y, d.x, d.y, r)) return true;
    return false;
}

Rgb8 Sky(int y, Rgb8 top, Rgb8 horizon, int horizonY) { return Mix(top, horizon, y, horizonY); }

// A rolling line of hills: y of the ground at x.
int HillTop(int x, int base, int amplitude, int period, int phase) {
    const int t = (x + phase) % period;
    const int half = period / 2;
    const int d = t < half ? t : period - t;  // 0..half..0
    return base - amplitude * (half * half - (half - d) * (half - d)) / (half * half);
}

bool InFir(int x, int y, int cx, int top, int height) {
    // Three stacked triangles.
    for (int i = 0; i < 3; ++i) {
        const int t = top + i * height / 4;
        const int h = height / 2;
        const int w = (i + 2) * height / 10;
        if (y >= t && y <= t + h && std::abs(x - cx) * h <= (y - t) * w) return true;
    }
    return false;
}

Rgb8 Winter(int x, int y) {  // Januar: moonlit snow with firs
    static const std::vector<Dot> flakes = Scatter(11, 70, 0, 180);
    Rgb8 c = Sky(y, {12, 22, 64}, {70, 100, 160}, 120);
    if (InCircle(x, y, 186, 40, 18) && !InCircle(x, y, 195, 33, 16)) c = {245, 240, 205};
    if (InFir(x, y, 40, 70, 70) || InFir(x, y, 70, 86, 54)) c = {20, 60, 45};
    if (y > HillTop(x, 140, 18, 240, 60)) c = Mix({240, 245, 255}, {170, 185, 215}, y - 125, 55);
    if (OnAnyDot(flakes, x, y, 1)) c = {255, 255, 255};
    return c;
}

Rgb8 Snowman(int x, int y) {  // Februar
    Rgb8 c = Sky(y, {160, 195, 230}, {225, 238, 248}, 130);
    if (y > HillTop(x, 135, 20, 240, 140)) c = Mix({250, 252, 255}, {200, 212, 232}, y - 115, 65);
    if (InCircle(x, y, 100, 140, 24) || InCircle(x, y, 100, 106, 17) || InCircle(x, y, 100, 80, 12))
        c = Mix({255, 255, 255}, {205, 215, 235}, x - 85, 40);
    if (y >= 52 && y <= 70 && x >= 91 && x <= 109) c = {30, 30, 35};
    if (y >= 68 && y <= 71 && x >= 85 && x <= 115) c = {30, 30, 35};
    if (InCircle(x, y, 95, 77, 2) || InCircle(x, y, 105, 77, 2)) c = {20, 20, 20};
    if (y >= 81 && y <= 84 && x >= 100 && x <= 100 + (84 - y) * 4 + 4) c = {240, 120, 30};
    for (int i = 0; i < 3; ++i)
        if (InCircle(x, y, 100, 98 + i * 9, 2)) c = {40, 40, 40};
    if (NearSegment(x, y, 84, 104, 62, 88, 1) || NearSegment(x, y, 116, 104, 140, 90, 1))
        c = {110, 70, 40};
    return c;
}

Rgb8 Crocus(int x, int y) {  // März
    static const std::vector<Dot> flowers = Scatter(31, 45, 118, 178);
    Rgb8 c = Sky(y, {110, 170, 235}, {205, 228, 246}, 110);
    if (InCircle(x, y, 40, 36, 16)) c = {255, 240, 170};
    if (y > HillTop(x, 112, 12, 240, 30)) c = Mix({120, 185, 80}, {60, 125, 45}, y - 100, 80);
    for (std::size_t i = 0; i < flowers.size(); ++i) {
        const Dot& d = flowers[i];
        if (InCircle(x, y, d.x, d.y, 3))
            c = i % 3 == 0   ? Rgb8{250, 220, 60}
                : i % 3 == 1 ? Rgb8{150, 90, 200}
                             : Rgb8{245, 245, 250};
        if (x == d.x && y > d.y + 3 && y < d.y + 9) c = {50, 110, 40};
    }
    return c;
}

Rgb8 Rainbow(int x, int y) {  // April
    static const std::array<Rgb8, 6> bands = {{{230, 60, 50},
                                               {245, 150, 40},
                                               {245, 225, 60},
                                               {80, 180, 70},
                                               {60, 120, 220},
                                               {130, 70, 190}}};
    Rgb8 c = Sky(y, {120, 140, 175}, {205, 215, 228}, 130);
    const int d2 = (x - 120) * (x - 120) + (y - 185) * (y - 185);
    for (int i = 0; i < 6; ++i) {
        const int outer = 150 - i * 7;
        const int inner = outer - 7;
        if (d2 <= outer * outer && d2 > inner * inner)
            c = Mix(c, bands[static_cast<std::size_t>(i)], 3, 4);
    }
    for (auto [cx, cy] : {std::pair{60, 35}, std::pair{78, 30}, std::pair{92, 38},
                          std::pair{170, 50}, std::pair{186, 44}})
        if (InCircle(x, y, cx, cy, 14)) c = {245, 245, 248};
    if (y > HillTop(x, 140, 10, 120, 10)) c = Mix({110, 180, 80}, {70, 135, 55}, y - 130, 50);
    return c;
}

Rgb8 Blossom(int x, int y) {  // Mai
    static const std::vector<Dot> petals = Scatter(51, 120, 20, 110);
    Rgb8 c = Sky(y, {80, 150, 230}, {190, 220, 245}, 130);
    if (y > HillTop(x, 140, 8, 240, 0)) c = Mix({120, 190, 80}, {70, 140, 50}, y - 132, 48);
    if (NearSegment(x, y, 120, 160, 120, 90, 6) || NearSegment(x, y, 120, 110, 95, 80, 3) ||
        NearSegment(x, y, 120, 105, 148, 78, 3))
        c = {105, 70, 45};
    if (InCircle(x, y, 120, 62, 44) || InCircle(x, y, 85, 78, 28) || InCircle(x, y, 155, 78, 28)) {
        c = Mix({252, 215, 228}, {235, 160, 190}, y - 30, 80);
        for (const Dot& d : petals)
            if (InCircle(x, y, d.x, d.y, 2)) c = {255, 245, 250};
    }
    return c;
}

Rgb8 Poppies(int x, int y) {  // Juni
    static const std::vector<Dot> poppies = Scatter(61, 30, 120, 176);
    Rgb8 c = Sky(y, {40, 110, 210}, {150, 200, 245}, 115);
    if (InCircle(x, y, 190, 42, 30)) c = {255, 235, 140};
    if (InCircle(x, y, 190, 42, 22)) c = {255, 215, 40};
    if (y > HillTop(x, 115, 14, 240, 100)) c = Mix({110, 175, 60}, {50, 115, 35}, y - 100, 80);
    for (const Dot& d : poppies) {
        if (InCircle(x, y, d.x, d.y, 4)) c = {215, 30, 30};
        if (InCircle(x, y, d.x, d.y, 1)) c = {30, 20, 20};
    }
    return c;
}

Rgb8 Seaside(int x, int y) {  // Juli
    Rgb8 c = Sky(y, {70, 160, 240}, {195, 228, 250}, 95);
    if (InCircle(x, y, 50, 36, 18)) c = {255, 230, 90};
    if (y >= 95) {
        c = Mix({30, 100, 180}, {50, 150, 205}, y - 95, 45);
        const int wave = (x / 3 + y * 2) % 16;
        if (wave == 0 && y % 5 == 0) c = {200, 230, 250};
    }
    if (y > 140 + HillTop(x, 0, 6, 80, 0) + 6)
        c = Mix({240, 220, 165}, {215, 190, 130}, y - 138, 42);
    // A sailing boat.
    if (y >= 60 && y <= 108 && x >= 150 && x - 150 <= (y - 60) * 30 / 48) c = {250, 250, 250};
    if (y >= 70 && y <= 108 && x < 147 && 147 - x <= (y - 70) * 16 / 38) c = {235, 90, 70};
    if (x >= 147 && x <= 149 && y >= 56 && y <= 110) c = {90, 60, 40};
    if (y >= 110 && y <= 118 && x >= 125 + (y - 110) && x <= 185 - (y - 110)) c = {120, 60, 35};
    return c;
}

Rgb8 Harvest(int x, int y) {  // August
    Rgb8 c = Sky(y, {90, 160, 225}, {230, 225, 200}, 100);
    if (InCircle(x, y, 175, 70, 20)) c = {255, 190, 60};
    if (y > HillTop(x, 98, 10, 240, 0)) c = {110, 150, 130};
    if (y > 104) {
        c = Mix({235, 195, 70}, {185, 130, 35}, y - 104, 76);
        if ((x + y / 3) % 7 == 0) c = Mix(c, {150, 100, 20}, 1, 2);
    }
    for (auto [cx, cy] : {std::pair{40, 150}, std::pair{205, 160}, std::pair{120, 170}})
        if (InCircle(x, y, cx, cy, 4)) c = {210, 35, 30};
    return c;
}

Rgb8 Apples(int x, int y) {  // September
    static const std::vector<Dot> apples = Scatter(91, 22, 30, 100);
    Rgb8 c = Sky(y, {130, 175, 225}, {225, 230, 230}, 120);
    if (y > HillTop(x, 138, 8, 240, 50)) c = Mix({120, 170, 70}, {80, 130, 50}, y - 130, 50);
    if (NearSegment(x, y, 120, 165, 120, 95, 7)) c = {100, 65, 40};
    if (InCircle(x, y, 120, 62, 48) || InCircle(x, y, 80, 80, 30) || InCircle(x, y, 160, 80, 30)) {
        c = Mix({70, 150, 60}, {40, 105, 40}, y - 20, 100);
        for (const Dot& d : apples) {
            const bool onTree = InCircle(d.x, d.y, 120, 62, 44) || InCircle(d.x, d.y, 80, 80, 26) ||
                                InCircle(d.x, d.y, 160, 80, 26);
            if (onTree && InCircle(x, y, d.x, d.y, 5)) c = {215, 40, 35};
            if (onTree && InCircle(x, y, d.x - 2, d.y - 2, 1)) c = {250, 150, 140};
        }
    }
    if (InCircle(x, y, 62, 152, 5) || InCircle(x, y, 175, 160, 5)) c = {200, 40, 30};
    return c;
}

Rgb8 Autumn(int x, int y) {  // Oktober
    static const std::vector<Dot> leaves = Scatter(101, 40, 10, 170);
    Rgb8 c = Sky(y, {160, 185, 210}, {240, 205, 160}, 120);
    if (y > HillTop(x, 140, 10, 240, 20)) c = Mix({150, 120, 60}, {100, 75, 40}, y - 130, 50);
    const std::array<std::pair<int, Rgb8>, 3> trees = {
        {{50, {225, 125, 30}}, {120, {190, 55, 30}}, {190, {230, 185, 45}}}};
    for (const auto& [tx, colour] : trees) {
        if (NearSegment(x, y, tx, 150, tx, 95, 4)) c = {90, 60, 40};
        if (InCircle(x, y, tx, 75, 30) || InCircle(x, y, tx - 16, 92, 18) ||
            InCircle(x, y, tx + 16, 92, 18))
            c = Mix(colour, {colour.r - 60, colour.g - 40, colour.b - 10}, y - 45, 70);
    }
    for (std::size_t i = 0; i < leaves.size(); ++i)
        if (InCircle(x, y, leaves[i].x, leaves[i].y, 2))
            c = i % 2 == 0 ? Rgb8{215, 110, 30} : Rgb8{180, 50, 30};
    return c;
}

Rgb8 Fog(int x, int y) {  // November
    Rgb8 c = Sky(y, {140, 146, 152}, {205, 205, 202}, 125);
    const std::array<int, 3> trunks = {55, 130, 195};
    for (std::size_t i = 0; i < trunks.size(); ++i) {
        const int tx = trunks[i];
        const Rgb8 ink = i == 1 ? Rgb8{50, 50, 55} : Rgb8{105, 105, 110};
        if (NearSegment(x, y, tx, 150, tx, 60, 3) || NearSegment(x, y, tx, 100, tx - 25, 70, 1) ||
            NearSegment(x, y, tx, 90, tx + 22, 62, 1) ||
            NearSegment(x, y, tx, 75, tx - 12, 50, 1) ||
            NearSegment(x, y, tx - 14, 82, tx - 30, 80, 1))
            c = ink;
    }
    if (y > 118 && y < 132) c = Mix(c, {220, 220, 218}, 1, 2);
    if (y > HillTop(x, 148, 6, 240, 0)) c = Mix({95, 105, 90}, {65, 72, 62}, y - 142, 38);
    return c;
}

Rgb8 Christmas(int x, int y) {  // Dezember
    static const std::vector<Dot> stars = Scatter(121, 40, 0, 110);
    Rgb8 c = Sky(y, {8, 14, 48}, {40, 60, 120}, 140);
    if (OnAnyDot(stars, x, y, 0)) c = {255, 245, 190};
    if (y > HillTop(x, 150, 10, 240, 120)) c = Mix({245, 248, 255}, {190, 200, 225}, y - 140, 40);
    if (x >= 114 && x <= 126 && y >= 140 && y <= 160) c = {100, 60, 35};
    if (InFir(x, y, 120, 30, 116)) {
        c = Mix({30, 120, 60}, {15, 75, 40}, y - 30, 110);
        for (auto [cx, cy] : {std::pair{108, 62}, std::pair{132, 80}, std::pair{98, 100},
                              std::pair{141, 112}, std::pair{118, 126}, std::pair{90, 132}})
            if (x >= cx - 1 && x <= cx + 1 && y >= cy && y <= cy + 8) c = {220, 30, 40};
    }
    for (auto [cx, cy] : {std::pair{108, 62}, std::pair{132, 80}, std::pair{98, 100},
                          std::pair{141, 112}, std::pair{118, 126}, std::pair{90, 132}})
        if (InCircle(x, y, cx, cy - 3, 2)) c = {255, 220, 80};
    if (NearSegment(x, y, 120, 22, 120, 34, 1) || NearSegment(x, y, 114, 28, 126, 28, 1) ||
        InCircle(x, y, 120, 28, 3))
        c = {255, 215, 60};
    return c;
}

using Scene = Rgb8 (*)(int, int);
constexpr std::array<Scene, 12> kScenes = {Winter,  Snowman, Crocus, Rainbow, Blossom, Poppies,
                                           Seaside, Harvest, Apples, Autumn,  Fog,     Christmas};

// The scene of a month on a w x h picture (scenes are drawn on a 240 x 180 plane).
std::function<std::uint32_t(int, int)> TrueColourOf(int month, int w, int h) {
    return [month, w, h](int x, int y) {
        return Pack(kScenes[static_cast<std::size_t>(month - 1)](x * 240 / w, y * 180 / h));
    };
}

// A 6 x 7 x 6 colour cube and four greys, with ordered dithering for the 8-bit pictures.
std::vector<std::uint32_t> CubePalette() {
    std::vector<std::uint32_t> table;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b)
                table.push_back(
                    static_cast<std::uint32_t>(r * 51 << 16 | g * 255 / 6 << 8 | b * 51));
    for (int v : {48, 96, 160, 208})
        table.push_back(static_cast<std::uint32_t>(v << 16 | v << 8 | v));
    return table;
}

std::function<std::uint32_t(int, int)> IndexedOf(int month, int w, int h) {
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const auto colour = TrueColourOf(month, w, h);
    return [colour](int x, int y) {
        const std::uint32_t c = colour(x, y);
        const int threshold = 2 * kBayer[y % 4][x % 4] + 1;  // of 32
        auto level = [threshold](std::uint32_t v, int levels) {
            const int q = (static_cast<int>(v) * (levels - 1) * 32 + threshold * 255) / (255 * 32);
            return std::min(q, levels - 1);
        };
        const int r = level(c >> 16 & 0xFF, 6), g = level(c >> 8 & 0xFF, 7), b = level(c & 0xFF, 6);
        return static_cast<std::uint32_t>(r * 42 + g * 6 + b);
    };
}

std::vector<std::uint8_t> MonthPicture(int month, int w, int h, int bpp, int headerSize = 40,
                                       bool topDown = false) {
    BmpOptions o;
    o.bitsPerPixel = bpp;
    o.headerSize = headerSize;
    o.topDown = topDown;
    if (bpp == 8) {
        o.colourTable = CubePalette();
        return MakeBmp(w, h, o, IndexedOf(month, w, h));
    }
    if (bpp == 4) {
        // Sixteen greys, as a simple scanner would write them.
        for (int i = 0; i < 16; ++i)
            o.colourTable.push_back(static_cast<std::uint32_t>(i * 17 * 0x010101));
        const auto colour = TrueColourOf(month, w, h);
        return MakeBmp(w, h, o, [colour](int x, int y) {
            const std::uint32_t c = colour(x, y);
            return ((c >> 16 & 0xFF) * 30 + (c >> 8 & 0xFF) * 59 + (c & 0xFF) * 11) / 100 / 17;
        });
    }
    return MakeBmp(w, h, o, TrueColourOf(month, w, h));
}

// The scene of a month as a Qt image, w x h pixels.
QImage SceneImage(int month, int w, int h) {
    const auto colour = TrueColourOf(month, w, h);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, 0xFF000000u | colour(x, y));
    return image;
}

Bytes Encoded(const QImage& image, const char* format, int quality) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", format,
                     writer.errorString().toLocal8Bit().constData());
        return {};
    }
    return Bytes(data.begin(), data.end());
}

// The JPEG with an EXIF block holding only its orientation tag, as a camera held turned
// writes it (6: turn a quarter clockwise to show it).
Bytes WithOrientation(const Bytes& jpeg, int orientation) {
    if (jpeg.size() < 2) return jpeg;
    const Bytes tiff = {'I',
                        'I',
                        42,
                        0,
                        8,
                        0,
                        0,
                        0,
                        1,
                        0,
                        0x12,
                        0x01,
                        3,
                        0,
                        1,
                        0,
                        0,
                        0,
                        static_cast<std::uint8_t>(orientation),
                        0,
                        0,
                        0,
                        0,
                        0,
                        0,
                        0};
    Bytes app1 = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    const std::size_t length = app1.size() - 2;
    app1[2] = static_cast<std::uint8_t>(length >> 8);
    app1[3] = static_cast<std::uint8_t>(length & 0xFF);
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

struct Output {
    std::string path;  // below the source tree
    Bytes bytes;
};

constexpr std::array<const char*, 12> kNames = {"januar",    "februar", "maerz",    "april",
                                                "mai",       "juni",    "juli",     "august",
                                                "september", "oktober", "november", "dezember"};

std::vector<Output> Everything() {
    std::vector<Output> out;
    for (int m = 1; m <= 12; ++m) {
        // Odd months as 8-bit pictures with a colour table, even months in true colour.
        out.push_back(
            {std::string("examples/bilder/") + kNames[static_cast<std::size_t>(m - 1)] + ".bmp",
             MonthPicture(m, 240, 180, m % 2 == 1 ? 8 : 24)});
    }
    // The photos of the photo calendar. June stands upright, stored lying with its
    // orientation tag, as a phone held upright stores it.
    for (int m = 1; m <= 12; ++m) {
        const std::string name =
            std::string("examples/bilder/fotos/") + kNames[static_cast<std::size_t>(m - 1)];
        if (m == 6) {
            const QImage upright = SceneImage(m, 480, 640);
            const QImage lying = upright.transformed(QTransform().rotate(-90));
            out.push_back({name + ".jpg", WithOrientation(Encoded(lying, "jpeg", 85), 6)});
        } else if (m == 12) {
            out.push_back({name + ".png", Encoded(SceneImage(m, 640, 480), "png", 50)});
        } else {
            out.push_back({name + ".jpg", Encoded(SceneImage(m, 640, 480), "jpeg", 85)});
        }
    }
    BmpOptions rle;
    rle.bitsPerPixel = 8;
    rle.compression = 1;
    rle.colourTable = CubePalette();
    const std::vector<Output> small = {
        {"quer24.bmp", MonthPicture(7, 48, 36, 24)},
        {"hoch8.bmp", MonthPicture(5, 24, 40, 8)},
        {"obenunten.bmp", MonthPicture(12, 40, 30, 24, 40, true)},
        {"v5_32.bmp", MonthPicture(10, 32, 24, 32, 124)},
        {"farben16.bmp", MonthPicture(2, 32, 24, 16)},
        {"grau4.bmp", MonthPicture(11, 32, 24, 4)},
        {"rle.bmp", MakeBmp(16, 12, rle, [](int, int) { return 0u; })},
    };
    for (const Output& s : small) {
        out.push_back({"tests/data/pictures/" + s.path, s.bytes});
        if (s.path != "rle.bmp") out.push_back({"fuzz/seeds/picture_file/" + s.path, s.bytes});
    }
    // Photos for the fuzzer to start from: every format the photo reader takes.
    const Bytes jpeg = Encoded(SceneImage(7, 32, 24), "jpeg", 75);
    const std::vector<Output> seeds = {
        {"foto.jpg", jpeg},
        {"gedreht.jpg", WithOrientation(jpeg, 6)},
        {"halb.jpg", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2))},
        {"foto.png", Encoded(SceneImage(3, 24, 32), "png", 50)},
        {"foto.webp", Encoded(SceneImage(4, 24, 16), "webp", 75)},
        {"foto.tif", Encoded(SceneImage(8, 16, 12), "tiff", -1)},
    };
    for (const Output& s : seeds) out.push_back({"fuzz/seeds/picture_file/" + s.path, s.bytes});
    return out;
}

bool Same(const std::string& path, const Bytes& bytes) {
    return picture_test::ReadFile(path) == bytes;
}

}  // namespace
}  // namespace orvalo

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool check = false;
    std::string top;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else {
            top = a;
        }
    }
    if (top.empty()) {
        std::fprintf(stderr, "usage: make_example_pictures [--check] SOURCE_DIR\n");
        return 2;
    }
    const char* update = std::getenv("ORVALO_UPDATE_EXAMPLES");
    if (update != nullptr && std::string(update) == "1") check = false;
    int failures = 0;
    for (const orvalo::Output& o : orvalo::Everything()) {
        const std::string path = top + "/" + o.path;
        if (o.bytes.empty()) {
            std::fprintf(stderr, "%s: made nothing\n", o.path.c_str());
            ++failures;
        } else if (check) {
            if (!orvalo::Same(path, o.bytes)) {
                std::fprintf(stderr, "%s differs (ORVALO_UPDATE_EXAMPLES=1 writes it anew)\n",
                             o.path.c_str());
                ++failures;
            }
        } else if (std::error_code e; !std::filesystem::create_directories(
                                          std::filesystem::path(path).parent_path(), e) &&
                                      e) {
            std::fprintf(stderr, "cannot make the folder of %s\n", path.c_str());
            ++failures;
        } else if (!orvalo::picture_test::WriteFile(path, o.bytes)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
