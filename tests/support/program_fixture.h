#pragma once

// The program on scripted dialogs, a recording printer and a fresh current folder of its
// own: what the window tests drive.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fonts/freetype_text_measurer.h"
#include "output/recording_canvas.h"
#include "pdf/system_printer.h"
#include "platform_qt/qt_picture_decoder.h"
#include "print/print_command.h"
#include "support/scripted_dialogs.h"
#include "windows/alert_buttons.h"
#include "windows/holiday_window.h"
#include "windows/main_window.h"
#include "windows/printer_settings_window.h"
#include "windows/program.h"

namespace orvalo::program_test {

namespace fs = std::filesystem;
namespace ps = printer_settings;
namespace hw = holiday_window;
using mw_kinds = std::vector<int>;

constexpr int kMain = window::kMain;
constexpr int kSettings = ps::kWindowNumber;
constexpr int kHolidays = hw::kWindowNumber;
constexpr int kPreview = window::kPreview;

inline std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> CrLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Whether a text holding part was printed.
inline bool Printed(const Recording& recording, std::string_view part) {
    const std::vector<TextOp> texts = recording.AllTexts();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const TextOp& t) { return t.text.find(part) != std::string::npos; });
}

// Each test runs in a fresh current directory of its own, as the program looks up its start
// document and parameter file there.
class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("orvalo_program_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

    void Fixture(const std::string& name, const std::string& as) {
        fs::copy_file(fs::path(ORVALO_TEST_DATA) / "shell" / name, dir_ / as);
    }

    bool Start(const std::string& startFile = {}) {
        program_ = std::make_unique<Program>(dialogs_, hookup_, decoder_);
        return program_->Start(startFile);
    }
    void Run() { program_->DispatchPending(); }
    Program& program() { return *program_; }
    const Document& doc() { return program_->doc(); }
    std::string Slot(int n) { return program_->doc().table.Slot(n); }
    std::string Text(int window, int id) { return dialogs_.TextOf(window, id); }
    bool Checked(int window, int id) { return dialogs_.CheckedOf(window, id); }
    std::vector<int> CheckedKindRadios() {
        std::vector<int> ids;
        for (int id = 351; id <= 360; ++id)
            if (Checked(kMain, id)) ids.push_back(id);
        return ids;
    }
    // The pocket calendar of 2027, printed through the printer settings window's "Ok".
    void PrintPocketCalendar2027() {
        dialogs_.Click(kMain, 353);
        dialogs_.Type(kMain, main_window::kYearField, "2027");
        dialogs_.Click(kMain, main_window::kPrint);
        Run();
        dialogs_.Click(kSettings, printer_settings::kOk);
        Run();
    }
    int AlertsWithText(std::string_view text) {
        return static_cast<int>(std::count_if(dialogs_.alerts.begin(), dialogs_.alerts.end(),
                                              [&](const auto& a) { return a.text == text; }));
    }

    fs::path old_, dir_;
    ScriptedDialogs dialogs_{ScreenSize{1024, 768}};
    Recording printed_;
    FreeTypeTextMeasurer measurer_;
    RecordingPrinter printer_{printed_, DeviceInfo{827, 1169, 210, 297, 100, 100}, measurer_};
    PrinterHookup hookup_{&printer_, nullptr, nullptr};
    QtPictureDecoder decoder_;
    std::unique_ptr<Program> program_;
};

}  // namespace orvalo::program_test
