#include "windows/program.h"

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
#include "windows/alert_buttons.h"
#include "windows/holiday_window.h"
#include "windows/main_window.h"
#include "windows/printer_settings_window.h"
#include "windows/scripted_dialogs.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;
namespace ps = printer_settings;
namespace hw = holiday_window;
using mw_kinds = std::vector<int>;

constexpr int kMain = window::kMain;
constexpr int kSettings = ps::kWindowNumber;
constexpr int kHolidays = hw::kWindowNumber;
constexpr int kPreview = window::kPreview;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> CrLfLines(const std::string& bytes) {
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
bool Printed(const Recording& recording, std::string_view part) {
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
               ("orvalo_shell_" + std::to_string(::getpid()) + "_" +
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

// ------------------------------------------------------------------ start-up

TEST_F(ProgramTest, StartDocumentLoadsWithoutAskingAndFillsTheWindow) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(dialogs_.fileRequests.empty());
    ASSERT_TRUE(dialogs_.IsOpen(kMain));
    const auto* w = dialogs_.FindWindow(kMain);
    EXPECT_TRUE(w->shown);
    EXPECT_EQ(w->focusId, 201);  // first field in the tab order
    EXPECT_EQ(w->layout.caption, "Orvalo Planer Version 1.02");
    EXPECT_EQ(w->layout.x, 1024 / 2 - 319);
    EXPECT_EQ(w->layout.y, 768 / 2 - 239);
    EXPECT_EQ(Text(kMain, 213), "2025");
    EXPECT_EQ(Text(kMain, 215), "Familienkalender 2025");
    EXPECT_EQ(Text(kMain, 216), "Viel Glück im neuen Jahr");
    EXPECT_EQ(Text(kMain, 214), "1. 1. Neujahrsfeier\r\n24.12. Bescherung bei Oma");
    EXPECT_EQ(CheckedKindRadios(), (mw_kinds{351}));
    EXPECT_EQ(doc().CurrentFileName, "default.kal");

    // Saving proposes the file that was actually read, in its own spelling.
    dialogs_.Click(kMain, main_window::kSave);
    Run();
    ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs_.fileRequests[0].mask, "*.kal");
    EXPECT_EQ(dialogs_.fileRequests[0].proposedName, "default.kal");
}

TEST_F(ProgramTest, WithoutStartDocumentAsksBeforeTheWindowAndCancelLeavesAllEmpty) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs_.fileRequests[0].mask, "*.kal");
    EXPECT_EQ(dialogs_.fileRequests[0].proposedName, "");
    EXPECT_TRUE(dialogs_.fileRequests[0].openWindows.empty());  // before the main window
    EXPECT_TRUE(dialogs_.IsOpen(kMain));
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(Slot(n), "") << n;
    EXPECT_EQ(CheckedKindRadios(), (mw_kinds{351}));

    // The first command reads the window back: kind 1. Saving proposes no name: the mask in
    // the name field would be taken for one.
    dialogs_.Click(kMain, main_window::kSave);
    Run();
    EXPECT_EQ(Slot(slot::kCalendarKind), "1");
    ASSERT_EQ(dialogs_.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs_.fileRequests[1].proposedName, "");
}

TEST_F(ProgramTest, WithoutStartDocumentThePickedFileIsLoaded) {
    Fixture("pocket.kal", "mine.kal");
    dialogs_.fileAnswers = {(dir_ / "mine.kal").string()};
    ASSERT_TRUE(Start());
    EXPECT_EQ(Text(kMain, 213), "2026");
    EXPECT_EQ(CheckedKindRadios(), (mw_kinds{353}));
}

TEST_F(ProgramTest, WrongExtensionAsksAgainAndAcceptsCapitals) {
    Fixture("pocket.kal", "BIG.KAL");
    dialogs_.fileAnswers = {(dir_ / "notes.txt").string(), (dir_ / "BIG.KAL").string()};
    dialogs_.alertAnswers = {1};
    ASSERT_TRUE(Start());
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    const auto& a = dialogs_.alerts[0];
    EXPECT_EQ(a.kind, AlertKind::Exclamation);
    EXPECT_EQ(a.text, "Sie müssen eine Datei eröffnen, die mit|der Endung .kal versehen ist.");
    EXPECT_EQ(a.buttons, " wird gemacht | Programm beenden");
    EXPECT_EQ(a.defaultButton, 1);
    EXPECT_EQ(dialogs_.fileRequests.size(), 2u);
    EXPECT_EQ(Text(kMain, 213), "2026");
}

TEST_F(ProgramTest, WrongExtensionSecondButtonEndsBeforeAnyWindow) {
    dialogs_.fileAnswers = {"kalender"};
    dialogs_.alertAnswers = {2};
    EXPECT_FALSE(Start());
    EXPECT_TRUE(program().Ended());
    EXPECT_TRUE(dialogs_.shownWindows.empty());
    EXPECT_FALSE(dialogs_.IsOpen(kMain));
}

TEST_F(ProgramTest, WrongExtensionFromLadenEndsTheProgram) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.fileAnswers = {"bild.bmp"};
    dialogs_.alertAnswers = {2};
    dialogs_.Click(kMain, main_window::kLoad);
    dialogs_.Click(kMain, main_window::kSave);  // never handled
    Run();
    EXPECT_TRUE(program().Ended());
    EXPECT_FALSE(dialogs_.IsOpen(kMain));
    EXPECT_EQ(dialogs_.fileRequests.size(), 1u);
}

TEST_F(ProgramTest, CloseRequestOfTheMainWindowIsIgnored) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.RequestClose(kMain);
    Run();
    EXPECT_FALSE(program().Ended());
    EXPECT_TRUE(dialogs_.IsOpen(kMain));
    EXPECT_TRUE(dialogs_.alerts.empty());
}

// ------------------------------------------------------------------ "Ende"

