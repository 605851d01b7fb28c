// The printer settings window's paper and target choices, end to end through the program.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/calendar_file.h"
#include "fonts/freetype_text_measurer.h"
#include "output/recording_canvas.h"
#include "pdf/system_printer.h"
#include "platform_qt/qt_picture_decoder.h"
#include "print/sheet_imposition.h"
#include "support/scripted_dialogs.h"
#include "windows/main_window.h"
#include "windows/printer_settings_window.h"
#include "windows/program.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;
namespace ps = printer_settings;

constexpr int kMain = window::kMain;
constexpr int kSettings = ps::kWindowNumber;
constexpr int kPocketRadio = 353;
constexpr int kFourDaysRadio = 359;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test in a fresh current directory, where the program keeps kalender.par.
class PrinterPaperWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("orvalo_paper_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        hookup_.printChoice = [this](const PrintChoice& c) { choices_.push_back(c); };
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

    // A calendar of 2027 of the product of a main window radio button, its printer settings
    // window open.
    void OpenSettingsFor(int kindRadio) {
        program_ = std::make_unique<Program>(dialogs_, hookup_, decoder_);
        ASSERT_TRUE(program_->Start());
        dialogs_.Click(kMain, kindRadio);
        dialogs_.Type(kMain, main_window::kYearField, "2027");
        dialogs_.Click(kMain, main_window::kPrint);
        Run();
        ASSERT_TRUE(dialogs_.IsOpen(kSettings));
    }
    void Run() { program_->DispatchPending(); }
    std::string ParEntry(int k) {
        HolidayChoices read;
        if (LoadParameterFile(read, (dir_ / "kalender.par").string()) != FileResult::Ok)
            return "<no kalender.par>";
        return read.Entry(k);
    }

    fs::path old_, dir_;
    ScriptedDialogs dialogs_{ScreenSize{1024, 768}};
    Recording printed_;
    FreeTypeTextMeasurer measurer_;
    RecordingPrinter printer_{printed_, DeviceInfo{1169, 827, 297, 210, 100, 100}, measurer_};
    PrinterHookup hookup_{&printer_, nullptr, nullptr};
    std::vector<PrintChoice> choices_;
    QtPictureDecoder decoder_;
    std::unique_ptr<Program> program_;
};

TEST_F(PrinterPaperWindowTest, PaperIsOfferedForThePlannersOnly) {
    for (const auto& [radio, offered] : {std::pair{kPocketRadio, false}, {kFourDaysRadio, true}}) {
        SCOPED_TRACE(radio);
        dialogs_.Reset();
        OpenSettingsFor(radio);
        const ScriptedDialogs::Window* w = dialogs_.FindWindow(kSettings);
        EXPECT_EQ(w->Find(ps::kPaperChoice) != nullptr, offered);
        EXPECT_EQ(w->Find(ps::kPaperLabel) != nullptr, offered);
        ASSERT_NE(w->Find(ps::kTargetChoice), nullptr);
        EXPECT_EQ(dialogs_.TextOf(kSettings, ps::kTargetChoice), ps::kTargetPrinter);
        if (offered) {
            EXPECT_EQ(dialogs_.TextOf(kSettings, ps::kPaperChoice), ps::kPaperA5);
        }
    }
}

