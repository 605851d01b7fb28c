// The FreeType measurer stands in for Qt's text layout for every width a layout asks for: where
// the two disagree by one pixel, a centred heading moves, a long note is cut at another letter
// and the goldens, made when Qt measured, no longer hold. Both are asked here for every text
// the example products measure, and for texts chosen to trip the differences between a text
// engine and plain advances.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "document/calendar_file.h"
#include "document/number_text.h"
#include "fonts/freetype_text_measurer.h"
#include "output/recording_canvas.h"
#include "platform_qt/cell_font.h"
#include "platform_qt/qt_picture_decoder.h"
#include "platform_qt/qt_text.h"
#include "print/null_job_services.h"
#include "print/virtual_page.h"
#include "render/headless_run.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

// Qt's text layout: the unhinted reference font's advance, scaled to the cell, as the layouts
// were measured before FreeType did it.
class QtLayoutMeasurer final : public TextMeasurer {
  public:
    int TextWidth(const CanvasFont& font, int logPixelsY, std::string_view text) override {
        if (!last_ || font != lastFont_ || (font.stock && logPixelsY != lastDpi_)) {
            last_ = font.stock ? fonts_.System(logPixelsY)
                               : fonts_.Create(font.face, font.height, font.weight, font.angle);
            metrics_.emplace(last_->Reference());
            lastFont_ = font;
            lastDpi_ = logPixelsY;
        }
        return FloorToInt(metrics_->horizontalAdvance(ToQString(text)) * last_->Scale() + 0.5);
    }

  private:
    CellFontCache fonts_;
    CanvasFont lastFont_;
    int lastDpi_ = 0;
    std::optional<CellFont> last_;
    std::optional<QFontMetricsF> metrics_;
};

struct Disagreement {
    CanvasFont font;
    int dpi = 0;
    std::string text;
    int qt = 0;
    int freeType = 0;
};

// Asks both measurers for every width and answers with Qt's, so the run goes exactly as the
// recorded traces do.
class ComparingMeasurer final : public TextMeasurer {
  public:
    int TextWidth(const CanvasFont& font, int logPixelsY, std::string_view text) override {
        const int qt = qt_.TextWidth(font, logPixelsY, text);
        const int freeType = freeType_.TextWidth(font, logPixelsY, text);
        ++asked;
        if (qt != freeType) {
            const auto key = std::make_tuple(font.face, font.height, font.weight, font.stock,
                                             logPixelsY, std::string(text));
            if (seen_.insert(key).second)
                differences.push_back({font, logPixelsY, std::string(text), qt, freeType});
        }
        return qt;
    }

    int asked = 0;
    std::vector<Disagreement> differences;

  private:
    QtLayoutMeasurer qt_;
    FreeTypeTextMeasurer freeType_;
    std::set<std::tuple<std::string, int, int, bool, int, std::string>> seen_;
};

std::string Describe(const std::vector<Disagreement>& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size() && i < 20; ++i) {
        const Disagreement& d = list[i];
        out += (d.font.stock ? std::string("stock") : d.font.face) + " " +
               std::to_string(d.font.height) + " " + std::to_string(d.font.weight) + " @" +
               std::to_string(d.dpi) + " \"" + d.text + "\": Qt " + std::to_string(d.qt) +
               ", FreeType " + std::to_string(d.freeType) + "\n";
    }
    return out + std::to_string(list.size()) + " texts differ";
}

// Runs in the examples' folder, where their picture paths lead.
class ExamplesFolder {
  public:
    ExamplesFolder() : before_(fs::current_path()) {
        fs::current_path(fs::path(ORVALO_SOURCE_DIR) / "examples");
    }
    ~ExamplesFolder() { fs::current_path(before_); }

  private:
    fs::path before_;
};

TEST(FreeTypeTextMeasurer, MeasuresEveryTextOfTheExamplesAsQtDoes) {
    ExamplesFolder folder;
    ComparingMeasurer measurer;
    QtPictureDecoder decoder;
    int products = 0;
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
        if (entry.path().extension() != ".kal") continue;
        ++products;
        for (const int dpi : {600, 300, 72}) {
            Document doc;
            ASSERT_EQ(LoadCalendarFile(doc, entry.path().string()), FileResult::Ok);
            Recording recording;
            NullJobServices services;
            RecordingPrinter printer(recording, HeadlessPrinterPage(doc, HeadlessPrint{dpi}),
                                     measurer);
            PrintHeadless(doc, printer, services, decoder, HeadlessPrint{dpi});
        }
        Document doc;
        ASSERT_EQ(LoadCalendarFile(doc, entry.path().string()), FileResult::Ok);
        Recording recording;
        NullJobServices services;
        RecordingCanvas canvas(recording, PreviewWindowSurface(), measurer);
        PreviewHeadless(doc, canvas, services, decoder, HeadlessPreview{3, 0, 0});
    }
    EXPECT_GE(products, 9);
    EXPECT_GT(measurer.asked, 10000);
    EXPECT_TRUE(measurer.differences.empty()) << Describe(measurer.differences);
}

