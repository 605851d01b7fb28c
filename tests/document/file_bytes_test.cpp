#include "document/file_bytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "document/calendar_file.h"
#include "support/required_parts.h"
#include "support/small_file_system.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool IsCharacterDevice(const char* path) {
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISCHR(info.st_mode);
}

bool IsFifo(const fs::path& path) { return fs::is_fifo(fs::symlink_status(path)); }

Document Sample() {
    Document doc;
    doc.table.SetSlot(slot::kYear, "2027");
    doc.table.SetSlot(slot::kDayInfo, "3.5 Geburtstag Oma\r\n24.12 Heiligabend");
    doc.table.SetSlot(slot::kHeading, "Familienkalender");
    return doc;
}

class FileBytesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("orvalo_file_bytes_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
        fs::create_symlink(Path("fifo"), Path("zur_fifo.kal"));
        fs::create_symlink("/dev/zero", Path("null_bytes.kal"));
        fs::create_symlink("/dev/urandom", Path("zufall.kal"));
        fs::create_symlink("/dev/null", Path("nichts.kal"));
        fs::create_directory(Path("ordner.kal"));
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// Opening a FIFO for reading waits for a writer, and a device gives bytes for ever: neither
// may be read, behind a link or not. A hang here ends in the test timeout.
TEST_F(FileBytesTest, OnlyRegularFilesAreRead) {
    for (const char* name :
         {"fifo", "zur_fifo.kal", "null_bytes.kal", "zufall.kal", "nichts.kal", "ordner.kal"}) {
        Document doc = Sample();
        EXPECT_EQ(LoadCalendarFile(doc, Path(name)), FileResult::Failed) << name;
        EXPECT_EQ(doc.table.Slot(slot::kHeading), "Familienkalender") << name;
        HolidayChoices choices;
        choices.SetEntry(1, "nein");
        EXPECT_EQ(LoadParameterFile(choices, Path(name)), FileResult::Failed) << name;
        EXPECT_EQ(choices.Entry(1), "nein") << name;
    }
    EXPECT_TRUE(IsFifo(Path("fifo")));
}

TEST_F(FileBytesTest, MissingFilesAreToldApartFromUnreadableOnes) {
    WriteBytes(Path("datei"), "kein Ordner");
    fs::create_symlink(Path("weg.kal"), Path("ins_leere.kal"));
    struct Case {
        std::string path;
        FileResult result;
    };
    const Case cases[] = {
        {Path("fehlt.kal"), FileResult::Missing},
        {Path("datei") + "/neu.kal", FileResult::Missing},
        {Path("ins_leere.kal"), FileResult::Missing},  // a link to nothing
        {"", FileResult::Missing},
        {Path("ordner.kal"), FileResult::Failed},
    };
    for (const Case& c : cases) {
        std::string bytes = "alt";
        EXPECT_EQ(ReadFileBytes(c.path, bytes), c.result) << c.path;
        EXPECT_EQ(bytes, "") << c.path;
    }
}

TEST_F(FileBytesTest, FilesAboveTheLimitAreRefusedUnread) {
    // Sparse, so the test costs no disk.
    { std::ofstream out(Path("riesig.kal"), std::ios::binary); }
    fs::resize_file(Path("riesig.kal"), kLargestDocumentFile + 1);
    Document doc = Sample();
    EXPECT_EQ(LoadCalendarFile(doc, Path("riesig.kal")), FileResult::Failed);
    EXPECT_EQ(doc.table.Slot(slot::kHeading), "Familienkalender");

    // A year of notes many times over is still far below it.
    Document big = Sample();
    std::string notes;
    for (int n = 0; n < 100000; ++n) notes += "11.05. Termin " + std::to_string(n) + "\r\n";
    big.table.SetSlot(slot::kDayInfo, notes);
    ASSERT_EQ(SaveCalendarFile(big, Path("gross.kal")), FileResult::Ok);
    Document loaded;
    ASSERT_EQ(LoadCalendarFile(loaded, Path("gross.kal")), FileResult::Ok);
    EXPECT_EQ(loaded.table.Slot(slot::kDayInfo), notes);
}

// A file saved as UTF-16 by an editor says so in its byte-order mark.
std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : std::u16string(u"\uFEFF") + std::u16string(text)) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST_F(FileBytesTest, Utf16FilesAreDecodedByTheirMark) {
    const std::u16string text =
        u"1.3\r\n30\r\n20\r\nan\r\naus\r\n"
        u"a.bmp\r\nb.bmp\r\nc.bmp\r\nd.bmp\r\ne.bmp\r\nf.bmp\r\ng.bmp\r\nh.bmp\r\ni.bmp\r\n"
        u"j.bmp\r\nk.bmp\r\nl.bmp\r\n2027\r\n3.5 Geburtstag Oma|~1.1 Neujahr\r\n-1\r\n"
        u"Grüße aus Köln 😀\r\n";
    for (const bool bigEndian : {false, true}) {
        WriteBytes(Path("utf16.kal"), Utf16(text, bigEndian));
        Document doc;
        ASSERT_EQ(LoadCalendarFile(doc, Path("utf16.kal")), FileResult::Ok) << bigEndian;
        EXPECT_EQ(doc.HorizontalAlignment, 30) << bigEndian;
        EXPECT_EQ(doc.PrintHolidays, "aus") << bigEndian;
        EXPECT_EQ(doc.table.Slot(1), "a.bmp") << bigEndian;
        EXPECT_EQ(doc.table.Slot(slot::kYear), "2027") << bigEndian;
        EXPECT_EQ(doc.table.Slot(slot::kDayInfo), "3.5 Geburtstag Oma\r\n1.1 Neujahr");
        EXPECT_EQ(doc.table.Slot(slot::kHeading), "Grüße aus Köln 😀") << bigEndian;
    }
    // Bytes that are no UTF-16 behind the mark: refused, not read as garbage of year 0.
    const std::string cut = Utf16(u"1.4\r\n25", false) + "x";
    const std::string lone = Utf16(u"1.4\r\n", false) + "\x00\xD8" + "a";
    for (const std::string& bytes : {cut, std::string(lone.data(), lone.size())}) {
        WriteBytes(Path("kaputt.kal"), bytes);
        Document doc = Sample();
        EXPECT_EQ(LoadCalendarFile(doc, Path("kaputt.kal")), FileResult::Failed);
        EXPECT_EQ(doc.table.Slot(slot::kYear), "2027");
        HolidayChoices choices;
        EXPECT_EQ(LoadParameterFile(choices, Path("kaputt.kal")), FileResult::Failed);
    }
}

