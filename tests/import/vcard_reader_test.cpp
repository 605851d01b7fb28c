#include "import/vcard_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_fixtures.h"

namespace orvalo {
namespace {

using Notes = std::vector<DayNote>;

std::string Card(const std::string& lines, const std::string& version = "3.0") {
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + lines + "END:VCARD\r\n";
}

TEST(BirthdayNotes, QuotedPrintableUmlautsAreDecodedAndAYearlessBirthdayHasNoAge) {
    EXPECT_EQ(BirthdayNotes(ReadVCards(ImportFixture("umlauts_21.vcf")), 2027),
              (Notes{{7, 12, "Geburtstag Jürgen Müller-Lüdenscheid"}}));
}

TEST(BirthdayNotes, BirthdaysAreReadFromContactsOfEveryVersion) {
    struct Case {
        const char* what;
        std::string cards;
        Notes notes;
    };
    const Case cases[] = {
        {"basic date with age",
         Card("FN:Anna Schmidt\r\nBDAY:19850712\r\n"),
         {{7, 12, "Geburtstag Anna Schmidt (42)"}}},
        {"extended date",
         Card("FN:Anna Schmidt\r\nBDAY:1985-07-12\r\n"),
         {{7, 12, "Geburtstag Anna Schmidt (42)"}}},
        {"date with a time",
         Card("FN:Anna\r\nBDAY:1985-07-12T00:00:00Z\r\n"),
         {{7, 12, "Geburtstag Anna (42)"}}},
        {"year unknown, 4.0",
         Card("FN:Bernd\r\nBDAY:--0712\r\n", "4.0"),
         {{7, 12, "Geburtstag Bernd"}}},
        {"year unknown, 3.0 with dashes",
         Card("FN:Bernd\r\nBDAY:--07-12\r\n"),
         {{7, 12, "Geburtstag Bernd"}}},
        {"name from N when FN is missing",
         Card("N:von Bülow;Vicco;Christoph;Dr.;\r\nBDAY:19231112\r\n"),
         {{11, 12, "Geburtstag Dr. Vicco Christoph von Bülow (104)"}}},
        {"folded lines, group names, escapes",
         Card("item1.FN:Karl-Heinz\r\n  Meier\\, sen.\r\nitem1.BDAY;VALUE=date:2000-01-01\r\n"),
         {{1, 1, "Geburtstag Karl-Heinz Meier, sen. (27)"}}},
        {"windows-1252 bytes without a charset",
         Card("FN:J\xfcrgen \x80uro\r\nBDAY:19700101\r\n", "2.1"),
         {{1, 1, "Geburtstag Jürgen €uro (57)"}}},
        {"a bare quoted-printable parameter",
         Card("FN;QUOTED-PRINTABLE:Gr=C3=A4fin\r\nBDAY:19700101\r\n", "2.1"),
         {{1, 1, "Geburtstag Gräfin (57)"}}},
        {"29 February in a common year",
         Card("FN:Leo\r\nBDAY:2000-02-29\r\n"),
         {{2, 28, "Geburtstag Leo (27)"}}},
        {"born this year or later: no age, no note",
         Card("FN:Baby\r\nBDAY:20270301\r\n") + Card("FN:Später\r\nBDAY:20300301\r\n"),
         {{3, 1, "Geburtstag Baby"}}},
        {"no birthday, no name, impossible dates",
         Card("FN:Ohne\r\n") + Card("BDAY:19800101\r\n") + Card("FN:Falsch\r\nBDAY:19810229\r\n") +
             Card("FN:Text\r\nBDAY;VALUE=text:circa 1800\r\n") +
             Card("FN:Monat\r\nBDAY:1980-13-01\r\n"),
         {}},
        {"a nested card keeps to itself",
         Card("FN:Chefin\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:Sekretär\r\nBDAY:19900505\r\nEND:VCARD\r\n"
              "BDAY:19600606\r\n",
              "2.1"),
         {{6, 6, "Geburtstag Chefin (67)"}}},
        {"malformed lines are skipped",
         "BEGIN:VCARD\r\nohne Doppelpunkt\r\n:leer\r\nFN;\"offen:Eva\r\nFN:Eva\r\n"
         "BDAY:19900909\r\nEND:VCARD\r\nBDAY:19000101\r\nEND:VCARD\r\n",
         {{9, 9, "Geburtstag Eva (37)"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BirthdayNotes(ReadVCards(c.cards), 2027), c.notes) << c.what;
}

TEST(BirthdayNotes, WithoutAYearTheNotesHaveNoAge) {
    EXPECT_EQ(BirthdayNotes(ReadVCards(Card("FN:Anna\r\nBDAY:19850712\r\n")), 0),
              (Notes{{7, 12, "Geburtstag Anna"}}));
}

// Files that cost the old line joining minutes and gigabytes: the contacts around them stay.
TEST(ReadVCards, HostileLinesAroundRealContacts) {
    std::string folded = "NOTE";
    folded.reserve(4 * 3900000 + 8);
    for (int i = 0; i < 3900000; ++i) folded += "\r\n x";
    const struct {
        const char* what;
        std::string middle;
    } cases[] = {
        {"a line folded 3.9 million times without a colon", folded + "\r\n"},
        {"15 MB of bare line feeds", std::string(15000000, '\n')},
        {"one 15 MB line", "NOTE:" + std::string(15000000, 'y') + "\r\n"},
    };
    for (const auto& c : cases) {
        const std::string cards =
            Card("FN:Anna\r\nBDAY:19870304\r\n" + c.middle) + Card("FN:Bernd\r\nBDAY:--1224\r\n");
        EXPECT_EQ(BirthdayNotes(ReadVCards(cards), 2027),
                  (Notes{{3, 4, "Geburtstag Anna (40)"}, {12, 24, "Geburtstag Bernd"}}))
            << c.what;
    }
}

}  // namespace
}  // namespace orvalo