TEST(FreeTypeTextMeasurer, MeasuresTrickyTextsAsQtDoes) {
    const std::vector<std::string> texts = {
        "",
        "AV",
        "To",
        "Ty",
        "LT",
        "Wa",
        "Yo",
        "P.",
        "fi fl ffi ffl",  // no ligatures in the Liberation fonts
        "ÄÖÜ äöü ß",
        "Weiß…",
        "„Gänsefüßchen“ «»",
        "€ 12,50 – 3 × 4 ± ½ ¼ µ °",
        "A\tV",
        "\t\t",
        "Trenn\xC2\xAD"
        "strich",
        "\xE2\x80\x8B",
        "a\xC2\xA0"
        "b",
        "Ausflug zum Vierwaldstättersee mit Übernachtung in der Jugendherberge, Abfahrt 7 Uhr",
        std::string(300, 'W'),
    };
    struct Font {
        CanvasFont font;
        int dpi;
        bool ligatures = false;
    };
    const std::vector<Font> fonts = {
        {{"times new roman", 59, 400, 0, false}, 600},
        {{"times new roman", 59, 700, 2700, false}, 600},
        {{"times new roman", 17, 800, 1800, false}, 300},
        {{"times new roman", 1, 400, 0, false}, 96},
        {{"arial", 40, 400, 0, false}, 600},
        {{"Liberation Sans", 40, 700, 0, false}, 600},
        {{"courier new", 33, 400, 0, false}, 300},
        // A face fontconfig does not know falls back to DejaVu Sans, which is measured the same
        // except where its ligatures (fi, fl) join two letters into one narrower glyph.
        {{"no such face", 45, 700, 0, false}, 600, true},
        {{}, 600},
        {{}, 96},
    };
    QtLayoutMeasurer qt;
    FreeTypeTextMeasurer freeType;
    for (const Font& f : fonts) {
        for (const std::string& text : texts) {
            if (f.ligatures &&
                (text.find("fi") != std::string::npos || text.find("fl") != std::string::npos))
                continue;
            EXPECT_EQ(freeType.TextWidth(f.font, f.dpi, text), qt.TextWidth(f.font, f.dpi, text))
                << (f.font.stock ? std::string("stock") : f.font.face) << " " << f.font.height
                << " " << f.font.weight << " @" << f.dpi << ": \"" << text << "\"";
        }
    }
}

// Every character a calendar file in windows-1252 can hold, alone and after a capital that
// kerns with many: the whole repertoire the layouts ever measure.
TEST(FreeTypeTextMeasurer, MeasuresEveryWindows1252CharacterAsQtDoes) {
    std::vector<std::string> texts;
    const auto utf8 = [](char32_t c) {
        std::string s;
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
        return s;
    };
    constexpr char32_t kHighHalf[] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::vector<char32_t> repertoire;
    for (char32_t c = 0x20; c < 0x7F; ++c) repertoire.push_back(c);
    for (char32_t c : kHighHalf) repertoire.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) repertoire.push_back(c);
    for (char32_t c : repertoire) {
        texts.push_back(utf8(c));
        texts.push_back("T" + utf8(c) + "V");
    }
    QtLayoutMeasurer qt;
    FreeTypeTextMeasurer freeType;
    for (const CanvasFont& font :
         {CanvasFont{"times new roman", 2000, 400, 0, false},
          CanvasFont{"times new roman", 2000, 700, 0, false}, CanvasFont{}}) {
        for (const std::string& text : texts) {
            EXPECT_EQ(freeType.TextWidth(font, 600, text), qt.TextWidth(font, 600, text))
                << (font.stock ? std::string("stock") : font.face) << " " << font.weight << ": \""
                << text << "\"";
        }
    }
}

// Widths come from unhinted outlines at one reference size: they grow in proportion to the
// cell and the device's resolution, and a bolder weight is wider.
TEST(FreeTypeTextMeasurer, WidthsScaleWithTheCellAndGrowWithTheWeight) {
    FreeTypeTextMeasurer measurer;
    const std::string text = "Mittwoch 24. Dezember";
    const int w = measurer.TextWidth({"times new roman", 60, 400, 0, false}, 600, text);
    EXPECT_GT(w, 0);
    EXPECT_NEAR(measurer.TextWidth({"times new roman", 120, 400, 0, false}, 600, text), 2 * w, 1);
    EXPECT_GT(measurer.TextWidth({"times new roman", 60, 700, 0, false}, 600, text), w);
    // A turned text is as long as an upright one.
    EXPECT_EQ(measurer.TextWidth({"times new roman", 60, 400, 2700, false}, 600, text), w);
    // The stock font keeps its millimetres: twice the resolution, twice the pixels.
    const int stock = measurer.TextWidth(CanvasFont{}, 300, text);
    EXPECT_NEAR(measurer.TextWidth(CanvasFont{}, 600, text), 2 * stock, 1);
}

}  // namespace
}  // namespace orvalo