TEST_F(FileBytesTest, SavesReplaceNothingButRegularFiles) {
    const char* kTargets[] = {"fifo", "zur_fifo.kal", "nichts.kal", "null_bytes.kal"};
    for (const char* name : kTargets) {
        EXPECT_EQ(SaveCalendarFile(Sample(), Path(name)), FileResult::Failed) << name;
        EXPECT_EQ(SaveParameterFile(HolidayChoices{}, Path(name)), FileResult::Failed) << name;
        EXPECT_TRUE(IsNonRegularFile(Path(name))) << name;
    }
    EXPECT_TRUE(IsFifo(Path("fifo")));
    EXPECT_TRUE(fs::is_symlink(Path("nichts.kal")));
    EXPECT_TRUE(IsCharacterDevice("/dev/null"));
    EXPECT_TRUE(IsCharacterDevice("/dev/zero"));
    // Nothing was left beside them.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names.size(), 6u);
}

// An empty name is no file in the current folder: nothing is made there.
TEST_F(FileBytesTest, SaveUnderAnEmptyNameFailsAndLeavesNothing) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    EXPECT_EQ(WriteFileBytes("", "neu"), FileResult::Failed);
    fs::current_path(before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 6);
}

TEST_F(FileBytesTest, SaveThroughALinkReplacesTheFileItNames) {
    WriteBytes(Path("echt.kal"), "alt");
    fs::create_symlink(Path("echt.kal"), Path("verweis.kal"));
    ASSERT_EQ(SaveCalendarFile(Sample(), Path("verweis.kal")), FileResult::Ok);
    EXPECT_TRUE(fs::is_symlink(Path("verweis.kal")));
    Document loaded;
    ASSERT_EQ(LoadCalendarFile(loaded, Path("echt.kal")), FileResult::Ok);
    EXPECT_EQ(loaded.table.Slot(slot::kHeading), "Familienkalender");
}

