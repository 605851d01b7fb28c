#include "layouts/picture_day_cell.h"

#include "layouts/text_fit.h"

namespace orvalo {

void DrawBiorhythmBars(PrintRun& run, const BiorhythmBars& bars, const DayCell& cell, double dx,
                       double bottomY) {
    const BiorhythmValues& values = cell.Biorhythm();
    run.Pen(bars.pen);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double x = bars.firstX + bars.spacing * static_cast<double>(k) + dx;
        run.Colour(colour::kBiorhythm[k]);
        run.Line(x, bottomY, x, bottomY - values[k]);
    }
    run.Colour(colour::kBlack);
}

void DrawWeekNumber(PrintRun& run, const DayCell& cell, double fontHeight, double x, double y,
                    bool rightAligned) {
    ++run.job.WeekCounter;
    run.Font(run.doc.FontName2, fontHeight, font_weight::kHeavy, font_angle::kNone);
    // Always black, whatever colour the previous day's text left behind.
    run.Colour(colour::kBlack);
    const std::string number = NumText(cell.WeekNumber(run.job.WeekCounter));
    run.Text(x, y, number, rightAligned ? -run.Width(number) : 0);
}

void SetDayNumberFont(PrintRun& run, const DayCell& cell, double fontHeight) {
    const bool bold = cell.Emphasised();
    if (bold) run.Colour(colour::kRed);
    run.Font(run.doc.FontName2, fontHeight, bold ? font_weight::kHeavy : font_weight::kNormal,
             font_angle::kNone);
}

std::string FittedDayText(PrintRun& run, const DayCell& cell, int room) {
    switch (cell.TextKind()) {
        case DayTextKind::kNote:
            run.Colour(colour::kDarkBlue);
            break;
        case DayTextKind::kHoliday:
            run.Colour(colour::kRed);
            break;
        case DayTextKind::kNamedDay:
            break;
        case DayTextKind::kNone:
            return {};
    }
    return cell.FittedText(run.Canvas(), room);
}

}  // namespace orvalo
