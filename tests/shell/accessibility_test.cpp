// The real program on a real AT-SPI bus, read as a screen reader reads it: every control of
// the three windows with its name, tooltip and mnemonic, and where Tab takes the focus.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/required_parts.h"
#include "windows/holiday_window.h"
#include "windows/main_window.h"
#include "windows/printer_settings_window.h"

namespace orvalo {
namespace {

namespace fs = std::filesystem;

using test::OnPath;
using test::ReadAll;

constexpr const char* kBusLauncher = "/usr/libexec/at-spi-bus-launcher";
constexpr const char* kPython = "/usr/bin/python3";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
        const auto bar = line.find('|', start);
        fields.push_back(line.substr(start, bar - start));
        if (bar == std::string::npos) return fields;
        start = bar + 1;
    }
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string RoleOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
            return "button";
        case ControlKind::RadioButton:
            return "radio";
        case ControlKind::CheckBox:
            return "check";
        case ControlKind::Edit:
        case ControlKind::EditRight:
        case ControlKind::EditMultiLine:
            return "text";
        case ControlKind::ComboBox:
            return "combo";
        case ControlKind::HScrollBar:
        case ControlKind::VScrollBar:
            return "scrollbar";
        case ControlKind::Static:
        case ControlKind::Status:
            break;
    }
    return "label";
}

std::string NameOf(const ControlSpec& c) { return c.name.empty() ? c.text : c.name; }

// What a screen reader should hear of each control, in reading order: role, name, tooltip,
// and the key of its mnemonic, which a control greyed out for now does not take.
std::vector<std::string> Expected(const WindowSpec& layout, const std::set<std::string>& disabled) {
    std::vector<std::string> lines;
    for (const ControlSpec& c : layout.controls) {
        if (!c.tabStop) continue;
        const bool keyed = !c.mnemonic.empty() && !disabled.count(NameOf(c));
        lines.push_back(RoleOf(c.kind) + "|" + NameOf(c) + "|" + c.tooltip + "|" +
                        (keyed ? Lower("Alt+" + c.mnemonic) : ""));
    }
    return lines;
}

// The controls the bus shows, as Expected writes them; the texts beside the controls only
// need a tooltip, the field's own scroll bars are no controls of the window's. disabled
// collects the names of the controls greyed out for now.
std::vector<std::string> Shown(const std::string& dump, std::vector<std::string>& labelsWithoutTip,
                               std::set<std::string>& disabled) {
    std::vector<std::string> lines;
    const std::vector<std::string> all = Lines(dump);
    for (size_t i = 0; i < all.size(); ++i) {
        std::vector<std::string> f = Fields(all[i]);
        if (f.size() != 5) {
            lines.push_back("malformed: " + all[i]);
            continue;
        }
        if (f[0] == "label") {
            if (i > 0 && f[2].empty()) labelsWithoutTip.push_back(f[1]);  // 0: the caption
            continue;
        }
        if (f[0] == "button" && f[1] == "Schließen") continue;  // the caption's close box
        if (f[0] == "scrollbar" && f[1].empty()) continue;
        if (f[0] == "combo") f[3].clear();  // the key that opens the list, no mnemonic
        if (f[4] == "disabled") disabled.insert(f[1]);
        lines.push_back(f[0] + "|" + f[1] + "|" + f[2] + "|" + Lower(f[3]));
    }
    return lines;
}

// After each press of Tab from the first control: the next in reading order, and after the
// last the first again; a control greyed out for now is passed over.
std::vector<std::string> TabWalk(const WindowSpec& layout, const std::set<std::string>& disabled) {
    std::vector<std::string> stops;
    for (const ControlSpec& c : layout.controls)
        if (c.tabStop && !disabled.count(NameOf(c)))
            stops.push_back(RoleOf(c.kind) + "|" + NameOf(c));
    std::rotate(stops.begin(), stops.begin() + 1, stops.end());
    return stops;
}

// Tab presses enough to come round once.
int TabStops(const WindowSpec& layout) {
    return static_cast<int>(std::count_if(layout.controls.begin(), layout.controls.end(),
                                          [](const ControlSpec& c) { return c.tabStop; }));
}

