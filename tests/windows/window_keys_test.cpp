// The keys of each window's table: a mnemonic for every button, radio button and check box
// wherever the letters of its text allow, none used twice in a window, and a tooltip for
// every control.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/program_fixture.h"
#include "windows/binding_table.h"
#include "windows/holiday_window.h"
#include "windows/main_window.h"
#include "windows/printer_settings_window.h"

namespace orvalo {
namespace {

// The characters of a UTF-8 text, each as Alt would press it: in one case.
std::vector<std::string> Keys(const std::string& text) {
    static const std::map<std::string, std::string> kUpper = {{"Ä", "ä"}, {"Ö", "ö"}, {"Ü", "ü"}};
    std::vector<std::string> keys;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::string key = text.substr(i, n);
        if (n == 1) key[0] = static_cast<char>(std::tolower(lead));
        if (auto it = kUpper.find(key); it != kUpper.end()) key = it->second;
        const bool letterOrDigit = n > 1 || std::isalnum(lead) != 0;
        if (letterOrDigit) keys.push_back(key);
        i += n;
    }
    return keys;
}

bool Pressable(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::RadioButton ||
           kind == ControlKind::CheckBox;
}

struct Window {
    const char* what;
    WindowSpec layout;
};

std::vector<Window> AllWindows() {
    const ScreenSize screen{1024, 768};
    return {
        {"main", MainWindowSpec(screen)},
        {"printer", PrinterSettingsWindowSpec(screen.width, screen.height)},
        {"printer for the planners", PrinterSettingsWindowSpec(screen.width, screen.height, true)},
        {"holidays", HolidayWindowSpec(screen.width)}};
}

TEST(WindowKeys, MnemonicsAreUniqueAndLeftOutOnlyWhereNoLetterIsFree) {
    for (const Window& w : AllWindows()) {
        SCOPED_TRACE(w.what);
        std::set<std::string> used;
        for (const ControlSpec& c : w.layout.controls) {
            if (c.mnemonic.empty()) continue;
            ASSERT_EQ(Keys(c.mnemonic).size(), 1u) << c.text;
            const std::string key = Keys(c.mnemonic)[0];
            EXPECT_TRUE(used.insert(key).second) << "\"" << key << "\" twice, " << c.text;
            const std::vector<std::string> letters = Keys(c.text);
            EXPECT_NE(std::find(letters.begin(), letters.end(), key), letters.end())
                << "\"" << key << "\" is not in " << c.text;
            EXPECT_TRUE(Pressable(c.kind)) << c.text;
        }
        for (const ControlSpec& c : w.layout.controls) {
            if (!Pressable(c.kind) || !c.mnemonic.empty()) continue;
            for (const std::string& key : Keys(c.text))
                EXPECT_TRUE(used.count(key)) << c.text << " could take \"" << key << "\"";
        }
    }
    // 30 labelled controls and 27 different characters among their texts.
    int holidayKeys = 0;
    for (const ControlSpec& c : HolidayWindowSpec(1024).controls)
        holidayKeys += c.mnemonic.empty() ? 0 : 1;
    EXPECT_EQ(holidayKeys, 27);
}

TEST(WindowKeys, EveryControlSaysWhatItDoesAndTheButtonsHaveTheirKeys) {
    for (const Window& w : AllWindows()) {
        SCOPED_TRACE(w.what);
        for (const ControlSpec& c : w.layout.controls) {
            EXPECT_FALSE(c.tooltip.empty()) << c.id << " " << c.text;
            EXPECT_EQ(c.tabStop, !ShowsText(c.kind)) << c.id << " " << c.text;
            // A control without a text of its own has a name for screen readers.
            if (c.text.empty() && c.kind != ControlKind::Static &&
                c.kind != ControlKind::ComboBox) {
                EXPECT_FALSE(c.name.empty()) << c.id;
            }
        }
    }
    struct Keys {
        WindowSpec layout;
        int defaultId, escapeId, closeId;
    };
    const Keys keys[] = {
        {MainWindowSpec({1024, 768}), 0, 0, main_window::kEnd},
        {PrinterSettingsWindowSpec(1024, 768), printer_settings::kOk, printer_settings::kCancel,
         printer_settings::kCancel},
        {HolidayWindowSpec(1024), holiday_window::kOk, holiday_window::kCancel,
         holiday_window::kCancel},
    };
    for (const Keys& k : keys) {
        SCOPED_TRACE(k.layout.caption);
        EXPECT_EQ(k.layout.defaultId, k.defaultId);
        EXPECT_EQ(k.layout.escapeId, k.escapeId);
        EXPECT_EQ(k.layout.closeId, k.closeId);
    }
    // The picture paths are any picture file, though the label says BMP.
    for (const ControlSpec& c : MainWindowSpec({1024, 768}).controls)
        if (c.text == "BMP-Bildpfade für Monatskalender:") {
            EXPECT_NE(c.tooltip.find("jede Bilddatei"), std::string::npos);
        }
}

}  // namespace