TEST_F(ProgramTest, EndQuestionDoesWhatEachButtonSays) {
    struct Case {
        const char* what;
        int button;
        bool chooseFile;
        bool ends;
        bool saved;
    };
    const Case cases[] = {
        {"Ende", 1, false, true, false},
        {"Abbruch", 2, false, false, false},
        {"Daten speichern, name chosen", 3, true, true, true},
        // Asked to save, then cancelled: back in the program with the edits.
        {"Daten speichern, selector cancelled", 3, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("saved.kal");
        dialogs_.Reset();
        Fixture("wall.kal", "default.kal");
        ASSERT_TRUE(Start());
        fs::remove("default.kal");
        dialogs_.Type(kMain, main_window::kHeadingField, "Getippt");
        dialogs_.alertAnswers = {c.button};
        if (c.chooseFile) dialogs_.fileAnswers = {(dir_ / "saved.kal").string()};
        dialogs_.Click(kMain, main_window::kEnd);
        Run();
        ASSERT_EQ(dialogs_.alerts.size(), 1u);
        EXPECT_EQ(dialogs_.alerts[0].text,
                  "Programm beenden?|Die Änderungen am Kalender sind nicht gespeichert.");
        EXPECT_EQ(dialogs_.alerts[0].buttons, " Ende | Abbruch|Daten speichern");
        EXPECT_EQ(dialogs_.alerts[0].kind, AlertKind::Exclamation);
        EXPECT_EQ(dialogs_.alerts[0].defaultButton, 1);
        EXPECT_EQ(program().Ended(), c.ends);
        EXPECT_EQ(dialogs_.IsOpen(kMain), !c.ends);
        EXPECT_EQ(fs::exists("saved.kal"), c.saved);
        if (c.saved) {
            EXPECT_EQ(CrLfLines(ReadBytes("saved.kal"))[17 + 15], "Getippt");
        }
        if (!c.ends) {
            // Back in the program with the typed text; Abbruch has not even read it back.
            EXPECT_EQ(Text(kMain, main_window::kHeadingField), "Getippt");
            if (c.button == 2) {
                EXPECT_EQ(Slot(slot::kHeading), "Familienkalender 2025");
            }
        }
        fs::remove("default.kal");
    }
}

TEST_F(ProgramTest, EndWithAFailedSaveKeepsTheProgramRunning) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    fs::create_directory("busy.kal");  // a directory cannot be replaced by a file
    dialogs_.alertAnswers = {3, 1};
    dialogs_.fileAnswers = {(dir_ / "busy.kal").string()};
    dialogs_.Click(kMain, main_window::kEnd);
    Run();
    ASSERT_EQ(dialogs_.alerts.size(), 2u);
    EXPECT_EQ(dialogs_.alerts[1].kind, AlertKind::Stop);
    EXPECT_NE(dialogs_.alerts[1].text.find("nicht gespeichert"), std::string::npos);
    EXPECT_FALSE(program().Ended());
    EXPECT_TRUE(fs::is_directory("busy.kal"));
}

TEST_F(ProgramTest, StartsOnAGivenFileInsteadOfDefaultKal) {
    Fixture("wall.kal", "default.kal");
    fs::create_directories(dir_ / "Kalender");
    Fixture("pocket.kal", "Kalender/familie.kal");
    const std::string given = (dir_ / "Kalender" / "familie.kal").string();
    ASSERT_TRUE(Start(given));
    EXPECT_TRUE(dialogs_.fileRequests.empty());
    EXPECT_EQ(Text(kMain, 213), "2026");
    EXPECT_EQ(CheckedKindRadios(), (mw_kinds{353}));
    EXPECT_EQ(doc().CurrentFileName, given);
    dialogs_.Click(kMain, main_window::kSave);
    Run();
    ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs_.fileRequests[0].proposedName, given);
}

TEST_F(ProgramTest, AGivenFileThatIsMissingStartsEmptyUnderItsName) {
    const std::string given = (dir_ / "neu.kal").string();
    ASSERT_TRUE(Start(given));
    EXPECT_TRUE(dialogs_.fileRequests.empty());
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    EXPECT_EQ(dialogs_.alerts[0].text, "Die Datei wurde nicht gefunden:|" + given);
    EXPECT_EQ(Slot(slot::kYear), "");
    dialogs_.fileAnswers = {given};
    dialogs_.Click(kMain, main_window::kSave);
    Run();
    EXPECT_EQ(dialogs_.fileRequests.at(0).proposedName, given);
    EXPECT_TRUE(fs::is_regular_file(given));
}

TEST_F(ProgramTest, AGivenFileWithoutKalIsRefusedLikeAPickedOne) {
    Fixture("pocket.kal", "kalender.txt");
    Fixture("wall.kal", "default.kal");
    struct Case {
        int answer;
        bool started;
        size_t selectorsShown;
    };
    for (const Case c : {Case{1, true, 1}, Case{2, false, 0}}) {
        SCOPED_TRACE(c.answer);
        dialogs_.Reset();
        dialogs_.alertAnswers = {c.answer};
        EXPECT_EQ(Start((dir_ / "kalender.txt").string()), c.started);
        ASSERT_EQ(dialogs_.alerts.size(), 1u);
        EXPECT_EQ(dialogs_.alerts[0].text,
                  "Sie müssen eine Datei eröffnen, die mit|der Endung .kal versehen ist.");
        EXPECT_EQ(dialogs_.fileRequests.size(), c.selectorsShown);
        EXPECT_EQ(Slot(slot::kYear), "");  // neither the text file nor default.kal
    }
}

TEST_F(ProgramTest, SavingGivesTheNameKalAndNeverWritesAPattern) {
    struct Case {
        std::vector<std::string> answers;
        std::string written;  // empty: nothing
        std::vector<std::string> proposed;
    };
    const Case cases[] = {
        {{"familie"}, "familie.kal", {""}},     {{"familie.2027"}, "familie.2027.kal", {""}},
        {{"Familie.KAL"}, "Familie.KAL", {""}}, {{"*.kal", "neu"}, "neu.kal", {"", ""}},
        {{"Kal?nder.kal"}, "", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.front());
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        dialogs_.Reset();
        ASSERT_TRUE(Start());
        dialogs_.fileAnswers.assign(c.answers.begin(), c.answers.end());
        dialogs_.Click(kMain, main_window::kSave);
        Run();
        std::vector<std::string> files, proposed;
        for (const auto& entry : fs::directory_iterator(dir_))
            files.push_back(entry.path().filename().string());
        EXPECT_EQ(files, c.written.empty() ? std::vector<std::string>{}
                                           : std::vector<std::string>{c.written});
        for (size_t i = 1; i < dialogs_.fileRequests.size(); ++i) {
            EXPECT_EQ(dialogs_.fileRequests[i].purpose, FileSelectorPurpose::Save);
            proposed.push_back(dialogs_.fileRequests[i].proposedName);
        }
        EXPECT_EQ(proposed, c.proposed);
        EXPECT_TRUE(dialogs_.alerts.empty());
    }
}

// ------------------------------------------------------------------ load and save

TEST_F(ProgramTest, LoadAndSaveProposeTheFileAndKeepTypedLines) {
    Fixture("wall.kal", "default.kal");
    Fixture("pocket.kal", "other.kal");
    ASSERT_TRUE(Start());
    const std::string other = (dir_ / "other.kal").string();

    dialogs_.fileAnswers = {other};
    dialogs_.Click(kMain, main_window::kLoad);
    Run();
    EXPECT_EQ(Text(kMain, 213), "2026");
    EXPECT_EQ(CheckedKindRadios(), (mw_kinds{353}));

    // A cancelled selector keeps the document and the name it came from.
    dialogs_.Click(kMain, main_window::kLoad);
    Run();
    EXPECT_EQ(Text(kMain, 213), "2026");

    // Three typed lines reach the file as one line and come back as three.
    dialogs_.Type(kMain, main_window::kDayInfoField, "1.5. Maifest\r\n2.5. Ruhe\r\n3.5. Arbeit");
    dialogs_.fileAnswers = {other};
    dialogs_.Click(kMain, main_window::kSave);
    Run();
    ASSERT_EQ(dialogs_.fileRequests.size(), 3u);
    EXPECT_EQ(dialogs_.fileRequests[2].proposedName, other);
    const std::vector<std::string> lines = CrLfLines(ReadBytes(other));
    ASSERT_EQ(lines.size(), 49u);
    EXPECT_EQ(lines[17 + 13], "1.5. Maifest|~2.5. Ruhe|~3.5. Arbeit");
    EXPECT_EQ(lines[17 + 14], "-1");

    // Emptied in the window, then loaded again with the edit let go.
    dialogs_.Type(kMain, main_window::kDayInfoField, "");
    dialogs_.alertAnswers = {2};
    dialogs_.fileAnswers = {other};
    dialogs_.Click(kMain, main_window::kLoad);
    Run();
    EXPECT_EQ(Text(kMain, main_window::kDayInfoField), "1.5. Maifest\r\n2.5. Ruhe\r\n3.5. Arbeit");
    dialogs_.alerts.clear();

    // A typed name that names no file loads nothing, says so, and keeps the document's name.
    dialogs_.fileAnswers = {(dir_ / "neu.kal").string()};
    dialogs_.Click(kMain, main_window::kLoad);
    Run();
    EXPECT_EQ(Text(kMain, 213), "2026");
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    EXPECT_EQ(dialogs_.alerts[0].kind, AlertKind::Stop);
    EXPECT_EQ(dialogs_.alerts[0].text,
              "Die Datei wurde nicht gefunden:|" + (dir_ / "neu.kal").string());
    EXPECT_EQ(doc().CurrentFileName, other);
}

