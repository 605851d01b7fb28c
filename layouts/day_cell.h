#pragma once

#include <string>
#include <string_view>

#include "calendar/biorhythm.h"
#include "calendar/year_days.h"
#include "document/document.h"
#include "layouts/day_marks.h"
#include "output/page_canvas.h"
#include "print/print_job.h"

namespace orvalo {

// "Feiertag und Notiz": where a day has both, its text is the holiday's name and then the
// note. On only when exactly "ja".
inline constexpr int kHolidayWithNoteEntry = ParameterEntryNumber("Feiertag und Notiz");
bool HolidayWithNoteOn(const HolidayChoices& choices);

// Between the holiday's name and the note when the day shows both.
inline constexpr std::string_view kHolidayNoteSeparator = " · ";

// The first cell of a row, a column or a page names the ranges the day lies inside; a range's
// first day names it anyway.
enum class CellPlace { kRowStart, kInRow };

// What the day's one text is, so that each product gives it its look.
enum class DayTextKind {
    kNone,
    kNote,      // the note, with its ranges and perhaps the holiday before it
    kHoliday,   // a holiday the document prints
    kNamedDay,  // a named day the document prints
};

// What one day shows, chosen in one place for every product from the day's record and the
// document's switches; a product only says where and how large. A new fact of a day goes
// into the record and into this choice, and every product shows it.
class DayCell {
  public:
    DayCell(const Document& doc, const DayRecord& day, CellPlace place);
    // The cell of the run's current date.
    DayCell(PrintRun& run, CellPlace place) : DayCell(run.doc, run.Day(), place) {}

    bool Sunday() const { return sunday_; }
    bool Monday() const { return monday_; }
    // The day number is red and heavy: a Sunday or a holiday the document prints.
    bool Emphasised() const { return sunday_ || holidayShown_; }
    // The day has a note of its own (its ranges' texts aside from the first day's).
    bool HasNote() const { return hasNote_; }

    // The three or four biorhythm bars, when the document switches them on.
    bool ShowsBiorhythm() const { return biorhythmOn_; }
    const BiorhythmValues& Biorhythm() const { return biorhythm_; }
    // A range note covers the day: its bar is drawn.
    bool ShowsRangeBar() const { return rangeBar_; }
    // The moon's main phase as a symbol (MoonSymbol); empty on other days.
    std::string_view Moon() const { return moon_; }

    // The week number printed beside the day: its DIN week from the record, or the Mondays
    // counted so far (mondayCount) under the week rule "Montage".
    int WeekNumber(int mondayCount) const { return mondayWeeks_ ? mondayCount : dinWeek_; }

    // The day's text, uncut: the note, else a printed holiday, else a printed named day.
    DayTextKind TextKind() const { return kind_; }
    const std::string& Text() const { return text_; }
    bool HasText() const { return kind_ != DayTextKind::kNone; }

    // A text's room of `room` device units that the moon's symbol (symbolWidth wide) shares:
    // the symbol at its end, the text a gap before it. Without a symbol the text keeps the
    // whole room and symbolAt is the room's end.
    RoomBesideMoon ShareWithMoon(const PrintRun& run, int room, int symbolWidth) const;
    // The text as it fits into room in the canvas's current font, cut with "…"; empty when
    // there is none or nothing fits.
    std::string FittedText(PageCanvas& canvas, int room) const;

  private:
    bool sunday_ = false;
    bool monday_ = false;
    bool holidayShown_ = false;
    bool hasNote_ = false;
    bool biorhythmOn_ = false;
    BiorhythmValues biorhythm_{};
    bool rangeBar_ = false;
    std::string_view moon_;
    bool mondayWeeks_ = false;
    int dinWeek_ = 0;
    DayTextKind kind_ = DayTextKind::kNone;
    std::string text_;
};

// The week number printed for a date, from its record (see DayCell::WeekNumber).
int PrintedWeek(const Document& doc, const DayRecord& day, int mondayCount);

}  // namespace orvalo
