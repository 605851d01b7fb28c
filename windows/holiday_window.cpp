#include "windows/holiday_window.h"

#include <string>

#include "calendar/further_named_days.h"
#include "calendar/moon_phases.h"
#include "calendar/state_presets.h"
#include "calendar/week_numbers.h"
#include "layouts/day_cell.h"
#include "layouts/picture_files.h"
#include "windows/binding_table.h"

namespace orvalo {

namespace {

namespace hw = holiday_window;
using K = ControlKind;
using Row = Binding<HolidayChoices>;

// A fourth column beside the three of holidays holds the later holidays, the week rule and
// the switches of further facts of a day.
constexpr int kWidth = 545 + 225;
constexpr int kHeight = 460;
constexpr int kFontHeight = 18;
constexpr int kBoxWidth = 160;
constexpr int kWideBoxWidth = 170;  // "Christi Himmelfahrt"
constexpr int kBoxHeight = 25;
constexpr int kRowStep = 30;
constexpr int kColumnX[4] = {10, 180, 370, 550};
constexpr int kAddedColumnWidth = 200;
constexpr int kHolidayCount = 19;
constexpr int kFirstAddedHoliday = 20;
constexpr int kLastAddedHoliday = 23;
constexpr int kOwnRowY[2] = {230, 270};
constexpr int kOwnRowHeight = 20;
constexpr int kButtonWidth = 104;
constexpr int kButtonHeight = 30;
// The state choice takes the free row between the user days and the buttons.
constexpr int kStateRowY = 320;

// A holiday's check box in column c (0..3), row r.
constexpr Place Box(int column, int row, int width = kBoxWidth) {
    return {kColumnX[column], 10 + row * kRowStep, width, kBoxHeight};
}
// A switch of the fourth column, below its four holidays.
constexpr Place Switch4(int row) {
    return {kColumnX[3], 10 + row * kRowStep, kAddedColumnWidth, kBoxHeight};
}
constexpr Place Own(int row, int x, int width) { return {x, kOwnRowY[row], width, kOwnRowHeight}; }

template <int E>
constexpr Value<HolidayChoices> Entry() {
    return {[](const HolidayChoices& c) { return c.Entry(E); },
            [](HolidayChoices& c, const std::string& text) { c.SetEntry(E, text); }};
}

// The described holidays are on unless switched off; everything added later only when on.
constexpr Switch kOnUnlessNo = {Switch::Test::IsNot, "nein", "ja", "nein"};
constexpr Switch kOnWhenYes = {Switch::Test::Is, "ja", "ja", "nein"};
constexpr Switch kDinWeeks = {Switch::Test::IsNot, kMondayCountText, "DIN", kMondayCountText};
// On only when exactly "ja", and written "ja" or empty.
constexpr Switch kYesOrEmpty = {Switch::Test::Is, "ja", "ja", ""};

// "BY Bayern"
std::string StateItem(const StatePreset& p) {
    return std::string(p.code) + " " + std::string(p.name);
}

std::string StateItems() {
    std::string items(hw::kAllHolidays);
    for (const StatePreset& p : StatePresets()) items += "|" + StateItem(p);
    return items;
}

const StatePreset* PresetOfItem(std::string_view item) {
    for (const StatePreset& p : StatePresets())
        if (StateItem(p) == item) return &p;
    return nullptr;
}

constexpr Value<HolidayChoices> kState = {
    [](const HolidayChoices& c) {
        const StatePreset* state = FindStatePreset(c.Entry(kStateEntry));
        return state ? StateItem(*state) : std::string(hw::kAllHolidays);
    },
    [](HolidayChoices& c, const std::string& item) {
        const StatePreset* state = PresetOfItem(item);
        c.SetEntry(kStateEntry, state ? std::string(state->code) : std::string());
    }};

constexpr std::string_view kHolidayTip = "Diesen Feiertag im Kalender nennen";
constexpr std::string_view kObservanceTip =
    "Diesen Gedenktag im Kalender nennen (in manchen Ländern ein Feiertag)";
constexpr std::string_view kOwnDayTip =
    "Ein eigener Tag: angehakt wird sein Name an seinem Tag und Monat gedruckt";
constexpr std::string_view kOwnNameTip = "Der Name, der an diesem Tag gedruckt wird";
constexpr std::string_view kOwnDayOfMonthTip = "Der Tag des Monats (1 bis 31)";
constexpr std::string_view kOwnMonthTip = "Der Monat (1 bis 12)";
constexpr std::string_view kStateTip =
    "Die gesetzlichen Feiertage eines Bundeslands ankreuzen; Gedenktage und eigene Tage bleiben";

constexpr Row kRows[] = {
    Row(hw::kHolidayBoxBase + 1, K::CheckBox, "Neujahr", Box(0, 0))
        .Key("j")
        .Tip(kHolidayTip)
        .Bind(Entry<1>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 2, K::CheckBox, "Hl. drei Könige", Box(0, 1))
        .Key("ö")
        .Tip(kHolidayTip)
        .Bind(Entry<2>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 3, K::CheckBox, "Karfreitag", Box(0, 2))
        .Key("K")
        .Tip(kHolidayTip)
        .Bind(Entry<3>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 4, K::CheckBox, "Karsamstag", Box(0, 3))
        .Tip(kObservanceTip)
        .Bind(Entry<4>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 5, K::CheckBox, "Ostersonntag", Box(0, 4))
        .Key("s")
        .Tip(kHolidayTip)
        .Bind(Entry<5>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 6, K::CheckBox, "Ostermontag", Box(0, 5))
        .Key("n")
        .Tip(kHolidayTip)
        .Bind(Entry<6>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 7, K::CheckBox, "Maifeiertag", Box(0, 6))
        .Key("M")
        .Tip(kHolidayTip)
        .Bind(Entry<7>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 8, K::CheckBox, "Christi Himmelfahrt", Box(1, 0, kWideBoxWidth))
        .Key("C")
        .Tip(kHolidayTip)
        .Bind(Entry<8>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 9, K::CheckBox, "Pfingssonntag", Box(1, 1))
        .Key("P")
        .Tip(kHolidayTip)
        .Bind(Entry<9>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 10, K::CheckBox, "Pfingstmontag", Box(1, 2))
        .Tip(kHolidayTip)
        .Bind(Entry<10>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 11, K::CheckBox, "Fronleichnam", Box(1, 3))
        .Key("F")
        .Tip(kHolidayTip)
        .Bind(Entry<11>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 12, K::CheckBox, "Maria Himmelfahrt", Box(1, 4))
        .Key("H")
        .Tip(kHolidayTip)
        .Bind(Entry<12>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 13, K::CheckBox, "Tag der dt. Einheit", Box(1, 5))
        .Key("E")
        .Tip(kHolidayTip)
        .Bind(Entry<13>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 14, K::CheckBox, "Allerheiligen", Box(1, 6))
        .Key("l")
        .Tip(kHolidayTip)
        .Bind(Entry<14>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 15, K::CheckBox, "Buß- und Bettag", Box(2, 0))
        .Key("ß")
        .Tip(kHolidayTip)
        .Bind(Entry<15>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 16, K::CheckBox, "Totensonntag", Box(2, 1))
        .Key("T")
        .Tip(kObservanceTip)
        .Bind(Entry<16>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 17, K::CheckBox, "Adventstage", Box(2, 2))
        .Key("v")
        .Tip("Die vier Adventssonntage im Kalender nennen")
        .Bind(Entry<17>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 18, K::CheckBox, "Heiliger Abend", Box(2, 3))
        .Key("b")
        .Tip(kObservanceTip)
        .Bind(Entry<18>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 19, K::CheckBox, "Weihnachten", Box(2, 4))
        .Key("W")
        .Tip(kHolidayTip)
        .Bind(Entry<19>(), kOnUnlessNo),
    Row(hw::kHolidayBoxBase + 20, K::CheckBox, "Frauentag", Box(3, 0))
        .Key("u")
        .Tip("Den Frauentag (8. März) nennen, Feiertag in Berlin")
        .Bind(Entry<20>(), kOnWhenYes),
    Row(hw::kHolidayBoxBase + 21, K::CheckBox, "Reformationstag", Box(3, 1))
        .Key("R")
        .Tip(kObservanceTip)
        .Bind(Entry<21>(), kOnWhenYes),
    Row(hw::kHolidayBoxBase + 22, K::CheckBox, "Weltkindertag", Box(3, 2))
        .Key("i")
        .Tip("Den Weltkindertag (20. September) nennen, Feiertag in Thüringen")
        .Bind(Entry<22>(), kOnWhenYes),
    Row(hw::kHolidayBoxBase + 23, K::CheckBox, "Friedensfest", Box(3, 3))
        .Key("d")
        .Tip("Das Augsburger Friedensfest (8. August) nennen, Feiertag in Augsburg")
        .Bind(Entry<23>(), kOnWhenYes),
    Row(hw::kDinWeeksBox, K::CheckBox, "Wochen nach DIN 1355", Switch4(4))
        .Key("1")
        .Tip("Kalenderwochen nach DIN 1355 / ISO 8601; ohne Haken werden die Montage des "
             "Jahres gezählt")
        .Bind(Entry<kWeekRuleEntry>(), kDinWeeks),
    Row(hw::kMoonPhasesBox, K::CheckBox, "Mondphasen", Switch4(5))
        .Tip("Voll- und Neumond, erstes und letztes Viertel an ihren Tagen zeigen")
        .Bind(Entry<kMoonPhasesEntry>(), kOnWhenYes),
    Row(hw::kFurtherNamedDaysBox, K::CheckBox, "Weitere Gedenktage", Switch4(6))
        .Key("G")
        .Tip("Weitere Gedenk- und Namenstage zeigen, die kein Feiertag sind")
        .Bind(Entry<kFurtherNamedDaysEntry>(), kOnWhenYes),
    Row(hw::kPhotosFillBox, K::CheckBox, "Bilder füllen den Rahmen", Switch4(7))
        .Key("ü")
        .Tip("Die Bilder der Bildkalender füllen ihren Rahmen ganz (und werden dafür "
             "beschnitten); ohne Haken stehen sie ganz darin")
        .Bind(Entry<kPhotosFillFrameEntry>(), kYesOrEmpty),
    Row(hw::kFirstOwnDayBox, K::CheckBox, {}, Own(0, 10, 20))
        .Tip(kOwnDayTip)
        .Bind(Entry<41>(), kOnWhenYes)
        .Name("Erster eigener Tag"),
    Row(hw::kFirstOwnDayName, K::Edit, {}, Own(0, 40, 170))
        .Tip(kOwnNameTip)
        .Bind(Entry<42>())
        .Name("Name des ersten eigenen Tags"),
    Row(hw::kFirstOwnDayDayLabel, K::Static, "am: Tag", Own(0, 240, 60)).Tip(kOwnDayOfMonthTip),
    Row(hw::kFirstOwnDayDay, K::Edit, {}, Own(0, 320, 40))
        .Tip(kOwnDayOfMonthTip)
        .Bind(Entry<43>())
        .Name("Tag des ersten eigenen Tags"),
    Row(hw::kFirstOwnDayMonthLabel, K::Static, "Monat", Own(0, 400, 60)).Tip(kOwnMonthTip),
    Row(hw::kFirstOwnDayMonth, K::Edit, {}, Own(0, 470, 40))
        .Tip(kOwnMonthTip)
        .Bind(Entry<44>())
        .Name("Monat des ersten eigenen Tags"),
    Row(hw::kSecondOwnDayBox, K::CheckBox, {}, Own(1, 10, 20))
        .Tip(kOwnDayTip)
        .Bind(Entry<45>(), kOnWhenYes)
        .Name("Zweiter eigener Tag"),
    Row(hw::kSecondOwnDayName, K::Edit, {}, Own(1, 40, 170))
        .Tip(kOwnNameTip)
        .Bind(Entry<46>())
        .Name("Name des zweiten eigenen Tags"),
    Row(hw::kSecondOwnDayDayLabel, K::Static, "am: Tag", Own(1, 240, 60)).Tip(kOwnDayOfMonthTip),
    Row(hw::kSecondOwnDayDay, K::Edit, {}, Own(1, 320, 40))
        .Tip(kOwnDayOfMonthTip)
        .Bind(Entry<47>())
        .Name("Tag des zweiten eigenen Tags"),
    Row(hw::kSecondOwnDayMonthLabel, K::Static, "Monat", Own(1, 400, 60)).Tip(kOwnMonthTip),
    Row(hw::kSecondOwnDayMonth, K::Edit, {}, Own(1, 470, 40))
        .Tip(kOwnMonthTip)
        .Bind(Entry<48>())
        .Name("Monat des zweiten eigenen Tags"),
    Row(hw::kHolidayWithNoteBox, K::CheckBox, "Feiertag und Notiz", Switch4(8))
        .Key("z")
        .Tip("Ein Feiertag mit einer Notiz zeigt beide, den Namen des Feiertags und die Notiz; "
             "ohne Haken nur die Notiz")
        .Bind(Entry<kHolidayWithNoteEntry>(), kYesOrEmpty),
    Row(hw::kStateLabel, K::Static, "Bundesland:", {10, kStateRowY + 2, 100, kOwnRowHeight})
        .Tip(kStateTip),
    Row(hw::kStateChoice, K::ComboBox, {}, {110, kStateRowY, 300, kBoxHeight})
        .Tip(kStateTip)
        .Bind(kState)
        .Name("Bundesland")
        .Items(StateItems),
    Row(hw::kCancel, K::PushButton, "Abbruch", {10, 390, kButtonWidth, kButtonHeight})
        .Key("A")
        .Tip("Schließen, ohne etwas zu ändern"),
    Row(hw::kOk, K::PushButton, "Ok", {410, 390, kButtonWidth, kButtonHeight})
        .Key("O")
        .Tip("Die Auswahl übernehmen und in kalender.par speichern"),
};

int BoxOf(int entry) { return hw::kHolidayBoxBase + entry; }

}  // namespace

WindowSpec HolidayWindowSpec(int screenWidth) {
    WindowSpec layout;
    layout.number = hw::kWindowNumber;
    layout.caption = "Einstellungen";
    layout.x = screenWidth / 2 - 272;
    layout.y = 10;
    layout.width = kWidth;
    layout.height = kHeight;
    layout.fontHeight = kFontHeight;
    layout.background[0] = 192;
    layout.background[1] = 192;
    layout.background[2] = 0;
    AddControls<HolidayChoices>(layout, kRows);
    layout.defaultId = hw::kOk;
    layout.escapeId = hw::kCancel;
    layout.closeId = hw::kCancel;
    return layout;
}

void FillHolidayWindow(WindowFields& fields, const HolidayChoices& choices) {
    FillFrom<HolidayChoices>(kRows, fields, choices);
}

void ApplyPickedState(WindowFields& fields) {
    const std::string item = fields.Text(hw::kStateChoice);
    if (item == hw::kAllHolidays) {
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
    ReadInto<HolidayChoices>(kRows, fields, choices);
    return SaveParameterFile(choices, parameterFilePath);
}

}  // namespace orvalo