TEST_F(ProgramTest, FailedSaveIsToldAndLeavesTheOldFileWhole) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    const std::string before = ReadBytes("default.kal");
    dialogs_.Type(kMain, main_window::kHeadingField, "Neu");
    dialogs_.fileAnswers = {(dir_ / "missing_dir" / "default.kal").string()};
    dialogs_.Click(kMain, main_window::kSave);
    Run();
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    EXPECT_EQ(dialogs_.alerts[0].kind, AlertKind::Stop);
    EXPECT_EQ(ReadBytes("default.kal"), before);
    EXPECT_FALSE(fs::exists(dir_ / "missing_dir"));
}

TEST_F(ProgramTest, KindFiveFromAFileShowsNoRadioButtonAndStays) {
    Fixture("two_month.kal", "default.kal");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(CheckedKindRadios().empty());
    dialogs_.Click(kMain, main_window::kSave);  // reads the window back
    Run();
    EXPECT_EQ(Slot(slot::kCalendarKind), "5");
    dialogs_.Click(kMain, 354);
    dialogs_.Click(kMain, main_window::kSave);
    Run();
    EXPECT_EQ(Slot(slot::kCalendarKind), "4");
    EXPECT_EQ(CheckedKindRadios(), (mw_kinds{354}));
}

// ------------------------------------------------------------------ printer settings

TEST_F(ProgramTest, FreshPrinterSettingsShowNoShiftAndBarsInTheMiddle) {
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    ASSERT_TRUE(dialogs_.IsOpen(kSettings));
    const auto* w = dialogs_.FindWindow(kSettings);
    EXPECT_EQ(w->focusId, 205);  // the first edit in the creation order
    EXPECT_EQ(Text(kSettings, ps::kHorizontalShift), "0 mm");
    EXPECT_EQ(Text(kSettings, ps::kVerticalShift), "0 mm");
    EXPECT_EQ(dialogs_.ScrollPos(kSettings, ps::kHorizontalBar), 25);
    EXPECT_EQ(dialogs_.ScrollPos(kSettings, ps::kVerticalBar), 25);
    EXPECT_EQ(Text(kSettings, ps::kCopies), "1");
    EXPECT_EQ(Text(kSettings, ps::kStandardFormat), "Format DIN A4");
    EXPECT_TRUE(Checked(kSettings, ps::kStandardFormat));
}

TEST_F(ProgramTest, PlannerNamesTheStandardFormatA5) {
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, 359);
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    EXPECT_EQ(Text(kSettings, ps::kStandardFormat), "Format DIN A5");
}

TEST_F(ProgramTest, AlignmentBarsClampAndShowTheShift) {
    using A = ScrollAction;
    struct Case {
        int bar;
        double start;
        A action;
        int thumb;
        double expected;
        const char* shown;
    };
    const Case cases[] = {
        {ps::kHorizontalBar, 50, A::LineDown, 0, 50, "25 mm"},
        {ps::kHorizontalBar, 45, A::PageDown, 0, 50, "25 mm"},
        {ps::kHorizontalBar, 5, A::PageUp, 0, 1, "-24 mm"},
        {ps::kHorizontalBar, 25, A::LineUp, 0, 24, "-1 mm"},
        {ps::kHorizontalBar, 25, A::ThumbPosition, 40, 40, "15 mm"},
        {ps::kVerticalBar, 25, A::PageDown, 0, 35, "10 mm"},
        {ps::kVerticalBar, 25, A::PageUp, 0, 15, "-10 mm"},
        {ps::kVerticalBar, 1, A::LineUp, 0, 1, "-24 mm"},
        {ps::kVerticalBar, 70, A::Other, 0, 50, "25 mm"},  // a loaded value is clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bar) + " from " + std::to_string(c.start));
        dialogs_.Reset();
        ASSERT_TRUE(Start());
        const bool horizontal = c.bar == ps::kHorizontalBar;
        (horizontal ? program().doc().HorizontalAlignment : program().doc().VerticalAlignment) =
            c.start;
        dialogs_.Click(kMain, main_window::kPrint);
        Run();
        dialogs_.ClickScrollBar(kSettings, c.bar, c.action, c.thumb);
        Run();
        const double value = horizontal ? doc().HorizontalAlignment : doc().VerticalAlignment;
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(dialogs_.ScrollPos(kSettings, c.bar), static_cast<int>(c.expected));
        EXPECT_EQ(Text(kSettings, horizontal ? ps::kHorizontalShift : ps::kVerticalShift), c.shown);
        // The other bar is untouched.
        EXPECT_EQ(horizontal ? doc().VerticalAlignment : doc().HorizontalAlignment, 25);
    }
}

TEST_F(ProgramTest, AlignmentKeepsWhatWasTypedInTheWindow) {
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    dialogs_.Type(kSettings, ps::kCopies, "3");
    dialogs_.ClickScrollBar(kSettings, ps::kVerticalBar, ScrollAction::LineDown);
    Run();
    EXPECT_EQ(Text(kSettings, ps::kCopies), "3");
    EXPECT_EQ(doc().VerticalAlignment, 26);
    EXPECT_EQ(Text(kSettings, ps::kVerticalShift), "1 mm");
}

