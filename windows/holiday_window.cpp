#include "windows/holiday_window.h"

#include <array>

#include "calendar/further_named_days.h"
#include "calendar/moon_phases.h"
#include "calendar/state_presets.h"
#include "calendar/week_numbers.h"
#include "layouts/day_cell.h"
#include "layouts/picture_files.h"

namespace orvalo {

namespace {

// A fourth column beside the three of holidays holds the later holidays, the week rule and
// the switches of further facts of a day.
constexpr int kWidth = 545 + 225;
constexpr int kHeight = 460;
constexpr int kFontHeight = 18;
constexpr int kBoxWidth = 160;
constexpr int kWideBoxWidth = 170;  // "Christi Himmelfahrt"
constexpr int kBoxHeight = 25;
constexpr int kRowStep = 30;
constexpr int kColumnX[3] = {10, 180, 370};
constexpr int kRowsPerColumn = 7;
constexpr int kHolidayCount = 19;
constexpr int kOwnRowY[2] = {230, 270};
constexpr int kOwnRowHeight = 20;
constexpr int kButtonWidth = 104;
constexpr int kButtonHeight = 30;

constexpr std::array<const char*, kHolidayCount> kHolidayNames = {
    "Neujahr",      "Hl. drei Könige",   "Karfreitag",          "Karsamstag",    "Ostersonntag",
    "Ostermontag",  "Maifeiertag",       "Christi Himmelfahrt", "Pfingssonntag", "Pfingstmontag",
    "Fronleichnam", "Maria Himmelfahrt", "Tag der dt. Einheit", "Allerheiligen", "Buß- und Bettag",
    "Totensonntag", "Adventstage",       "Heiliger Abend",      "Weihnachten"};

constexpr int kAddedColumnX = 550;
constexpr int kAddedColumnWidth = 200;
constexpr int kFirstAddedHoliday = 20;
constexpr int kLastAddedHoliday = 23;
constexpr std::array<const char*, 4> kAddedHolidayNames = {"Frauentag", "Reformationstag",
                                                           "Weltkindertag", "Friedensfest"};
constexpr int kWeekBoxY = 130;
// Below the week rule: what else a day may show, entries 32 and 33.
struct FactSwitch {
    int box;
    int entry;
    const char* label;
};
constexpr FactSwitch kFactSwitches[2] = {
    {holiday_window::kMoonPhasesBox, kMoonPhasesEntry, "Mondphasen"},
    {holiday_window::kFurtherNamedDaysBox, kFurtherNamedDaysEntry, "Weitere Gedenktage"}};
constexpr int kFactBoxY = kWeekBoxY + 30;
// Below them, for the picture calendars.
constexpr int kPhotosFillBoxY = kFactBoxY + 2 * kRowStep;
// Below that, how a holiday's note is shown.
constexpr int kHolidayWithNoteBoxY = kPhotosFillBoxY + kRowStep;
// The state choice takes the free row between the user days and the buttons.
constexpr int kStateRowY = 320;
constexpr int kStateLabelWidth = 100;
constexpr int kStateChoiceX = 110;
constexpr int kStateChoiceWidth = 300;

// "BY Bayern"
std::string StateItem(const StatePreset& p) {
    return std::string(p.code) + " " + std::string(p.name);
}

std::string StateItems() {
    std::string items(holiday_window::kAllHolidays);
    for (const StatePreset& p : StatePresets()) items += "|" + StateItem(p);
    return items;
}

const StatePreset* PresetOfItem(std::string_view item) {
    for (const StatePreset& p : StatePresets())
        if (StateItem(p) == item) return &p;
    return nullptr;
}

int BoxOf(int entry) { return holiday_window::kHolidayBoxBase + entry; }

// The two user days: check box, name, day and month fields, entries from 41 and 45 on.
struct OwnDayRow {
    int box, nameField, dayStatic, dayField, monthStatic, monthField;
    int firstEntry;
};
constexpr OwnDayRow kOwnRows[2] = {{391, 201, 123, 202, 124, 203, 41},
                                   {395, 204, 127, 205, 129, 206, 45}};

std::string YesNo(bool yes) { return yes ? "ja" : "nein"; }

}  // namespace

WindowSpec HolidayWindowSpec(int screenWidth) {
    using K = ControlKind;
    WindowSpec layout;
    layout.number = holiday_window::kWindowNumber;
    layout.caption = "Einstellungen";
    layout.x = screenWidth / 2 - 272;
    layout.y = 10;
    layout.width = kWidth;
    layout.height = kHeight;
    layout.fontHeight = kFontHeight;
    layout.background[0] = 192;
    layout.background[1] = 192;
    layout.background[2] = 0;
    for (int k = 1; k <= kHolidayCount; ++k) {
        const int column = (k - 1) / kRowsPerColumn;
        const int row = (k - 1) % kRowsPerColumn;
        const int width = k == 8 ? kWideBoxWidth : kBoxWidth;
        layout.controls.push_back({holiday_window::kHolidayBoxBase + k, K::CheckBox,
                                   kHolidayNames[static_cast<std::size_t>(k - 1)], kColumnX[column],
                                   10 + row * kRowStep, width, kBoxHeight, true});
    }
    for (int r = 0; r < 2; ++r) {
        const OwnDayRow& row = kOwnRows[r];
        const int y = kOwnRowY[r];
        const int h = kOwnRowHeight;
        layout.controls.push_back({row.box, K::CheckBox, "", 10, y, 20, h, true});
        layout.controls.push_back({row.nameField, K::Edit, "", 40, y, 170, h, true});
        layout.controls.push_back({row.dayStatic, K::Static, "am: Tag", 240, y, 60, h, false});
        layout.controls.push_back({row.dayField, K::Edit, "", 320, y, 40, h, true});
        layout.controls.push_back({row.monthStatic, K::Static, "Monat", 400, y, 60, h, false});
        layout.controls.push_back({row.monthField, K::Edit, "", 470, y, 40, h, true});
    }
    for (int k = kFirstAddedHoliday; k <= kLastAddedHoliday; ++k) {
        const int row = k - kFirstAddedHoliday;
        layout.controls.push_back({BoxOf(k), K::CheckBox,
                                   kAddedHolidayNames[static_cast<std::size_t>(row)], kAddedColumnX,
                                   10 + row * kRowStep, kBoxWidth, kBoxHeight, true});
    }
    layout.controls.push_back({holiday_window::kDinWeeksBox, K::CheckBox, "Wochen nach DIN 1355",
                               kAddedColumnX, kWeekBoxY, kAddedColumnWidth, kBoxHeight, true});
    for (std::size_t i = 0; i < std::size(kFactSwitches); ++i)
        layout.controls.push_back({kFactSwitches[i].box, K::CheckBox, kFactSwitches[i].label,
                                   kAddedColumnX, kFactBoxY + static_cast<int>(i) * kRowStep,
                                   kAddedColumnWidth, kBoxHeight, true});
    layout.controls.push_back({holiday_window::kPhotosFillBox, K::CheckBox,
                               "Bilder füllen den Rahmen", kAddedColumnX, kPhotosFillBoxY,
                               kAddedColumnWidth, kBoxHeight, true});
    layout.controls.push_back({holiday_window::kHolidayWithNoteBox, K::CheckBox,
                               "Feiertag und Notiz", kAddedColumnX, kHolidayWithNoteBoxY,
                               kAddedColumnWidth, kBoxHeight, true});
    layout.controls.push_back({holiday_window::kStateLabel, K::Static, "Bundesland:", 10,
                               kStateRowY + 2, kStateLabelWidth, kOwnRowHeight, false});
    layout.controls.push_back({holiday_window::kStateChoice, K::ComboBox, StateItems(),
                               kStateChoiceX, kStateRowY, kStateChoiceWidth, kBoxHeight, true});
    layout.controls.push_back(
        {holiday_window::kOk, K::PushButton, "Ok", 410, 390, kButtonWidth, kButtonHeight, false});
    layout.controls.push_back({holiday_window::kCancel, K::PushButton, "Abbruch", 10, 390,
                               kButtonWidth, kButtonHeight, false});
    return layout;
}

void FillHolidayWindow(WindowFields& fields, const HolidayChoices& choices) {
    for (int k = 1; k <= kHolidayCount; ++k)
        fields.SetChecked(holiday_window::kHolidayBoxBase + k, choices.Entry(k) != "nein");
    for (const OwnDayRow& row : kOwnRows) {
        fields.SetChecked(row.box, choices.Entry(row.firstEntry) == "ja");
        fields.SetText(row.nameField, choices.Entry(row.firstEntry + 1));
        fields.SetText(row.dayField, choices.Entry(row.firstEntry + 2));
        fields.SetText(row.monthField, choices.Entry(row.firstEntry + 3));
    }
    for (int k = kFirstAddedHoliday; k <= kLastAddedHoliday; ++k)
        fields.SetChecked(BoxOf(k), choices.Entry(k) == "ja");
    const StatePreset* state = FindStatePreset(choices.Entry(kStateEntry));
    fields.SetText(holiday_window::kStateChoice,
                   state ? StateItem(*state) : std::string(holiday_window::kAllHolidays));
    fields.SetChecked(holiday_window::kDinWeeksBox, WeekRuleOf(choices) == WeekRule::Din);
    for (const FactSwitch& s : kFactSwitches)
        fields.SetChecked(s.box, choices.Entry(s.entry) == "ja");
    fields.SetChecked(holiday_window::kPhotosFillBox, choices.Entry(kPhotosFillFrameEntry) == "ja");
    fields.SetChecked(holiday_window::kHolidayWithNoteBox, HolidayWithNoteOn(choices));
}

void ApplyPickedState(WindowFields& fields) {
    const std::string item = fields.Text(holiday_window::kStateChoice);
    if (item == holiday_window::kAllHolidays) {
        for (int k = 1; k <= kHolidayCount; ++k) fields.SetChecked(BoxOf(k), true);
        for (int k = kFirstAddedHoliday; k <= kLastAddedHoliday; ++k)
            fields.SetChecked(BoxOf(k), false);
        return;
    }
    const StatePreset* state = PresetOfItem(item);
    if (state == nullptr) return;
    for (int entry : PresetHolidayEntries()) fields.SetChecked(BoxOf(entry), state->Marks(entry));
}

FileResult ReadHolidayWindow(const WindowFields& fields, HolidayChoices& choices,
                             const std::string& parameterFilePath) {
    for (int k = 1; k <= kHolidayCount; ++k)
        choices.SetEntry(k, YesNo(fields.Checked(holiday_window::kHolidayBoxBase + k)));
    for (const OwnDayRow& row : kOwnRows) {
        choices.SetEntry(row.firstEntry, YesNo(fields.Checked(row.box)));
        choices.SetEntry(row.firstEntry + 1, fields.Text(row.nameField));
        choices.SetEntry(row.firstEntry + 2, fields.Text(row.dayField));
        choices.SetEntry(row.firstEntry + 3, fields.Text(row.monthField));
    }
    for (int k = kFirstAddedHoliday; k <= kLastAddedHoliday; ++k)
        choices.SetEntry(k, YesNo(fields.Checked(BoxOf(k))));
    const StatePreset* state = PresetOfItem(fields.Text(holiday_window::kStateChoice));
    choices.SetEntry(kStateEntry, state ? std::string(state->code) : std::string());
    choices.SetEntry(kWeekRuleEntry, fields.Checked(holiday_window::kDinWeeksBox)
                                         ? "DIN"
                                         : std::string(kMondayCountText));
    for (const FactSwitch& s : kFactSwitches)
        choices.SetEntry(s.entry, YesNo(fields.Checked(s.box)));
    choices.SetEntry(kPhotosFillFrameEntry,
                     fields.Checked(holiday_window::kPhotosFillBox) ? "ja" : "");
    choices.SetEntry(kHolidayWithNoteEntry,
                     fields.Checked(holiday_window::kHolidayWithNoteBox) ? "ja" : "");
    return SaveParameterFile(choices, parameterFilePath);
}

}  // namespace orvalo
