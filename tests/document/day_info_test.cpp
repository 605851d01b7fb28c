#include "document/day_info.h"

#include <gtest/gtest.h>

#include <string>

namespace orvalo {
namespace {

TEST(DayInfoLookup, FindsTheNoteOfTheDay) {
    struct Case {
        std::string text;
        int day;
        int month;
        std::string note;
    };
    const Case cases[] = {
        {"24.12 Heiligabend bei Oma", 24, 12, "Heiligabend bei Oma"},
        {"3.5 Geburtstag Oma", 3, 5, "Geburtstag Oma"},
        {"03.05. Geburtstag Oma", 3, 5, "Geburtstag Oma"},
        {"3.5.1960 Geburtstag Oma", 3, 5, "Geburtstag Oma"},
        {"3.5.1999 Hochzeitstag", 3, 5, "Hochzeitstag"},
        {"3.5 / 2027 Umzug", 3, 5, "Umzug"},
        // The second line of the field: the LF before it is no digit.
        {"24.12 Heiligabend\r\n1.1 Neujahrsempfang", 1, 1, "Neujahrsempfang"},
        {"24.12 Heiligabend\r\n1.1 Neujahrsempfang\r\n", 24, 12, "Heiligabend"},
        // The padded month form only when the plain one is nowhere acceptable.
        {"3.05 Zahnarzt", 3, 5, "Zahnarzt"},
        {"3.05 Zahnarzt\r\n3.5 Friseur", 3, 5, "Friseur"},
        {"13.5 Feier\r\n3.05 Zahnarzt", 3, 5, "Zahnarzt"},
        // A day or month inside a longer number is no match.
        {"11.5 Feier\r\n1.5 Maifeier", 1, 5, "Maifeier"},
        {"13.5 Feier", 3, 5, ""},
        {"3.15 Feier", 3, 1, ""},
        {"3.15 Feier", 3, 15, "Feier"},
        {"1.10 Oktober\r\n1.1 Neujahr", 1, 1, "Neujahr"},
        {"1.10 Oktober", 1, 1, ""},
        {"21.1 Termin", 1, 1, ""},
        {"01.01 Neujahr", 1, 1, "Neujahr"},
        {"01.1 Neujahr", 1, 1, "Neujahr"},
        {"x3.5 Termin", 3, 5, "Termin"},  // a letter before is fine
        // Digits at the start of the note are taken for part of the date.
        {"3.5 10 Uhr Termin", 3, 5, "Uhr Termin"},
        {"3.5 10.30/11 Uhr", 3, 5, "Uhr"},
        // No note after the date.
        {"24.12 Heiligabend\r\n3.5", 3, 5, ""},
        {"3.5. ", 3, 5, ""},
        {"", 3, 5, ""},
        {"Geburtstag Oma", 3, 5, ""},
        // Umlauts are copied whole.
        {"6.12 Nikolaus für Jörg\r\n", 6, 12, "Nikolaus für Jörg"},
        // Lines loaded from a file with LF-only line ends stop at the LF as well.
        {"1.1 Neujahr\n2.1 Ruhetag", 1, 1, "Neujahr"},
        {"1.1 Neujahr\r2.1 Ruhetag", 2, 1, "Ruhetag"},
        // Every search goes on one character after the rejected match and tries the plain
        // form first: a padded form before a rejected plain one is passed over.
        {"1.05 A\r\n11.5 B\r\n21.5 C\r\n1.5 D", 1, 5, "D"},
        {"11.05 A\r\n21.05 B\r\n1.05 C", 1, 5, "C"},
        {"11.05 A\r\n1.05 B\r\n11.5 C", 1, 5, ""},
        {"11.5 A\r\n1.05 B", 1, 5, "B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayInfoLookup(c.text, c.day, c.month), c.note)
            << '"' << c.text << "\" " << c.day << '.' << c.month;
}

TEST(DayInfoLookup, ManyRejectedMatchesBeforeTheNote) {
    std::string field;
    for (int n = 0; n < 20000; ++n) field += "11.05. Termin " + std::to_string(n) + "\r\n";
    EXPECT_EQ(DayInfoLookup(field, 1, 5), "");
    EXPECT_EQ(DayInfoLookup(field, 11, 5), "Termin 0");
    EXPECT_EQ(DayInfoLookup(field + "1.05 Ziel", 1, 5), "Ziel");
    EXPECT_EQ(DayInfoLookup(field + "1.5 Ziel\r\n1.05 Anderes", 1, 5), "Ziel");
}

TEST(DayInfoLookup, EmptyTextGivesNothingOnAnyDay) {
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 31; ++day) EXPECT_EQ(DayInfoLookup("", day, month), "");
}

TEST(DayInfoLookup, NotesOfAFullFieldGoToTheirOwnDays) {
    const std::string field =
        "1.1 Neujahrsempfang\r\n3.5 Geburtstag Oma\r\n03.05. Kuchen backen\r\n"
        "11.11 Martinsumzug\r\n24.12 Heiligabend bei Oma\r\n31.12.2026 Silvester";
    struct Case {
        int day;
        int month;
        const char* note;
    };
    const Case cases[] = {
        {1, 1, "Neujahrsempfang"},
        {3, 5, "Geburtstag Oma"},
        {11, 11, "Martinsumzug"},
        {1, 11, ""},
        {11, 1, ""},
        {24, 12, "Heiligabend bei Oma"},
        {31, 12, "Silvester"},
        {4, 12, ""},
        {2, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayInfoLookup(field, c.day, c.month), c.note) << c.day << '.' << c.month;
}

}  // namespace
}  // namespace orvalo
