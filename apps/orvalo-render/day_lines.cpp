#include "day_lines.h"

#include <optional>

#include "calendar/biorhythm.h"
#include "calendar/date_arithmetic.h"
#include "calendar/feast_days.h"
#include "calendar/further_named_days.h"
#include "calendar/moon_phases.h"
#include "document/day_info.h"
#include "document/number_text.h"

namespace orvalo {

namespace {

constexpr int kMonths = 12;
constexpr int kLongestMonth = 31;

}  // namespace

std::string DayLines(const Document& doc) {
    const ParameterTable& t = doc.table;
    CurrentDate date;
    date.year = Val(t.Slot(slot::kYear));
    const FeastTable feasts = ComputeFeastTable(date);
    const bool biorhythm = doc.BiorhythmOn();
    const Birthday birthday{Val(t.Slot(slot::kBirthDay)), Val(t.Slot(slot::kBirthMonth)),
                            Val(t.Slot(slot::kBirthYear))};
    // The moon's phase is a sixth field only when switched on, so that other lines stay as
    // they were.
    std::optional<MoonPhaseCalendar> moon;
    if (MoonPhasesOn(doc.holidayChoices)) moon.emplace(TruncToInt(date.year));
    const DayInfoIndex notes(t.Slot(slot::kDayInfo));
    std::string out;
    for (int month = 1; month <= kMonths; ++month) {
        for (int day = 1; day <= kLongestMonth; ++day) {
            date.day = day;
            date.month = month;
            const std::string_view weekday = WeekdayText(date);
            if (weekday.empty()) continue;
            out += std::to_string(day) + "." + std::to_string(month) + ". ";
            out += weekday;
            out += '|';
            out += HolidayName(date, feasts, doc.holidayChoices);
            out += '|';
            out += NamedDay(date, feasts, doc.holidayChoices);
            out += '|';
            out += notes.Note(day, month);
            out += '|';
            if (biorhythm) {
                const BiorhythmValues v = Biorhythm(birthday, date);
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (i > 0) out += ' ';
                    out += NumText(v[i]);
                }
            } else {
                out += '-';
            }
            if (moon) {
                out += '|';
                out += moon->PhaseOn(day, month);
            }
            out += '\n';
        }
    }
    return out;
}

bool WriteDayLines(const Document& doc, std::FILE* out) {
    const std::string lines = DayLines(doc);
    return std::fwrite(lines.data(), 1, lines.size(), out) == lines.size() && std::fflush(out) == 0;
}

}  // namespace orvalo
