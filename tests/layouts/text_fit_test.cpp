#include "layouts/text_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "output/recording_canvas.h"
#include "output/text_measurer.h"

namespace orvalo {
namespace {

// Every character is 10 device units wide, the cut mark included.
class CharacterMeasurer final : public TextMeasurer {
  public:
    int TextWidth(const CanvasFont&, int, std::string_view text) override {
        int characters = 0;
        for (const char c : text)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        return 10 * characters;
    }
};

TEST(TextFit, LineBreaksBecomeOneBlank) {
    struct Case {
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"Zeile eins\r\nZeile zwei", "Zeile eins Zeile zwei"},
        {"Zeile eins\nZeile zwei\rZeile drei", "Zeile eins Zeile zwei Zeile drei"},
        {"zwei\r\n\r\nleer", "zwei  leer"},
        {"\r\n", " "},
        {"ohne Umbruch", "ohne Umbruch"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(OneLine(c.text), c.want) << c.text;
}

TEST(TextFit, CutsToTheRoomEndingInTheCutMark) {
    struct Case {
        std::string text;
        int room;
        std::string want;
    };
    const Case cases[] = {
        {"Zahnarzt", 80, "Zahnarzt"},  // fits exactly
        {"Zahnarzt", 79, "Zahnar…"},   // one unit short: two characters give way
        {"Zahnarzt", 1000, "Zahnarzt"},
        {"Geburtstag von Oma", 120, "Geburtstag…"},  // the blank before the cut goes
        {"Großtante Hildegard", 50, "Groß…"},        // multi-byte characters are kept whole
        {"Übung", 20, "Ü…"},
        {"Übung", 10, "…"},
        {"Übung", 9, ""},  // not even the cut mark fits
        {"Übung", 0, ""},
        {"", 0, ""},
    };
    Recording recording;
    CharacterMeasurer measurer;
    RecordingCanvas canvas(recording, DeviceInfo{}, measurer);
    for (const Case& c : cases) {
        const std::string got = FitToRoom(canvas, c.text, c.room);
        EXPECT_EQ(got, c.want) << c.text << " in " << c.room;
        EXPECT_LE(canvas.TextWidth(got), c.room) << c.text << " in " << c.room;
    }
    EXPECT_TRUE(recording.DrewNothing()) << "fitting only measures";
}

}  // namespace
}  // namespace orvalo