TEST_F(ProgramTest, AbbruchKeepsTheTypedSettings) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    dialogs_.Type(kSettings, 202, "5");
    dialogs_.Type(kSettings, 203, "7");
    dialogs_.Type(kSettings, 204, "1970");
    dialogs_.Click(kSettings, ps::kBiorhythm);
    dialogs_.Click(kSettings, ps::kOwnFormat);
    dialogs_.Click(kSettings, ps::kColour);  // "an" in the file: now off
    dialogs_.Click(kSettings, ps::kCancel);
    Run();
    EXPECT_FALSE(dialogs_.IsOpen(kSettings));
    EXPECT_EQ(Slot(slot::kBirthDay), "5");
    EXPECT_EQ(Slot(slot::kBirthMonth), "7");
    EXPECT_EQ(Slot(slot::kBirthYear), "1970");
    EXPECT_EQ(Slot(slot::kBiorhythm), "an");
    EXPECT_EQ(Slot(slot::kPageFormat), "eigen");
    EXPECT_EQ(doc().ColourPrinting, "aus");
    EXPECT_TRUE(printed_.jobs.empty());  // nothing printed

    dialogs_.fileAnswers = {(dir_ / "default.kal").string()};
    dialogs_.Click(kMain, main_window::kSave);
    Run();
    const auto lines = CrLfLines(ReadBytes("default.kal"));
    ASSERT_EQ(lines.size(), 49u);
    EXPECT_EQ(lines[3], "aus");
    EXPECT_EQ(lines[17 + 2 + 20], "5");  // slot 21 (two lines each for slots 14 and 16)
    EXPECT_EQ(lines[17 + 2 + 23], "an");

    // Opening the window again shows what was kept.
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    EXPECT_EQ(Text(kSettings, 204), "1970");
    EXPECT_TRUE(Checked(kSettings, ps::kOwnFormat));
    EXPECT_FALSE(Checked(kSettings, ps::kStandardFormat));
}

// ------------------------------------------------------------------ printing

TEST_F(ProgramTest, PrintingTheWallCalendarRunsTwiceWithOnePromptBetween) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPreview);
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    ASSERT_TRUE(dialogs_.DrawingWindowOpen(kPreview));
    size_t jobsAtPrompt = 0;
    bool previewOpenAtPrompt = false;
    int weekAtPrompt = -1;
    dialogs_.onAlert = [&](const ScriptedDialogs::AlertRecord&) {
        jobsAtPrompt = printed_.jobs.size();
        previewOpenAtPrompt = dialogs_.DrawingWindowOpen(kPreview);
        weekAtPrompt = program().job().WeekCounter;
    };
    dialogs_.Click(kSettings, ps::kOk);
    Run();
    EXPECT_EQ(AlertsWithText(kSecondSheetPrompt), 1);
    EXPECT_EQ(dialogs_.alerts.back().buttons, " Ok ");
    EXPECT_EQ(printed_.jobs.size(), 2u);
    EXPECT_EQ(jobsAtPrompt, 1u);
    EXPECT_TRUE(previewOpenAtPrompt);  // closed only before the last run
    EXPECT_FALSE(dialogs_.DrawingWindowOpen(kPreview));
    EXPECT_FALSE(program().preview().PreviewOpen());
    // 2025 has 26 Mondays up to June and 52 in all: the second sheet goes on counting.
    EXPECT_EQ(weekAtPrompt, 26);
    EXPECT_EQ(program().job().WeekCounter, 52);
    EXPECT_FALSE(program().job().PrintMode);
    EXPECT_TRUE(dialogs_.IsOpen(kSettings));  // stays open
    const std::string status = Text(kSettings, ps::kStatus);
    EXPECT_NE(status.find(" Seiten gedruckt"), std::string::npos) << status;
    EXPECT_GT(dialogs_.refreshes, 0);
}

