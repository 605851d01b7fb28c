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
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orvalo Planer Version 1.02( – .*)?$' | head -1)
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
    std::ofstream(script) << kPrelude << prepare << body << "\nexit 0\n";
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
click "$win" 460 20                          # the heading
xdotool key End; xdotool type --delay 30 ' x'  # an edit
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

// A holiday file dragged from another program onto the day-info field: the line at the bottom
// says what came in, the field shows it, and one Ctrl+Z there takes the whole drop back.
TEST(WindowFlow, ARealDropIsShownAndOneCtrlZTakesItBack) {
    const std::string ics = std::string(ORVALO_TEST_DATA) + "/import/summer_holidays.ics";
    std::string skip;
    const Drive drive = DriveProgram("drop", R"SH(
read_field() {
  click "$win" 160 320
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.3
  timeout 5 xclip -o -selection clipboard
}
before=$(read_field)
xdotool key ctrl+Home
"$source" ")SH" + ics + R"SH(" > source.log 2>&1 &
source_pid=$!
await '^Ziehquelle$' || exit 0
xdotool windowmove --sync "$w" 880 680
xdotool mousemove --sync --window "$w" 60 40 mousedown 1
eval "$(xdotool getwindowgeometry --shell "$win")"
fx=$((X + 168)) fy=$((Y + 342))
for p in "$((X - 40)) $((Y + HEIGHT + 40))" "$((X - 40)) $fy" "$((X + 6)) $fy" "$fx $fy"; do
  xdotool mousemove $p
done
nudge() { grep -q '^accepted$' source.log && return 0; xdotool mousemove_relative -- 1 0; return 1; }
until_true 100 nudge || say "not accepted"
xdotool mouseup 1
source_gone() { ! kill -0 "$source_pid" 2>/dev/null; }
until_true 200 source_gone || say "source still running"
# Whether the status line at the bottom holds any text: dark pixels on its grey.
status_ink() {
  import -window "$win" -crop 600x20+13+468 +repage status.png 2>/dev/null
  convert status.png -colorspace gray -threshold 40% -format '%[fx:mean < 1 ? 1 : 0]' info:
}
inked() { [ "$(status_ink)" = 1 ]; }
blank() { [ "$(status_ink)" = 0 ]; }
# A loaded machine may take a while: each finding is waited for, bounded.
until_true 50 inked && say "status says it"
shot drop
holds_drop() { after=$(read_field); case "$after" in *"Sommerferien Bayern"*) return 0 ;; esac; return 1; }
until_true 20 holds_drop && say "dropped"
click "$win" 160 320
xdotool key ctrl+z
taken_back() { undone=$(read_field); [ "$undone" = "$before" ]; }
until_true 20 taken_back && say "taken back"
until_true 50 blank && say "status cleared"
shot undone
)SH",
                                     skip);
    ORVALO_DRIVE_OR_SKIP(drive);
    EXPECT_EQ(drive.result, "status says it\ndropped\ntaken back\nstatus cleared\n") << drive.log;
}

// The preview at a desktop scale of 2: the wheel scrolls it by whole scroll steps (three a
// notch, as over its bar), drawn in the screen's own pixels; Escape closes it.
TEST(WindowFlow, ThePreviewScrollsWithTheWheelAndEscapeClosesIt) {
    std::string skip;
    const Drive drive = DriveProgram("preview", R"SH(
click "$win" 413 425                         # Anzeige
await '^Orvalo Planer$' || exit 0
xdotool key Return                           # 200 %
await '^Orvalo Planer 1.02$' || exit 0
p=$w
sleep 1
shot preview
import -window "$p" before.png
eval "$(xdotool getwindowgeometry --shell "$p")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
xdotool click 5
sleep 1
shot preview-wheel
import -window "$p" after.png
# Which upward shift of the first picture the second one is: the surface's left part, clear
# of the bars, compared row band by row band.
h=$((HEIGHT - 200))
best=none
for k in $(seq 1 6); do
  d=$((k * 30))
  convert before.png -crop 800x${h}+0+$d +repage b.png
  convert after.png -crop 800x${h}+0+0 +repage a.png
  ae=$(compare -metric AE b.png a.png null: 2>&1 | cut -d' ' -f1)
  [ "${ae%.*}" -lt 2000 ] 2>/dev/null && { best=$k; break; }
done
say "moved up by $best steps"
# Ctrl+wheel up: 300 %, with no question.
xdotool keydown ctrl click 4 keyup ctrl
sleep 1
shot preview-zoomed
import -window "$p" zoomed.png
ae=$(compare -metric AE after.png zoomed.png null: 2>&1 | cut -d' ' -f1)
[ "${ae%.*}" -gt 10000 ] 2>/dev/null && [ -z "$(alert)" ] && say "zoomed without a question"
xdotool key Escape
until_true 100 gone '^Orvalo Planer 1.02$' && say "closed by Escape"
)SH",
                                     skip, 2, "1600x1000x24");
    ORVALO_DRIVE_OR_SKIP(drive);
    // One notch: three lines of 30 device pixels. A picture drawn at the desktop's logical
    // pixels and blown up would have moved twice as far on the screen.
    EXPECT_EQ(drive.result, "moved up by 3 steps\nzoomed without a question\nclosed by Escape\n")
        << drive.log;
}

// The wall calendar without a printer: both sheets go into one PDF without the second-sheet
// question, and "PDF öffnen" hands that file to the desktop's opener.
TEST(WindowFlow, PdfOeffnenOpensThePrintedPdfInTheDesktopsViewer) {
    std::string skip;
    const Drive drive = DriveProgram("open", R"SH(
click "$win" 233 425                         # Drucken
await '^Druckereinstellung$' || exit 0
s=$w
click "$s" 355 265                           # Ok
await '^Orvalo Planer$' || exit 0            # where the pages went
shot printed
xdotool key Return
until_true 100 gone '^Orvalo Planer$'
sleep 0.5
[ -z "$(alert)" ] && say "no second question"
shot pdf-printed
click "$s" 390 336                           # PDF öffnen
opened() { [ -s opened.txt ]; }
until_true 100 opened && say "opened $(cat opened.txt)"
pdfinfo Kalender/default.pdf 2>/dev/null | grep '^Pages:' | tr -s ' ' >> result.txt
)SH",
                                     skip, 1, "1024x768x24",
                                     R"SH(
printf '#!/bin/sh\necho "$@" > "%s/opened.txt"\n' "$PWD" > fakebin/xdg-open
chmod +x fakebin/xdg-open
)SH");
    ORVALO_DRIVE_OR_SKIP(drive);
    EXPECT_NE(drive.result.find("no second question\n"), std::string::npos) << drive.log;
    EXPECT_NE(drive.result.find("/Kalender/default.pdf\n"), std::string::npos)
        << drive.result << drive.log;
    EXPECT_NE(drive.result.find("Pages: 2\n"), std::string::npos) << drive.result;
}

}  // namespace
}  // namespace orvalo
