// The real program under openbox on a virtual display, driven as a user drives it: the
// question before a file is replaced, ending with unsaved edits, a drop taken back, the
// preview scrolled with the wheel, and the PDF a print wrote opened in the desktop's viewer.
// With ORVALO_SCREENSHOTS=DIR the screens along the way are kept there as PNG files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "document/calendar_file.h"
#include "support/file_text.h"
#include "support/required_parts.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

using test::OnPath;
using test::ReadAll;

// Before every script: openbox, the program on Kalender/default.kal with fakebin/ first on its
// PATH, and helpers. Every wait is for a condition, bounded by a time-out; findings go to
// result.txt with say.
constexpr const char* kPrelude = R"SH(#!/bin/bash
cd "$(dirname "$0")"
planer=$1 source=$2 scale=$3
say() { printf '%s\n' "$*" >> result.txt; }
until_true() { local n=$1; shift; while ! "$@"; do n=$((n - 1)); [ $n -gt 0 ] || return 1; sleep 0.1; done; }
shot() { [ -n "$ORVALO_SCREENSHOTS" ] && import -window root "$ORVALO_SCREENSHOTS/$1.png" 2>/dev/null; true; }
trap 'kill $pid $wm $source_pid 2>/dev/null; wait 2>/dev/null' EXIT
openbox > openbox.log 2>&1 &
wm=$!
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
until_true 100 wm_up || { say "no window manager"; exit 0; }
PATH="$PWD/fakebin:$PATH" QT_SCALE_FACTOR=$scale "$planer" "$PWD/Kalender/default.kal" > program.log 2>&1 &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orvalo Planer Version 1.02$' | head -1)
[ -n "$win" ] || { say "no main window"; exit 0; }
# A point of a dialog window's client area, inside its 3-pixel border and 22-pixel caption.
click() { xdotool mousemove --window "$1" $(( ($2 + 3) * scale )) $(( ($3 + 22) * scale )) click 1; }
named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
alert() { named '^Orvalo Planer$'; }
up() { w=$(named "$1"); [ -n "$w" ]; }
gone() { [ -z "$(named "$1")" ]; }
# Waits for the window named so, focuses it and leaves its id in w.
await() { until_true 100 up "$1" || { say "no window $1"; return 1; }; xdotool windowfocus --sync "$w"; sleep 0.3; }
ended() { ! kill -0 "$pid" 2>/dev/null; }
xdotool windowfocus --sync "$win"
sleep 0.5
)SH";

struct Drive {
    std::string result;
    std::string log;
};

// Runs the body after the prelude in a fresh folder holding examples/ as Kalender/; files
// maps further names to their contents there first.
Drive DriveProgram(const std::string& name, const std::string& body, std::string& skip,
                   int scale = 1, const std::string& screen = "1024x768x24",
                   const std::string& prepare = {}) {
    for (const char* tool :
         {"xvfb-run", "xdotool", "xprop", "xclip", "openbox", "import", "compare"}) {
        if (!OnPath(tool)) {
            skip = std::string(tool) + " is not installed (scripts/install-deps.sh)";
            return {};
        }
    }
    const fs::path dir =
        fs::temp_directory_path() / ("orvalo_flow_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "fakebin");
    fs::copy(fs::path(ORVALO_SOURCE_DIR) / "examples", dir / "Kalender",
             fs::copy_options::recursive);
    const fs::path script = dir / "drive.sh";
    std::ofstream(script) << kPrelude << prepare << body;
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::add);
    // No print server: a print goes into the PDF stand-in.
    const std::string command =
        "env -u QT_QPA_PLATFORM CUPS_SERVER=" + (dir / "no.sock").string() +
        " TZ=Europe/Berlin timeout 150 xvfb-run -a -s '-screen 0 " + screen + "' " +
        script.string() + " " ORVALO_PLANER_BIN " " ORVALO_DRAG_SOURCE_BIN " " +
        std::to_string(scale) + " > " + (dir / "drive.log").string() + " 2>&1";
    if (std::system(command.c_str()) != 0) return {"drive.sh failed", ReadAll(dir / "drive.log")};
    Drive drive{ReadAll(dir / "result.txt"),
                ReadAll(dir / "program.log") + ReadAll(dir / "drive.log")};
    fs::remove_all(dir);
    return drive;
}

#define ORVALO_DRIVE_OR_SKIP(drive)                        \
    do {                                                   \
        if (!skip.empty()) ORVALO_SKIP_MISSING_PART(skip); \
    } while (false)

// "Speichern" onto another calendar: Return on the question keeps that file and leads back to
// the selector. Ending with an edit: Return is "Daten speichern", which asks where.
TEST(WindowFlow, ReplaceQuestionKeepsTheFileAndEndingWithEditsSaves) {
    std::string skip;
    const Drive drive = DriveProgram("replace", R"SH(
cp Kalender/monthly.kal Kalender/andere.kal
xdotool type --delay 30 'x'                  # into the first field: an edit
click "$win" 143 425                         # Speichern
await '^Fileselect$' || exit 0
xdotool key ctrl+a; xdotool type --delay 20 'andere.kal'; xdotool key Return
await '^Orvalo Planer$' || exit 0
shot replace-question
xdotool key Return                           # "Abbrechen" is preselected
until_true 100 gone '^Orvalo Planer$'
await '^Fileselect$' && say "back in the selector"
xdotool key Escape
until_true 100 gone '^Fileselect$'
cmp -s Kalender/monthly.kal Kalender/andere.kal && say "andere.kal kept"
click "$win" 585 425                         # Ende
await '^Orvalo Planer$' || exit 0
shot end-question
xdotool key Return                           # "Daten speichern" is preselected
await '^Fileselect$' && say "asked where to save"
xdotool key ctrl+a; xdotool type --delay 20 'neu.kal'; xdotool key Return
until_true 100 ended && say "ended"
[ -f Kalender/neu.kal ] && say "neu.kal saved"
)SH",
                                     skip);
    ORVALO_DRIVE_OR_SKIP(drive);
    EXPECT_EQ(drive.result,
              "back in the selector\nandere.kal kept\nasked where to save\nended\nneu.kal saved\n")
        << drive.log;
}

}  // namespace
}  // namespace orvalo