// The choice prints the planner two pages a side and stays in kalender.par, also when the
// window is left with "Abbruch".
TEST_F(PrinterPaperWindowTest, ChosenPaperPrintsAndIsKeptInTheParameterFile) {
    struct Case {
        std::string_view item;
        int closeWith;
        PlannerPaper paper;
        std::string_view entry;
    };
    const Case cases[] = {
        {ps::kPaperTwoOnA4Duplex, ps::kOk, PlannerPaper::TwoOnA4Duplex, "a4-2-duplex"},
        {ps::kPaperTwoOnA4, ps::kCancel, PlannerPaper::TwoOnA4, "a4-2"},
        {ps::kPaperA5, ps::kOk, PlannerPaper::A5, ""},
        {ps::kPaperTablet, ps::kOk, PlannerPaper::Tablet, "tablet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item));
        dialogs_.Reset();
        choices_.clear();
        printed_ = Recording{};
        OpenSettingsFor(kFourDaysRadio);
        dialogs_.Type(kSettings, ps::kPaperChoice, std::string(c.item));
        dialogs_.Click(kSettings, c.closeWith);
        Run();
        EXPECT_TRUE(dialogs_.alerts.empty());
        EXPECT_EQ(ParEntry(kPlannerPaperEntry), c.entry);
        if (c.closeWith == ps::kOk) {
            ASSERT_EQ(choices_.size(), 1u);
            EXPECT_EQ(choices_[0].paper, c.paper);
            EXPECT_TRUE(choices_[0].pdfFile.empty());
            // 132 A5 pages of the four-day planner of 2027: cover, 12 month title pages, 95 day
            // pages, 24 register pages.
            const std::size_t sides =
                TwoOnA4(c.paper) ? ImposeSides(132, c.paper).size() : std::size_t{132};
            EXPECT_EQ(printed_.EndPages(), static_cast<int>(sides));
        }
        // The window opened again shows what was chosen.
        dialogs_.Click(kMain, main_window::kPrint);
        Run();
        EXPECT_EQ(dialogs_.TextOf(kSettings, ps::kPaperChoice), c.item);
    }
}

// "PDF-Datei" asks for the file, proposing the calendar's name in its folder, writes the
// print there, replacing an older file of that name, and the status says where it went.
TEST_F(PrinterPaperWindowTest, PdfFileTargetAsksForTheFileAndWritesThere) {
    // No printer here; a print into a chosen file never even asks for one.
    int printerLookups = 0;
    SystemPrinter system(dir_.string(), [&printerLookups] {
        ++printerLookups;
        return std::string();
    });
    hookup_.port = &system;
    PrintChoice pending;
    hookup_.printChoice = [&](const PrintChoice& c) {
        choices_.push_back(c);
        pending = c;
    };
    hookup_.printStarting = [&](int kind, const std::string& file, const Document& doc) {
        system.BeginPrint(kind, file, doc, pending.paper, pending.pdfFile);
    };
    hookup_.printEnded = [&system] {
        const PdfPrintOutcome o = system.EndPrint();
        return PrintFileReport{
            o.result == PdfResult::Written ? PrintFileOutcome::Written : PrintFileOutcome::None,
            o.path, system.PrinterUsed()};
    };
    fs::create_directories(dir_ / "kalender");
    {
        Document doc;
        doc.table.SetSlot(slot::kYear, "2027");
        doc.table.SetSlot(slot::kCalendarKind, "3");
        ASSERT_EQ(SaveCalendarFile(doc, (dir_ / "kalender" / "familie.kal").string()),
                  FileResult::Ok);
    }
    const fs::path chosen = dir_ / "kalender" / "jahr.pdf";
    std::ofstream(chosen) << "old";
    program_ = std::make_unique<Program>(dialogs_, hookup_, decoder_);
    ASSERT_TRUE(program_->Start((dir_ / "kalender" / "familie.kal").string()));
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    dialogs_.Type(kSettings, ps::kTargetChoice, std::string(ps::kTargetPdfFile));

    // Taken back in the file selector: nothing printed.
    dialogs_.Click(kSettings, ps::kOk);
    Run();
    ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs_.fileRequests[0].purpose, FileSelectorPurpose::Save);
    EXPECT_EQ(dialogs_.fileRequests[0].mask, "*.pdf");
    EXPECT_EQ(dialogs_.fileRequests[0].proposedName,
              (dir_ / "kalender" / "familie-taschenkalender.pdf").string());
    EXPECT_TRUE(choices_.empty());
    EXPECT_EQ(ReadBytes(chosen), "old");

    // The file is there: replaced only once the user says so.
    dialogs_.fileAnswers = {(dir_ / "kalender" / "jahr").string()};
    dialogs_.alertAnswers = {1};
    dialogs_.Click(kSettings, ps::kOk);
    Run();
    ASSERT_EQ(choices_.size(), 1u);
    EXPECT_EQ(choices_[0].pdfFile, chosen.string());
    EXPECT_TRUE(ReadBytes(chosen).starts_with("%PDF-"));
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    EXPECT_EQ(dialogs_.alerts[0].text, "jahr.pdf gibt es schon. Ersetzen?");
    EXPECT_EQ(dialogs_.TextOf(kSettings, ps::kStatus), "Gedruckt in " + chosen.string());
    EXPECT_FALSE(fs::exists(dir_ / "kalender" / "familie-taschenkalender.pdf"));
    EXPECT_EQ(printerLookups, 0);
    // Nothing of the temporary file is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_ / "kalender")) ++files;
    EXPECT_EQ(files, 2);

    // The test page still goes to the printer, here its stand-in (in the folder it was given)
    // named after the calendar.
    dialogs_.Click(kSettings, ps::kTestCorner);
    Run();
    ASSERT_EQ(choices_.size(), 2u);
    EXPECT_TRUE(choices_[1].pdfFile.empty());
    EXPECT_TRUE(fs::exists(dir_ / "familie.pdf"));
}

}  // namespace
}  // namespace orvalo
