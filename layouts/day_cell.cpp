#include "layouts/day_cell.h"

#include "calendar/week_numbers.h"
#include "layouts/text_fit.h"

namespace orvalo {

bool HolidayWithNoteOn(const HolidayChoices& choices) {
    return choices.Entry(kHolidayWithNoteEntry) == "ja";
}

DayCell::DayCell(const Document& doc, const DayRecord& day, CellPlace place)
    : sunday_(day.weekday == "So"),
      monday_(day.weekday == "Mo"),
      holidayShown_(!day.holiday.empty() && doc.HolidaysOn()),
      biorhythmOn_(doc.BiorhythmOn()),
      biorhythm_(day.biorhythm),
      rangeBar_(!day.ranges.empty()),
      moon_(MoonSymbol(day.moonPhase)),
      mondayWeeks_(WeekRuleOf(doc.holidayChoices) == WeekRule::MondayCount),
      dinWeek_(day.week) {
    std::string note = place == CellPlace::kRowStart ? NoteAtRowStart(day) : day.note;
    hasNote_ = !note.empty();
    const bool namedShown = !day.named.empty() && doc.HolidaysOn();
    if (hasNote_) {
        kind_ = DayTextKind::kNote;
        text_ = holidayShown_ && HolidayWithNoteOn(doc.holidayChoices)
                    ? std::string(day.holiday) + std::string(kHolidayNoteSeparator) + note
                    : std::move(note);
    } else if (holidayShown_) {
        kind_ = DayTextKind::kHoliday;
        text_ = day.holiday;
    } else if (namedShown) {
        kind_ = DayTextKind::kNamedDay;
        text_ = day.named;
    }
}

RoomBesideMoon DayCell::ShareWithMoon(const PrintRun& run, int room, int symbolWidth) const {
    if (moon_.empty()) return {room, room};
    return ShareRoomWithMoon(run, room, symbolWidth);
}

std::string DayCell::FittedText(PageCanvas& canvas, int room) const {
    return FitToRoom(canvas, text_, room);
}

int PrintedWeek(const Document& doc, const DayRecord& day, int mondayCount) {
    return WeekRuleOf(doc.holidayChoices) == WeekRule::MondayCount ? mondayCount : day.week;
}

}  // namespace orvalo
