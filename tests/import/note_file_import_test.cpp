#include "import/note_file_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/day_info.h"
#include "import_fixtures.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

class NoteFileImport : public BerlinTime {
  protected:
    void SetUp() override {
        BerlinTime::SetUp();
        dir_ = fs::temp_directory_path() / ("orvalo_import_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        table_.SetSlot(slot::kYear, "2027");
    }
    void TearDown() override {
        fs::remove_all(dir_);
        BerlinTime::TearDown();
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Fixture(const std::string& name) { return Write(name, ImportFixture(name)); }

    fs::path dir_;
    ParameterTable table_;
};

TEST_F(NoteFileImport, RefusesWhatIsNoCalendarExportAndNamesIt) {
    const std::string fifo = (dir_ / "rohr.ics").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = Write("riesig.ics", "BEGIN:VCALENDAR\r\n");
    fs::resize_file(huge, kMaxImportFileBytes + 1);
    fs::create_directory(dir_ / "ordner.vcf");
    fs::create_symlink(dir_ / "ordner.vcf", dir_ / "verweis.vcf");
    struct Case {
        std::string path;
        std::string text;
    };
    const std::vector<Case> cases = {
        {(dir_ / "fehlt.ics").string(), "wurde nicht gefunden."},
        {fifo, "kann nicht gelesen werden."},
        {(dir_ / "ordner.vcf").string(), "kann nicht gelesen werden."},
        {(dir_ / "verweis.vcf").string(), "kann nicht gelesen werden."},
        {huge, "ist zu groß für den Import."},
        {Write("brief.ics", "Liebe Oma,\r\nBEGIN:VCALENDAR\r\n"),
         "ist keine iCalendar- oder vCard-Datei."},
        {Write("leer.vcf", ""), "ist keine iCalendar- oder vCard-Datei."},
    };
    for (const Case& c : cases) {
        table_.SetSlot(slot::kDayInfo, "24.12 Heiligabend");
        const std::vector<ImportMessage> messages = ImportNoteFiles(table_, {c.path});
        ASSERT_EQ(messages.size(), 1u) << c.path;
        EXPECT_TRUE(messages[0].refused);
        EXPECT_EQ(messages[0].text, "Die Datei|" + c.path + "|" + c.text);
        EXPECT_EQ(table_.Slot(slot::kDayInfo), "24.12 Heiligabend");
    }
}

TEST_F(NoteFileImport, ImportsSeveralFilesInOneMergeAndTwiceChangesNothing) {
    const std::vector<std::string> files = {
        Fixture("weekly_exception.ics"), Fixture("umlauts_21.vcf"), Fixture("yearly_birthday.ics"),
        Fixture("summer_holidays.ics")};
    table_.SetSlot(slot::kDayInfo, "24.12 Heiligabend\r\n12.7. Zeugnisse");
    EXPECT_TRUE(ImportNoteFiles(table_, files).empty());
    const std::string nb = "\xC2\xA0";
    const std::string once = table_.Slot(slot::kDayInfo);
    EXPECT_EQ(once,
              "24.12 Heiligabend\r\n12.7. Zeugnisse; Geburtstag Jürgen Müller-Lüdenscheid"
              "\r\n5.1." +
                  nb + "19:30 Chorprobe\r\n12.1." + nb + "19:30 Chorprobe\r\n26.1." + nb +
                  "19:30 Chorprobe\r\n2.2." + nb +
                  "19:30 Chorprobe\r\n3.5. Geburtstag Oma"
                  "\r\n29.7. Sommerferien Bayern (bis 6. September)");
    EXPECT_EQ(DayInfoLookup(once, 29, 7), "Sommerferien Bayern (bis 6. September)");
    // The range's end is no date the lookup could find: nothing stray on 6 September.
    EXPECT_EQ(DayInfoLookup(once, 6, 9), "");
    EXPECT_TRUE(ImportNoteFiles(table_, files).empty());
    EXPECT_EQ(table_.Slot(slot::kDayInfo), once);
}

TEST_F(NoteFileImport, TellsWhatBroughtNothingAndNeedsAYearForEvents) {
    const std::string ics = Fixture("summer_holidays.ics");
    const std::string vcf = Fixture("umlauts_21.vcf");
    table_.SetSlot(slot::kYear, "2030");
    std::vector<ImportMessage> messages = ImportNoteFiles(table_, {ics, vcf});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].refused);
    EXPECT_EQ(messages[0].text,
              "Die Datei|" + ics + "|enthält keine Termine oder Geburtstage für 2030.");
    EXPECT_EQ(table_.Slot(slot::kDayInfo), "12.7. Geburtstag Jürgen Müller-Lüdenscheid");

    table_.SetSlot(slot::kYear, "");
    table_.SetSlot(slot::kDayInfo, "");
    messages = ImportNoteFiles(table_, {ics});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].refused);
    EXPECT_EQ(messages[0].text, "Die Datei|" + ics +
                                    "|enthält Termine; bitte zuerst ein Kalenderjahr von 1 bis "
                                    "9999 eintragen.");
    EXPECT_EQ(table_.Slot(slot::kDayInfo), "");
}

// A file that had to leave something out is still merged, the typed notes stay, and the user
// is told what was left out.
TEST_F(NoteFileImport, TellsWhatAFileLeftOutAndKeepsTheTypedNotes) {
    const std::string own =
        "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270808\r\nSUMMARY:Sommerfest\r\n"
        "END:VEVENT\r\n";
    std::string flood;
    for (int i = 0; i < 100; ++i)
        flood += "BEGIN:VEVENT\r\nDTSTART:20270101T000000\r\nRRULE:FREQ=SECONDLY\r\nSUMMARY:Flut " +
                 std::to_string(i) + "\r\nEND:VEVENT\r\n";
    const std::string longLine = "BEGIN:VEVENT\r\nDESCRIPTION:" + std::string(100000, 'x') +
                                 "\r\n continued\r\nEND:VEVENT\r\n";
    const std::string ics = Write("flood.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + own + flood +
                                                   longLine + "END:VCALENDAR\r\n");
    table_.SetSlot(slot::kDayInfo, "24.12 Heiligabend");
    const std::vector<ImportMessage> messages = ImportNoteFiles(table_, {ics});
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_FALSE(messages[0].refused);
    EXPECT_EQ(messages[0].text,
              "Die Datei|" + ics + "|enthält 1 überlange Zeile; sie wurde übergangen.");
    EXPECT_FALSE(messages[1].refused);
    EXPECT_EQ(messages[1].text, "Die Datei|" + ics +
                                    "|enthält mehr als 20000 Termine für 2027; nur die ersten "
                                    "20000 wurden übernommen.");
    const std::string merged = table_.Slot(slot::kDayInfo);
    EXPECT_EQ(merged.rfind("24.12 Heiligabend; 00:00 Flut 0;", 0), 0u);
    EXPECT_EQ(DayInfoLookup(merged, 8, 8).rfind("Sommerfest; 00:00 Flut 0;", 0), 0u);
}

}  // namespace
}  // namespace orvalo
