#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace orvalo::program_test {
namespace {

// The program's printer without a default destination: every print lands in one PDF.
class PrintDestinationTest : public ProgramTest {
  protected:
    void UseSystemPrinter(std::string destination) {
        system_ =
            std::make_unique<SystemPrinter>(dir_.string(), [destination] { return destination; });
        hookup_.port = system_.get();
        hookup_.printChoice = [this](const PrintChoice& c) { pending_ = c; };
        hookup_.printStarting = [this](int kind, const std::string& file, const Document& d) {
            system_->BeginPrint(kind, file, d, pending_.paper, pending_.pdfFile);
        };
        hookup_.printEnded = [this] {
            const PdfPrintOutcome o = system_->EndPrint();
            return PrintFileReport{
                o.result == PdfResult::Written ? PrintFileOutcome::Written : PrintFileOutcome::None,
                o.path, system_->PrinterUsed()};
        };
    }
    void OpenSettingsForPdf() {
        dialogs_.Click(kMain, main_window::kPrint);
        Run();
        dialogs_.Type(kSettings, ps::kTargetChoice, std::string(ps::kTargetPdfFile));
    }

    std::unique_ptr<SystemPrinter> system_;
    PrintChoice pending_;
};

// Both half-years of the wall calendar go into the one PDF, so nobody is asked to turn the
// sheet; the status names the file whole, and "PDF öffnen" hands it to the desktop.
TEST_F(PrintDestinationTest, WallCalendarIntoAPdfAsksForNoSecondSheetAndOpensIt) {
    Fixture("wall.kal", "default.kal");
    UseSystemPrinter("");
    ASSERT_TRUE(Start());
    OpenSettingsForPdf();
    // Before any PDF there is nothing to open.
    dialogs_.Click(kSettings, ps::kOpenPdf);
    Run();
    EXPECT_EQ(Text(kSettings, ps::kStatus), "Noch keine PDF-Datei gedruckt");
    EXPECT_TRUE(dialogs_.openedFiles.empty());
    const std::string pdf = (dir_ / "wand.pdf").string();
    dialogs_.fileAnswers = {pdf};
    dialogs_.Click(kSettings, ps::kOk);
    Run();
    EXPECT_EQ(AlertsWithText(kSecondSheetPrompt), 0);
    EXPECT_TRUE(dialogs_.alerts.empty()) << dialogs_.alerts.front().text;
    EXPECT_EQ(Text(kSettings, ps::kStatus), "Gedruckt in " + pdf);
    const std::string bytes = ReadBytes(pdf);
    int pages = 0;
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1))
        if (bytes[at + 11] != 's') ++pages;
    EXPECT_EQ(pages, 2);  // January to June, then July to December

    dialogs_.Click(kSettings, ps::kOpenPdf);
    Run();
    EXPECT_EQ(dialogs_.openedFiles, std::vector<std::string>{pdf});

    // Without a viewer, or once the file is gone, the user is told.
    dialogs_.desktopOpens = false;
    dialogs_.Click(kSettings, ps::kOpenPdf);
    Run();
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    EXPECT_EQ(
        dialogs_.alerts[0].text.rfind("Die PDF-Datei konnte nicht geöffnet werden:|" + pdf, 0), 0u);
    fs::remove(pdf);
    dialogs_.Click(kSettings, ps::kOpenPdf);
    Run();
    ASSERT_EQ(dialogs_.alerts.size(), 2u);
    EXPECT_EQ(dialogs_.alerts[1].text, "Die PDF-Datei ist nicht mehr da:|" + pdf);
    EXPECT_EQ(dialogs_.openedFiles.size(), 2u);

    // Opened anew, the window still offers the last PDF.
    std::ofstream(pdf) << "%PDF-";
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    dialogs_.desktopOpens = true;
    dialogs_.Click(kSettings, ps::kOpenPdf);
    Run();
    EXPECT_EQ(dialogs_.openedFiles.size(), 3u);
}

// Without any printer the stand-in's one PDF takes both sheets: no question either.
TEST_F(PrintDestinationTest, WallCalendarWithoutPrinterAsksForNoSecondSheet) {
    Fixture("wall.kal", "default.kal");
    UseSystemPrinter("");
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    dialogs_.Click(kSettings, ps::kOk);
    Run();
    EXPECT_EQ(AlertsWithText(kSecondSheetPrompt), 0);
    EXPECT_EQ(Text(kSettings, ps::kStatus), "Gedruckt in " + (dir_ / "default.pdf").string());
}

// A printer's job: the status says which printer took it, and the sheet must be turned.
TEST_F(PrintDestinationTest, APrinterJobNamesThePrinter) {
    Fixture("wall.kal", "default.kal");
    hookup_.printEnded = [] { return PrintFileReport{PrintFileOutcome::None, "", "Büro-Laser"}; };
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    dialogs_.Click(kSettings, ps::kOk);
    Run();
    EXPECT_EQ(AlertsWithText(kSecondSheetPrompt), 1);
    EXPECT_EQ(Text(kSettings, ps::kStatus), "1 Seiten gedruckt – Drucker „Büro-Laser“");
}

}  // namespace
}  // namespace orvalo::program_test
