#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "document/calendar_file.h"
#include "support/file_text.h"
#include "support/required_parts.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

using test::OnPath;

using test::ReadAll;

// Runs drive.sh (written into a copy of examples/) beside the real program on a virtual
// display; the script leaves its findings in result.txt. Empty when the tools are missing.
std::string DriveProgram(const std::string& name, const std::string& body, std::string& skip) {
    for (const char* tool : {"xvfb-run", "xdotool", "xclip"}) {
        if (!OnPath(tool)) {
            skip = std::string(tool) + " is not installed (scripts/install-deps.sh)";
            return {};
        }
    }
    const fs::path dir =
        fs::temp_directory_path() / ("orvalo_gui_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(fs::path(ORVALO_SOURCE_DIR) / "examples", dir, fs::copy_options::recursive);
    const fs::path script = dir / "drive.sh";
    std::ofstream(script) << R"SH(#!/bin/bash
cd "$(dirname "$0")"
"$1" > program.log 2>&1 &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orvalo Planer Version 1.02( – .*)?$' | head -1)
if [ -z "$win" ]; then echo "no window" > result.txt; kill $pid; exit 0; fi
# At a point of a dialog window's client area, inside its own 3-pixel border and 22-pixel caption.
click() { xdotool mousemove --window "$1" $(($2 + 3)) $(($3 + 22)) click 1; sleep 0.3; }
# The alerts are the windows named just "Orvalo Planer"; answers one with its default button.
alert() { xdotool search --onlyvisible --name '^Orvalo Planer$' 2>/dev/null | head -1; }
answer() { xdotool windowfocus --sync "$1" 2>/dev/null; sleep 0.2; xdotool key Return; sleep 0.5; }
)SH" << body << R"SH(
kill $pid
wait $pid 2>/dev/null
exit 0
)SH";
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::add);
    const std::string command =
        "env -u QT_QPA_PLATFORM timeout 120 xvfb-run -a -s '-screen 0 1024x768x24' " +
        script.string() + " " + ORVALO_PLANER_BIN;
    if (std::system(command.c_str()) != 0) return "drive.sh failed";
    std::string result = ReadAll(dir / "result.txt") + ReadAll(dir / "program.log");
    fs::remove_all(dir);
    return result;
}

// The real program on a virtual display, started in a copy of examples/: its main window must
// come up at once (no file selector) with the example calendar in its fields. The year and
// heading fields are read back through the clipboard as a user would copy them.
TEST(GuiStart, MainWindowShowsTheExampleCalendar) {
    Document expected;
    ASSERT_EQ(LoadCalendarFile(expected, ORVALO_SOURCE_DIR "/examples/default.kal"),
              FileResult::Ok);
    ASSERT_FALSE(expected.table.Slot(slot::kYear).empty());
    std::string skip;
    const std::string result = DriveProgram("start", R"SH(
read_field() {
  xdotool mousemove --window "$win" "$1" "$2" click 1
  sleep 0.3
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.3
  timeout 5 xclip -o -selection clipboard
}
year=$(read_field 143 42)
heading=$(read_field 463 42)
printf '%s\n%s\n' "$year" "$heading" > result.txt
)SH",
                                            skip);
    if (!skip.empty()) ORVALO_SKIP_MISSING_PART(skip);
    const std::string want =
        expected.table.Slot(slot::kYear) + "\n" + expected.table.Slot(slot::kHeading) + "\n";
    EXPECT_EQ(result.substr(0, want.size()), want) << result;
}

// A missing picture in the preview is told once for the opening; answering the alert brings
// no further one (the box uncovering the preview is no reason to draw it again).
TEST(GuiStart, MissingPictureInThePreviewIsToldOnce) {
    std::string skip;
    const std::string result = DriveProgram("preview", R"SH(
click "$win" 20 142                    # Monatskalender mit Bildern 12 Seiten
click "$win" 400 230                   # January's picture
xdotool type --delay 20 'bilder/fehlt.bmp'
click "$win" 410 425                   # Anzeige
a=$(timeout 10 xdotool search --sync --onlyvisible --name '^Orvalo Planer$' | head -1)
answer "$a"                            # "Welche Auflösung ?": 200%
shown=0
for i in $(seq 1 12); do
  sleep 0.5
  a=$(alert)
  if [ -n "$a" ]; then shown=$((shown + 1)); answer "$a"; fi
done
preview=$(xdotool search --onlyvisible --name '^Orvalo Planer 1.02$' | head -1)
echo "alerts $shown preview ${preview:+open}" > result.txt
)SH",
                                            skip);
    if (!skip.empty()) ORVALO_SKIP_MISSING_PART(skip);
    EXPECT_EQ(result.substr(0, result.find('\n')), "alerts 1 preview open") << result;
}

// "Drucken" with 999 copies of the day planner and no printer: "Druck abbrechen", and then
// Escape in a second print and Alt+D in a third, stop it at a page end; the band goes, no further
// file appears, and the PDF being written is gone (every file left is a whole PDF). The day planner
// runs long enough in one go; the wall calendar would stop at its second-sheet question first.
TEST(GuiStart, PrintStopsByDruckAbbrechenAndByEscape) {
    std::string skip;
    const std::string result = DriveProgram("cancel", R"SH(
files() { ls *.pdf 2>/dev/null | wc -l; }
whole() { for f in *.pdf; do [ -e "$f" ] || continue; pdfinfo "$f" >/dev/null 2>&1 || echo broken; done; }
click "$win" 350 112                   # Terminplaner - 1 Tag/Seite
for how in button escape letter; do
  click "$win" 230 425                 # Drucken
  s=$(timeout 10 xdotool search --sync --onlyvisible --name '^Druckereinstellung$' | head -1)
  click "$s" 130 200                   # Seitenanzahl
  xdotool key ctrl+a; xdotool type '999'
  click "$s" 355 265                   # Ok
  band=$(timeout 20 xdotool search --sync --onlyvisible --name 'Druckermanager' | head -1)
  sleep 3
  case $how in
    button) xdotool mousemove 939 35 click 1 ;;
    escape) xdotool key Escape ;;
    letter) xdotool key alt+d ;;  # the button's own letter
  esac
  # A loaded machine may take a while to reach the next page end: wait for the band to go.
  gone=no
  for i in $(seq 1 40); do
    sleep 0.5
    [ -z "$(xdotool search --onlyvisible --name 'Druckermanager' 2>/dev/null)" ] && { gone=yes; break; }
  done
  a=$(alert); [ -n "$a" ] && answer "$a"  # where the finished files went
  n1=$(files); sleep 2; n2=$(files)
  echo "$how band-gone $gone files-stable $([ "$n1" = "$n2" ] && echo yes || echo no) $(whole)" >> result.txt
done
)SH",
                                            skip);
    if (!skip.empty()) ORVALO_SKIP_MISSING_PART(skip);
    const std::string expected =
        "button band-gone yes files-stable yes \nescape band-gone yes files-stable yes \n"
        "letter band-gone yes files-stable yes \n";
    EXPECT_EQ(result.substr(0, expected.size()), expected) << result;
}

}  // namespace
}  // namespace orvalo
