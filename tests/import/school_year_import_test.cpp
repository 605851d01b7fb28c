// The import of a calendar that starts in any month takes the events and birthdays of its
// twelve months, each date from its own year.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import/import_fixtures.h"
#include "import/note_file_import.h"

namespace orvalo {
namespace {

using Notes = std::vector<DayNote>;

DayNote On(int day, int month, std::string text) {
    return DayNote{month, day, std::move(text), -1};
}

Notes Sorted(Notes notes) {
    SortDayNotes(notes);
    return notes;
}

const std::string kSchoolEvents = Calendar(
    // The summer holidays of 2027 begin before a school year from August, those of 2028
    // before one from September.
    Event("UID:s27\r\nSUMMARY:Sommerferien\r\nDTSTART;VALUE=DATE:20270722\r\n"
          "DTEND;VALUE=DATE:20270902\r\n") +
    Event("UID:w\r\nSUMMARY:Weihnachtsferien\r\nDTSTART;VALUE=DATE:20271220\r\n"
          "DTEND;VALUE=DATE:20280104\r\n") +
    Event("UID:alt\r\nSUMMARY:Zeugnisse\r\nDTSTART;VALUE=DATE:20270310\r\n") +
    Event("UID:e\r\nSUMMARY:Elternsprechtag\r\nDTSTART;TZID=Europe/Berlin:20280315T180000\r\n"
          "DTEND;TZID=Europe/Berlin:20280315T200000\r\n") +
    Event("UID:f\r\nSUMMARY:Schulfest\r\nDTSTART;VALUE=DATE:20200905\r\nRRULE:FREQ=YEARLY\r\n"));

class SchoolYearImport : public BerlinTime {};

// Each span holds its own months' events once: a range that began before the span is noted on
// its first day, a range over New Year on its own first day, events of the months before the
// span's start month in the first year stay out.
TEST_F(SchoolYearImport, EventsOfTheWholeSpanEachDateFromItsOwnYear) {
    struct Case {
        int year, start;
        Notes notes;
    };
    const Case cases[] = {
        {2027,
         1,
         {On(10, 3, "Zeugnisse"), On(22, 7, "Sommerferien (bis 1. September)"),
          On(5, 9, "Schulfest"), On(20, 12, "Weihnachtsferien (bis 3. Januar)")}},
        {2027,
         8,
         {On(1, 8, "Sommerferien (bis 1. September)"), On(5, 9, "Schulfest"),
          On(20, 12, "Weihnachtsferien (bis 3. Januar)"), On(15, 3, "18:00 Elternsprechtag")}},
        {2027,
         9,
         {On(1, 9, "Sommerferien (bis 1. September)"), On(5, 9, "Schulfest"),
          On(20, 12, "Weihnachtsferien (bis 3. Januar)"), On(15, 3, "18:00 Elternsprechtag")}},
        {2027,
         12,
         {On(20, 12, "Weihnachtsferien (bis 3. Januar)"), On(15, 3, "18:00 Elternsprechtag"),
          On(5, 9, "Schulfest")}},
        {2028,
         1,
         {On(1, 1, "Weihnachtsferien (bis 3. Januar)"), On(15, 3, "18:00 Elternsprechtag"),
          On(5, 9, "Schulfest")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + " from month " + std::to_string(c.start));
        const ImportedFile file = ReadNoteBytes(kSchoolEvents, c.year, c.start);
        EXPECT_EQ(file.outcome, ImportOutcome::Read);
        EXPECT_EQ(file.notes, Sorted(c.notes));
    }
}

// Birthdays with the age reached on the date inside the span; one born inside the span's
// second year gets a note without an age, as in its own calendar year.
TEST_F(SchoolYearImport, BirthdaysWithTheAgeOfTheirDateInTheSpan) {
    const std::string cards =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nBDAY:20000301\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ben\r\nBDAY:20000915\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Carla\r\nBDAY:20280210\r\nEND:VCARD\r\n";
    EXPECT_EQ(ReadNoteBytes(cards, 2027, 8).notes,
              Sorted({On(1, 3, "Geburtstag Anna (28)"), On(15, 9, "Geburtstag Ben (27)"),
                      On(10, 2, "Geburtstag Carla")}));
    EXPECT_EQ(ReadNoteBytes(cards, 2027, 1).notes,
              Sorted({On(1, 3, "Geburtstag Anna (27)"), On(15, 9, "Geburtstag Ben (27)")}));
}

// What the user is told names the school year as the calendar prints it.
TEST_F(SchoolYearImport, AFileWithNothingForTheSpanNamesItsYears) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("orvalo_school_year_import_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "alt.ics").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << Calendar(Event("UID:a\r\nSUMMARY:Alt\r\nDTSTART;VALUE=DATE:20270310\r\n"));
    }
    ParameterTable table;
    table.SetSlot(slot::kYear, "2027");
    const std::vector<ImportMessage> messages = ImportNoteFiles(table, {path}, 8);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(OnOneLine(messages[0]),
              "Die Datei " + path + " enthält keine Termine oder Geburtstage für 2027/28.");
    EXPECT_TRUE(ImportNoteFiles(table, {path}, 1).empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orvalo
