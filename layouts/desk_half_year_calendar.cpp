#include "layouts/desk_half_year_calendar.h"

#include <string>
#include <string_view>

#include "layouts/biorhythm_legend.h"
#include "layouts/day_cell.h"
#include "layouts/day_marks.h"
#include "layouts/sheet_marks.h"
#include "layouts/text_fit.h"

namespace orvalo {

namespace {

// Tenths of a millimetre on the portrait sheet. The sheet is folded at y = 1485; the lower
// half carries January to June, the upper half July to December turned by 180 degrees, so
// both faces of the tent read upright.
constexpr double kFoldLine = 1485;
constexpr double kLeft = 200;
constexpr double kRight = 1900;
constexpr double kColumnPitch = 283.33;
constexpr double kRowPitch = 29.838;
constexpr int kColumns = 6;
constexpr int kRowLines = 30;

// Lower half.
constexpr double kLowerFrameTop = 1685;
constexpr double kLowerFrameBottom = 2770;
constexpr double kLowerHeadingLine = 1795;
constexpr double kLowerMonthLine = 1845;
constexpr double kLowerColumnLineEnd = 2769;
constexpr double kLowerDateFieldLine = -20;  // from c x pitch
constexpr double kLowerHeadingY = 1695;
constexpr double kLowerMonthNameY = 1801;
constexpr double kLowerRowTextY = 1822;                 // plus d x row pitch
constexpr double kLowerBarY = 1838;                     // plus d x row pitch
constexpr double kLowerBarX[4] = {150, 158, 166, 174};  // from c x pitch
constexpr double kLowerNumberEnd = -56;
constexpr double kLowerWeekday = -50;
constexpr double kLowerDayText = -5;
constexpr double kLowerSundayFrom = -83.33;
constexpr double kLowerSundayTo = 200;
constexpr double kLowerWeekNumberEnd = 194;
constexpr double kLowerFooterY = 2775;

// Upper half, measured from the sheet's right edge (x = 1900 - c x pitch + ...).
constexpr double kUpperFrameTop = 200;
constexpr double kUpperFrameBottom = 1285;
constexpr double kUpperHeadingLine = 1175;
constexpr double kUpperMonthLine = 1125;
constexpr double kUpperColumnLineFrom = 1174;
constexpr double kUpperColumnLineEnd = 201;
constexpr double kUpperDateFieldLine = 136.67;  // from c x pitch
constexpr double kUpperHeadingY = 1275;
constexpr double kUpperMonthNameY = 1169;
constexpr double kUpperRowTextY = 1148;          // less d x row pitch
constexpr double kUpperBarY = 1163 - kRowPitch;  // less d x row pitch
constexpr double kUpperBarX[4] = {53.33, 45.33, 37.33, 29.33};
constexpr double kUpperNumberEnd = 256;
constexpr double kUpperWeekday = 250;
constexpr double kUpperDayText = 205;
constexpr double kUpperWeekNumberEnd = 6;
constexpr double kUpperFooterY = 195;

constexpr double kHeadingCentreX = 1050;
constexpr double kMonthNameCentre = 58.18;  // plus i x pitch

constexpr double kHeadingHeight = 90;
constexpr double kMonthNameHeight = 36;
constexpr double kDayHeight = 20;
constexpr double kWeekNumberHeight = 16;

// A range's bar runs down the text field's edge, between the field line and the day texts.
constexpr double kLowerRangeBar = -12.5;  // from c x pitch
constexpr double kUpperRangeBar = 212.5;  // from the upper base
constexpr double kRangeBarPen = 6;

constexpr int kFramePen = 4;
constexpr int kColumnPen = 5;
constexpr int kThinPen = 1;

enum class Half { Lower, Upper };

int AngleOf(Half half) { return half == Half::Lower ? font_angle::kNone : font_angle::kUpsideDown; }

void DrawFrame(PrintRun& run) {
    run.Pen(kFramePen);
    run.Frame(kLeft, kLowerFrameTop, kRight, kLowerFrameBottom);
    run.Frame(kLeft, kUpperFrameTop, kRight, kUpperFrameBottom);
    run.Line(kLeft, kLowerHeadingLine, kRight, kLowerHeadingLine);
    run.Line(kLeft, kUpperHeadingLine, kRight, kUpperHeadingLine);
    run.Line(kLeft, kLowerMonthLine, kRight, kLowerMonthLine);
    run.Line(kLeft, kUpperMonthLine, kRight, kUpperMonthLine);
    run.Pen(kThinPen);
    for (int i = 1; i <= kRowLines; ++i) {
        run.Line(kLeft, kLowerMonthLine + i * kRowPitch, kRight, kLowerMonthLine + i * kRowPitch);
        run.Line(kLeft, kUpperMonthLine - i * kRowPitch, kRight, kUpperMonthLine - i * kRowPitch);
    }
    for (int i = 1; i <= kColumns; ++i) {
        const double column = kLeft + i * kColumnPitch;
        run.Pen(kColumnPen);
        run.Line(column, kLowerHeadingLine, column, kLowerColumnLineEnd);
        run.Line(column, kUpperColumnLineFrom, column, kUpperColumnLineEnd);
        // The thin line parts each column into the date field and the text field.
        run.Pen(kThinPen);
        const double lowerField = i * kColumnPitch + kLowerDateFieldLine;
        run.Line(lowerField, kLowerMonthLine, lowerField, kLowerFrameBottom);
        const double upperField = i * kColumnPitch + kUpperDateFieldLine;
        run.Line(upperField, kUpperMonthLine, upperField, kUpperFrameTop);
    }
}

void DrawHeadings(PrintRun& run) {
    const Document& doc = run.doc;
    // Centred on the sheet: the frame's width is the heading's room.
    const std::string heading = OneLine(doc.table.Slot(slot::kHeading));
    const int room = RoomAlongX(run, kLeft, kRight);
    run.Font(doc.FontName1, kHeadingHeight, font_weight::kBold, font_angle::kNone);
    const std::string lower = FitToRoom(run.Canvas(), heading, room);
    run.Text(kHeadingCentreX, kLowerHeadingY, lower, -run.Width(lower) / 2.0);
    run.Font(doc.FontName1, kHeadingHeight, font_weight::kBold, font_angle::kUpsideDown);
    const std::string upper = FitToRoom(run.Canvas(), heading, room);
    run.Text(kHeadingCentreX, kUpperHeadingY, upper, run.Width(upper) / 2.0);

    run.Colour(colour::kBlack);
    const CalendarSpan span = run.Span();
    run.Font(doc.FontName2, kMonthNameHeight, font_weight::kBold, font_angle::kNone);
    for (int i = 1; i <= kColumns; ++i) {
        const std::string_view name = MonthName(span.At(i - 1).month);
        run.Text(kMonthNameCentre + i * kColumnPitch, kLowerMonthNameY, name,
                 -run.Width(name) / 2.0);
    }
    // Turned, the upper face reads July at the left.
    run.Font(doc.FontName2, kMonthNameHeight, font_weight::kBold, font_angle::kUpsideDown);
    for (int i = 1; i <= kColumns; ++i) {
        const std::string_view name = MonthName(span.At(12 - i).month);
        run.Text(kMonthNameCentre + i * kColumnPitch, kUpperMonthNameY, name,
                 run.Width(name) / 2.0);
    }
}

// Four vertical bars of length value / 2 (integer division) tenths of a millimetre, growing away
// from the row's text line: upward in the lower half, downward on the sheet in the upper half.
void DrawBiorhythmBars(PrintRun& run, const BiorhythmValues& values, Half half, int column,
                       int day) {
    run.Pen(kFramePen);
    const PageMapping& map = run.job.mapping;
    for (std::size_t k = 0; k < values.size(); ++k) {
        run.Colour(colour::kBiorhythm[k]);
        const double length = (values[k] / 2) * map.vScale;
        double x = 0;
        double y0 = 0;
        double end = 0;
        if (half == Half::Lower) {
            x = column * kColumnPitch + kLowerBarX[k];
            y0 = kLowerBarY + day * kRowPitch;
            end = -length;
        } else {
            x = kRight - column * kColumnPitch + kUpperBarX[k];
            y0 = kUpperBarY - day * kRowPitch;
            end = length;
        }
        run.Canvas().DrawLine(map.X(x), map.Y(y0), map.X(x), map.Y(y0, end));
    }
}

struct RowPlace {
    double numberX;  // right end (lower) or turned right end (upper) of the day number
    double weekdayX;
    double textX;
    double weekNumberX;
    double y;
    double widthSign;  // widths are subtracted in the lower half and added in the upper
};

RowPlace PlaceOf(Half half, int column, int day) {
    if (half == Half::Lower) {
        const double base = column * kColumnPitch;
        return {base + kLowerNumberEnd,
                base + kLowerWeekday,
                base + kLowerDayText,
                base + kLowerWeekNumberEnd,
                kLowerRowTextY + day * kRowPitch,
                -1};
    }
    const double base = kRight - column * kColumnPitch;
    return {base + kUpperNumberEnd,
            base + kUpperWeekday,
            base + kUpperDayText,
            base + kUpperWeekNumberEnd,
            kUpperRowTextY - day * kRowPitch,
            1};
}

void DrawSundayRule(PrintRun& run, Half half, int column, int day) {
    run.Pen(kFramePen);
    if (half == Half::Lower) {
        const double y = kLowerMonthLine + day * kRowPitch;
        run.Line(column * kColumnPitch + kLowerSundayFrom, y,
                 column * kColumnPitch + kLowerSundayTo, y);
    } else {
        const double y = kUpperMonthLine - day * kRowPitch;
        const double from = kRight - column * kColumnPitch;
        run.Line(from, y, from + kColumnPitch, y);
    }
}

// The day text runs from its start in the text field up to the biorhythm bars, the week number
// of a Monday or the column's closing line, whichever comes first. The week number is not drawn
// yet: the width of the number it will print is the current font's width scaled to the
// week-number height.
int DayTextRoom(PrintRun& run, Half half, int column, const DayCell& cell) {
    double end = 0;  // where the room ends, on the sheet
    int less = 0;    // device units taken off beyond that
    if (cell.ShowsBiorhythm()) {
        end = half == Half::Lower ? column * kColumnPitch + kLowerBarX[0] - kTextGap
                                  : kRight - column * kColumnPitch + kUpperBarX[0] + kTextGap;
        less = kFramePen / 2;
    } else if (cell.Monday()) {
        end = half == Half::Lower ? column * kColumnPitch + kLowerWeekNumberEnd - kTextGap
                                  : kRight - column * kColumnPitch + kUpperWeekNumberEnd + kTextGap;
        const std::string week = NumText(cell.WeekNumber(run.job.WeekCounter + 1));
        less = TruncToInt(run.Width(week) * (kWeekNumberHeight / kDayHeight)) + 1;
    } else {
        end = half == Half::Lower ? kLeft + column * kColumnPitch : kRight - column * kColumnPitch;
        less = kColumnPen / 2 + 1;
    }
    const RowPlace place = PlaceOf(half, column, 1);
    const int room =
        half == Half::Lower ? RoomAlongX(run, place.textX, end) : RoomAlongX(run, end, place.textX);
    return room - less;
}

// Along the whole row, so that the bars of a range's days join into one.
void DrawDayRangeBar(PrintRun& run, Half half, int column, int day) {
    if (half == Half::Lower) {
        const double x = column * kColumnPitch + kLowerRangeBar;
        const double y = kLowerMonthLine + day * kRowPitch;
        DrawRangeBar(run, x, y - kRowPitch, x, y, kRangeBarPen, kFramePen);
    } else {
        const double x = kRight - column * kColumnPitch + kUpperRangeBar;
        const double y = kUpperMonthLine - day * kRowPitch;
        DrawRangeBar(run, x, y + kRowPitch, x, y, kRangeBarPen, kFramePen);
    }
}

void DrawDay(PrintRun& run, Half half, int column, int day, std::string_view weekday) {
    const Document& doc = run.doc;
    const int angle = AngleOf(half);
    // A column is a month: its first row names the ranges it starts inside.
    const DayCell cell(run, day == 1 ? CellPlace::kRowStart : CellPlace::kInRow);
    if (cell.ShowsBiorhythm()) DrawBiorhythmBars(run, cell.Biorhythm(), half, column, day);

    run.Colour(colour::kBlack);
    if (cell.ShowsRangeBar()) DrawDayRangeBar(run, half, column, day);
    const std::string_view moon = cell.Moon();
    // Measured before the day's own fonts are chosen.
    const int moonWidth = moon.empty() ? 0 : MoonSymbolWidth(run, moon, kDayHeight, angle);

    if (cell.Emphasised()) {
        run.Font(doc.FontName2, kDayHeight, font_weight::kHeavy, angle);
        run.Colour(colour::kRed);
    } else {
        run.Font(doc.FontName2, kDayHeight, font_weight::kNormal, angle);
    }

    const RowPlace place = PlaceOf(half, column, day);
    const std::string number = NumText(day);
    run.Text(place.numberX, place.y, number, place.widthSign * run.Width(number));
    run.Text(place.weekdayX, place.y, weekday);

    run.Colour(colour::kBlack);
    // The moon's symbol takes the end of the text's room, so the text stops before it. The
    // room is measured in the text's own font.
    RoomBesideMoon beside;
    const auto fitted = [&] {
        beside = cell.ShareWithMoon(run, DayTextRoom(run, half, column, cell), moonWidth);
        return cell.FittedText(run.Canvas(), beside.textRoom);
    };
    switch (cell.TextKind()) {
        case DayTextKind::kNote:
            run.Font(doc.FontName2, kDayHeight, font_weight::kNormal, angle);
            run.Colour(colour::kDarkBlue);
            run.Text(place.textX, place.y, fitted());
            run.Colour(colour::kBlack);
            break;
        case DayTextKind::kHoliday:
            run.Text(place.textX, place.y, fitted());  // still in the emphasised day font
            break;
        case DayTextKind::kNamedDay:
            run.Font(doc.FontName2, kDayHeight, font_weight::kNormal, angle);
            run.Text(place.textX, place.y, fitted());
            break;
        case DayTextKind::kNone:
            if (moon.empty()) break;
            run.Font(doc.FontName2, kDayHeight, font_weight::kNormal, angle);
            fitted();
            break;
    }
    DrawMoonSymbol(run, moon, place.textX, place.y, kDayHeight, angle,
                   -place.widthSign * beside.symbolAt);

    if (cell.Sunday()) {
        DrawSundayRule(run, half, column, day);
    } else if (cell.Monday()) {
        run.Font(doc.FontName2, kWeekNumberHeight, font_weight::kNormal, angle);
        ++run.job.WeekCounter;
        const std::string week = NumText(cell.WeekNumber(run.job.WeekCounter));
        run.Text(place.weekNumberX, place.y, week, place.widthSign * run.Width(week));
    }
}

void DrawFooter(PrintRun& run, Half half) {
    const Document& doc = run.doc;
    run.Font(doc.FontName2, kDayHeight, font_weight::kNormal, AngleOf(half));
    // The bottom text ends where the legend begins, or at the frame's far side.
    const int full = run.Width(legend::kFull);
    const int room = doc.BiorhythmOn() ? RoomAlongX(run, kLeft, kRight - kTextGap) - full
                                       : RoomAlongX(run, kLeft, kRight);
    const std::string bottom =
        FitToRoom(run.Canvas(), OneLine(doc.table.Slot(slot::kBottomLine)), room);
    if (half == Half::Lower) {
        run.Colour(colour::kBlack);
        run.Text(kLeft, kLowerFooterY, bottom);
    } else {
        run.Text(kRight, kUpperFooterY, bottom);
    }
    if (!doc.BiorhythmOn()) return;

    // The legend ends at the reader's right edge of the face: x = 1900 below, x = 200 above.
    const double anchorX = half == Half::Lower ? kRight : kLeft;
    const double y = half == Half::Lower ? kLowerFooterY : kUpperFooterY;
    if (half == Half::Lower) {
        DrawBiorhythmLegend(run, anchorX, y, LegendDirection::Right, -full);
    } else {
        DrawBiorhythmLegend(run, anchorX, y, LegendDirection::Left, full);
    }
}

void DrawHalf(PrintRun& run, Half half) {
    run.Colour(colour::kBlack);
    run.Pen(kFramePen);
    // The halves are the span's months 1 to 6 and 7 to 12.
    const int firstIndex = half == Half::Lower ? 0 : 6;
    for (int c = 1; c <= kColumns; ++c) {
        run.GoToSpanMonth(firstIndex + c - 1);
        for (int d = 1; d <= 31; ++d) {
            run.date.day = d;
            const std::string_view weekday = WeekdayText(run.date);
            if (weekday.empty()) continue;  // no such date: the row stays blank
            DrawDay(run, half, c, d, weekday);
        }
        run.ShowProgress(FloorToInt(c * 16.66));
    }
    DrawFooter(run, half);
}

}  // namespace

void PrintDeskHalfYearCalendar(PrintRun& run) {
    run.services.SetBusyCursor(true);
    const int copies = run.Copies();
    for (int copy = 1; copy <= copies; ++copy) {
        // Week numbers start afresh on every sheet.
        run.job.WeekCounter = 0;
        run.Colour(colour::kBlack);
        run.Pen(kFramePen);
        DrawFrame(run);
        DrawHeadings(run);
        DrawHalf(run, Half::Lower);
        DrawHalf(run, Half::Upper);
        DrawFoldMarks(run, kFoldLine);
        run.EndPrintedPage();
    }
    run.services.SetBusyCursor(false);
}

}  // namespace orvalo
