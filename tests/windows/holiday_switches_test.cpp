// The holiday window's switches beside the holidays: "Friedensfest", "Mondphasen",
// "Weitere Gedenktage" and "Feiertag und Notiz", from kalender.par into the window and back
// into the file.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "document/calendar_file.h"
#include "windows/holiday_window.h"

namespace orvalo {
namespace {

// The controls of the window by id, as the window's description creates them.
class WindowSpecFields final : public WindowFields {
  public:
    explicit WindowSpecFields(const WindowSpec& window) {
        for (const ControlSpec& c : window.controls)
            if (c.id != 0) texts_[c.id] = c.text;
    }
    bool Has(int id) const override { return texts_.contains(id); }
    std::string Text(int id) const override {
        const auto it = texts_.find(id);
        return it == texts_.end() ? std::string() : it->second;
    }
    void SetText(int id, std::string_view text) override {
        if (Has(id)) texts_[id] = std::string(text);
    }
    bool Checked(int id) const override { return checked_.contains(id) && checked_.at(id); }
    void SetChecked(int id, bool checked) override {
        if (Has(id)) checked_[id] = checked;
    }

  private:
    std::map<int, std::string> texts_;
    std::map<int, bool> checked_;
};

class HolidaySwitches : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/holiday_switches_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string ParPath() const { return (dir_ / "kalender.par").string(); }
    std::filesystem::path dir_;
};

const ControlSpec* Control(const WindowSpec& window, int id) {
    for (const ControlSpec& c : window.controls)
        if (c.id == id) return &c;
    return nullptr;
}

TEST_F(HolidaySwitches, TheWindowShowsTheSwitchesInsideItsFrameAndApartFromTheOthers) {
    const WindowSpec window = HolidayWindowSpec(1024);
    struct Case {
        int id;
        const char* label;
    };
    const Case cases[] = {{holiday_window::kHolidayBoxBase + 23, "Friedensfest"},
                          {holiday_window::kMoonPhasesBox, "Mondphasen"},
                          {holiday_window::kFurtherNamedDaysBox, "Weitere Gedenktage"},
                          {holiday_window::kHolidayWithNoteBox, "Feiertag und Notiz"}};
    for (const Case& c : cases) {
        const ControlSpec* box = Control(window, c.id);
        ASSERT_NE(box, nullptr) << c.label;
        EXPECT_EQ(box->kind, ControlKind::CheckBox) << c.label;
        EXPECT_EQ(box->text, c.label);
        EXPECT_LE(box->x + box->width, window.width) << c.label;
        EXPECT_LE(box->y + box->height, window.height) << c.label;
        // No other control overlaps it.
        for (const ControlSpec& other : window.controls) {
            if (&other == box) continue;
            const bool apart = other.x >= box->x + box->width || box->x >= other.x + other.width ||
                               other.y >= box->y + box->height || box->y >= other.y + other.height;
            EXPECT_TRUE(apart) << c.label << " and " << other.id << " \"" << other.text << '"';
        }
    }
}

// Each switch shows its entry ("ja" ticks, anything else does not) and Ok writes "ja" or its
// off text into kalender.par at once; "Feiertag und Notiz" leaves its entry empty when off.
TEST_F(HolidaySwitches, OkWritesTheSwitchesToTheParameterFile) {
    struct Case {
        int box;
        int entry;
        const char* off;
    };
    const Case cases[] = {{holiday_window::kHolidayBoxBase + 23, 23, "nein"},
                          {holiday_window::kMoonPhasesBox, 32, "nein"},
                          {holiday_window::kFurtherNamedDaysBox, 33, "nein"},
                          {holiday_window::kHolidayWithNoteBox, 38, ""}};
    for (const Case& c : cases) {
        for (const char* stored : {"", "nein", "Ja", "ja"}) {
            HolidayChoices choices;
            choices.SetEntry(c.entry, stored);
            WindowSpecFields fields(HolidayWindowSpec(1024));
            FillHolidayWindow(fields, choices);
            const bool on = std::string(stored) == "ja";
            EXPECT_EQ(fields.Checked(c.box), on) << c.entry << " \"" << stored << '"';

            fields.SetChecked(c.box, !on);
            ASSERT_EQ(ReadHolidayWindow(fields, choices, ParPath()), FileResult::Ok);
            HolidayChoices reread;
            ASSERT_EQ(LoadParameterFile(reread, ParPath()), FileResult::Ok);
            EXPECT_EQ(reread.Entry(c.entry), on ? c.off : "ja") << c.entry;
            EXPECT_EQ(choices.Entry(c.entry), reread.Entry(c.entry)) << c.entry;
        }
    }
}

// Picking a state sets the Friedensfest as its law has it and leaves the two switches of
// further facts alone.
TEST_F(HolidaySwitches, PickingAStateSetsTheFriedensfestOnly) {
    WindowSpecFields fields(HolidayWindowSpec(1024));
    HolidayChoices choices;
    choices.SetEntry(32, "ja");
    FillHolidayWindow(fields, choices);
    const int friedensfest = holiday_window::kHolidayBoxBase + 23;
    struct Case {
        const char* item;
        bool friedensfest;
    };
    const Case cases[] = {{"BY-A Augsburg", true},
                          {"BY Bayern", false},
                          {"BY-A Augsburg", true},
                          {"alle (wie bisher)", false}};
    for (const Case& c : cases) {
        fields.SetText(holiday_window::kStateChoice, c.item);
        ApplyPickedState(fields);
        EXPECT_EQ(fields.Checked(friedensfest), c.friedensfest) << c.item;
        EXPECT_TRUE(fields.Checked(holiday_window::kMoonPhasesBox)) << c.item;
        EXPECT_FALSE(fields.Checked(holiday_window::kFurtherNamedDaysBox)) << c.item;
    }
}

}  // namespace
}  // namespace orvalo