// Links given as the system stores them: relative to the link's own folder, in chains, or
// naming a file not yet there. Each save replaces the file at the end, keeps every link and
// leaves nothing beside them.
TEST_F(FileBytesTest, SavesFollowEveryKindOfLinkToTheFile) {
    fs::create_directory(Path("unter"));
    struct Case {
        std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
        std::string saved;                                       // the name saved to
        std::string replaced;                                    // the file that gets the bytes
    };
    const Case cases[] = {
        {{{"relativ.kal", "echt.kal"}}, "relativ.kal", "echt.kal"},
        {{{"unter/hoch.kal", "../echt.kal"}}, "unter/hoch.kal", "echt.kal"},
        {{{"erste.kal", "zweite.kal"},
          {"zweite.kal", "unter/dritte.kal"},
          {"unter/dritte.kal", "../echt.kal"}},
         "erste.kal",
         "echt.kal"},
        {{{"absolut.kal", ""}}, "absolut.kal", "echt.kal"},  // "" stands for the full path
        // A link to nothing creates the file it names, as an editor does.
        {{{"vorweg.kal", "unter/neu.kal"}}, "vorweg.kal", "unter/neu.kal"},
    };
    for (const Case& c : cases) {
        WriteBytes(Path("echt.kal"), "alt");
        for (const auto& [name, to] : c.links)
            fs::create_symlink(to.empty() ? Path("echt.kal") : to, Path(name.c_str()));
        ASSERT_EQ(WriteFileBytes(Path(c.saved.c_str()), "neu"), FileResult::Ok) << c.saved;
        EXPECT_EQ(ReadBytes(Path(c.replaced.c_str())), "neu") << c.saved;
        for (const auto& [name, to] : c.links)
            EXPECT_TRUE(fs::is_symlink(Path(name.c_str()))) << c.saved << " " << name;
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            EXPECT_EQ(entry.path().filename().string().find(".kal."), std::string::npos)
                << c.saved << " left " << entry.path();
        for (const auto& [name, to] : c.links) fs::remove(Path(name.c_str()));
        fs::remove(Path(c.replaced.c_str()));
    }
}

// The new file takes the place of the old one: a calendar shared with others must stay
// readable to them, a private one private, whatever the umask of the saving program.
TEST_F(FileBytesTest, SavedFilesKeepTheirModeAndNewOnesFollowTheUmask) {
    struct Case {
        bool exists;
        mode_t mode;  // the old file's mode, or the umask for a new file
        mode_t expected;
    };
    const Case cases[] = {
        {true, 0600, 0600}, {true, 0640, 0640}, {true, 0644, 0644}, {true, 0666, 0666},
        {true, 0755, 0755}, {false, 022, 0644}, {false, 077, 0600}, {false, 002, 0664},
    };
    struct KeepUmask {
        mode_t saved = ::umask(022);
        ~KeepUmask() { ::umask(saved); }
    } keep;
    for (const Case& c : cases) {
        const std::string path = Path("rechte.kal");
        fs::remove(path);
        if (c.exists) {
            WriteBytes(path, "alt");
            ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
            ::umask(077);  // would give 0600 if it were used
        } else {
            ::umask(c.mode);
        }
        EXPECT_EQ(WriteFileBytes(path, "neu"), FileResult::Ok);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.expected) << c.exists << " " << std::oct << c.mode;
        EXPECT_EQ(ReadBytes(path), "neu");
    }
}

TEST(FullDisk, FailedSavesAreToldAndLeaveTheOldFileWhole) {
    test::SmallFileSystem disk("document");
    if (!disk.Mounted()) ORVALO_SKIP_MISSING_PART(disk.Reason());
    const std::string oldCalendar = "1.4\r\nalter Kalender\r\n";
    const std::string oldChoices = "nein\r\nja\r\n";
    WriteBytes(disk.Path("alt.kal"), oldCalendar);
    WriteBytes(disk.Path("kalender.par"), oldChoices);
    ASSERT_TRUE(disk.Fill());

    // Every calendar is a few KiB: the write is buffered, so only the flush meets the full
    // disk.
    EXPECT_EQ(SaveCalendarFile(Sample(), disk.Path("alt.kal")), FileResult::Failed);
    EXPECT_EQ(SaveCalendarFile(Sample(), disk.Path("neu.kal")), FileResult::Failed);
    HolidayChoices choices;
    choices.SetEntry(1, "ja");
    EXPECT_EQ(SaveParameterFile(choices, disk.Path("kalender.par")), FileResult::Failed);

    EXPECT_EQ(ReadBytes(disk.Path("alt.kal")), oldCalendar);
    EXPECT_EQ(ReadBytes(disk.Path("kalender.par")), oldChoices);
    EXPECT_EQ(disk.Names(), (std::vector<std::string>{"alt.kal", "fill", "kalender.par"}));

    // With room again the same save succeeds.
    fs::remove(disk.Path("fill"));
    EXPECT_EQ(SaveCalendarFile(Sample(), disk.Path("alt.kal")), FileResult::Ok);
    Document loaded;
    ASSERT_EQ(LoadCalendarFile(loaded, disk.Path("alt.kal")), FileResult::Ok);
    EXPECT_EQ(loaded.table.Slot(slot::kHeading), "Familienkalender");
}

}  // namespace
}  // namespace orvalo
