#include "import/day_info_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/day_info.h"

namespace orvalo {
namespace {

using Notes = std::vector<DayNote>;
const std::string kNbsp = "\xC2\xA0";

TEST(MergeDayNotes, JoinsNotesIntoTheLinesThatPrint) {
    struct Case {
        const char* what;
        std::string text;
        Notes notes;
        std::string merged;
    };
    const Case cases[] = {
        {"empty text", "", {{5, 3, "Geburtstag Oma"}}, "3.5. Geburtstag Oma"},
        {"notes of one date share a line",
         "",
         {{5, 3, "Geburtstag Oma"}, {5, 3, "Maibaum"}},
         "3.5. Geburtstag Oma; Maibaum"},
        {"a typed line of the date takes the note",
         "24.12 Heiligabend bei Oma\r\n3.5 Zahnarzt",
         {{5, 3, "Geburtstag Oma"}},
         "24.12 Heiligabend bei Oma\r\n3.5 Zahnarzt; Geburtstag Oma"},
        {"new dates follow in date order, typed lines stay where they are",
         "24.12 Heiligabend\r\n1.1 Neujahr\r\n",
         {{3, 1, "Kinderfasching"}, {2, 14, "Valentinstag"}, {1, 1, "Sekt"}},
         "24.12 Heiligabend\r\n1.1 Neujahr; Sekt\r\n14.2. Valentinstag\r\n1.3. Kinderfasching"},
        {"a line with a date and no note yet",
         "3.5.\r\nfrei",
         {{5, 3, "Geburtstag Oma"}},
         "3.5. Geburtstag Oma\r\nfrei"},
        {"leading zeros and a year on the typed line",
         "03.05.1960 Oma",
         {{5, 3, "Geburtstag Oma"}},
         "03.05.1960 Oma; Geburtstag Oma"},
        {"the line the lookup finds: the first whole d.m wins over d.0m",
         "3.05 Zahnarzt\r\n3.5 Friseur",
         {{5, 3, "Kino"}},
         "3.05 Zahnarzt\r\n3.5 Friseur; Kino"},
        {"13.5 is no 3 May", "13.5 Feier", {{5, 3, "Kino"}}, "13.5 Feier\r\n3.5. Kino"},
        {"already there: not again",
         "3.5 Zahnarzt; Geburtstag Oma",
         {{5, 3, "Geburtstag Oma"}, {5, 3, "Zahnarzt"}},
         "3.5 Zahnarzt; Geburtstag Oma"},
        {"already on another line of the date",
         "3.5 Zahnarzt\r\n3.5 Geburtstag Oma",
         {{5, 3, "Geburtstag Oma"}},
         "3.5 Zahnarzt\r\n3.5 Geburtstag Oma"},
        {"twice in one import", "", {{5, 3, "Oma"}, {5, 3, "Oma"}}, "3.5. Oma"},
        {"lines of LF only stay so",
         "1.1 Neujahr\n2.1 frei",
         {{12, 31, "Silvester"}},
         "1.1 Neujahr\n2.1 frei\n31.12. Silvester"},
        {"text without a date line", "Einkaufen", {{1, 2, "Kino"}}, "Einkaufen\r\n2.1. Kino"},
        {"a note starting with digits keeps them",
         "",
         {{1, 5, "19:30 Chorprobe"}, {1, 5, "Sport"}},
         "5.1." + kNbsp + "19:30 Chorprobe; Sport"},
        {"also after a typed date without a note",
         "5.1. ",
         {{1, 5, "19:30 Chorprobe"}},
         "5.1. " + kNbsp + "19:30 Chorprobe"},
    };
    for (const Case& c : cases) EXPECT_EQ(MergeDayNotes(c.text, c.notes), c.merged) << c.what;
}

TEST(MergeDayNotes, MergingTwiceChangesNothing) {
    const Notes notes = {{1, 5, "19:30 Chorprobe"},
                         {5, 3, "Geburtstag Oma (87)"},
                         {7, 29, "Sommerferien (bis 6. September)"},
                         {5, 3, "1. Mai-Nachfeier"},
                         // an entry holding the joint itself
                         {12, 7, "Geburtstag M\xC3\xBCller;;; (42)"}};
    for (const char* typed : {"", "3.5 Zahnarzt\r\n24.12 Heiligabend", "5.1.\r\n"}) {
        const std::string once = MergeDayNotes(typed, notes);
        EXPECT_EQ(MergeDayNotes(once, notes), once) << typed;
    }
}

TEST(MergeDayNotes, TheLookupPrintsTheWholeNotes) {
    const std::string text = MergeDayNotes("3.5 Zahnarzt", {{1, 5, "19:30 Chorprobe"},
                                                            {5, 3, "10 Uhr Friseur"},
                                                            {10, 3, "3. Oktober"},
                                                            {12, 24, "/ohne"}});
    EXPECT_EQ(DayInfoLookup(text, 5, 1), kNbsp + "19:30 Chorprobe");
    EXPECT_EQ(DayInfoLookup(text, 3, 5), "Zahnarzt; 10 Uhr Friseur");
    EXPECT_EQ(DayInfoLookup(text, 3, 10), kNbsp + "3. Oktober");
    EXPECT_EQ(DayInfoLookup(text, 24, 12), kNbsp + "/ohne");
}

}  // namespace
}  // namespace orvalo
