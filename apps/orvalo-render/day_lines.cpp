#include "day_lines.h"

#include "calendar/year_days.h"
#include "document/number_text.h"

namespace orvalo {

std::string DayLines(const Document& doc) {
    const YearDays year(doc, Val(doc.table.Slot(slot::kYear)));
    // The moon's phase is a sixth field only when switched on, so that other lines stay as
    // they were.
    const bool moon = MoonPhasesOn(doc.holidayChoices);
    const bool biorhythm = doc.BiorhythmOn();
    std::string out;
    // The span's months in their order: a school year from August lists July last.
    for (int index = 0; index < 12; ++index) {
        const int month = year.Span().At(index).month;
        for (int day = 1; day <= 31; ++day) {
            const DayRecord& d = year.At(day, month);
            if (d.weekday.empty()) continue;
            out += std::to_string(day) + "." + std::to_string(month) + ". ";
            out += d.weekday;
            out += '|';
            out += d.holiday;
            out += '|';
            out += d.named;
            out += '|';
            out += d.NoteWithRanges();
            out += '|';
            if (biorhythm) {
                for (std::size_t i = 0; i < d.biorhythm.size(); ++i) {
                    if (i > 0) out += ' ';
                    out += NumText(d.biorhythm[i]);
                }
            } else {
                out += '-';
            }
            if (moon) {
                out += '|';
                out += d.moonPhase;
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
