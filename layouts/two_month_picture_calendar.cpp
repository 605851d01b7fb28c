#include "layouts/two_month_picture_calendar.h"

#include <algorithm>
#include <array>
#include <string>

#include "layouts/biorhythm_legend.h"
#include "layouts/day_marks.h"
#include "layouts/picture_day_cell.h"
#include "layouts/sheet_marks.h"
#include "layouts/text_fit.h"

namespace orvalo {

namespace {

// Geometry in tenths of a millimetre; every x of a month is moved by its strip offset.
constexpr double kEvenStripOffset = 1050;
constexpr double kStripCentreX = 525;
constexpr double kCoverHeadingY = 450;
constexpr double kCoverYearY = 1350;
constexpr double kHeadingY = 220;
constexpr double kMonthNameY = 300;
constexpr PictureBox kPictureBox{650, 550, 200, 670};
constexpr double kLineSpacing = 55;  // day d sits at kLineSpacing * d + the item's base
constexpr double kWeekNumberRight = 880;
constexpr double kWeekNumberBase = 911;
constexpr double kFirstBarX = 815;
constexpr double kBarSpacing = 10;
constexpr double kBarBase = 957;
constexpr double kDayNumberX = 200;
constexpr double kDayNumberBase = 920;
constexpr double kWeekdayRight = 281;
constexpr double kWeekdayBase = 949;
constexpr double kDayTextRight = 800;
constexpr double kDayTextBase = 935;
constexpr double kRuleLeft = 285;
constexpr double kRuleRight = 850;
constexpr double kRuleBase = 966;
constexpr double kBottomTextX = 200;
constexpr double kBottomTextY = 2700;
constexpr double kLegendY = 2725;
// Heading, year and bottom text stay within the strip's picture width.
constexpr double kStripLeft = 200;
constexpr double kStripRight = 850;

// Font heights in tenths of a millimetre.
constexpr double kHeadingFont = 50;
constexpr double kYearFont = 225;
constexpr double kShrinkMargin = 0.97;  // a smaller font need not measure exactly in scale
constexpr double kMonthNameFont = 95;
constexpr double kWeekNumberFont = 20;
constexpr double kDayNumberFont = 60;
constexpr double kWeekdayFont = 22;
constexpr double kDayTextFont = 30;
constexpr double kBottomFont = 20;

constexpr int kBarPen = 4;
constexpr BiorhythmBars kBars{kFirstBarX, kBarSpacing, kBarPen};

// A range's bar runs just under the day line's rule, clear of a weekday moved by a wide
// number.
constexpr double kRangeBarLeft = 295;
constexpr double kRangeBarBase = 971;
constexpr double kRangeBarPen = 4;

void CentredText(PrintRun& run, double x, double y, std::string_view text) {
    run.Text(x, y, text, -run.Width(text) / 2.0);
}

void RightAlignedText(PrintRun& run, double x, double y, std::string_view text) {
    run.Text(x, y, text, -run.Width(text));
}

// A text of the strip on one line, cut to the strip's width.
std::string StripLine(PrintRun& run, std::string_view text) {
    return FitToRoom(run.Canvas(), OneLine(text), RoomAlongX(run, kStripLeft, kStripRight));
}

void DrawCoverPage(PrintRun& run) {
    run.MarkPage(kCoverMark);
    const Document& doc = run.doc;
    run.Font(doc.FontName1, kHeadingFont, font_weight::kBold, font_angle::kNone);
    CentredText(run, kStripCentreX, kCoverHeadingY, StripLine(run, doc.table.Slot(slot::kHeading)));
    run.Colour(colour::kBlack);
    run.Font(doc.FontName2, kYearFont, font_weight::kHeavy, font_angle::kNone);
    const std::string years = run.YearText();
    // "2027/28" is wider than the strip in the year's font: it is set smaller to fit whole.
    const int room = RoomAlongX(run, kStripLeft, kStripRight);
    const int width = run.Width(years);
    if (run.Span().CrossesNewYear() && width > room && room > 0) {
        run.Font(doc.FontName2, kYearFont * room / width * kShrinkMargin, font_weight::kHeavy,
                 font_angle::kNone);
    }
    CentredText(run, kStripCentreX, kCoverYearY, StripLine(run, years));
    run.EndPrintedPage();
}

void DrawDayLine(PrintRun& run, int d, double so) {
    const Document& doc = run.doc;
    run.date.day = d;
    const std::string_view weekday = WeekdayText(run.date);
    if (weekday.empty()) return;  // no such date
    const double lineY = kLineSpacing * d;

    // A strip is a month: its first line names the ranges it starts inside.
    const DayCell cell(run, d == 1 ? CellPlace::kRowStart : CellPlace::kInRow);
    if (cell.Monday())
        DrawWeekNumber(run, cell, kWeekNumberFont, kWeekNumberRight + so, lineY + kWeekNumberBase,
                       true);
    if (cell.ShowsBiorhythm()) DrawBiorhythmBars(run, kBars, cell, so, lineY + kBarBase);

    run.Pen(1);
    run.Colour(colour::kBlack);
    if (cell.ShowsRangeBar())
        DrawRangeBar(run, kRangeBarLeft + so, lineY + kRangeBarBase, kRuleRight + so,
                     lineY + kRangeBarBase, kRangeBarPen, 1);
    SetDayNumberFont(run, cell, kDayNumberFont);
    const std::string number = NumText(d);
    run.Text(kDayNumberX + so, lineY + kDayNumberBase, number);
    const PageMapping& map = run.job.mapping;
    const int numberEnd = map.X(kDayNumberX + so, run.Width(number));
    // The weekday keeps the colour of the day number. It ends at its place, unless that would
    // bring it closer than a small gap to the number: then it starts that gap after the number.
    run.Font(doc.FontName2, kWeekdayFont, font_weight::kNormal, font_angle::kNone);
    const int weekdayWidth = run.Width(weekday);
    const int weekdayX = std::max(map.X(kWeekdayRight + so, -weekdayWidth),
                                  numberEnd + TruncToInt(kTextGap * map.hScale));
    run.Canvas().PutText(weekdayX, map.Y(lineY + kWeekdayBase), weekday);

    // The day text ends at its place and reaches back at most to a gap after the weekday.
    run.Font(doc.FontName2, kDayTextFont, font_weight::kNormal, font_angle::kNone);
    run.Colour(colour::kBlack);
    double textX = kDayTextRight + so;
    const double textY = lineY + kDayTextBase;
    int room = map.X(textX) - (weekdayX + weekdayWidth) - TruncToInt(kTextGap * map.hScale);
    // The moon's symbol takes the end of the text's place, so the text ends before it.
    const std::string_view moon = cell.Moon();
    if (!moon.empty()) {
        const int width = MoonSymbolWidth(run, moon, kDayTextFont, font_angle::kNone);
        DrawMoonSymbol(run, moon, textX, textY, kDayTextFont, font_angle::kNone, -width);
        const RoomBesideMoon beside = cell.ShareWithMoon(run, room, width);
        textX -= (room - beside.textRoom) / map.hScale;
        room = beside.textRoom;
        run.Font(doc.FontName2, kDayTextFont, font_weight::kNormal, font_angle::kNone);
    }
    if (cell.HasText()) RightAlignedText(run, textX, textY, FittedDayText(run, cell, room));

    run.Colour(colour::kBlack);
    run.Line(kRuleLeft + so, lineY + kRuleBase, kRuleRight + so, lineY + kRuleBase);
}

// index: the month's place in the span; a sheet holds the span's months two by two, the
// first of a pair on the left.
void DrawMonthStrip(PrintRun& run, PictureState& pictures, int index, int lastIndex) {
    const Document& doc = run.doc;
    run.GoToSpanMonth(index);
    const int month = TruncToInt(run.date.month);
    const bool right = index % 2 == 1;
    const double so = right ? kEvenStripOffset : 0;
    run.MarkPage(MonthName(month));

    run.Font(doc.FontName1, kHeadingFont, font_weight::kBold, font_angle::kNone);
    CentredText(run, kStripCentreX + so, kHeadingY, StripLine(run, doc.table.Slot(slot::kHeading)));
    run.Colour(colour::kBlack);
    run.Font(doc.FontName2, kMonthNameFont, font_weight::kBold, font_angle::kNone);
    CentredText(run, kStripCentreX + so, kMonthNameY, MonthName(month));

    PictureBox box = kPictureBox;
    box.left += so;
    LoadMonthPicture(run, pictures, month);
    PlacePicture(run, pictures, box);

    for (int d = 1; d <= 31; ++d) DrawDayLine(run, d, so);

    run.Font(doc.FontName2, kBottomFont, font_weight::kNormal, font_angle::kNone);
    run.Colour(colour::kBlack);
    run.Text(kBottomTextX + so, kBottomTextY, StripLine(run, doc.table.Slot(slot::kBottomLine)));
    if (doc.BiorhythmOn())
        DrawBiorhythmLegend(run, kBottomTextX + so, kLegendY, LegendDirection::Right);

    // A sheet holds the first month of a pair on the left and the following one on the right
    // (January and February in a calendar year), and marks where the two are cut apart.
    if (right || index == lastIndex) {
        DrawCutMarks(run, kEvenStripOffset);
        run.EndPrintedPage();
    }
}

}  // namespace

void PrintTwoMonthPictureCalendar(PrintRun& run, PictureState& pictures) {
    run.services.SetBusyCursor(true);
    for (int copy = 1; copy <= run.Copies(); ++copy) {
        run.job.WeekCounter = 0;
        run.Colour(colour::kBlack);
        if (run.Printing() && run.doc.FirstMonth == 0) DrawCoverPage(run);
        const CalendarSpan::IndexRange months = PrintedMonths(run.doc);
        for (int index = months.first; index <= months.last; ++index) {
            run.Colour(colour::kBlack);
            // The preview shows the span's first month.
            if (run.Printing() || index == 0) DrawMonthStrip(run, pictures, index, months.last);
        }
    }
    run.services.SetBusyCursor(false);
}

}  // namespace orvalo
