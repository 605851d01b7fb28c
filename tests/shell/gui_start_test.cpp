#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "document/calendar_file.h"
#include "support/required_parts.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The real program on a virtual display, started in a copy of examples/: its main window must
// come up at once (no file selector) with the example calendar in its fields. The year and
// heading fields are read back through the clipboard as a user would copy them.
TEST(GuiStart, MainWindowShowsTheExampleCalendar) {
    for (const char* tool : {"xvfb-run", "xdotool", "xclip"})
        if (!OnPath(tool))
            ORVALO_SKIP_MISSING_PART(tool << " is not installed (scripts/install-deps.sh)");

    const fs::path dir = fs::temp_directory_path() / ("orvalo_gui_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(fs::path(ORVALO_SOURCE_DIR) / "examples", dir, fs::copy_options::recursive);
    ASSERT_TRUE(fs::exists(dir / "default.kal"));
    Document expected;
    ASSERT_EQ(LoadCalendarFile(expected, (dir / "default.kal").string()), FileResult::Ok);
    ASSERT_FALSE(expected.table.Slot(slot::kYear).empty());

    const fs::path script = dir / "drive.sh";
    std::ofstream(script) << R"SH(#!/bin/bash
cd "$(dirname "$0")"
"$1" > program.log 2>&1 &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orvalo Planer Version 1.02$' | head -1)
if [ -z "$win" ]; then echo "no window" > result.txt; kill $pid; exit 0; fi
read_field() {
  xdotool mousemove --window "$win" "$1" "$2" click 1
  sleep 0.3
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.3
  timeout 5 xclip -o -selection clipboard
}
year=$(read_field 140 20)
heading=$(read_field 460 20)
printf '%s\n%s\n' "$year" "$heading" > result.txt
kill $pid
wait $pid 2>/dev/null
exit 0
)SH";
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::add);
    // The test itself runs offscreen; the program must use the virtual display.
    const std::string command =
        "env -u QT_QPA_PLATFORM timeout 60 xvfb-run -a -s '-screen 0 1024x768x24' " +
        script.string() + " " + ORVALO_PLANER_BIN;
    ASSERT_EQ(std::system(command.c_str()), 0);

    const std::string result = ReadAll(dir / "result.txt");
    EXPECT_EQ(result,
              expected.table.Slot(slot::kYear) + "\n" + expected.table.Slot(slot::kHeading) + "\n")
        << ReadAll(dir / "program.log");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orvalo
