// The main window: start-up, "Ende", "Laden" and "Speichern", unsaved edits.

#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace orvalo::program_test {
namespace {

// ------------------------------------------------------------------ start-up

TEST_F(ProgramTest, StartDocumentLoadsWithoutAskingAndFillsTheWindow) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(dialogs_.fileRequests.empty());
    ASSERT_TRUE(dialogs_.IsOpen(kMain));
    const auto* w = dialogs_.FindWindow(kMain);
    EXPECT_TRUE(w->shown);
    EXPECT_EQ(w->focusId, main_window::kYearField);  // the first control in reading order
    EXPECT_EQ(w->layout.caption, "Orvalo Planer Version 1.02");
    EXPECT_EQ(w->caption, "Orvalo Planer Version 1.02 – default.kal");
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

// The close box and Alt+F4 are "Ende": its question, and its "Abbruch" keeps the program.
TEST_F(ProgramTest, CloseRequestOfTheMainWindowAsksTheEndQuestion) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    dialogs_.alertAnswers = {2};  // "Abbruch"
    dialogs_.RequestClose(kMain);
    Run();
    EXPECT_FALSE(program().Ended());
    EXPECT_TRUE(dialogs_.IsOpen(kMain));
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    EXPECT_EQ(dialogs_.alerts[0].text, "Programm beenden?");
    dialogs_.alertAnswers = {1};  // " Ende "
    dialogs_.RequestClose(kMain);
    Run();
    EXPECT_TRUE(program().Ended());
}

// The caption names the calendar file and shows "*" from the first edit until it is saved.
TEST_F(ProgramTest, CaptionNamesTheFileAndMarksUnsavedEdits) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    auto caption = [&] { return dialogs_.FindWindow(kMain)->caption; };
    EXPECT_EQ(caption(), "Orvalo Planer Version 1.02 – default.kal");
    dialogs_.Type(kMain, main_window::kHeadingField, "Neu");
    dialogs_.Click(kMain, main_window::kHeadingField);  // what the field tells when typed in
    Run();
    EXPECT_EQ(caption(), "Orvalo Planer Version 1.02 – default.kal*");
    dialogs_.fileAnswers = {(dir_ / "neu.kal").string()};
    dialogs_.Click(kMain, main_window::kSave);
    Run();
    EXPECT_EQ(caption(), "Orvalo Planer Version 1.02 – neu.kal");
    // Taking the edit back takes the mark back.
    dialogs_.Type(kMain, main_window::kHeadingField, "Anders");
    dialogs_.Click(kMain, main_window::kHeadingField);
    Run();
    EXPECT_EQ(caption(), "Orvalo Planer Version 1.02 – neu.kal*");
    dialogs_.Type(kMain, main_window::kHeadingField, "Neu");
    dialogs_.Click(kMain, main_window::kHeadingField);
    Run();
    EXPECT_EQ(caption(), "Orvalo Planer Version 1.02 – neu.kal");
}

TEST(MainWindowCaption, WithoutAFileOnlyTheMark) {
    EXPECT_EQ(MainWindowCaption("", false), "Orvalo Planer Version 1.02");
    EXPECT_EQ(MainWindowCaption("", true), "Orvalo Planer Version 1.02 – *");
    EXPECT_EQ(MainWindowCaption("/home/a/Kalender/familie2027.kal", true),
              "Orvalo Planer Version 1.02 – familie2027.kal*");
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
        // Edits would be lost: Return saves them.
        EXPECT_EQ(dialogs_.alerts[0].defaultButton, 3);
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

TEST_F(ProgramTest, KindFiveFromAFileShowsItsRadioButtonAndStays) {
    Fixture("two_month.kal", "default.kal");
    ASSERT_TRUE(Start());
    EXPECT_EQ(CheckedKindRadios(), (mw_kinds{355}));
    dialogs_.Click(kMain, main_window::kSave);  // reads the window back
    Run();
    EXPECT_EQ(Slot(slot::kCalendarKind), "5");
    dialogs_.Click(kMain, 354);
    dialogs_.Click(kMain, main_window::kSave);
    Run();
    EXPECT_EQ(Slot(slot::kCalendarKind), "4");
    EXPECT_EQ(CheckedKindRadios(), (mw_kinds{354}));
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
}  // namespace orvalo::program_test
