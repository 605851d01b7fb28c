#include "platform_qt/qpainter_canvas.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <string>
#include <vector>

#include "fonts/freetype_text_measurer.h"
#include "layouts/text_fit.h"
#include "output/recording_canvas.h"
#include "pdf/pdf_canvas.h"
#include "platform_qt/cell_font.h"

namespace orvalo {
namespace {

constexpr int kSize = 400;

struct Surface {
    QImage image{kSize, kSize, QImage::Format_RGB32};
    DeviceInfo info{kSize, kSize, 100, 100, 96, 96};
    Surface() {
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
    }
    bool Ink(int x, int y) const { return qGray(image.pixel(x, y)) < 128; }
    // The bounding box of all dark pixels: left, top, right, bottom (inclusive).
    QRect InkBox() const {
        QRect box;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (Ink(x, y)) box = box.united(QRect(x, y, 1, 1));
        return box;
    }
    std::vector<QPoint> InkPixels() const {
        std::vector<QPoint> pts;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (Ink(x, y)) pts.emplace_back(x, y);
        return pts;
    }
};

TEST(CellFont, TimesNewRomanIsLiberationSerifWithTheCellAsked) {
    const CellFont font = CellFont::Create("times new roman", 60, 400, 0);
    QImage image(10, 10, QImage::Format_RGB32);
    const QFont drawn = font.FontFor(image);
    EXPECT_EQ(QFontInfo(drawn).family(), "Liberation Serif");
    const QFontMetricsF m(drawn, &image);
    EXPECT_NEAR(m.ascent() + m.descent(), 60, 0.5);
    EXPECT_NEAR(font.CellHeight(), 60, 1e-9);
}

TEST(QPainterCanvas, TextCellSitsAtItsCornerForEveryAngle) {
    // "HHHH" has no descender: its ink runs from the cap height to the baseline.
    struct Case {
        int angle;
        // Where the ink must lie relative to the corner (200, 200), as the run and glyph-top
        // directions say.
        bool right, below;
    };
    const CellFont font = CellFont::Create("times new roman", 40, 400, 0);
    FreeTypeTextMeasurer widths;
    const int width =
        widths.TextWidth(CanvasFont{"times new roman", 40, 400, 0, false}, 96, "HHHH");
    const double ascent = font.Ascent();
    for (const Case c : {Case{0, true, true}, Case{1800, false, false}, Case{2700, false, true}}) {
        Surface s;
        QPainterCanvas canvas(s.image, s.info);
        canvas.SetFont("times new roman", 40, 400, c.angle);
        EXPECT_EQ(canvas.TextWidth("HHHH"), width);
        canvas.PutText(200, 200, "HHHH");
        canvas.Finish();
        const QRect box = s.InkBox();
        SCOPED_TRACE(c.angle);
        ASSERT_FALSE(box.isNull());
        if (c.angle == 0) {
            EXPECT_NEAR(box.left(), 200, 3);
            EXPECT_NEAR(box.right(), 200 + width, 4);
            EXPECT_NEAR(box.bottom(), 200 + ascent, 2);  // baseline
            EXPECT_GT(box.top(), 200);                   // cap height below the cell's top
        } else if (c.angle == 1800) {
            // Runs toward -x, upside down: the baseline lies above the corner.
            EXPECT_NEAR(box.right(), 200, 3);
            EXPECT_NEAR(box.left(), 200 - width, 4);
            EXPECT_NEAR(box.top(), 200 - ascent, 2);
            EXPECT_LT(box.bottom(), 200);
        } else {
            // Runs toward +y with the glyph tops toward +x: the baseline is left of x.
            EXPECT_NEAR(box.top(), 200, 3);
            EXPECT_NEAR(box.bottom(), 200 + width, 4);
            EXPECT_NEAR(box.left(), 200 - ascent, 2);
            EXPECT_LT(box.right(), 200);
        }
    }
}

TEST(QPainterCanvas, EmptyTextOpensNothing) {
    Surface s;
    QPainterCanvas canvas(s.image, s.info);
    canvas.PutText(10, 10, "");
    EXPECT_FALSE(canvas.Opened());
}

TEST(QPainterCanvas, LinesFramesAndBoxesCoverTheirPixels) {
    struct Case {
        const char* what;
        int pen;
        QRect ink;  // expected bounding box of the ink
        int count;  // expected number of inked pixels
    };
    const Case cases[] = {
        {"line horizontal", 1, QRect(QPoint(10, 20), QPoint(49, 20)), 40},  // end point not drawn
        {"line vertical", 1, QRect(QPoint(30, 10), QPoint(30, 59)), 50},
        {"frame", 1, QRect(QPoint(10, 20), QPoint(50, 60)), 2 * 41 + 2 * 39},
        {"box", 1, QRect(QPoint(10, 20), QPoint(50, 60)), 41 * 41},
    };
    for (const Case& c : cases) {
        Surface s;
        QPainterCanvas canvas(s.image, s.info);
        canvas.SetPenWidth(c.pen);
        const std::string what = c.what;
        if (what == "line horizontal") canvas.DrawLine(10, 20, 50, 20);
        if (what == "line vertical") canvas.DrawLine(30, 10, 30, 60);
        if (what == "frame") canvas.DrawFrame(10, 20, 50, 60);
        if (what == "box") {
            canvas.SetFill(fill::kBlack);
            canvas.DrawFilledBox(10, 20, 50, 60);
        }
        canvas.Finish();
        EXPECT_EQ(s.InkBox(), c.ink) << c.what;
        EXPECT_EQ(static_cast<int>(s.InkPixels().size()), c.count) << c.what;
    }
}

TEST(QPainterCanvas, SolidFillTakesTheCurrentColour) {
    Surface s;
    QPainterCanvas canvas(s.image, s.info);
    canvas.SetColour(255, 0, 0);
    canvas.SetFill(fill::kSolid);
    canvas.DrawFilledBox(10, 10, 20, 20);
    canvas.SetColour(0, 0, 255);
    const DevicePoint triangle[] = {{100, 100}, {200, 100}, {100, 200}};
    canvas.DrawPolygon(triangle);
    canvas.Finish();
    EXPECT_EQ(s.image.pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(s.image.pixel(120, 120), qRgb(0, 0, 255));
    EXPECT_EQ(s.image.pixel(190, 190), qRgb(255, 255, 255));
}

TEST(QPainterCanvas, PenWidthIsInDevicePixels) {
    Surface s;
    QPainterCanvas canvas(s.image, s.info);
    canvas.SetPenWidth(4);
    canvas.DrawLine(10, 50, 100, 50);
    canvas.Finish();
    const QRect box = s.InkBox();
    EXPECT_EQ(box.height(), 4);
    EXPECT_EQ(box.left(), 10);
}

TEST(QPainterCanvas, RecordingMeasuresLikeThePrintedCanvas) {
    Surface s;
    QPainterCanvas painted(s.image, s.info);
    Recording recording;
    FreeTypeTextMeasurer measurer;
    RecordingCanvas traced(recording, s.info, measurer);
    for (const int weight : {400, 700, 800}) {
        painted.SetFont("times new roman", 37, weight, 0);
        traced.SetFont("times new roman", 37, weight, 0);
        for (const char* text : {"Sa", "Heiliger Abend", "Körper - Gefühl"})
            EXPECT_EQ(painted.TextWidth(text), traced.TextWidth(text)) << text << " " << weight;
    }
    painted.UseSystemFont();
    traced.UseSystemFont();
    EXPECT_EQ(painted.TextWidth("Testecke"), traced.TextWidth("Testecke"));
}

// A note too long for its room is cut where the measurer says: the preview, the PDF and the
// recording the goldens are made from must end it at the same letter, for every room from a
// single letter to the whole text, in every font the layouts use and at screen and printer
// resolutions.
TEST(QPainterCanvas, ScreenAndPaperCutATextAtTheSameLetter) {
    struct Font {
        const char* face;  // nullptr: the stock font
        int height, weight, angle;
    };
    const Font fonts[] = {{"times new roman", 13, 400, 0},
                          {"times new roman", 37, 700, 2700},
                          {"times new roman", 59, 800, 1800},
                          {"arial", 16, 400, 0},
                          {nullptr, 0, 0, 0}};
    const std::string texts[] = {
        "Ausflug zum Vierwaldstättersee mit Übernachtung in der Jugendherberge",
        "AVATAR Tyrannosaurus „Weiß“ – 24. Dezember",
        "Trenn\xC2\xAD"
        "strich und\tTabulator",
    };
    for (const int dpi : {96, 600}) {
        const DeviceInfo device{4960, 7016, 210, 297, dpi, dpi};
        QImage image(8, 8, QImage::Format_RGB32);
        const int dotsPerMetre = static_cast<int>(dpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        QPainterCanvas screen(image, device);
        PdfCanvas paper(device, PdfOutputHooks{});
        Recording recording;
        FreeTypeTextMeasurer measurer;
        RecordingCanvas traced(recording, device, measurer);
        for (const Font& f : fonts) {
            for (PageCanvas* canvas :
                 std::initializer_list<PageCanvas*>{&screen, &paper, &traced}) {
                if (f.face == nullptr) {
                    canvas->UseSystemFont();
                } else {
                    canvas->SetFont(f.face, f.height * dpi / 96, f.weight, f.angle);
                }
            }
            for (const std::string& text : texts) {
                const int whole = traced.TextWidth(text);
                ASSERT_GT(whole, 0);
                for (int room = whole / 40; room <= whole + 1; room += std::max(1, whole / 40)) {
                    const std::string cut = FitToRoom(traced, text, room);
                    SCOPED_TRACE((f.face ? f.face : "stock") + std::string(" @") +
                                 std::to_string(dpi) + " room " + std::to_string(room));
                    EXPECT_EQ(FitToRoom(screen, text, room), cut);
                    EXPECT_EQ(FitToRoom(paper, text, room), cut);
                }
            }
        }
    }
}

}  // namespace
}  // namespace orvalo
