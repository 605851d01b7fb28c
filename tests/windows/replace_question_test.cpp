#include <gtest/gtest.h>

#include "support/program_fixture.h"
#include "windows/print_file_proposal.h"

namespace orvalo::program_test {
namespace {

constexpr int kReplace = 1;

// "Speichern" onto another calendar asks first; "Abbrechen" is preselected and leads back to
// the selector on the name given up, so one hasty Return replaces nothing. The calendar's own
// file is saved without a question: that is what "Speichern" is for.
TEST_F(ProgramTest, SavingOverAnotherCalendarAsksFirst) {
    Fixture("wall.kal", "default.kal");
    Fixture("pocket.kal", "andere.kal");
    const std::string other = ReadBytes("andere.kal");
    ASSERT_TRUE(Start());
    dialogs_.Type(kMain, main_window::kHeadingField, "Getippt");

    // Return on the question, then the selector cancelled.
    dialogs_.fileAnswers = {(dir_ / "andere").string()};
    dialogs_.Click(kMain, main_window::kSave);
    Run();
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    EXPECT_EQ(dialogs_.alerts[0].kind, AlertKind::Question);
    EXPECT_EQ(dialogs_.alerts[0].text, "andere.kal gibt es schon. Ersetzen?");
    EXPECT_EQ(dialogs_.alerts[0].buttons, "Ersetzen|Abbrechen");
    EXPECT_EQ(dialogs_.alerts[0].defaultButton, 2);
    EXPECT_EQ(CancellingButton(dialogs_.alerts[0].buttons), 2);  // Escape keeps it too
    ASSERT_EQ(dialogs_.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs_.fileRequests[1].proposedName, (dir_ / "andere.kal").string());
    EXPECT_EQ(ReadBytes("andere.kal"), other);

    // Replaced when the user says so.
    dialogs_.alerts.clear();
    dialogs_.fileAnswers = {(dir_ / "andere.kal").string()};
    dialogs_.alertAnswers = {kReplace};
    dialogs_.Click(kMain, main_window::kSave);
    Run();
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    EXPECT_EQ(CrLfLines(ReadBytes("andere.kal"))[17 + 15], "Getippt");

    // Now its own file: saved again without a question, under a relative name too.
    dialogs_.alerts.clear();
    dialogs_.Type(kMain, main_window::kHeadingField, "Wieder");
    dialogs_.fileAnswers = {"andere.kal"};
    dialogs_.Click(kMain, main_window::kSave);
    Run();
    EXPECT_TRUE(dialogs_.alerts.empty());
    EXPECT_EQ(CrLfLines(ReadBytes("andere.kal"))[17 + 15], "Wieder");
}

// The proposal is named after the calendar and the product and is never a file already there;
// a file the user picks anyway is replaced only when asked.
TEST_F(ProgramTest, PdfFileIsProposedFreeAndAnExistingOneReplacedOnlyWhenAsked) {
    Fixture("wall.kal", "familie2027.kal");
    ASSERT_TRUE(Start((dir_ / "familie2027.kal").string()));
    const std::string first = (dir_ / "familie2027-wandkalender.pdf").string();
    EXPECT_EQ(PdfFileProposal((dir_ / "familie2027.kal").string(), 1), first);
    EXPECT_EQ(PdfFileProposal("", 10), "Orvalo-terminplaner-tag.pdf");
    std::ofstream(first) << "alt";
    std::ofstream(dir_ / "familie2027-wandkalender-2.pdf") << "alt";
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    dialogs_.Type(kSettings, ps::kTargetChoice, std::string(ps::kTargetPdfFile));

    // The user insists on the first name and then keeps it after all.
    dialogs_.fileAnswers = {first};
    dialogs_.Click(kSettings, ps::kOk);
    Run();
    ASSERT_EQ(dialogs_.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs_.fileRequests[0].proposedName,
              (dir_ / "familie2027-wandkalender-3.pdf").string());
    EXPECT_EQ(dialogs_.fileRequests[1].proposedName, first);
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    EXPECT_EQ(dialogs_.alerts[0].text, "familie2027-wandkalender.pdf gibt es schon. Ersetzen?");
    EXPECT_EQ(dialogs_.alerts[0].defaultButton, 2);
    EXPECT_EQ(ReadBytes(first), "alt");
    EXPECT_TRUE(printed_.jobs.empty());
}

}  // namespace
}  // namespace orvalo::program_test
