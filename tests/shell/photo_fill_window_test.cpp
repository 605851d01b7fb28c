// "Bilder füllen den Rahmen" in the settings window, kept in kalender.par.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "document/calendar_file.h"
#include "fonts/freetype_text_measurer.h"
#include "layouts/picture_files.h"
#include "output/recording_canvas.h"
#include "platform_qt/qt_picture_decoder.h"
#include "support/scripted_dialogs.h"
#include "windows/holiday_window.h"
#include "windows/main_window.h"
#include "windows/program.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;
namespace hw = holiday_window;

class PhotoFillWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("orvalo_photo_fill_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    std::string ParEntry() {
        HolidayChoices read;
        if (LoadParameterFile(read, (dir_ / "kalender.par").string()) != FileResult::Ok)
            return "<no kalender.par>";
        return read.Entry(kPhotosFillFrameEntry);
    }

    fs::path old_, dir_;
    ScriptedDialogs dialogs_{ScreenSize{1024, 768}};
    Recording printed_;
    FreeTypeTextMeasurer measurer_;
    RecordingPrinter printer_{printed_, DeviceInfo{827, 1169, 210, 297, 100, 100}, measurer_};
    PrinterHookup hookup_{&printer_, nullptr, nullptr};
    QtPictureDecoder decoder_;
};

// Ticked and confirmed, the switch is "ja" in kalender.par and shown ticked again; unticked,
// the entry is empty. "Abbruch" keeps what the file holds.
TEST_F(PhotoFillWindowTest, SwitchIsKeptInTheParameterFile) {
    Program program(dialogs_, hookup_, decoder_);
    ASSERT_TRUE(program.Start());
    const auto open = [&] {
        dialogs_.Click(window::kMain, main_window::kOptions);
        program.DispatchPending();
        ASSERT_TRUE(dialogs_.IsOpen(hw::kWindowNumber));
    };
    open();
    EXPECT_FALSE(dialogs_.CheckedOf(hw::kWindowNumber, hw::kPhotosFillBox));
    dialogs_.Click(hw::kWindowNumber, hw::kPhotosFillBox);
    dialogs_.Click(hw::kWindowNumber, hw::kOk);
    program.DispatchPending();
    EXPECT_EQ(ParEntry(), "ja");
    EXPECT_TRUE(PhotosFillFrame(program.doc()));

    open();
    EXPECT_TRUE(dialogs_.CheckedOf(hw::kWindowNumber, hw::kPhotosFillBox));
    dialogs_.Click(hw::kWindowNumber, hw::kPhotosFillBox);
    dialogs_.Click(hw::kWindowNumber, hw::kCancel);
    program.DispatchPending();
    EXPECT_EQ(ParEntry(), "ja");

    open();
    dialogs_.Click(hw::kWindowNumber, hw::kPhotosFillBox);
    dialogs_.Click(hw::kWindowNumber, hw::kOk);
    program.DispatchPending();
    EXPECT_EQ(ParEntry(), "");
    EXPECT_FALSE(PhotosFillFrame(program.doc()));
}

}  // namespace
}  // namespace orvalo
