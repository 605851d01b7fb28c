#include "layouts/wall_half_year_calendar.h"

#include <string>
#include <string_view>

#include "layouts/biorhythm_legend.h"
#include "layouts/day_cell.h"
#include "layouts/day_marks.h"
#include "layouts/text_fit.h"

namespace orvalo {

namespace {

// Tenths of a millimetre on the portrait sheet. The sheet is read turned a quarter turn
// counter-clockwise: x runs up the page, y runs to the right, a band is one month column.
constexpr double kFrameLeft = 200;
constexpr double kFrameTop = 200;
constexpr double kFrameRight = 1900;
constexpr double kFrameBottom = 2770;
constexpr double kDayNumberStripX = 1600;  // top of the day rows
constexpr double kMonthStripX = 1678;      // top of the month-name strip
constexpr double kRowPitch = 45;
constexpr int kRowLines = 30;
constexpr double kBandPitch = 428.3;
constexpr int kBands = 6;
constexpr double kNumberStripBand = -140;  // closes the day-number strip, from 428.3 x i

constexpr double kHeadingX = 1870;
constexpr double kHeadingCentreY = 1485;
constexpr double kMonthNameX = 1670;
constexpr double kBandHalf = 214.1;

constexpr double kDayTextX = 1633;  // less 45 x d
constexpr double kDayNumberEndBand = -189.3;
constexpr double kWeekdayBand = -183.3;
constexpr double kDayTextBand = -123.3;
constexpr double kWeekNumberEndBand = 191.7;

constexpr double kBarX = 1605;  // less 45 x d
constexpr double kBarYBand[4] = {130.7, 140.7, 150.7, 160.7};
constexpr double kBarDivisor = 1.4;  // 30, the largest value, gives 21.4

constexpr double kBottomLineX = 190;
constexpr double kBottomLineY = 200;
constexpr double kLegendEndY = 2775;

constexpr double kHeadingHeight = 140;
constexpr double kMonthNameHeight = 62;
constexpr double kDayHeight = 32;
constexpr double kWeekNumberHeight = 22;

// Between the day texts' cells and the row's line towards the next day.
constexpr double kRangeBarInset = 35;  // from the day text's line
constexpr double kRangeBarPen = 5;

constexpr int kThickPen = 5;
constexpr int kThinPen = 1;
constexpr int kAngle = font_angle::kDown;

double BandTop(int band) { return kFrameTop + kBandPitch * (band - 1); }
double BandBottom(int band) { return kFrameTop + kBandPitch * band; }

void DrawGrid(PrintRun& run) {
    run.Colour(colour::kBlack);
    run.Pen(kThickPen);
    run.Frame(kFrameLeft, kFrameTop, kFrameRight, kFrameBottom);
    run.Line(kDayNumberStripX, kFrameTop, kDayNumberStripX, kFrameBottom);
    run.Line(kMonthStripX, kFrameTop, kMonthStripX, kFrameBottom);
    run.Pen(kThinPen);
    for (int k = 1; k <= kRowLines; ++k) {
        const double x = kFrameLeft + kRowPitch * k;
        run.Line(x, kFrameTop, x, kFrameBottom);
    }
    for (int i = 1; i <= kBands; ++i) {
        run.Pen(kThickPen);
        run.Line(kFrameLeft, BandBottom(i), kMonthStripX, BandBottom(i));
        run.Pen(kThinPen);
        const double stripEnd = kBandPitch * i + kNumberStripBand;
        run.Line(kFrameLeft, stripEnd, kDayNumberStripX, stripEnd);
    }
}

// firstIndex: the span's month (0 or 6) the sheet begins with.
void DrawHeadings(PrintRun& run, int firstIndex) {
    const Document& doc = run.doc;
    run.Font(doc.FontName1, kHeadingHeight, font_weight::kBold, kAngle);
    run.Colour(colour::kBlack);
    // Centred on the sheet, so the frame's length is its room.
    const std::string heading = FitToRoom(run.Canvas(), OneLine(doc.table.Slot(slot::kHeading)),
                                          RoomAlongY(run, kFrameTop, kFrameBottom));
    run.Text(kHeadingX, kHeadingCentreY, heading, 0, -run.Width(heading) / 2.0);

    run.Font(doc.FontName2, kMonthNameHeight, font_weight::kBold, kAngle);
    run.Colour(colour::kBlack);
    const CalendarSpan span = run.Span();
    for (int i = 1; i <= kBands; ++i) {
        const std::string_view name = MonthName(span.At(firstIndex + i - 1).month);
        const double centre = BandTop(i) + kBandHalf;
        run.Text(kMonthNameX, centre, name, 0, -run.Width(name) / 2.0);
    }
}

void DrawBiorhythmBars(PrintRun& run, const DayCell& cell, int band, int day) {
    const BiorhythmValues& values = cell.Biorhythm();
    run.Pen(kThickPen);
    const double x0 = kBarX - kRowPitch * day;
    for (std::size_t k = 0; k < values.size(); ++k) {
        run.Colour(colour::kBiorhythm[k]);
        const double y = kBandPitch * band + kBarYBand[k];
        run.Line(x0, y, x0 + values[k] / kBarDivisor, y);
    }
    run.Colour(colour::kBlack);
}

// A thin bar along the row of a day inside a range, beside the texts: at the row's edge
// towards the next day, from the day text's start to the band's end.
void DrawDayRangeBar(PrintRun& run, int band, int day) {
    const double x = kDayTextX - kRowPitch * day - kRangeBarInset;
    DrawRangeBar(run, x, kBandPitch * band + kDayTextBand, x, BandBottom(band) - kThickPen,
                 kRangeBarPen, kThickPen);
}

// The day text runs along its row up to the biorhythm bars, the week number of a Monday or the
// band's thick closing line, whichever comes first. The week number is not drawn yet: the width
// of the number it will print is the current font's width scaled to the week-number height.
int DayTextRoom(PrintRun& run, int band, double textY, const DayCell& cell) {
    const double bandBase = kBandPitch * band;
    if (cell.ShowsBiorhythm())
        return RoomAlongY(run, textY, bandBase + kBarYBand[0] - kTextGap) - kThickPen / 2;
    if (!cell.Monday()) return RoomAlongY(run, textY, BandBottom(band)) - kThickPen / 2;
    const std::string week = NumText(cell.WeekNumber(run.job.WeekCounter + 1));
    const double weekWidth = run.Width(week) * (kWeekNumberHeight / kDayHeight) + 1;
    return RoomAlongY(run, textY, bandBase + kWeekNumberEndBand - kTextGap) - TruncToInt(weekWidth);
}

// One day row of band `band`; the current date is already set and exists.
void DrawDay(PrintRun& run, int band, int day, std::string_view weekday) {
    const Document& doc = run.doc;
    // A band is a month: its first row names the ranges it starts inside.
    const DayCell cell(run, day == 1 ? CellPlace::kRowStart : CellPlace::kInRow);
    const std::string_view moon = cell.Moon();

    if (cell.ShowsBiorhythm()) DrawBiorhythmBars(run, cell, band, day);
    if (cell.ShowsRangeBar()) DrawDayRangeBar(run, band, day);
    // Measured before the day's own fonts are chosen.
    const int moonWidth = moon.empty() ? 0 : MoonSymbolWidth(run, moon, kDayHeight, kAngle);

    if (cell.Emphasised()) {
        run.Font(doc.FontName2, kDayHeight, font_weight::kHeavy, kAngle);
        run.Colour(colour::kRed);
    } else {
        run.Font(doc.FontName2, kDayHeight, font_weight::kNormal, kAngle);
    }

    const double x = kDayTextX - kRowPitch * day;
    const double bandBase = kBandPitch * band;
    const std::string number = NumText(day);
    run.Text(x, bandBase + kDayNumberEndBand, number, 0, -run.Width(number));
    run.Text(x, bandBase + kWeekdayBand, weekday);
    run.Colour(colour::kBlack);

    const double textY = bandBase + kDayTextBand;
    // The moon's symbol takes the end of the text's room, so the text stops before it. The
    // room is measured in the text's own font.
    RoomBesideMoon beside;
    const auto fitted = [&] {
        beside = cell.ShareWithMoon(run, DayTextRoom(run, band, textY, cell), moonWidth);
        return cell.FittedText(run.Canvas(), beside.textRoom);
    };
    switch (cell.TextKind()) {
        case DayTextKind::kNote:
            run.Colour(colour::kDarkBlue);
            run.Font(doc.FontName2, kDayHeight, font_weight::kNormal, kAngle);
            run.Text(x, textY, fitted());
            run.Colour(colour::kBlack);
            break;
        case DayTextKind::kHoliday:
            run.Text(x, textY, fitted());  // still in the emphasised day font
            break;
        case DayTextKind::kNamedDay:
            run.Font(doc.FontName2, kDayHeight, font_weight::kNormal, kAngle);
            run.Text(x, textY, fitted());
            break;
        case DayTextKind::kNone:
            if (moon.empty()) break;
            run.Font(doc.FontName2, kDayHeight, font_weight::kNormal, kAngle);
            fitted();
            break;
    }
    DrawMoonSymbol(run, moon, x, textY, kDayHeight, kAngle, 0, beside.symbolAt);

    if (cell.Sunday()) {
        // The thick rule under the Sunday row, across the whole band.
        const double ruleX = kFrameLeft + kRowPitch * (31 - day);
        run.Line(ruleX, BandTop(band), ruleX, BandBottom(band));
    } else if (cell.Monday()) {
        ++run.job.WeekCounter;
        run.Font(doc.FontName2, kWeekNumberHeight, font_weight::kNormal, kAngle);
        const std::string week = NumText(cell.WeekNumber(run.job.WeekCounter));
        run.Text(x, bandBase + kWeekNumberEndBand, week, 0, -run.Width(week));
    }
}

void DrawDays(PrintRun& run, int firstIndex) {
    run.Pen(kThickPen);
    for (int i = 1; i <= kBands; ++i) {
        run.GoToSpanMonth(firstIndex + i - 1);
        for (int d = 1; d <= 31; ++d) {
            run.date.day = d;
            const std::string_view weekday = WeekdayText(run.date);
            if (weekday.empty()) continue;
            DrawDay(run, i, d, weekday);
        }
        run.ShowProgress(FloorToInt(i * 8.33));
    }
}

void DrawFooter(PrintRun& run) {
    const Document& doc = run.doc;
    run.Font(doc.FontName2, kDayHeight, font_weight::kNormal, kAngle);
    run.Colour(colour::kBlack);
    // The bottom line ends where the legend begins, or at the frame's end.
    const int legendWidth = run.Width(legend::kFull);
    const int room = doc.BiorhythmOn()
                         ? RoomAlongY(run, kBottomLineY, kLegendEndY - kTextGap) - legendWidth
                         : RoomAlongY(run, kBottomLineY, kFrameBottom);
    run.Text(kBottomLineX, kBottomLineY,
             FitToRoom(run.Canvas(), OneLine(doc.table.Slot(slot::kBottomLine)), room));
    if (!doc.BiorhythmOn()) return;

    DrawBiorhythmLegend(run, kBottomLineX, kLegendEndY, LegendDirection::Down, -legendWidth);
}

}  // namespace

void PrintWallHalfYearCalendar(PrintRun& run) {
    run.services.SetBusyCursor(true);
    // All copies of a sheet carry the same week numbers; the second sheet goes on from the
    // value the first one left.
    const int startWeek = run.job.WeekCounter;
    // The sheets are the span's months 1 to 6 and 7 to 12.
    const int firstIndex = run.job.SheetSide == 1 ? 0 : 6;
    const int copies = run.Copies();
    for (int copy = 1; copy <= copies; ++copy) {
        run.job.WeekCounter = startWeek;
        if (copy == 1) run.MarkPage(firstIndex == 0 ? "1. Halbjahr" : "2. Halbjahr");
        DrawGrid(run);
        DrawHeadings(run, firstIndex);
        DrawDays(run, firstIndex);
        DrawFooter(run);
        run.EndPrintedPage();
        run.services.MarkPreviewValid();
    }
    run.services.SetBusyCursor(false);
}

}  // namespace orvalo
