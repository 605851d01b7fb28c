// The printer settings window and the prints it starts.

#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace orvalo::program_test {
namespace {

// ------------------------------------------------------------------ printer settings

TEST_F(ProgramTest, FreshPrinterSettingsShowNoShiftAndBarsInTheMiddle) {
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    ASSERT_TRUE(dialogs_.IsOpen(kSettings));
    const auto* w = dialogs_.FindWindow(kSettings);
    EXPECT_EQ(w->focusId, printer_settings::kHorizontalBar);  // the first control in reading order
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

// "Beginn" 8 in the main window and "Monate von … bis …": the wall calendar prints the sheet
// side that holds the months, without the prompt for a second one; months that name no range
// of the school year print nothing.
TEST_F(ProgramTest, MonthsOfASchoolYearPrintTheSheetThatHoldsThem) {
    struct Case {
        const char* first;
        const char* last;
        std::string_view alert;  // empty: printed
        const char* firstMonthPrinted;
    };
    const Case cases[] = {
        {"9", "10", "", "August"},
        {"2", "7", "", "Februar"},
        {"11", "2", "", nullptr},
        {"3", "11", kMonthRangeRefused, nullptr},
        {"13", "", kMonthRangeRefused, nullptr},
        {"Mai", "", kMonthRangeRefused, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " bis " + c.last);
        dialogs_.Reset();
        printed_ = Recording{};
        Fixture("wall.kal", "default.kal");
        ASSERT_TRUE(Start());
        dialogs_.Type(kMain, main_window::kStartMonthField, "8");
        dialogs_.Click(kMain, main_window::kPrint);
        Run();
        dialogs_.Type(kSettings, ps::kFirstMonth, c.first);
        dialogs_.Type(kSettings, ps::kLastMonth, c.last);
        dialogs_.Click(kSettings, ps::kOk);
        Run();
        if (!c.alert.empty()) {
            ASSERT_EQ(dialogs_.alerts.size(), 1u);
            EXPECT_EQ(dialogs_.alerts[0].text, c.alert);
            EXPECT_TRUE(printed_.DrewNothing());
            EXPECT_TRUE(dialogs_.IsOpen(kSettings));
        } else if (c.firstMonthPrinted != nullptr) {
            EXPECT_TRUE(dialogs_.alerts.empty());  // one side: no prompt for a second
            EXPECT_EQ(printed_.EndPages(), 1);
            EXPECT_FALSE(printed_.TextsOf(c.firstMonthPrinted, 0).empty());
        } else {
            // November to February lie on both sides.
            ASSERT_EQ(dialogs_.alerts.size(), 1u);
            EXPECT_EQ(dialogs_.alerts[0].text, kSecondSheetPrompt);
            EXPECT_EQ(printed_.EndPages(), 2);
        }
        EXPECT_EQ(Text(kMain, main_window::kStartMonthField), "8");
        fs::remove("default.kal");
    }
}

// A "Beginn" that names no month prints nothing; an empty one is January.
TEST_F(ProgramTest, ABeginnThatNamesNoMonthPrintsNothing) {
    for (const char* start : {"0", "13", "8.5", "Aug", ""}) {
        SCOPED_TRACE(start);
        dialogs_.Reset();
        printed_ = Recording{};
        Fixture("pocket.kal", "default.kal");
        ASSERT_TRUE(Start());
        dialogs_.Type(kMain, main_window::kStartMonthField, start);
        dialogs_.Click(kMain, main_window::kPrint);
        Run();
        dialogs_.Click(kSettings, ps::kOk);
        Run();
        if (std::string_view(start).empty()) {
            EXPECT_TRUE(dialogs_.alerts.empty());
            EXPECT_FALSE(printed_.TextsOf("Januar", 0).empty());
        } else {
            ASSERT_EQ(dialogs_.alerts.size(), 1u);
            EXPECT_EQ(dialogs_.alerts[0].text, kStartMonthRefused);
            EXPECT_TRUE(printed_.DrewNothing());
        }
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
         "Gedruckt in " + path},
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

// "Druckrand" is kept in kalender.par as typed, and proposes its 5 mm beside the field.
TEST_F(ProgramTest, PrinterMarginIsKeptInTheParameterFileAndProposesFiveMillimetres) {
    ASSERT_TRUE(Start());
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    EXPECT_EQ(Text(kSettings, ps::kMargin), "");
    EXPECT_EQ(Text(kSettings, ps::kMarginHint), ps::kMarginHintText);
    dialogs_.Type(kSettings, ps::kMargin, "5");
    dialogs_.Click(kSettings, ps::kCancel);
    Run();
    EXPECT_EQ(doc().holidayChoices.Entry(37), "5");
    const auto lines = CrLfLines(ReadBytes("kalender.par"));
    ASSERT_GT(lines.size(), 36u);
    EXPECT_EQ(lines[36], "5");

    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    EXPECT_EQ(Text(kSettings, ps::kMargin), "5");
    dialogs_.Type(kSettings, ps::kMargin, "");
    dialogs_.Click(kSettings, ps::kCancel);
    Run();
    EXPECT_EQ(CrLfLines(ReadBytes("kalender.par"))[36], "");
    EXPECT_TRUE(dialogs_.alerts.empty());
}

}  // namespace
}  // namespace orvalo::program_test