TEST(Accessibility, EveryControlHasItsNameTooltipAndMnemonicAndTabWalksThemInOrder) {
    for (const char* tool : {"xvfb-run", "xdotool", "openbox", "dbus-run-session"})
        if (!OnPath(tool))
            ORVALO_SKIP_MISSING_PART(tool << " is not installed (scripts/install-deps.sh)");
    if (!fs::exists(kBusLauncher))
        ORVALO_SKIP_MISSING_PART("at-spi2-core is not installed (scripts/install-deps.sh)");
    if (std::system((std::string(kPython) + " -c 'import pyatspi' 2>/dev/null").c_str()) != 0)
        ORVALO_SKIP_MISSING_PART("python3-pyatspi is not installed (scripts/install-deps.sh)");

    // The wall calendar: its printer settings window has no paper row.
    const ScreenSize screen{1600, 1000};
    const WindowSpec windows[] = {MainWindowSpec(screen),
                                  PrinterSettingsWindowSpec(screen.width, screen.height),
                                  HolidayWindowSpec(screen.width)};
    const fs::path dir = fs::temp_directory_path() / ("orvalo_atspi_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(ORVALO_SOURCE_DIR) / "examples", dir / "Kalender",
             fs::copy_options::recursive);
    const fs::path script = dir / "drive.sh";
    std::ofstream(script) << "#!/bin/bash\n"
                          << "cd \"$(dirname \"$0\")\"\n"
                          << "probe() { " << kPython << " " << ORVALO_SOURCE_DIR
                          << "/tests/support/atspi_probe.py \"$@\"; }\n"
                          << "main_tabs=" << TabStops(windows[0])
                          << "; printer_tabs=" << TabStops(windows[1])
                          << "; holiday_tabs=" << TabStops(windows[2]) << "\n"
                          << R"SH(
# The bus a desktop session starts for its screen readers; Qt joins it when it is there.
/usr/libexec/at-spi-bus-launcher --launch-immediately > bus.log 2>&1 &
bus=$!
sleep 1
openbox > openbox.log 2>&1 &
wm=$!
sleep 1
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" "$PWD/Kalender/default.kal" > program.log 2>&1 &
pid=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Orvalo Planer Version 1.02' | head -1)
if [ -z "$main" ]; then kill $pid $wm $bus; exit 0; fi
sleep 1
probe dump "Orvalo Planer Version 1.02" main.txt
probe tabs "Orvalo Planer Version 1.02" $((main_tabs)) main_tabs.txt
xdotool key alt+d
timeout 10 xdotool search --sync --onlyvisible --name '^Druckereinstellung$' > /dev/null
sleep 0.5
probe dump "Druckereinstellung" printer.txt
probe tabs "Druckereinstellung" $((printer_tabs)) printer_tabs.txt
xdotool key Escape
sleep 0.5
xdotool key alt+o
timeout 10 xdotool search --sync --onlyvisible --name '^Einstellungen$' > /dev/null
sleep 0.5
probe dump "Einstellungen" holiday.txt
probe tabs "Einstellungen" $((holiday_tabs)) holiday_tabs.txt
kill $pid $wm $bus
wait $pid 2>/dev/null
exit 0
)SH";
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::add);
    const std::string command =
        "env -u QT_QPA_PLATFORM timeout 240 dbus-run-session -- xvfb-run -a -s '-screen 0 "
        "1600x1000x24' " +
        script.string() + " " + ORVALO_PLANER_BIN + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const char* names[] = {"main", "printer", "holiday"};
    for (size_t w = 0; w < std::size(windows); ++w) {
        SCOPED_TRACE(windows[w].caption);
        const std::string dump = ReadAll(dir / (std::string(names[w]) + ".txt"));
        ASSERT_FALSE(dump.empty()) << ReadAll(dir / "program.log");
        std::vector<std::string> labelsWithoutTip;
        std::set<std::string> disabled;
        const std::vector<std::string> shown = Shown(dump, labelsWithoutTip, disabled);
        const std::vector<std::string> expected = Expected(windows[w], disabled);
        EXPECT_EQ(shown.size(), expected.size());
        for (size_t i = 0; i < std::min(shown.size(), expected.size()); ++i)
            EXPECT_EQ(shown[i], expected[i]) << i;
        EXPECT_EQ(labelsWithoutTip, std::vector<std::string>{});
        // As many presses as there are stops; with greyed-out ones the walk comes round
        // further.
        const std::vector<std::string> round = TabWalk(windows[w], disabled);
        const std::vector<std::string> tabs =
            Lines(ReadAll(dir / (std::string(names[w]) + "_tabs.txt")));
        ASSERT_FALSE(round.empty());
        std::vector<std::string> walk;
        for (size_t i = 0; i < tabs.size(); ++i) walk.push_back(round[i % round.size()]);
        EXPECT_EQ(tabs, walk);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orvalo
