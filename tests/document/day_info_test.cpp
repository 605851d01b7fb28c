#include "document/day_info.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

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
        // The end date of a range note is no note of that date: no stray ")".
        {"26.7. Sommerferien (bis 4.9.)", 4, 9, ""},
        {"26.7. Sommerferien (bis 4.9.)", 26, 7, "Sommerferien (bis 4.9.)"},
        {"5.2. Skifreizeit (bis 7.2.); 17:00 Chorprobe", 7, 2, ""},
        {"5.2. Skifreizeit (bis 7.2.)\r\n7.2. Chorprobe", 7, 2, "Chorprobe"},
        {"5.2. Skifreizeit (bis 07.02.)\r\n7.2. Chorprobe", 7, 2, "Chorprobe"},
        {"5.2. Skifreizeit (bis 07.02.)", 7, 2, ""},
        {"26.7. Sommerferien Thüringen (bis 4. September)", 4, 9, ""},
        {"Treffen bis 4.9. Chor", 4, 9, "Chor"},  // only "(bis " marks a range's end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayInfoLookup(c.text, c.day, c.month), c.note)
            << '"' << c.text << "\" " << c.day << '.' << c.month;
        if (DayInfoIndex::Covers(c.day, c.month)) {
            EXPECT_EQ(DayInfoIndex(c.text).Note(c.day, c.month), c.note)
                << "index: \"" << c.text << "\" " << c.day << '.' << c.month;
        }
    }
}

TEST(DayInfoLookup, FindsTheNoteBehindManyRejectedMatches) {
    std::string field;
    for (int n = 0; n < 20000; ++n) field += "11.05. Termin " + std::to_string(n) + "\r\n";
    EXPECT_EQ(DayInfoLookup(field, 1, 5), "");
    EXPECT_EQ(DayInfoLookup(field, 11, 5), "Termin 0");
    EXPECT_EQ(DayInfoLookup(field + "1.05 Ziel", 1, 5), "Ziel");
    EXPECT_EQ(DayInfoLookup(field + "1.5 Ziel\r\n1.05 Anderes", 1, 5), "Ziel");
    const DayInfoIndex index(field + "1.05 Ziel");
    EXPECT_EQ(index.Note(1, 5), "Ziel");
    EXPECT_EQ(index.Note(11, 5), "Termin 0");
    EXPECT_EQ(index.Note(1, 1), "");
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

// The lookup as plainly as it can be written: each form searched from the start position
// afresh. Random fields of date characters, long enough to cross the sixteen-position steps,
// must give the same notes.
std::string PlainLookup(const std::string& text, int day, int month) {
    const std::string plain = std::to_string(day) + "." + std::to_string(month);
    const std::string padded = std::to_string(day) + ".0" + std::to_string(month);
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(plain, from);
        std::size_t length = plain.size();
        if (at == std::string::npos) {
            at = text.find(padded, from);
            length = padded.size();
        }
        if (at == std::string::npos) return {};
        const std::size_t after = at + length;
        const bool digitBefore = at > 0 && text[at - 1] >= '1' && text[at - 1] <= '9';
        const bool digitAfter = after < text.size() && text[after] >= '0' && text[after] <= '9';
        if (digitBefore || digitAfter) {
            from = at + 1;
            continue;
        }
        std::size_t note = after;
        while (note < text.size() &&
               std::string_view(". /0123456789").find(text[note]) != std::string_view::npos)
            ++note;
        const std::size_t end = text.find_first_of("\r\n", note);
        return text.substr(note, end == std::string::npos ? std::string::npos : end - note);
    }
}

TEST(DayInfoLookup, AgreesWithThePlainSearchOnRandomFields) {
    std::mt19937 random(20271224);
    // Pieces of dates and notes, so that both forms, rejected and accepted, come often.
    const std::string pieces[] = {"1.5",  "1.05", "11.5", "11.05", "21.5", "3.1",   "3.01",
                                  "13.1", "1.1",  "1.01", "12.12", "2.12", "2.012", "0",
                                  "1",    "5",    ".",    " ",     "\r\n", "x",     "Termin "};
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> count(0, 60);
    const int days[] = {1, 2, 3, 5, 11, 12, 13, 21};
    const int months[] = {1, 5, 12};
    std::uniform_int_distribution<std::size_t> dayIndex(0, std::size(days) - 1);
    std::uniform_int_distribution<std::size_t> monthIndex(0, std::size(months) - 1);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int n = count(random); n > 0; --n) text += pieces[piece(random)];
        const int d = days[dayIndex(random)];
        const int m = months[monthIndex(random)];
        ASSERT_EQ(DayInfoLookup(text, d, m), PlainLookup(text, d, m))
            << '"' << text << "\" " << d << '.' << m;
        // The index of the same field gives every date as the plain search does.
        if (round % 20 == 0) {
            const DayInfoIndex index(text);
            for (int day = 1; day <= 31; ++day)
                for (int month = 1; month <= 12; ++month)
                    ASSERT_EQ(index.Note(day, month), PlainLookup(text, day, month))
                        << "index: \"" << text << "\" " << day << '.' << month;
        }
    }
}

TEST(DayInfoIndex, ALongNoteIsCutAtTheLongestDayTextByLookupAndIndexAlike) {
    std::string wide;
    for (int i = 0; i < 3000; ++i) wide += "ä";  // two bytes each
    struct Case {
        std::string text;
        int day, month;
        std::string note;
    };
    const Case cases[] = {
        // Every date before one long text shares it, each cut.
        {"1.1. 2.1. 3.1. " + std::string(9000, 'x'), 2, 1, std::string(kLongestDayText, 'x')},
        {"1.1. 2.1. 3.1. " + std::string(9000, 'x'), 3, 1, std::string(kLongestDayText, 'x')},
        // Not inside a character: the byte after the limit is the second of an "ä".
        {"5.5 x" + wide, 5, 5, "x" + wide.substr(0, kLongestDayText - 2)},
        // Exactly the limit, and the line break just behind it.
        {"6.6 " + std::string(kLongestDayText, 'y') + "\r\n7.6 z", 6, 6,
         std::string(kLongestDayText, 'y')},
        {"6.6 " + std::string(kLongestDayText, 'y') + "\r\n7.6 z", 7, 6, "z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayInfoLookup(c.text, c.day, c.month), c.note) << c.day << '.' << c.month;
        EXPECT_EQ(DayInfoIndex(c.text).Note(c.day, c.month), c.note) << c.day << '.' << c.month;
    }
    std::string shortNote = "kurz";
    EXPECT_FALSE(CutToLongestDayText(shortNote));
    EXPECT_EQ(shortNote, "kurz");
}

TEST(DayInfoIndex, HandsEachLineToItsReaderInTheSamePass) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"1.1 Neujahr", {"1.1 Neujahr"}},
        {"1.1 Neujahr\r\n3.5 Oma\n\n24.12", {"1.1 Neujahr", "", "3.5 Oma", "", "24.12"}},
        {"a\r\n", {"a", ""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        const DayInfoIndex index(c.text,
                                 [&lines](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(index.Note(3, 5), DayInfoLookup(c.text, 3, 5)) << c.text;
    }
}

}  // namespace
}  // namespace orvalo