TEST_F(ProgramTest, PrintingAnotherKindRunsOnceWithoutPrompt) {
    Fixture("pocket.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    dialogs_.Click(kSettings, ps::kOk);
    Run();
    EXPECT_EQ(AlertsWithText(kSecondSheetPrompt), 0);
    EXPECT_EQ(printed_.jobs.size(), 1u);
    EXPECT_GE(printed_.EndPages(), 1);
    EXPECT_TRUE(Printed(printed_, "Taschenkalender 2026"));
    EXPECT_EQ(Text(kSettings, ps::kStatus), "1 Seiten gedruckt");
}

TEST_F(ProgramTest, PrintingReadsTheMainWindowAndTheSettingsFirst) {
    Fixture("pocket.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    dialogs_.Type(kMain, main_window::kHeadingField, "Geändert");
    dialogs_.Type(kSettings, ps::kCopies, "2");
    dialogs_.Click(kSettings, ps::kOk);
    Run();
    EXPECT_EQ(Slot(slot::kHeading), "Geändert");
    EXPECT_EQ(doc().CopyCount, "2");
    EXPECT_TRUE(Printed(printed_, "Geändert"));
    EXPECT_EQ(doc().FirstMonth, 0);
}

TEST_F(ProgramTest, ThePrinterIsToldTheProductAndTheFileBeforeEachPrint) {
    // The PDF stand-in sizes its pages by the kind (A5 for the planners, A4 for the test
    // page) and names its file after the calendar file.
    std::vector<std::pair<int, std::string>> told;
    hookup_.printStarting = [&told](int kind, const std::string& file, const Document&) {
        told.emplace_back(kind, file);
    };
    Fixture("pocket.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    dialogs_.Click(kMain, 360);  // "Terminplaner - 1 Tag/Seite"
    dialogs_.Click(kSettings, ps::kOk);
    dialogs_.Click(kSettings, ps::kTestCorner);
    Run();
    EXPECT_EQ(told,
              (std::vector<std::pair<int, std::string>>{{10, "default.kal"}, {1, "default.kal"}}));
}

TEST_F(ProgramTest, TestCornerPrintsOnePage) {
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    dialogs_.Click(kSettings, ps::kTestCorner);
    Run();
    EXPECT_EQ(printed_.jobs.size(), 1u);
    EXPECT_TRUE(Printed(printed_, kTestCornerLine1));
    EXPECT_TRUE(dialogs_.IsOpen(kSettings));
}

TEST_F(ProgramTest, CopyCountOrYearThatCannotBeMeantPrintsNothing) {
    struct Case {
        const char* copies;
        const char* year;
        std::string_view alert;
    };
    const Case cases[] = {
        {"0", "2027", kCopyCountRefused},   {"abc", "2027", kCopyCountRefused},
        {"1e9", "2027", kCopyCountRefused}, {"1000", "2027", kCopyCountRefused},
        {"", "2027", kCopyCountRefused},    {"2", "", kYearRefused},
        {"2", "abc", kYearRefused},         {"2", "0", kYearRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.copies) + " / " + c.year);
        dialogs_.Reset();
        printed_ = Recording{};
        Fixture("wall.kal", "default.kal");
        ASSERT_TRUE(Start());
        dialogs_.Type(kMain, main_window::kYearField, c.year);
        dialogs_.Click(kMain, main_window::kPrint);
        Run();
        dialogs_.Type(kSettings, ps::kCopies, c.copies);
        dialogs_.Click(kSettings, ps::kOk);
        Run();
        ASSERT_EQ(dialogs_.alerts.size(), 1u);  // no second-sheet prompt either
        EXPECT_EQ(dialogs_.alerts[0].text, c.alert);
        EXPECT_TRUE(printed_.DrewNothing());
        EXPECT_TRUE(printed_.jobs.empty());
        EXPECT_TRUE(dialogs_.IsOpen(kSettings));
        EXPECT_EQ(Text(kSettings, ps::kCopies), c.copies);
        fs::remove("default.kal");
    }
}

TEST_F(ProgramTest, PrintStopsAtThePageWhereDruckAbbrechenWasPressed) {
    Fixture("pocket.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    dialogs_.Type(kSettings, ps::kCopies, "999");
    dialogs_.cancelAtCheck = 3;
    dialogs_.Click(kSettings, ps::kOk);
    Run();
    EXPECT_EQ(Text(kSettings, ps::kStatus), kPrintCancelledText);
    EXPECT_EQ(printed_.EndPages(), 3);
    EXPECT_EQ(dialogs_.cancelChecks, 3);
    EXPECT_FALSE(dialogs_.spoolOpen);
    EXPECT_TRUE(dialogs_.IsOpen(kSettings));
    EXPECT_FALSE(program().job().PrintMode);
}

TEST_F(ProgramTest, MissingPrinterTellsWhatBecameOfTheOnePdf) {
    struct Case {
        PrintFileOutcome outcome;
        AlertKind kind;
        std::string text;
        std::string status;
    };
    const std::string path = "/home/anna/familie2027.pdf";
    const std::string none = "Es ist kein Drucker eingerichtet.|";
    const Case cases[] = {
        {PrintFileOutcome::Written, AlertKind::Information, none + "Die Seiten stehen in:|" + path,
         "1 Seiten gedruckt"},
        {PrintFileOutcome::CannotCreate, AlertKind::Stop,
         none + "Die PDF-Datei konnte nicht angelegt werden:|" + path, "Nichts gedruckt"},
        {PrintFileOutcome::NoFreeName, AlertKind::Stop,
         none + "Für die PDF-Datei ist kein Name mehr frei:|" + path +
             "|und alle Namen mit angehängter Nummer sind vergeben.",
         "Nichts gedruckt"},
        {PrintFileOutcome::Incomplete, AlertKind::Stop,
         none + "Die PDF-Datei konnte nicht vollständig geschrieben werden:|" + path +
             "|Die unvollständige Datei wurde gelöscht.",
         "Nichts gedruckt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs_.Reset();
        hookup_.printEnded = [&c, &path] { return PrintFileReport{c.outcome, path}; };
        ASSERT_TRUE(Start());
        PrintPocketCalendar2027();
        ASSERT_EQ(dialogs_.alerts.size(), 1u);
        EXPECT_EQ(dialogs_.alerts[0].kind, c.kind);
        EXPECT_EQ(dialogs_.alerts[0].text, c.text);
        EXPECT_EQ(Text(kSettings, ps::kStatus), c.status);
    }
}

TEST_F(ProgramTest, APrintThatNeededNoFileTellsNothing) {
    hookup_.printEnded = [] { return PrintFileReport{}; };
    ASSERT_TRUE(Start());
    PrintPocketCalendar2027();
    EXPECT_TRUE(dialogs_.alerts.empty());
}

// The whole way a user takes without a printer: a new calendar saved as "familie", printed
// as the monthly calendar into one PDF named after it.
TEST_F(ProgramTest, SavedAsFamilieThenPrintedIntoOnePdfNamedAfterIt) {
    SystemPrinter system(dir_.string(), [] { return std::string(); });
    hookup_.port = &system;
    hookup_.printStarting = [&system](int kind, const std::string& file, const Document& doc) {
        system.BeginPrint(kind, file, doc);
    };
    std::vector<PdfPrintOutcome> outcomes;
    hookup_.printEnded = [&system, &outcomes] {
        outcomes.push_back(system.EndPrint());
        return PrintFileReport{outcomes.back().result == PdfResult::Written
                                   ? PrintFileOutcome::Written
                                   : PrintFileOutcome::None,
                               outcomes.back().path};
    };
    ASSERT_TRUE(Start());        // no default.kal: the selector is cancelled
    dialogs_.Click(kMain, 354);  // "Monatskalender"
    dialogs_.Type(kMain, main_window::kYearField, "2027");
    dialogs_.Type(kMain, main_window::kHeadingField, "Familie");
    dialogs_.fileAnswers = {"familie"};
    dialogs_.Click(kMain, main_window::kSave);
    Run();
    ASSERT_EQ(dialogs_.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs_.fileRequests[1].purpose, FileSelectorPurpose::Save);
    EXPECT_EQ(dialogs_.fileRequests[1].proposedName, "");
    EXPECT_TRUE(fs::is_regular_file(dir_ / "familie.kal"));
    EXPECT_FALSE(fs::exists(dir_ / "familie"));
    EXPECT_EQ(doc().CurrentFileName, "familie.kal");

    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    dialogs_.Click(kSettings, ps::kOk);
    Run();
    std::vector<std::string> pdfs;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path().filename().string());
    EXPECT_EQ(pdfs, std::vector<std::string>{"familie.pdf"});
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].pages, 13);
    const std::string bytes = ReadBytes(dir_ / "familie.pdf");
    int pages = 0;
    // Page objects, not the page tree ("/Type /Pages").
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1))
        if (bytes[at + 11] != 's') ++pages;
    EXPECT_EQ(pages, 13);
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    EXPECT_EQ(dialogs_.alerts[0].text, "Es ist kein Drucker eingerichtet.|Die Seiten stehen in:|" +
                                           (dir_ / "familie.pdf").string());
}

// ------------------------------------------------------------------ holiday window

TEST_F(ProgramTest, HolidayWindowWritesTheParameterFileAtOnce) {
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kOptions);
    Run();
    ASSERT_TRUE(dialogs_.IsOpen(kHolidays));
    const auto* w = dialogs_.FindWindow(kHolidays);
    EXPECT_EQ(w->layout.background[0], 192);
    EXPECT_EQ(w->layout.background[1], 192);
    EXPECT_EQ(w->layout.background[2], 0);
    EXPECT_EQ(w->focusId, 351);
    // Without a parameter file every holiday is ticked and both own days are off.
    for (int id = 351; id <= 369; ++id) EXPECT_TRUE(Checked(kHolidays, id)) << id;
    EXPECT_FALSE(Checked(kHolidays, hw::kFirstOwnDayBox));
    EXPECT_FALSE(Checked(kHolidays, hw::kSecondOwnDayBox));

    dialogs_.Click(kHolidays, 367);  // Adventstage off
    dialogs_.Click(kHolidays, hw::kFirstOwnDayBox);
    dialogs_.Type(kHolidays, 201, "Hochzeitstag");
    dialogs_.Type(kHolidays, 202, "05");
    dialogs_.Type(kHolidays, 203, "6.");
    dialogs_.Click(kHolidays, hw::kOk);
    Run();
    EXPECT_FALSE(dialogs_.IsOpen(kHolidays));
    ASSERT_TRUE(fs::exists("kalender.par"));
    const auto lines = CrLfLines(ReadBytes("kalender.par"));
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_EQ(lines[0], "ja");
    EXPECT_EQ(lines[16], "nein");
    EXPECT_EQ(lines[40], "ja");
    EXPECT_EQ(lines[41], "Hochzeitstag");
    EXPECT_EQ(lines[42], "05");
    EXPECT_EQ(lines[43], "6.");
    EXPECT_EQ(lines[44], "nein");

    // A new start reads the choices back.
    dialogs_.Reset();
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kOptions);
    Run();
    EXPECT_FALSE(Checked(kHolidays, 367));
    EXPECT_TRUE(Checked(kHolidays, hw::kFirstOwnDayBox));
    EXPECT_EQ(Text(kHolidays, 201), "Hochzeitstag");
}

