#pragma once

#include <span>
#include <string>
#include <string_view>

#include "document/parameter_table.h"

namespace orvalo {

// The public holidays of one German state as in force from 2023 on, as switches of the
// holiday choices.
struct StatePreset {
    std::string_view code;  // "BW", "BY", ...
    std::string_view name;  // "Baden-Württemberg", ...
    unsigned entries;       // bit k: holiday entry k is a public holiday there
    bool Marks(int entry) const { return entry >= 0 && entry < 32 && (entries >> entry & 1u); }
};

// The entry that remembers the state last chosen.
inline constexpr int kStateEntry = 31;

// The switches a preset sets: the holidays that are public holidays in some state. The others
// (Karsamstag, Ostersonntag, Pfingstsonntag, Totensonntag, Adventstage, Heiliger Abend) and the
// user days stay as they are.
std::span<const int> PresetHolidayEntries();

// The sixteen states in the usual order of their codes' list.
std::span<const StatePreset> StatePresets();

// The preset of a two-letter code (exact, upper case), or nullptr.
const StatePreset* FindStatePreset(std::string_view code);

// "BW, BY, BE, ..." for messages.
std::string StateCodeList();

// Sets the preset's switches to "ja" or "nein" and remembers its code.
void ApplyStatePreset(const StatePreset& preset, HolidayChoices& choices);

}  // namespace orvalo
