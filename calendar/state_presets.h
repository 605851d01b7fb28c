#pragma once

#include <span>
#include <string>
#include <string_view>

#include "document/parameter_table.h"

namespace orvalo {

// The public holidays of one German state, or of a region of one, as the holiday law stands
// today (see holiday_law.h), as switches of the holiday choices.
struct StatePreset {
    std::string_view code;  // "BW", "BY", ..., "BY-A", ...
    std::string_view name;  // "Baden-Württemberg", ...
    bool Marks(int entry) const;
};

// The entry that remembers the state last chosen.
inline constexpr int kStateEntry = ParameterEntryNumber("Bundesland");

// The switches a preset sets: the holidays that are public holidays in some state, and
// Karsamstag, which is one in none. The others (Ostersonntag, Pfingstsonntag, Totensonntag,
// Adventstage, Heiliger Abend) and the user days stay as they are.
std::span<const int> PresetHolidayEntries();

// The sixteen states in the usual order of their codes' list, then the regions.
std::span<const StatePreset> StatePresets();

// The preset of a code (exact, upper case), or nullptr.
const StatePreset* FindStatePreset(std::string_view code);

// "BW, BY, BE, ..." for messages.
std::string StateCodeList();

// Sets the preset's switches to "ja" or "nein" and remembers its code.
void ApplyStatePreset(const StatePreset& preset, HolidayChoices& choices);

// Whether the holiday of a preset switch is marked in the year. With a preset remembered, the
// law of the year decides as long as the switch stands as the preset sets it (or, for an
// added switch, was never set); a switch changed by hand decides itself. Without a preset
// only the switch decides. Entries that are no preset switches are not asked here.
bool MarkedByLawOrSwitch(const HolidayChoices& choices, int entry, int year);

}  // namespace orvalo