// Picking a state sets its public holidays and nothing else; the user may still change every
// box, and "Ok" keeps the boxes, the state and the week rule.
TEST_F(ProgramTest, PickedStateSetsOnlyItsHolidaysAndOkKeepsEveryChoice) {
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kOptions);
    Run();
    // A first start: the nineteen holidays the window always had, none of the added ones, DIN
    // weeks.
    EXPECT_EQ(Text(kHolidays, hw::kStateChoice), "alle (wie bisher)");
    for (int id = 370; id <= 372; ++id) EXPECT_FALSE(Checked(kHolidays, id)) << id;
    EXPECT_TRUE(Checked(kHolidays, hw::kDinWeeksBox));

    dialogs_.Click(kHolidays, 355);  // Ostersonntag off: a day of observance, left alone
    dialogs_.Type(kHolidays, hw::kStateChoice, "BY Bayern");
    dialogs_.Click(kHolidays, hw::kStateChoice);
    Run();
    const std::set<int> bavarian = {351, 352, 353, 356, 357, 358, 360, 361, 362, 363, 364, 369};
    // Karsamstag (354) is a public holiday in no state: every preset unticks it.
    for (int id :
         {351, 352, 353, 354, 356, 357, 358, 360, 361, 362, 363, 364, 365, 369, 370, 371, 372})
        EXPECT_EQ(Checked(kHolidays, id), bavarian.contains(id)) << id;
    for (int id : {359, 366, 367, 368}) EXPECT_TRUE(Checked(kHolidays, id)) << id;
    EXPECT_FALSE(Checked(kHolidays, 355));

    dialogs_.Type(kHolidays, hw::kStateChoice, "SN Sachsen");
    dialogs_.Click(kHolidays, hw::kStateChoice);
    Run();
    EXPECT_FALSE(Checked(kHolidays, 352));
    EXPECT_TRUE(Checked(kHolidays, 365));
    EXPECT_TRUE(Checked(kHolidays, 371));
    dialogs_.Click(kHolidays, 365);  // the user's own change after the preset
    dialogs_.Click(kHolidays, hw::kDinWeeksBox);
    dialogs_.Click(kHolidays, hw::kOk);
    Run();
    const auto lines = CrLfLines(ReadBytes("kalender.par"));
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_EQ(lines[4], "nein");   // Ostersonntag
    EXPECT_EQ(lines[14], "nein");  // Buß- und Bettag, unticked by hand
    EXPECT_EQ(lines[19], "nein");  // Frauentag
    EXPECT_EQ(lines[20], "ja");    // Reformationstag
    EXPECT_EQ(lines[29], "Montage");
    EXPECT_EQ(lines[30], "SN");

    // Opened again it shows the stored choice; "alle (wie bisher)" gives the first-start boxes.
    dialogs_.Click(kMain, main_window::kOptions);
    Run();
    EXPECT_EQ(Text(kHolidays, hw::kStateChoice), "SN Sachsen");
    EXPECT_FALSE(Checked(kHolidays, hw::kDinWeeksBox));
    dialogs_.Type(kHolidays, hw::kStateChoice, "alle (wie bisher)");
    dialogs_.Click(kHolidays, hw::kStateChoice);
    Run();
    for (int id = 351; id <= 369; ++id) EXPECT_TRUE(Checked(kHolidays, id)) << id;
    for (int id = 370; id <= 372; ++id) EXPECT_FALSE(Checked(kHolidays, id)) << id;
    dialogs_.Click(kHolidays, hw::kOk);
    Run();
    EXPECT_EQ(CrLfLines(ReadBytes("kalender.par"))[30], "");
}

TEST_F(ProgramTest, PhotoResolutionIsKeptInTheParameterFileBesideTheHolidays) {
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    EXPECT_EQ(Text(kSettings, ps::kPhotoPpi), "");
    dialogs_.Type(kSettings, ps::kPhotoPpi, "150");
    dialogs_.Click(kSettings, ps::kCancel);
    Run();
    EXPECT_EQ(doc().holidayChoices.Entry(36), "150");
    ASSERT_TRUE(fs::exists("kalender.par"));
    const auto lines = CrLfLines(ReadBytes("kalender.par"));
    ASSERT_GT(lines.size(), 35u);
    EXPECT_EQ(lines[35], "150");
    EXPECT_EQ(lines[0], "");  // the holiday entries as they were

    // Shown again, and emptied: the photos as they are.
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    EXPECT_EQ(Text(kSettings, ps::kPhotoPpi), "150");
    dialogs_.Type(kSettings, ps::kPhotoPpi, "");
    dialogs_.Click(kSettings, ps::kCancel);
    Run();
    EXPECT_EQ(CrLfLines(ReadBytes("kalender.par"))[35], "");
    EXPECT_TRUE(dialogs_.alerts.empty());
}

TEST_F(ProgramTest, HolidayWindowAbbruchStoresNothing) {
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kOptions);
    Run();
    dialogs_.Click(kHolidays, 351);
    dialogs_.Click(kHolidays, hw::kCancel);
    Run();
    EXPECT_FALSE(dialogs_.IsOpen(kHolidays));
    EXPECT_FALSE(fs::exists("kalender.par"));
    EXPECT_EQ(doc().holidayChoices.Entry(1), "");
}

// A quick double click: the second notification arrives after its window has closed.
TEST_F(ProgramTest, ClickQueuedBehindTheClosingOfItsWindowDoesNothing) {
    struct Case {
        int opener;
        int window;
        int button;
    };
    const Case cases[] = {
        {main_window::kOptions, kHolidays, hw::kOk},
        {main_window::kOptions, kHolidays, hw::kCancel},
        {main_window::kPrint, kSettings, ps::kCancel},
    };
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        dialogs_.Click(kMain, c.opener);
        Run();
        ASSERT_TRUE(dialogs_.IsOpen(c.window));
        dialogs_.Click(c.window, c.button);
        dialogs_.Click(c.window, c.button);
        Run();
        EXPECT_FALSE(dialogs_.IsOpen(c.window)) << c.button;
        EXPECT_FALSE(program_->Ended());
    }
    EXPECT_TRUE(dialogs_.alerts.empty());
}

TEST_F(ProgramTest, UnwritableParameterFileIsTold) {
    ASSERT_TRUE(Start());
    fs::create_directory("kalender.par");
    dialogs_.Click(kMain, main_window::kOptions);
    Run();
    dialogs_.Click(kHolidays, hw::kOk);
    Run();
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    EXPECT_EQ(dialogs_.alerts[0].kind, AlertKind::Stop);
    EXPECT_NE(dialogs_.alerts[0].text.find("kalender.par"), std::string::npos);
    EXPECT_FALSE(dialogs_.IsOpen(kHolidays));
}

// ------------------------------------------------------------------ preview

