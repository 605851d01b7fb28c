#include "windows/alert_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvalo {
namespace {

// Escape and the close button answer an alert as its taking-back button would; a question
// without one waits for a real choice.
TEST(CancellingButton, IsTheTakingBackButtonOrTheOnlyOne) {
    struct Case {
        const char* buttons;
        int cancelling;
    };
    const Case cases[] = {
        {" Ok ", 1},
        {"Ok", 1},
        {" Ende | Abbruch|Daten speichern", 2},
        {" Speichern | Verwerfen | Abbrechen ", 3},
        {"Ja|Nein", 2},
        {"100%|200%|300%", 0},
        {" wird gemacht | Programm beenden", 0},
        {"Druck abbrechen|Weiter", 0},  // only a whole label counts
        {"", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(CancellingButton(c.buttons), c.cancelling) << c.buttons;
}

// Each button of an alert gets a key of its own, so Alt and the letter answer it.
TEST(MarkedButtonLabels, GiveEachButtonAKeyOfItsOwn) {
    struct Case {
        const char* buttons;
        std::vector<std::string> marked;
    };
    const Case cases[] = {
        {" Ok ", {" &Ok "}},
        {" Ende | Abbruch|Daten speichern", {" &Ende ", " &Abbruch", "&Daten speichern"}},
        {"Ersetzen|Abbrechen", {"&Ersetzen", "&Abbrechen"}},
        {" Speichern | Verwerfen | Abbrechen ", {" &Speichern ", " &Verwerfen ", " &Abbrechen "}},
        {"100%|200%|300%", {"&100%", "&200%", "&300%"}},
        // A first letter taken, whatever its case, gives way to the next free one.
        {"Laden|laufen|Löschen", {"&Laden", "l&aufen", "Lö&schen"}},
        {"Ja|Nein|J&N", {"&Ja", "&Nein", "J&&N"}},
        {"Ok|ok|OK", {"&Ok", "o&k", "OK"}},
        {"", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(MarkedButtonLabels(c.buttons), c.marked) << c.buttons;
}

}  // namespace
}  // namespace orvalo
