// The real program under a window manager, driven by keys only: Escape closes each settings
// window, Alt+F4 and the close box ask the end question, a print reaches a PDF without the
// mouse, and every window lies wholly on a small screen at a desktop scale of 2.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/file_text.h"
#include "support/required_parts.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

using test::OnPath;
using test::ReadAll;

// Runs body (bash) beside the real program started on Kalender/default.kal, a copy of
// examples/, on a virtual screen of the given size with openbox; the body writes its findings
// into result.txt, which is returned. skip tells why nothing ran.
std::string Drive(const std::string& name, const std::string& screen, const std::string& env,
                  const std::string& body, std::string& skip) {
    for (const char* tool : {"xvfb-run", "xdotool", "openbox"}) {
        if (!OnPath(tool)) {
            skip = std::string(tool) + " is not installed (scripts/install-deps.sh)";
            return {};
        }
    }
    const fs::path dir =
        fs::temp_directory_path() / ("orvalo_keys_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(ORVALO_SOURCE_DIR) / "examples", dir / "Kalender",
             fs::copy_options::recursive);
    const fs::path script = dir / "drive.sh";
    std::ofstream(script) << R"SH(#!/bin/bash
cd "$(dirname "$0")"
: > result.txt
openbox > openbox.log 2>&1 &
wm=$!
sleep 1
)SH" << env << R"SH( "$1" "$PWD/Kalender/default.kal" > program.log 2>&1 &
pid=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orvalo Planer Version 1.02' | head -1)
if [ -z "$main" ]; then echo "no main window" > result.txt; kill $pid $wm; exit 0; fi
sleep 1
# Whether a window of exactly this name is shown, waiting up to 5 s for the wanted answer.
shown() { timeout 5 xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null 2>&1 && echo yes || echo no; }
gone() { for i in $(seq 25); do xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || { echo yes; return; }; sleep 0.2; done; echo no; }
running() { kill -0 $pid 2>/dev/null && echo yes || echo no; }
)SH" << body << R"SH(
kill $pid $wm 2>/dev/null
wait $pid 2>/dev/null
exit 0
)SH";
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::add);
    const std::string command = "env -u QT_QPA_PLATFORM timeout 120 xvfb-run -a -s '-screen 0 " +
                                screen + "x24' " + script.string() + " " + ORVALO_PLANER_BIN;
    if (std::system(command.c_str()) != 0) return "script failed: " + ReadAll(dir / "program.log");
    std::string result = ReadAll(dir / "result.txt");
    fs::remove_all(dir);
    return result;
}

TEST(Keyboard, EscapeClosesEachSettingsWindowAndAltF4AndTheCloseBoxAskTheEndQuestion) {
    std::string skip;
    const std::string result = Drive("escape", "1024x768", "", R"SH(
xdotool key alt+d
echo "printer settings: $(shown Druckereinstellung)" >> result.txt
xdotool key Escape
echo "closed by Escape: $(gone Druckereinstellung)" >> result.txt
xdotool key alt+o
echo "holiday window: $(shown Einstellungen)" >> result.txt
xdotool key Escape
echo "closed by Escape: $(gone Einstellungen)" >> result.txt
xdotool key alt+F4
echo "end question: $(shown 'Orvalo Planer')" >> result.txt
xdotool key Escape
echo "question answered: $(gone 'Orvalo Planer'), running: $(running)" >> result.txt
# The alert's buttons have their letters too: Alt+A is "Abbruch".
xdotool key alt+F4
shown 'Orvalo Planer' > /dev/null
xdotool key alt+a
echo "Alt+A answers: $(gone 'Orvalo Planer'), running: $(running)" >> result.txt
# The close box at the caption's right end: 3 pixels of border, a box 15 pixels square.
xdotool mousemove --window "$main" $((638 - 3 - 2 - 8)) $((3 + 2 + 8)) click 1
echo "close box asks: $(shown 'Orvalo Planer')" >> result.txt
xdotool key Return
for i in $(seq 25); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
echo "ended by Return: $([ "$(running)" = no ] && echo yes || echo no)" >> result.txt
)SH",
                                     skip);
    if (!skip.empty()) ORVALO_SKIP_MISSING_PART(skip);
    EXPECT_EQ(result,
              "printer settings: yes\n"
              "closed by Escape: yes\n"
              "holiday window: yes\n"
              "closed by Escape: yes\n"
              "end question: yes\n"
              "question answered: yes, running: yes\n"
              "Alt+A answers: yes, running: yes\n"
              "close box asks: yes\n"
              "ended by Return: yes\n");
}

// From the start to a PDF with keys only: the pocket calendar by its letter, "Drucken" by its
// letter, Shift+Tab from the first control back past the months, "PDF öffnen" and the printer's
// margin to the target, Down for "PDF-Datei",
// Return for the preselected "Ok", the file's name typed into the file selector and Return.
TEST(Keyboard, APrintReachesAPdfWithKeysOnly) {
    std::string skip;
    const std::string result = Drive("print", "1600x1000", "", R"SH(
xdotool key alt+c alt+d
echo "printer settings: $(shown Druckereinstellung)" >> result.txt
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Down Return
echo "file selector: $(shown Fileselect)" >> result.txt
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "$PWD/taschen.pdf"
xdotool key Return
for i in $(seq 50); do [ -s taschen.pdf ] && break; sleep 0.2; done
sleep 1
echo "pdf: $(head -c 5 taschen.pdf 2>/dev/null)" >> result.txt
xdotool key Escape
echo "closed by Escape: $(gone Druckereinstellung)" >> result.txt
)SH",
                                     skip);
    if (!skip.empty()) ORVALO_SKIP_MISSING_PART(skip);
    EXPECT_EQ(result,
              "printer settings: yes\n"
              "file selector: yes\n"
              "pdf: %PDF-\n"
              "closed by Escape: yes\n");
}

// At a desktop scale of 2 a 1024 × 768 screen is 512 × 384 for the program: each window lies
// wholly on it, the larger ones with their contents scrolling.
TEST(Keyboard, EveryWindowLiesOnASmallScreenAtScaleTwo) {
    std::string skip;
    const std::string result = Drive("scale", "1024x768", "QT_SCALE_FACTOR=2", R"SH(
# Whether the window lies wholly on the 1024 × 768 screen (in device pixels).
inside() {
  local w; w=$(timeout 5 xdotool search --sync --onlyvisible --name "^$1" | head -1)
  [ -z "$w" ] && { echo missing; return; }
  eval "$(xdotool getwindowgeometry --shell "$w")"
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1024 ] && [ $((Y + HEIGHT)) -le 768 ] && echo yes || echo "no: $X $Y $WIDTH $HEIGHT"
}
echo "main: $(inside 'Orvalo Planer Version 1.02')" >> result.txt
xdotool key alt+d
echo "printer settings: $(inside Druckereinstellung)" >> result.txt
xdotool key Escape
sleep 0.5
xdotool key alt+o
echo "holiday window: $(inside Einstellungen)" >> result.txt
xdotool key Escape
sleep 0.5
xdotool key alt+a
[ "$(shown 'Orvalo Planer')" = yes ] && xdotool key Return  # 200 %
echo "preview: $(inside 'Orvalo Planer 1.02$')" >> result.txt
)SH",
                                     skip);
    if (!skip.empty()) ORVALO_SKIP_MISSING_PART(skip);
    EXPECT_EQ(result,
              "main: yes\n"
              "printer settings: yes\n"
              "holiday window: yes\n"
              "preview: yes\n");
}

}  // namespace
}  // namespace orvalo