TEST_F(ProgramTest, AnzeigeAsksForTheZoomAndDrawsTheFirstHalfYear) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    EXPECT_EQ(dialogs_.alerts[0].kind, AlertKind::Question);
    EXPECT_EQ(dialogs_.alerts[0].text, "Welche Auflösung ?");
    EXPECT_EQ(dialogs_.alerts[0].buttons, "100%|200%|300%");
    EXPECT_EQ(dialogs_.alerts[0].defaultButton, 2);
    const auto* d = dialogs_.FindDrawing(kPreview);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption, "Orvalo Planer 1.02");
    EXPECT_EQ(d->layout.x, 10);
    EXPECT_EQ(d->layout.y, 10);
    EXPECT_EQ(d->layout.width, 540);
    EXPECT_EQ(d->layout.height, 768 - 20);
    EXPECT_EQ(d->hMax, 640);
    EXPECT_EQ(d->vMax, 400);
    EXPECT_TRUE(d->valid);
    EXPECT_EQ(d->redraws, 1);
    EXPECT_FALSE(program().job().PrintMode);
    EXPECT_EQ(program().job().SheetSide, 1);
    EXPECT_TRUE(printed_.jobs.empty());  // nothing went to the printer
    // Only January to June: 26 Mondays.
    EXPECT_EQ(program().job().WeekCounter, 26);
    const auto texts = d->redraw.AllTexts();
    const bool hasJanuary =
        std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t.text == "Januar"; });
    const bool hasJuly =
        std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t.text == "Juli"; });
    EXPECT_TRUE(hasJanuary);
    EXPECT_FALSE(hasJuly);
}

TEST_F(ProgramTest, ZoomScalesFromTheSurfaceResolution) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    const double pxPerMm = 96 / 25.4;
    for (int zoom = 1; zoom <= 3; ++zoom) {
        dialogs_.alertAnswers = {zoom};
        dialogs_.Click(kMain, main_window::kPreview);
        Run();
        EXPECT_NEAR(program().job().previewHScale, pxPerMm * zoom / 15, 1e-9) << zoom;
        EXPECT_NEAR(program().job().previewVScale, pxPerMm * zoom / 15, 1e-9) << zoom;
        EXPECT_EQ(program().preview().PreviewZoom(), zoom);
    }
}

TEST_F(ProgramTest, AnzeigeTwiceKeepsOneWindowAndResetsTheScrollBars) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    dialogs_.ScrollDrawing(kPreview, ScrollOrientation::Vertical, ScrollAction::PageDown);
    dialogs_.ScrollDrawing(kPreview, ScrollOrientation::Horizontal, ScrollAction::ThumbPosition,
                           77);
    Run();
    EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, ScrollOrientation::Vertical), 10);
    EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, ScrollOrientation::Horizontal), 77);
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    const auto* d = dialogs_.FindDrawing(kPreview);
    EXPECT_EQ(d->timesBroughtToFront, 1);
    EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, ScrollOrientation::Vertical), 0);
    EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, ScrollOrientation::Horizontal), 0);
    EXPECT_EQ(program().job().PreviewScrollX, 0);
    EXPECT_EQ(program().job().PreviewScrollY, 0);
    EXPECT_EQ(dialogs_.alerts.size(), 2u);  // the zoom is asked again
}

TEST_F(ProgramTest, ScrollingShiftsTheWholeDrawingAndClamps) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    const auto first = dialogs_.FindDrawing(kPreview)->redraw.AllTexts();
    ASSERT_FALSE(first.empty());

    using A = ScrollAction;
    using O = ScrollOrientation;
    struct Step {
        O bar;
        A action;
        int thumb;
        int x, y;  // scroll positions afterwards
    };
    const Step steps[] = {
        {O::Vertical, A::PageDown, 0, 0, 10},
        {O::Vertical, A::LineDown, 0, 0, 11},
        {O::Vertical, A::ThumbPosition, 400, 0, 400},
        {O::Vertical, A::LineDown, 0, 0, 400},
        {O::Vertical, A::PageDown, 0, 0, 400},
        {O::Horizontal, A::ThumbPosition, 640, 640, 400},
        {O::Horizontal, A::LineDown, 0, 640, 400},
        {O::Horizontal, A::PageUp, 0, 630, 400},
        {O::Vertical, A::ThumbPosition, 0, 630, 0},
        {O::Vertical, A::LineUp, 0, 630, 0},
        {O::Horizontal, A::ThumbPosition, 0, 0, 0},
    };
    for (const Step& s : steps) {
        dialogs_.ScrollDrawing(kPreview, s.bar, s.action, s.thumb);
        Run();
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        EXPECT_EQ(program().job().PreviewScrollX, s.x);
        EXPECT_EQ(program().job().PreviewScrollY, s.y);
        EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, O::Horizontal), s.x);
        EXPECT_EQ(dialogs_.DrawingScrollPos(kPreview, O::Vertical), s.y);
        const auto& texts = dialogs_.FindDrawing(kPreview)->redraw.AllTexts();
        ASSERT_EQ(texts.size(), first.size());
        // 30 device units per scroll step; the same week numbers on every redraw.
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, first[i].text);
            // Truncation toward zero may differ by one unit once a position turns negative.
            EXPECT_NEAR(texts[i].x, first[i].x - 30 * s.x, 1);
            EXPECT_NEAR(texts[i].y, first[i].y - 30 * s.y, 1);
        }
    }
}

TEST_F(ProgramTest, RepaintShowsTheChangedHeading) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    dialogs_.Type(kMain, main_window::kHeadingField, "Neue Überschrift");
    dialogs_.Uncover(kPreview);
    Run();
    const auto& texts = dialogs_.FindDrawing(kPreview)->redraw.AllTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto& t) {
        return t.text.find("Neue Überschrift") != std::string::npos;
    }));
    EXPECT_EQ(dialogs_.FindDrawing(kPreview)->redraws, 2);
    EXPECT_EQ(dialogs_.alerts.size(), 1u);  // no new zoom question
}

// Every alert covers the preview, which then asks for a repaint; that must not start the
// next redraw, or a missing picture would be told for ever. Scrolling and uncovering redraw
// without telling it again; "Anzeige" asks anew and tells it once more.
TEST_F(ProgramTest, MissingPictureInThePreviewIsToldOncePerOpening) {
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kKindRadioBase + 4);
    dialogs_.Type(kMain, main_window::kYearField, "2027");
    dialogs_.Type(kMain, 201, "bilder/fehlt.bmp");
    const std::string missing = "bilder/fehlt.bmp konnte nicht gefunden werden!";
    struct Action {
        const char* name;
        std::function<void()> run;
        int told;
    };
    const Action actions[] = {
        {"opening", [&] { dialogs_.Click(kMain, main_window::kPreview); }, 1},
        {"scrolling",
         [&] {
             dialogs_.ScrollDrawing(kPreview, ScrollOrientation::Vertical, ScrollAction::LineDown);
         },
         0},
        {"uncovering", [&] { dialogs_.Uncover(kPreview); }, 0},
        {"opening again", [&] { dialogs_.Click(kMain, main_window::kPreview); }, 1},
    };
    int redraws = 0;
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        const int before = AlertsWithText(missing);
        a.run();
        // Bounded, so that a redraw loop fails instead of hanging.
        Event e;
        for (int i = 0; i < 20 && dialogs_.NextEvent(e); ++i) program().Dispatch(e);
        EXPECT_EQ(AlertsWithText(missing), before + a.told);
        EXPECT_FALSE(dialogs_.PendingEvents());
        ASSERT_TRUE(dialogs_.DrawingWindowOpen(kPreview));
        EXPECT_EQ(dialogs_.FindDrawing(kPreview)->redraws, ++redraws);
        EXPECT_TRUE(dialogs_.FindDrawing(kPreview)->valid);
    }
    // The page is drawn all the same, without its picture.
    const auto& texts = dialogs_.FindDrawing(kPreview)->redraw.AllTexts();
    EXPECT_TRUE(
        std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t.text == "Januar"; }));
}

