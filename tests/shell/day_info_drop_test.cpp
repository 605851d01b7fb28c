#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/calendar_file.h"
#include "fonts/freetype_text_measurer.h"
#include "output/recording_canvas.h"
#include "platform_qt/qt_picture_decoder.h"
#include "shell/qt_dialogs.h"
#include "support/scripted_dialogs.h"
#include "windows/main_window.h"
#include "windows/program.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;
constexpr int kMain = window::kMain;
constexpr int kDayInfo = main_window::kDayInfoField;

std::string Fixture(const char* name) { return std::string(ORVALO_TEST_DATA) + "/import/" + name; }

// The program in a fresh current directory with a start document of its own; times are
// Berlin's.
class DayInfoDrop : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("orvalo_drop_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        Document doc;
        doc.table.SetSlot(slot::kYear, "2027");
        doc.table.SetSlot(slot::kDayInfo, "24.12 Bescherung\r\n3.5 Zahnarzt");
        doc.table.SetSlot(slot::kCalendarKind, "1");
        ASSERT_EQ(SaveCalendarFile(doc, "default.kal"), FileResult::Ok);
        program_ = std::make_unique<Program>(dialogs_, hookup_, decoder_);
        ASSERT_TRUE(program_->Start());
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
        unsetenv("TZ");
        tzset();
    }
    void Drop(std::vector<std::string> files) {
        dialogs_.DropFiles(kMain, kDayInfo, std::move(files));
        program_->DispatchPending();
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

TEST_F(DayInfoDrop, DroppedFilesJoinTheNotesOfTheYearTypedAndTwiceChangesNothing) {
    // The year typed but not yet saved counts, and so do notes typed a moment ago.
    dialogs_.Type(kMain, 213, "2028");
    dialogs_.Type(kMain, kDayInfo, "24.12 Bescherung\r\n3.5 Zahnarzt\r\n12.7. Eis essen");
    Drop({Fixture("umlauts_21.vcf"), Fixture("yearly_birthday.ics")});
    const std::string expected =
        "24.12 Bescherung\r\n3.5 Zahnarzt; Geburtstag Oma\r\n12.7. Eis essen; Geburtstag Jürgen "
        "Müller-Lüdenscheid";
    EXPECT_EQ(dialogs_.TextOf(kMain, kDayInfo), expected);
    EXPECT_EQ(program_->doc().table.Slot(slot::kDayInfo), expected);
    EXPECT_TRUE(dialogs_.alerts.empty());
    Drop({Fixture("yearly_birthday.ics"), Fixture("umlauts_21.vcf")});
    EXPECT_EQ(dialogs_.TextOf(kMain, kDayInfo), expected);
}

// The line at the bottom says what came in, the field shows the first line the drop changed,
// and one Ctrl+Z there takes the whole drop back, the line's news with it. Dropped again,
// the line says why nothing came.
TEST_F(DayInfoDrop, TheStatusLineSaysWhatCameInAndOneUndoTakesTheDropBack) {
    const std::string typed = dialogs_.TextOf(kMain, kDayInfo);
    Drop({Fixture("umlauts_21.vcf"), Fixture("yearly_birthday.ics")});
    EXPECT_EQ(dialogs_.TextOf(kMain, main_window::kStatusLine),
              "1 Geburtstag aus umlauts_21.vcf und 1 Termin aus yearly_birthday.ics eingefügt");
    const ScriptedDialogs::Control* field = dialogs_.FindWindow(kMain)->Find(kDayInfo);
    EXPECT_EQ(field->shownLine, 1);  // "3.5 Zahnarzt; Geburtstag Oma"
    ASSERT_EQ(field->undoTexts.size(), 1u);

    dialogs_.Undo(kMain, kDayInfo);
    EXPECT_EQ(dialogs_.TextOf(kMain, kDayInfo), typed);
    dialogs_.Click(kMain, 352);  // any next event
    program_->DispatchPending();
    EXPECT_EQ(dialogs_.TextOf(kMain, main_window::kStatusLine), "");

    Drop({Fixture("summer_holidays.ics")});
    Drop({Fixture("summer_holidays.ics"), (dir_ / "fehlt.ics").string()});
    EXPECT_EQ(dialogs_.TextOf(kMain, main_window::kStatusLine),
              "Nichts eingefügt: der Termin aus summer_holidays.ics steht schon im Feld; "
              "fehlt.ics wurde nicht gefunden");
}

// Only the first line of a date prints: a second one is pointed out as soon as the program
// sees it, and the hint goes with it.
TEST_F(DayInfoDrop, ADateOnTwoLinesIsPointedOut) {
    dialogs_.Type(kMain, kDayInfo, "24.12 Bescherung\r\n3.5 Zahnarzt\r\n24.12. Oma kommt");
    dialogs_.Click(kMain, 352);
    program_->DispatchPending();
    EXPECT_EQ(dialogs_.TextOf(kMain, main_window::kStatusLine),
              "24.12. steht zweimal – gedruckt wird nur die erste Zeile");
    dialogs_.Type(kMain, kDayInfo, "24.12 Bescherung; Oma kommt\r\n3.5 Zahnarzt");
    dialogs_.Click(kMain, 352);
    program_->DispatchPending();
    EXPECT_EQ(dialogs_.TextOf(kMain, main_window::kStatusLine), "");
}

TEST_F(DayInfoDrop, ARefusedFileIsNamedInAStopAlertAndTheOthersStillCome) {
    const std::string letter = (dir_ / "brief.vcf").string();
    std::ofstream(letter) << "Liebe Oma,\n";
    Drop({letter, Fixture("yearly_birthday.ics")});
    ASSERT_EQ(dialogs_.alerts.size(), 1u);
    EXPECT_EQ(dialogs_.alerts[0].kind, AlertKind::Stop);
    EXPECT_EQ(dialogs_.alerts[0].text,
              "Die Datei|" + letter + "|ist keine iCalendar- oder vCard-Datei.");
    EXPECT_EQ(dialogs_.TextOf(kMain, kDayInfo), "24.12 Bescherung\r\n3.5 Zahnarzt; Geburtstag Oma");
}

TEST_F(DayInfoDrop, DropsElsewhereDoNothing) {
    dialogs_.DropFiles(kMain, main_window::kHeadingField, {Fixture("yearly_birthday.ics")});
    program_->DispatchPending();
    EXPECT_EQ(dialogs_.TextOf(kMain, kDayInfo), "24.12 Bescherung\r\n3.5 Zahnarzt");
}

// The real field: dropped files become one event with their paths, and no link is pasted.
TEST(QtDayInfoDrop, DroppedFilesBecomeOneEvent) {
    QtDialogs dialogs;
    dialogs.OpenWindow(MainWindowSpec({1024, 768}));
    dialogs.ShowWindow(kMain);
    auto* field = qobject_cast<QPlainTextEdit*>(dialogs.ControlWidget(kMain, kDayInfo));
    ASSERT_NE(field, nullptr);
    field->setPlainText(QStringLiteral("3.5 Zahnarzt"));
    // A change of the field is told, so the status line can follow it.
    Event changed;
    ASSERT_TRUE(dialogs.TakeQueued(changed));
    EXPECT_EQ(changed.kind, EventKind::Command);
    EXPECT_EQ(changed.controlId, kDayInfo);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/Geburtstage Müller.vcf")),
                  QUrl(QStringLiteral("https://example.invalid/x.ics")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/ferien.ics"))});
    const QPoint at = field->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field->viewport(), &drop);
    Event e;
    ASSERT_TRUE(dialogs.TakeQueued(e));
    EXPECT_EQ(e.kind, EventKind::FileDrop);
    EXPECT_EQ(e.window, kMain);
    EXPECT_EQ(e.controlId, kDayInfo);
    EXPECT_EQ(e.files,
              (std::vector<std::string>{"/tmp/Geburtstage Müller.vcf", "/tmp/ferien.ics"}));
    EXPECT_FALSE(dialogs.TakeQueued(e));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("3.5 Zahnarzt"));
}

}  // namespace
}  // namespace orvalo
