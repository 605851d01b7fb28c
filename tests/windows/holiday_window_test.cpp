// The holiday window ("Optionen").

#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace orvalo::program_test {
namespace {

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

}  // namespace
}  // namespace orvalo::program_test
