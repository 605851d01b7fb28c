#include "calendar/state_presets.h"

#include <array>

#include "calendar/holiday_law.h"

namespace orvalo {

namespace {

constexpr int kKarsamstag = ParameterEntryNumber("Karsamstag");

constexpr std::array<int, 18> kPresetEntries = {1,
                                                2,
                                                3,
                                                kKarsamstag,
                                                6,
                                                7,
                                                8,
                                                10,
                                                11,
                                                12,
                                                13,
                                                14,
                                                15,
                                                19,
                                                kFrauentagEntry,
                                                kReformationstagEntry,
                                                kWeltkindertagEntry,
                                                kFriedensfestEntry};

constexpr std::array<StatePreset, 20> kPresets = {{
    {"BW", "Baden-Württemberg"},
    {"BY", "Bayern"},
    {"BE", "Berlin"},
    {"BB", "Brandenburg"},
    {"HB", "Bremen"},
    {"HH", "Hamburg"},
    {"HE", "Hessen"},
    {"MV", "Mecklenburg-Vorpommern"},
    {"NI", "Niedersachsen"},
    {"NW", "Nordrhein-Westfalen"},
    {"RP", "Rheinland-Pfalz"},
    {"SL", "Saarland"},
    {"SN", "Sachsen"},
    {"ST", "Sachsen-Anhalt"},
    {"SH", "Schleswig-Holstein"},
    {"TH", "Thüringen"},
    {"BY-EV", "Bayern, evang. Gemeinden"},
    {"BY-A", "Augsburg"},
    {"SN-SORB", "Sachsen, sorbisch"},
    {"TH-EIC", "Thüringen, Eichsfeld"},
}};

bool IsPresetEntry(int entry) {
    for (int e : kPresetEntries)
        if (e == entry) return true;
    return false;
}

// Switches 1 to 19 are on unless "nein", the added ones only when "ja".
bool SwitchOn(const HolidayChoices& choices, int entry) {
    if (entry >= kFrauentagEntry) return choices.Entry(entry) == "ja";
    return choices.Entry(entry) != "nein";
}

}  // namespace

bool StatePreset::Marks(int entry) const {
    return IsPresetEntry(entry) && LawMarksToday(code, entry);
}

std::span<const int> PresetHolidayEntries() { return kPresetEntries; }

std::span<const StatePreset> StatePresets() { return kPresets; }

const StatePreset* FindStatePreset(std::string_view code) {
    for (const StatePreset& p : kPresets)
        if (p.code == code) return &p;
    return nullptr;
}

std::string StateCodeList() {
    std::string list;
    for (const StatePreset& p : kPresets) {
        if (!list.empty()) list += ", ";
        list += p.code;
    }
    return list;
}

void ApplyStatePreset(const StatePreset& preset, HolidayChoices& choices) {
    for (int entry : kPresetEntries) choices.SetEntry(entry, preset.Marks(entry) ? "ja" : "nein");
    choices.SetEntry(kStateEntry, std::string(preset.code));
}

bool MarkedByLawOrSwitch(const HolidayChoices& choices, int entry, int year) {
    const bool on = SwitchOn(choices, entry);
    const StatePreset* preset = FindStatePreset(choices.Entry(kStateEntry));
    if (preset == nullptr || !IsPresetEntry(entry)) return on;
    const bool neverSet = entry >= kFrauentagEntry && choices.Entry(entry).empty();
    if (neverSet || on == preset->Marks(entry)) return LawMarks(preset->code, entry, year);
    return on;
}

}  // namespace orvalo
