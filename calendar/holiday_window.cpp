#include "calendar/holiday_window.h"

#include <array>

namespace orvalo {

namespace {

constexpr int kWidth = 545;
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
                                   kHolidayNames[k - 1], kColumnX[column], 10 + row * kRowStep,
                                   width, kBoxHeight, true});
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
    return SaveParameterFile(choices, parameterFilePath);
}

}  // namespace orvalo
