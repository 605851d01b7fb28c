#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/calendar_file.h"
#include "fonts/freetype_text_measurer.h"
#include "output/recording_canvas.h"
#include "platform_qt/qt_picture_decoder.h"
#include "support/render_process.h"
#include "support/scripted_dialogs.h"
#include "windows/main_window.h"
#include "windows/program.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

struct BrokenFile {
    const char* name;
    const char* why;
    bool refused;
};

// Every way a file can fail the import, and a file that holds nothing for the year.
const BrokenFile kBrokenFiles[] = {
    {"brief.vcf", "a letter, no vCard", true},
    {"leer.ics", "empty", true},
    {"ordner.ics", "a folder", true},
    {"rohr.ics", "a FIFO, which must neither hang nor be read", true},
    {"fehlt.vcf", "missing", true},
    {"gross.ics", "larger than any calendar export", true},
    {"alt.ics", "only an event of 1999", false},
};

// A file dropped onto the day-info field and the same file given to orvalo-render --import
// are told the same: the alert's lines are the command line's message, word for word, so a
// user who was sent a broken file reads one thing wherever they try it.
TEST(DropImportMessage, ADroppedFileIsToldAsOrvaloRenderImportTellsIt) {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    const fs::path old = fs::current_path();
    const fs::path dir =
        fs::temp_directory_path() / ("orvalo_drop_message_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    Document doc;
    doc.table.SetSlot(slot::kYear, "2027");
    doc.table.SetSlot(slot::kDayInfo, "3.5 Zahnarzt");
    doc.table.SetSlot(slot::kCalendarKind, "1");
    ASSERT_EQ(SaveCalendarFile(doc, "default.kal"), FileResult::Ok);
    std::ofstream("brief.vcf") << "Liebe Oma,\n";
    std::ofstream("leer.ics").flush();
    fs::create_directory("ordner.ics");
    ASSERT_EQ(::mkfifo("rohr.ics", 0600), 0);
    std::ofstream("gross.ics") << "BEGIN:VCALENDAR\r\n";
    fs::resize_file("gross.ics", 17 * 1024 * 1024);
    std::ofstream("alt.ics") << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n"
                                "DTSTART;VALUE=DATE:19990501\r\nSUMMARY:Alt\r\nEND:VEVENT\r\n"
                                "END:VCALENDAR\r\n";
    std::vector<std::string> files;
    std::vector<std::string> args = {(dir / "default.kal").string(), "--days"};
    for (const BrokenFile& f : kBrokenFiles) {
        files.push_back((dir / f.name).string());
        args.insert(args.end(), {"--import", files.back()});
    }

    ScriptedDialogs dialogs{ScreenSize{1024, 768}};
    Recording printed;
    FreeTypeTextMeasurer measurer;
    RecordingPrinter printer{printed, DeviceInfo{827, 1169, 210, 297, 100, 100}, measurer};
    PrinterHookup hookup{&printer, nullptr, nullptr};
    QtPictureDecoder decoder;
    auto program = std::make_unique<Program>(dialogs, hookup, decoder);
    ASSERT_TRUE(program->Start());
    dialogs.DropFiles(window::kMain, main_window::kDayInfoField, files);
    program->DispatchPending();

    const test::RenderRun render = test::RunRender(args, dir.string(), {{"TZ", "Europe/Berlin"}});
    EXPECT_EQ(render.exitCode, 2) << render.err;
    std::vector<std::string> lines;
    std::istringstream err(render.err);
    for (std::string line; std::getline(err, line);)
        if (line.rfind("orvalo-render: ", 0) == 0) lines.push_back(line);

    ASSERT_EQ(dialogs.alerts.size(), std::size(kBrokenFiles));
    ASSERT_EQ(lines.size(), std::size(kBrokenFiles)) << render.err;
    for (std::size_t i = 0; i < std::size(kBrokenFiles); ++i) {
        SCOPED_TRACE(std::string(kBrokenFiles[i].name) + ": " + kBrokenFiles[i].why);
        const auto& alert = dialogs.alerts[i];
        EXPECT_EQ(alert.kind, kBrokenFiles[i].refused ? AlertKind::Stop : AlertKind::Information);
        EXPECT_NE(alert.text.find("|" + files[i] + "|"), std::string::npos) << alert.text;
        std::string oneLine = alert.text;
        for (char& c : oneLine)
            if (c == '|') c = ' ';
        EXPECT_EQ(lines[i], "orvalo-render: " + oneLine);
    }
    // Nothing refused or empty reached the notes, and the status line says why of each.
    EXPECT_EQ(dialogs.TextOf(window::kMain, main_window::kDayInfoField), "3.5 Zahnarzt");
    EXPECT_EQ(dialogs.TextOf(window::kMain, main_window::kStatusLine),
              "Nichts eingefügt: brief.vcf ist keine iCalendar- oder vCard-Datei; leer.ics ist "
              "keine iCalendar- oder vCard-Datei; ordner.ics kann nicht gelesen werden; rohr.ics "
              "kann nicht gelesen werden; fehlt.vcf wurde nicht gefunden; gross.ics ist zu groß "
              "für den Import; alt.ics enthält keine Termine oder Geburtstage für 2027");

    program.reset();
    fs::current_path(old);
    fs::remove_all(dir);
    unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace orvalo
