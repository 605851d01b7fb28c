// Files that cannot be written whole or are no calendar at all, met through the real file
// system: a full disk, a FIFO, a link to a device. The user is told, the old file stays whole,
// ending with "Daten speichern" does not end the program when the save fails, and a load of
// what is no regular file neither hangs nor changes the document.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform_qt/qt_picture_decoder.h"
#include "support/required_parts.h"
#include "support/scripted_dialogs.h"
#include "support/small_file_system.h"
#include "windows/holiday_window.h"
#include "windows/main_window.h"
#include "windows/program.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

constexpr int kMain = window::kMain;
constexpr int kSaveAndEnd = 3;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BadFileTest : public ::testing::Test {
  protected:
    void TearDown() override {
        program_.reset();
        if (!old_.empty()) fs::current_path(old_);
    }

    // Starts the program in dir with the wall calendar as its start document.
    void StartIn(const std::string& dir) {
        old_ = fs::current_path();
        fs::copy_file(fs::path(ORVALO_TEST_DATA) / "shell" / "wall.kal",
                      fs::path(dir) / "default.kal");
        fs::current_path(dir);
        program_ = std::make_unique<Program>(dialogs_, hookup_, decoder_);
        ASSERT_TRUE(program_->Start());
    }

    void EndWithSaveInto(const std::string& path) {
        dialogs_.alertAnswers = {kSaveAndEnd, 1};
        dialogs_.fileAnswers = {path};
        dialogs_.Click(kMain, main_window::kEnd);
        program_->DispatchPending();
    }

    fs::path old_;
    ScriptedDialogs dialogs_{ScreenSize{1024, 768}};
    // Nothing here prints.
    PrinterHookup hookup_{nullptr, nullptr, nullptr};
    QtPictureDecoder decoder_;
    std::unique_ptr<Program> program_;
};

TEST_F(BadFileTest, FullDiskIsToldAndKeepsTheFilesAndTheProgram) {
    test::SmallFileSystem disk("shell");
    if (!disk.Mounted()) ORVALO_SKIP_MISSING_PART(disk.Reason());
    StartIn(disk.Path(""));
    const std::string oldCalendar = ReadBytes("default.kal");
    {
        std::ofstream par("kalender.par", std::ios::binary);
        par << "nein\r\n";
    }
    ASSERT_TRUE(disk.Fill());

    dialogs_.Type(kMain, main_window::kHeadingField, "Neu");
    EndWithSaveInto(disk.Path("default.kal"));
    ASSERT_EQ(dialogs_.alerts.size(), 2u);
    EXPECT_EQ(dialogs_.alerts[1].kind, AlertKind::Stop);
    EXPECT_NE(dialogs_.alerts[1].text.find("nicht gespeichert"), std::string::npos);
    EXPECT_FALSE(program_->Ended());
    EXPECT_EQ(ReadBytes("default.kal"), oldCalendar);

    dialogs_.alerts.clear();
    dialogs_.alertAnswers = {1};
    dialogs_.Click(kMain, main_window::kOptions);
    program_->DispatchPending();
    dialogs_.Click(holiday_window::kWindowNumber, holiday_window::kOk);
    program_->DispatchPending();
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    EXPECT_NE(dialogs_.alerts[0].text.find("kalender.par"), std::string::npos);
    EXPECT_EQ(ReadBytes("kalender.par"), "nein\r\n");
    EXPECT_EQ(disk.Names(), (std::vector<std::string>{"default.kal", "fill", "kalender.par"}));
}

TEST_F(BadFileTest, FifoIsNeverReplaced) {
    const fs::path dir =
        fs::temp_directory_path() / ("orvalo_save_fifo_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "rohr.kal").c_str(), 0600), 0);
    StartIn(dir.string());

    EndWithSaveInto((dir / "rohr.kal").string());
    ASSERT_EQ(dialogs_.alerts.size(), 2u);
    EXPECT_EQ(dialogs_.alerts[1].kind, AlertKind::Stop);
    EXPECT_FALSE(program_->Ended());
    EXPECT_TRUE(fs::is_fifo(dir / "rohr.kal"));
    fs::current_path(old_);
    old_.clear();
    fs::remove_all(dir);
}

TEST_F(BadFileTest, LoadingWhatIsNoRegularFileIsToldAndChangesNothing) {
    const fs::path dir =
        fs::temp_directory_path() / ("orvalo_load_bad_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "rohr.kal").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "nullen.kal");
    StartIn(dir.string());
    const std::string year = dialogs_.TextOf(kMain, 213);
    for (const char* name : {"rohr.kal", "nullen.kal"}) {
        dialogs_.alerts.clear();
        dialogs_.alertAnswers = {1};
        dialogs_.fileAnswers = {(dir / name).string()};
        dialogs_.Click(kMain, main_window::kLoad);
        program_->DispatchPending();
        ASSERT_EQ(dialogs_.alerts.size(), 1u) << name;
        EXPECT_EQ(dialogs_.alerts[0].kind, AlertKind::Stop) << name;
        EXPECT_NE(dialogs_.alerts[0].text.find(name), std::string::npos) << name;
        EXPECT_EQ(dialogs_.TextOf(kMain, 213), year) << name;
    }
    fs::current_path(old_);
    old_.clear();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orvalo
