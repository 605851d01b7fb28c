#include "layouts/picture_day_cell.h"

#include "calendar/week_numbers.h"
#include "layouts/day_marks.h"
#include "layouts/text_fit.h"

namespace orvalo {

void DrawBiorhythmBars(PrintRun& run, const BiorhythmBars& bars, double dx, double bottomY) {
    const BiorhythmValues values = run.Day().biorhythm;
    run.Pen(bars.pen);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double x = bars.firstX + bars.spacing * static_cast<double>(k) + dx;
        run.Colour(colour::kBiorhythm[k]);
        run.Line(x, bottomY, x, bottomY - values[k]);
    }
    run.Colour(colour::kBlack);
}

void DrawWeekNumber(PrintRun& run, double fontHeight, double x, double y, bool rightAligned) {
    const Document& doc = run.doc;
    ++run.job.WeekCounter;
    run.Font(doc.FontName2, fontHeight, font_weight::kHeavy, font_angle::kNone);
    // Always black, whatever colour the previous day's text left behind.
    run.Colour(colour::kBlack);
    const std::string number =
        NumText(PrintedWeekNumber(doc.holidayChoices, run.date, run.job.WeekCounter));
    run.Text(x, y, number, rightAligned ? -run.Width(number) : 0);
}

PictureDay ReadPictureDay(PrintRun& run, std::string_view weekday, bool rowStart) {
    const Document& doc = run.doc;
    run.Pen(1);
    const DayRecord& today = run.Day();
    PictureDay cell;
    cell.info = rowStart ? NoteAtRowStart(today) : today.note;
    cell.holiday = today.holiday;
    cell.named = today.named;
    cell.markedHoliday = !cell.holiday.empty() && doc.HolidaysOn();
    cell.namedShown = !cell.named.empty() && doc.HolidaysOn();
    cell.bold = weekday == "So" || cell.markedHoliday;
    run.Colour(colour::kBlack);
    return cell;
}

void SetDayNumberFont(PrintRun& run, const PictureDay& day, double fontHeight) {
    if (day.bold) run.Colour(colour::kRed);
    run.Font(run.doc.FontName2, fontHeight, day.bold ? font_weight::kHeavy : font_weight::kNormal,
             font_angle::kNone);
}

std::string FittedDayText(PrintRun& run, const PictureDay& day, int room) {
    if (!day.info.empty()) {
        run.Colour(colour::kDarkBlue);
        return FitToRoom(run.Canvas(), day.info, room);
    }
    if (day.markedHoliday) {
        run.Colour(colour::kRed);
        return FitToRoom(run.Canvas(), day.holiday, room);
    }
    if (day.namedShown) return FitToRoom(run.Canvas(), day.named, room);
    return {};
}

}  // namespace orvalo
