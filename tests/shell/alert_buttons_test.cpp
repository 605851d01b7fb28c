#include "windows/alert_buttons.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orvalo
