#include "layouts/monthly_picture_calendar.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "layouts/biorhythm_legend.h"
#include "layouts/day_marks.h"
#include "layouts/picture_day_cell.h"
#include "layouts/text_fit.h"

namespace orvalo {

namespace {

// Geometry in tenths of a millimetre.
constexpr double kCentreX = 1050;
constexpr double kCoverHeadingY = 450;
constexpr double kCoverYearY = 1350;
constexpr double kHeadingY = 220;
constexpr double kMonthNameY = 350;
constexpr PictureBox kPictureBox{1700, 1300, 200, 1250};
constexpr double kWeekdayRowY = 2000;
constexpr double kFirstColumnX = 240;
constexpr double kColumnWidth = 240;
constexpr double kRowHeight = 100;
constexpr double kFirstRowOffset = 50;
constexpr double kWeekNumberX = 1890;
constexpr double kDayNumberRight = 280;  // plus the column offset
constexpr double kDayTextX = 285;
constexpr double kDayTextY = 2045;
constexpr double kWritingLineY = 2066;
constexpr double kWritingLineEnd = 435;
constexpr double kBarBottom = 2060;
constexpr double kFirstBarX = 395;
constexpr double kBarSpacing = 10;
constexpr double kBottomTextRight = 1900;
constexpr double kBottomTextY = 2600;
constexpr double kLegendY = 2625;
constexpr double kLeftMargin = 200;
constexpr double kRightMargin = 1900;

// Font heights in tenths of a millimetre.
constexpr double kHeadingFont = 100;
constexpr double kYearFont = 550;
constexpr double kMonthNameFont = 190;
constexpr double kWeekdayFont = 40;
constexpr double kWeekNumberFont = 25;
constexpr double kDayNumberFont = 80;
constexpr double kDayTextFont = 22;
constexpr double kBottomFont = 20;

constexpr int kBarPen = 5;
constexpr BiorhythmBars kBars{kFirstBarX, kBarSpacing, kBarPen};

// The moon's symbol stands beside the day number, above the day text; a range's bar runs
// under the day text as far as the writing line.
constexpr double kMoonX = 295;
constexpr double kMoonY = 2007;
constexpr double kMoonFont = 32;
constexpr double kRangeBarY = 2072;
constexpr double kRangeBarPen = 4;
constexpr std::array<std::string_view, 7> kWeekdayRow = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

void CentredText(PrintRun& run, double x, double y, std::string_view text) {
    run.Text(x, y, text, -run.Width(text) / 2.0);
}

// Heading and cover year, on one line and centred between the margins.
void CentredLine(PrintRun& run, double y, std::string_view text) {
    CentredText(run, kCentreX, y,
                FitToRoom(run.Canvas(), OneLine(text), RoomAlongX(run, kLeftMargin, kRightMargin)));
}

void DrawCoverPage(PrintRun& run) {
    const Document& doc = run.doc;
    run.MarkPage(kCoverMark);
    run.Font(doc.FontName1, kHeadingFont, font_weight::kBold, font_angle::kNone);
    CentredLine(run, kCoverHeadingY, doc.table.Slot(slot::kHeading));
    run.Colour(colour::kBlack);
    run.Font(doc.FontName2, kYearFont, font_weight::kHeavy, font_angle::kNone);
    CentredLine(run, kCoverYearY, run.YearText());
    run.EndPrintedPage();
}

// A day's text runs from beside its number up to the biorhythm bars, the next day's number
// when that stands in the same row (nextNumberWidth below 0: none), or the right margin,
// whichever comes first.
int DayTextRoom(PrintRun& run, const DayCell& cell, double cx, int nextNumberWidth) {
    const double start = kDayTextX + cx;
    if (cell.ShowsBiorhythm())
        return RoomAlongX(run, start, kFirstBarX + cx - kTextGap) - kBarPen / 2;
    int room = RoomAlongX(run, start, kRightMargin);
    if (nextNumberWidth >= 0) {
        const double nextNumberRight = kDayNumberRight + cx + kColumnWidth;
        room = std::min(room, RoomAlongX(run, start, nextNumberRight - kTextGap) - nextNumberWidth);
    }
    return room;
}

// Draws the month's days. Returns where, in device x, the items of a last row that reaches
// down into the bottom text's line end, when a row does.
std::optional<int> DrawMonthGrid(PrintRun& run) {
    const Document& doc = run.doc;
    const PageMapping& map = run.job.mapping;
    std::optional<int> lastRowEnd;
    double cx = 0;
    double ry = kFirstRowOffset;
    for (int d = 1; d <= 31; ++d, cx += kColumnWidth) {
        run.date.day = d;
        const std::string_view weekday = WeekdayText(run.date);
        if (d == 1) {
            const int number = WeekdayNumber(run.date);
            cx = kColumnWidth * (number == 0 ? 6 : number - 1);
        }
        if (weekday.empty()) continue;  // no such date

        // A page and a week row name the ranges they start inside.
        const DayCell cell(run,
                           d == 1 || weekday == "Mo" ? CellPlace::kRowStart : CellPlace::kInRow);
        if (cell.Monday()) {
            cx = 0;
            ry += kRowHeight;
            DrawWeekNumber(run, cell, kWeekNumberFont, kWeekNumberX, kWeekdayRowY + ry, false);
        }
        if (cell.ShowsBiorhythm()) DrawBiorhythmBars(run, kBars, cell, cx, kBarBottom + ry);

        run.Pen(1);
        run.Colour(colour::kBlack);
        SetDayNumberFont(run, cell, kDayNumberFont);
        const std::string number = NumText(d);
        run.Text(kDayNumberRight + cx, kWeekdayRowY + ry, number, -run.Width(number));
        // Digits are as wide in both weights, so the next number is measured in this font.
        const int nextNumberWidth = run.Width(NumText(d + 1));
        DrawMoonSymbol(run, cell.Moon(), kMoonX + cx, kMoonY + ry, kMoonFont, font_angle::kNone);
        if (cell.ShowsRangeBar())
            DrawRangeBar(run, kDayTextX + cx, kRangeBarY + ry, kWritingLineEnd + cx,
                         kRangeBarY + ry, kRangeBarPen, 1);

        run.Font(doc.FontName2, kDayTextFont, font_weight::kNormal, font_angle::kNone);
        run.Colour(colour::kBlack);
        const double textX = kDayTextX + cx;
        const double textY = kDayTextY + ry;
        const bool nextInRow = weekday != "So" && d < DaysInMonth(run.date);
        const int room = DayTextRoom(run, cell, cx, nextInRow ? nextNumberWidth : -1);
        const std::string text = FittedDayText(run, cell, room);
        int itemEnd = 0;
        if (!text.empty()) {
            run.Text(textX, textY, text);
            itemEnd = map.X(textX) + run.Width(text);
        } else if (cell.HasText()) {
            itemEnd = map.X(textX);  // a text cut away whole
        } else {
            // A place to write.
            run.Line(textX, kWritingLineY + ry, kWritingLineEnd + cx, kWritingLineY + ry);
            itemEnd = map.X(kWritingLineEnd + cx);
        }
        if (kDayTextY + ry + kDayTextFont > kBottomTextY)
            lastRowEnd = std::max(lastRowEnd.value_or(itemEnd), itemEnd);
    }
    return lastRowEnd;
}

// index: the month's place in the span; its picture is the one of its month of the year.
void DrawMonthPage(PrintRun& run, PictureState& pictures, int index) {
    const Document& doc = run.doc;
    run.GoToSpanMonth(index);
    const int month = TruncToInt(run.date.month);
    run.Font(doc.FontName1, kHeadingFont, font_weight::kBold, font_angle::kNone);
    CentredLine(run, kHeadingY, doc.table.Slot(slot::kHeading));
    run.Colour(colour::kBlack);
    run.MarkPage(MonthName(month));
    run.Font(doc.FontName2, kMonthNameFont, font_weight::kBold, font_angle::kNone);
    CentredText(run, kCentreX, kMonthNameY, MonthName(month));

    LoadMonthPicture(run, pictures, month);
    PlacePicture(run, pictures, kPictureBox);

    run.Font(doc.FontName2, kWeekdayFont, font_weight::kNormal, font_angle::kNone);
    for (std::size_t i = 0; i < kWeekdayRow.size(); ++i) {
        run.Text(kFirstColumnX + kColumnWidth * static_cast<double>(i), kWeekdayRowY,
                 kWeekdayRow[i]);
    }

    const std::optional<int> lastRowEnd = DrawMonthGrid(run);

    run.Font(doc.FontName2, kBottomFont, font_weight::kNormal, font_angle::kNone);
    run.Colour(colour::kBlack);
    // The bottom text reaches back to the left margin, or to a gap after the items of a sixth
    // week row, whose texts share its line.
    const PageMapping& map = run.job.mapping;
    int bottomStart = map.X(kLeftMargin);
    if (lastRowEnd)
        bottomStart = std::max(bottomStart, *lastRowEnd + TruncToInt(kTextGap * map.hScale));
    const std::string bottom = FitToRoom(run.Canvas(), OneLine(doc.table.Slot(slot::kBottomLine)),
                                         std::max(0, map.X(kBottomTextRight) - bottomStart));
    const int bottomWidth = run.Width(bottom);
    run.Text(kBottomTextRight, kBottomTextY, bottom, -bottomWidth);
    // The legend starts below the bottom text's left edge, but ends at the right margin at
    // the latest.
    if (doc.BiorhythmOn()) {
        const int start = std::max(bottomWidth, run.Width(legend::kFull));
        DrawBiorhythmLegend(run, kBottomTextRight, kLegendY, LegendDirection::Right, -start);
    }

    run.EndPrintedPage();
}

}  // namespace

void PrintMonthlyPictureCalendar(PrintRun& run, PictureState& pictures) {
    run.services.SetBusyCursor(true);
    for (int copy = 1; copy <= run.Copies(); ++copy) {
        run.job.WeekCounter = 0;
        run.Colour(colour::kBlack);
        // A print of all months has its cover page, every copy.
        if (run.Printing() && run.doc.FirstMonth == 0) DrawCoverPage(run);
        const CalendarSpan::IndexRange months = PrintedMonths(run.doc);
        for (int index = months.first; index <= months.last; ++index) {
            run.Colour(colour::kBlack);
            // The preview shows the span's first month.
            if (run.Printing() || index == 0) DrawMonthPage(run, pictures, index);
        }
    }
    run.services.SetBusyCursor(false);
}

}  // namespace orvalo
