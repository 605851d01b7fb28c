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

// drive.sh PROGRAM DRAG_SOURCE ALERTS FILE...: beside the real program under openbox on a
// virtual display, the drag source offers the files; xdotool presses the mouse on it, moves
// onto the day-info field, waits there until the program takes the drag and lets go. The
// ALERTS alerts the drop should bring are answered, then the field is read back through the
// clipboard. Findings go to result.txt; every wait is for a condition, bounded by a time-out.
constexpr const char* kDriveScript = R"SH(#!/bin/bash
cd "$(dirname "$0")"
planer=$1 source=$2 alerts=$3
shift 3
say() { printf '%s\n' "$*" >> result.txt; }
# What happened when, for the failure message.
note() { printf '%s %s\n' "$(date +%T.%N | cut -c1-12)" "$*" >> trace.log; }
# Polls a command for up to $1 tenths of a second.
until_true() { local n=$1; shift; while ! "$@"; do n=$((n - 1)); [ $n -gt 0 ] || return 1; sleep 0.1; done; }
trap 'kill $planer_pid $source_pid $wm 2>/dev/null; wait 2>/dev/null' EXIT
openbox > openbox.log 2>&1 &
wm=$!
# openbox is up once it names its check window on the root window.
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
until_true 100 wm_up || { say "no window manager"; exit 0; }
"$planer" > program.log 2>&1 &
planer_pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orvalo Planer Version 1.02( – .*)?$' | head -1)
[ -n "$win" ] || { say "no main window"; exit 0; }
"$source" "$@" > source.log 2>&1 &
source_pid=$!
src=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ziehquelle$' | head -1)
[ -n "$src" ] || { say "no drag source"; exit 0; }
# Below right of the main window, so neither covers the other.
xdotool windowmove --sync "$src" 880 680
xdotool mousemove --sync --window "$src" 60 40 mousedown 1
# In steps, as a hand moves, to the middle of the day-info field (its place in the window
# plus the window's own border and caption). The way runs left of the main window and in
# from its left edge, over nothing else that takes a drop, so that the drag being taken
# below means the field took it.
eval "$(xdotool getwindowgeometry --shell "$win")"
fx=$((X + 168)) fy=$((Y + 342))
for p in "$((X - 40)) $((Y + HEIGHT + 40))" "$((X - 40)) $fy" "$((X + 6)) $fy" "$fx $fy"; do
  xdotool mousemove $p
done
# The program answers each position; nudge until it has taken the drag.
nudge() { grep -q '^accepted$' source.log && return 0; xdotool mousemove_relative -- 1 0; return 1; }
until_true 100 nudge || say "not accepted"
xdotool mouseup 1
# The source quits once the program has fetched the files and said it has them.
source_gone() { ! kill -0 "$source_pid" 2>/dev/null; }
until_true 200 source_gone || say "source still running"
grep -xE 'accepted|copied|refused|finished|unfinished' source.log | tr '\n' ' ' >> result.txt
echo >> result.txt
# Polled rather than waited for with --sync: a search that meets the window of the alert
# just answered while it is destroyed fails at once.
alert() { xdotool search --onlyvisible --name '^Orvalo Planer$' 2>/dev/null | head -1; }
alert_up() { a=$(alert); [ -n "$a" ]; }
told=0
for i in $(seq 1 "$alerts"); do
  until_true 100 alert_up
  note "alert $i: ${a:-none}; visible: $(xdotool search --onlyvisible --name . 2>/dev/null | tr '\n' ' ')"
  [ -n "$a" ] || break
  told=$((told + 1))
  xdotool windowfocus --sync "$a"
  xdotool key Return
  gone() { ! xwininfo -id "$a" 2>/dev/null | grep -q IsViewable; }
  until_true 100 gone || { say "alert stays"; break; }
  note "alert $i answered"
done
say "alerts $told"
[ -z "$(alert)" ] || { say "one alert more"; note "more: $(alert)"; }
xdotool windowfocus --sync "$win"
xdotool mousemove --sync --window "$win" 168 342 click 1
xdotool key --clearmodifiers ctrl+a ctrl+c
copied() { timeout 5 xclip -o -selection clipboard > field.txt 2>/dev/null; }
until_true 100 copied || say "field not copied"
cat field.txt >> result.txt
exit 0
)SH";

// A file dragged from another program is a text/uri-list of file URLs: paths with spaces
// and umlauts come percent-encoded and must land as the files they name. The notes of the
// good files join the field as the QDropEvent test shows, and each broken file brings its
// alert without keeping the others out.
TEST(RealDrag, DroppedFilesLandInTheDayInfoFieldAndBrokenOnesAreTold) {
    for (const char* tool : {"xvfb-run", "xdotool", "xprop", "xwininfo", "xclip", "openbox"})
        if (!OnPath(tool))
            ORVALO_SKIP_MISSING_PART(tool << " is not installed (scripts/install-deps.sh)");

    const fs::path dir = fs::temp_directory_path() / ("orvalo_drag_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Document doc;
    doc.table.SetSlot(slot::kYear, "2027");
    doc.table.SetSlot(slot::kDayInfo, "24.12 Bescherung\r\n3.5 Zahnarzt");
    doc.table.SetSlot(slot::kCalendarKind, "1");
    ASSERT_EQ(SaveCalendarFile(doc, (dir / "default.kal").string()), FileResult::Ok);
    const fs::path import = fs::path(ORVALO_TEST_DATA) / "import";
    fs::copy_file(import / "umlauts_21.vcf", dir / "Geburtstage Müller.vcf");
    fs::copy_file(import / "yearly_birthday.ics", dir / "Familie #1.ics");
    std::ofstream(dir / "brief.vcf") << "Liebe Oma,\n";
    std::ofstream(dir / "leer.ics").flush();

    const fs::path script = dir / "drive.sh";
    std::ofstream(script) << kDriveScript;
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::add);
    std::string command = "cd '" + dir.string() +
                          "' && env -u QT_QPA_PLATFORM TZ=Europe/Berlin timeout 120 xvfb-run -a "
                          "-s '-screen 0 1024x768x24' ./drive.sh " ORVALO_PLANER_BIN
                          " " ORVALO_DRAG_SOURCE_BIN " 2";
    for (const char* file : {"brief.vcf", "Geburtstage Müller.vcf", "leer.ics", "Familie #1.ics"})
        command += " '" + (dir / file).string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    EXPECT_EQ(ReadAll(dir / "result.txt"),
              "accepted copied finished \n"
              "alerts 2\n"
              "24.12 Bescherung\n3.5 Zahnarzt; Geburtstag Oma\n"
              "12.7. Geburtstag Jürgen Müller-Lüdenscheid")
        << ReadAll(dir / "trace.log") << ReadAll(dir / "program.log")
        << ReadAll(dir / "source.log");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orvalo
