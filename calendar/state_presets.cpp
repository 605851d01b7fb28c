#include "calendar/state_presets.h"

#include <array>

namespace orvalo {

namespace {

constexpr unsigned Bit(int entry) { return 1u << entry; }

// Holiday entries (see the switches of the holiday choices).
constexpr int kNeujahr = 1;
constexpr int kDreiKoenige = 2;
constexpr int kKarfreitag = 3;
constexpr int kOstermontag = 6;
constexpr int kMaifeiertag = 7;
constexpr int kChristiHimmelfahrt = 8;
constexpr int kPfingstmontag = 10;
constexpr int kFronleichnam = 11;
constexpr int kMariaHimmelfahrt = 12;
constexpr int kDeutscheEinheit = 13;
constexpr int kAllerheiligen = 14;
constexpr int kBussUndBettag = 15;
constexpr int kWeihnachten = 19;
constexpr int kFrauentag = 20;
constexpr int kReformationstag = 21;
constexpr int kWeltkindertag = 22;

constexpr std::array<int, 16> kPresetEntries = {
    kNeujahr,          kDreiKoenige,        kKarfreitag,      kOstermontag,
    kMaifeiertag,      kChristiHimmelfahrt, kPfingstmontag,   kFronleichnam,
    kMariaHimmelfahrt, kDeutscheEinheit,    kAllerheiligen,   kBussUndBettag,
    kWeihnachten,      kFrauentag,          kReformationstag, kWeltkindertag};

// Public holidays everywhere in Germany.
constexpr unsigned kNational = Bit(kNeujahr) | Bit(kKarfreitag) | Bit(kOstermontag) |
                               Bit(kMaifeiertag) | Bit(kChristiHimmelfahrt) | Bit(kPfingstmontag) |
                               Bit(kDeutscheEinheit) | Bit(kWeihnachten);

// Fronleichnam in parts of Sachsen and Thüringen and Maria Himmelfahrt in the Protestant
// communities of Bayern and in Augsburg's peace festival are local and not part of a preset;
// Bayern marks Maria Himmelfahrt, a holiday in most of its communities.
constexpr std::array<StatePreset, 16> kPresets = {{
    {"BW", "Baden-Württemberg",
     kNational | Bit(kDreiKoenige) | Bit(kFronleichnam) | Bit(kAllerheiligen)},
    {"BY", "Bayern",
     kNational | Bit(kDreiKoenige) | Bit(kFronleichnam) | Bit(kMariaHimmelfahrt) |
         Bit(kAllerheiligen)},
    {"BE", "Berlin", kNational | Bit(kFrauentag)},
    {"BB", "Brandenburg", kNational | Bit(kReformationstag)},
    {"HB", "Bremen", kNational | Bit(kReformationstag)},
    {"HH", "Hamburg", kNational | Bit(kReformationstag)},
    {"HE", "Hessen", kNational | Bit(kFronleichnam)},
    {"MV", "Mecklenburg-Vorpommern", kNational | Bit(kFrauentag) | Bit(kReformationstag)},
    {"NI", "Niedersachsen", kNational | Bit(kReformationstag)},
    {"NW", "Nordrhein-Westfalen", kNational | Bit(kFronleichnam) | Bit(kAllerheiligen)},
    {"RP", "Rheinland-Pfalz", kNational | Bit(kFronleichnam) | Bit(kAllerheiligen)},
    {"SL", "Saarland",
     kNational | Bit(kFronleichnam) | Bit(kMariaHimmelfahrt) | Bit(kAllerheiligen)},
    {"SN", "Sachsen", kNational | Bit(kReformationstag) | Bit(kBussUndBettag)},
    {"ST", "Sachsen-Anhalt", kNational | Bit(kDreiKoenige) | Bit(kReformationstag)},
    {"SH", "Schleswig-Holstein", kNational | Bit(kReformationstag)},
    {"TH", "Thüringen", kNational | Bit(kReformationstag) | Bit(kWeltkindertag)},
}};

}  // namespace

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

}  // namespace orvalo
