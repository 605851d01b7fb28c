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

// The real program under a real window manager, started on a calendar file in another
// folder, as the desktop entry starts it: it shows that file, takes its folder as the current
// directory, and its windows get no frame of the window manager's, so no minimise or maximise
// buttons either (openbox puts them on every frame it draws): the window draws its own caption
// with its one close box.
TEST(WindowManager, StartsOnTheGivenFileWithoutTitleBarButtons) {
    for (const char* tool : {"xvfb-run", "xdotool", "xprop", "openbox"})
        if (!OnPath(tool))
            ORVALO_SKIP_MISSING_PART(tool << " is not installed (scripts/install-deps.sh)");

    const fs::path dir = fs::temp_directory_path() / ("orvalo_wm_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Kalender");
    fs::copy(fs::path(ORVALO_SOURCE_DIR) / "examples", dir / "Kalender",
             fs::copy_options::recursive);
    fs::rename(dir / "Kalender" / "default.kal", dir / "Kalender" / "familie2027.kal");

    const fs::path script = dir / "drive.sh";
    std::ofstream(script) << R"SH(#!/bin/bash
cd "$(dirname "$0")"
openbox > openbox.log 2>&1 &
wm=$!
sleep 1
"$1" "$PWD/Kalender/familie2027.kal" > program.log 2>&1 &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orvalo Planer Version 1.02( – .*)?$' | head -1)
if [ -z "$win" ]; then echo "no window" > result.txt; kill $pid $wm; exit 0; fi
sleep 1
xprop -id "$win" _NET_FRAME_EXTENTS > result.txt
readlink "/proc/$pid/cwd" >> result.txt
kill $pid $wm
wait $pid 2>/dev/null
exit 0
)SH";
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::add);
    const std::string command =
        "env -u QT_QPA_PLATFORM timeout 60 xvfb-run -a -s '-screen 0 1024x768x24' " +
        script.string() + " " + ORVALO_PLANER_BIN;
    ASSERT_EQ(std::system(command.c_str()), 0);

    // No file selector came first: the window of the given file was found at once, and
    // openbox drew no frame (a frame of its own would have a title bar 20 pixels high).
    EXPECT_EQ(ReadAll(dir / "result.txt"),
              "_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0\n" + (dir / "Kalender").string() + "\n")
        << ReadAll(dir / "program.log");
    fs::remove_all(dir);
}

// Under a real window manager the end question takes Escape as its "Abbruch": the program
// keeps running with its window; Return takes the default " Ende " and ends it.
TEST(WindowManager, EscapeAnswersTheEndQuestionWithAbbruch) {
    for (const char* tool : {"xvfb-run", "xdotool", "openbox"})
        if (!OnPath(tool))
            ORVALO_SKIP_MISSING_PART(tool << " is not installed (scripts/install-deps.sh)");

    const fs::path dir =
        fs::temp_directory_path() / ("orvalo_wm_escape_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(ORVALO_SOURCE_DIR) / "examples", dir / "Kalender",
             fs::copy_options::recursive);

    const fs::path script = dir / "drive.sh";
    std::ofstream(script) << R"SH(#!/bin/bash
cd "$(dirname "$0")"
openbox > openbox.log 2>&1 &
wm=$!
sleep 1
"$1" "$PWD/Kalender/default.kal" > program.log 2>&1 &
pid=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orvalo Planer Version 1.02( – .*)?$' | head -1)
if [ -z "$main" ]; then echo "no window" > result.txt; kill $pid $wm; exit 0; fi
sleep 1
# "Ende" in the client area: 3 pixels of border and 22 of caption above and left of it.
ende() { xdotool mousemove --window "$main" $((3 + 550 + 35)) $((22 + 410 + 15)) click 1; }
alert() { timeout 10 xdotool search --sync --onlyvisible --name '^Orvalo Planer$' | head -1; }
ende
box=$(alert)
[ -n "$box" ] && xdotool windowactivate --sync "$box" key Escape
for i in $(seq 20); do xdotool search --onlyvisible --name '^Orvalo Planer$' >/dev/null || break; sleep 0.5; done
if kill -0 $pid 2>/dev/null; then echo "running after Escape" > result.txt; else echo "ended by Escape" > result.txt; fi
xdotool search --onlyvisible --name '^Orvalo Planer$' >/dev/null && echo "question still open" >> result.txt
ende
box=$(alert)
[ -n "$box" ] && xdotool windowactivate --sync "$box" key Return
for i in 1 2 3 4 5 6 7 8 9 10; do kill -0 $pid 2>/dev/null || break; sleep 0.5; done
if kill -0 $pid 2>/dev/null; then echo "running after Return" >> result.txt; kill $pid; else echo "ended by Return" >> result.txt; fi
kill $wm
wait $pid 2>/dev/null
exit 0
)SH";
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::add);
    const std::string command =
        "env -u QT_QPA_PLATFORM timeout 90 xvfb-run -a -s '-screen 0 1024x768x24' " +
        script.string() + " " + ORVALO_PLANER_BIN;
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadAll(dir / "result.txt"), "running after Escape\nended by Return\n")
        << ReadAll(dir / "program.log");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orvalo