namespace program_test {
namespace {

using Key = ScriptedDialogs::Key;

// Escape is "Abbruch" in both settings windows, Return their preselected "Ok", and their close
// box is "Abbruch" too.
TEST_F(ProgramTest, EscapeReturnAndTheCloseBoxPressTheSettingsWindowsButtons) {
    Fixture("wall.kal", "default.kal");
    ASSERT_TRUE(Start());
    // Printer settings: Escape keeps what was typed, as "Abbruch" does, and prints nothing.
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    dialogs_.Type(kSettings, ps::kBirthDay, "17");
    dialogs_.PressKey(kSettings, Key::Escape);
    Run();
    EXPECT_FALSE(dialogs_.IsOpen(kSettings));
    EXPECT_EQ(Slot(slot::kBirthDay), "17");
    EXPECT_TRUE(printed_.jobs.empty());
    // Return prints and leaves the window open; its close box closes it.
    dialogs_.Click(kMain, main_window::kPrint);
    Run();
    dialogs_.PressKey(kSettings, Key::Return);
    Run();
    EXPECT_FALSE(printed_.jobs.empty());
    EXPECT_TRUE(dialogs_.IsOpen(kSettings));
    dialogs_.RequestClose(kSettings);
    Run();
    EXPECT_FALSE(dialogs_.IsOpen(kSettings));

    // Holidays: Escape drops a change, Return keeps it and writes kalender.par.
    dialogs_.Click(kMain, main_window::kOptions);
    Run();
    dialogs_.Click(kHolidays, hw::kHolidayBoxBase + 1);  // "Neujahr" off
    dialogs_.PressKey(kHolidays, Key::Escape);
    Run();
    EXPECT_FALSE(dialogs_.IsOpen(kHolidays));
    EXPECT_FALSE(fs::exists("kalender.par"));
    dialogs_.Click(kMain, main_window::kOptions);
    Run();
    dialogs_.Click(kHolidays, hw::kHolidayBoxBase + 1);
    dialogs_.PressKey(kHolidays, Key::Return);
    Run();
    EXPECT_FALSE(dialogs_.IsOpen(kHolidays));
    EXPECT_EQ(doc().holidayChoices.Entry(1), "nein");
    EXPECT_EQ(CrLfLines(ReadBytes("kalender.par")).at(0), "nein");
    // The main window has no preselected button and Escape ends nothing.
    const size_t alerts = dialogs_.alerts.size();
    dialogs_.PressKey(kMain, Key::Return);
    dialogs_.PressKey(kMain, Key::Escape);
    Run();
    EXPECT_FALSE(program().Ended());
    EXPECT_EQ(dialogs_.alerts.size(), alerts);
}

}  // namespace
}  // namespace program_test
}  // namespace orvalo