TEST_F(ProgramTest, YearThatCannotBeDrawnIsRefusedBeforeThePreview) {
    for (const char* year : {"", "abc", "0"}) {
        SCOPED_TRACE(year);
        dialogs_.Reset();
        Fixture("wall.kal", "default.kal");
        ASSERT_TRUE(Start());
        dialogs_.Type(kMain, main_window::kYearField, year);
        dialogs_.Click(kMain, main_window::kPreview);
        Run();
        ASSERT_EQ(dialogs_.alerts.size(), 1u);  // no zoom question
        EXPECT_EQ(dialogs_.alerts[0].text, kYearRefused);
        EXPECT_FALSE(dialogs_.DrawingWindowOpen(kPreview));
        // An open preview whose year is then made unusable turns white, told once.
        dialogs_.Type(kMain, main_window::kYearField, "2027");
        dialogs_.Click(kMain, main_window::kPreview);
        Run();
        dialogs_.Type(kMain, main_window::kYearField, year);
        dialogs_.Uncover(kPreview);
        Run();
        EXPECT_EQ(AlertsWithText(kYearRefused), 2);
        EXPECT_TRUE(dialogs_.FindDrawing(kPreview)->redraw.AllTexts().empty());
        EXPECT_FALSE(dialogs_.PendingEvents());
        fs::remove("default.kal");
    }
}

TEST_F(ProgramTest, CloseRequestClosesThePreview) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    dialogs_.RequestClose(kPreview);
    Run();
    EXPECT_FALSE(dialogs_.DrawingWindowOpen(kPreview));
    EXPECT_FALSE(program().preview().PreviewOpen());
    dialogs_.alertAnswers = {1};
    dialogs_.Click(kMain, main_window::kPreview);
    Run();
    EXPECT_TRUE(dialogs_.DrawingWindowOpen(kPreview));
    EXPECT_EQ(dialogs_.FindDrawing(kPreview)->timesBroughtToFront, 0);
}

TEST_F(ProgramTest, ExitClosesThePreview) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPreview);
    dialogs_.Click(kMain, main_window::kEnd);
    dialogs_.alertAnswers = {2, 1};
    Run();
    EXPECT_TRUE(program().Ended());
    EXPECT_FALSE(dialogs_.DrawingWindowOpen(kPreview));
    EXPECT_FALSE(dialogs_.IsOpen(kMain));
}

// ------------------------------------------------------------------ unsaved edits

// "Laden" over typed edits asks first; each answer keeps or lets go of them as it says.
TEST_F(ProgramTest, LoadOverUnsavedEditsAsksFirst) {
    struct Case {
        const char* what;
        int answer;  // 0: no question expected
        bool typed;
        bool saveSelectorCancelled;
        bool loads;
        bool saves;
    };
    const Case cases[] = {
        {"no edits: no question", 0, false, false, true, false},
        {"Abbrechen", 3, true, false, false, false},
        {"Escape", kEscapeAnswer, true, false, false, false},
        {"Verwerfen", 2, true, false, true, false},
        {"Speichern", 1, true, false, true, true},
        {"Speichern, selector cancelled", 1, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.Reset();
        for (const char* name : {"saved.kal", "default.kal", "other.kal"}) fs::remove(name);
        Fixture("wall.kal", "default.kal");
        Fixture("pocket.kal", "other.kal");
        ASSERT_TRUE(Start());
        const std::string loadedYear = Text(kMain, main_window::kYearField);
        if (c.typed) dialogs_.Type(kMain, main_window::kHeadingField, "Getippt");
        if (c.answer != 0) dialogs_.alertAnswers = {c.answer};
        if (c.answer == 1) {
            dialogs_.fileAnswers = {c.saveSelectorCancelled ? "" : (dir_ / "saved.kal").string()};
            if (!c.saveSelectorCancelled)
                dialogs_.fileAnswers.push_back((dir_ / "other.kal").string());
        } else {
            dialogs_.fileAnswers = {(dir_ / "other.kal").string()};
        }
        dialogs_.Click(kMain, main_window::kLoad);
        Run();
        if (c.answer == 0) {
            EXPECT_TRUE(dialogs_.alerts.empty());
        } else {
            ASSERT_EQ(dialogs_.alerts.size(), 1u);
            EXPECT_EQ(
                dialogs_.alerts[0].text,
                "Die Änderungen am Kalender sind nicht gespeichert.|Vor dem Laden speichern?");
            EXPECT_EQ(dialogs_.alerts[0].buttons, " Speichern | Verwerfen | Abbrechen ");
        }
        EXPECT_EQ(fs::exists("saved.kal"), c.saves);
        if (c.saves) {
            EXPECT_EQ(CrLfLines(ReadBytes("saved.kal"))[17 + 15], "Getippt");
        }
        if (c.loads) {
            EXPECT_EQ(CheckedKindRadios(), (std::vector<int>{353}));
        } else {
            EXPECT_EQ(Text(kMain, main_window::kHeadingField), "Getippt");
            EXPECT_EQ(Text(kMain, main_window::kYearField), loadedYear);
        }
    }
}

// What was just loaded or saved is no unsaved edit: ending asks the plain question.
TEST_F(ProgramTest, EndAfterSavingAsksThePlainQuestion) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.Type(kMain, main_window::kHeadingField, "Getippt");
    dialogs_.fileAnswers = {(dir_ / "saved.kal").string()};
    dialogs_.Click(kMain, main_window::kSave);
    Run();
    dialogs_.alertAnswers = {2};
    dialogs_.Click(kMain, main_window::kEnd);
    Run();
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    EXPECT_EQ(dialogs_.alerts[0].text, "Programm beenden?");
}

// A calendar loaded from another folder finds its pictures and "kalender.par" there, and its
// printout lands there, as when the program is started on it.
TEST_F(ProgramTest, LoadingMakesTheCalendarsFolderTheCurrentOne) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    const fs::path elsewhere = dir_ / "anderswo";
    fs::create_directories(elsewhere);
    fs::copy_file(fs::path(ORVALO_TEST_DATA) / "shell" / "pocket.kal", elsewhere / "familie.kal");
    dialogs_.fileAnswers = {(elsewhere / "familie.kal").string()};
    dialogs_.Click(kMain, main_window::kLoad);
    Run();
    EXPECT_EQ(fs::current_path(), elsewhere);
    EXPECT_EQ(doc().CurrentFileName, (elsewhere / "familie.kal").string());
    EXPECT_EQ(CheckedKindRadios(), (std::vector<int>{353}));
}

}  // namespace
}  // namespace orvalo
