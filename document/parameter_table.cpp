#include "document/parameter_table.h"

#include <utility>

#include "document/document.h"
#include "document/number_text.h"

namespace orvalo {

namespace {
const std::string kEmpty;

constexpr std::array<std::string_view, 12> kMonthNames = {
    "Januar", "Februar", "März",      "April",   "Mai",      "Juni",
    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

constexpr std::array<std::string_view, 12> kMonthMottos = {"Ein neues Jahr - ein neuer Anfang",
                                                           "Der Monat der Kälte",
                                                           "Der Frühling bekommt",
                                                           "Der April macht was er will",
                                                           "Der erste Badetag naht",
                                                           "Oft Regen verdirbt den Monat",
                                                           "Der Monat der Hitze",
                                                           "Baden - Baden - Baden",
                                                           "Ideal für Wanderer und Radfahrer",
                                                           "Hoffentlich ein goldener Oktober",
                                                           "Der Monat der Trauer",
                                                           "Glühwein und Kekse sind angesagt"};
}  // namespace

const std::string& ParameterTable::Slot(int n) const {
    if (n < 0 || n >= kSlotCount) return kEmpty;
    return slots_[static_cast<std::size_t>(n)];
}

void ParameterTable::SetSlot(int n, std::string text) {
    if (n < 0 || n >= kSlotCount) return;
    slots_[static_cast<std::size_t>(n)] = std::move(text);
}

void ParameterTable::ClearSlots() {
    for (int n = 1; n < kSlotCount; ++n) slots_[static_cast<std::size_t>(n)].clear();
}

const std::string& HolidayChoices::Entry(int k) const {
    if (k < 0 || k >= kEntryCount) return kEmpty;
    return entries_[static_cast<std::size_t>(k)];
}

void HolidayChoices::SetEntry(int k, std::string text) {
    if (k < 0 || k >= kEntryCount) return;
    entries_[static_cast<std::size_t>(k)] = std::move(text);
}

int Document::CalendarKindValue() const { return TruncToInt(Val(table.Slot(slot::kCalendarKind))); }

std::string_view MonthName(int month) {
    if (month < 1 || month > 12) return {};
    return kMonthNames[static_cast<std::size_t>(month - 1)];
}

std::string_view MonthMotto(int month) {
    if (month < 1 || month > 12) return {};
    return kMonthMottos[static_cast<std::size_t>(month - 1)];
}

}  // namespace orvalo
