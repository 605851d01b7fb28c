#include "layouts/pocket_calendar.h"

#include <array>
#include <string>
#include <string_view>

#include "layouts/day_cell.h"
#include "layouts/text_fit.h"

namespace orvalo {

namespace {

// Tenths of a millimetre, for the first card and its first month block. The other cards
// and blocks are reached by moving the origin of the page mapping.
constexpr double kCardShift = 490;
constexpr double kMonthShift = 140;
constexpr double kSecondRowShift = 200;
constexpr double kInsideMonthShift = 3;
constexpr double kWeekColumnShift = 23;
constexpr int kCards = 5;

constexpr double kCentreX = 970;
constexpr double kHeadingY = 206;
constexpr double kBottomTextY = 652;
constexpr double kFrameLeft = 550;
constexpr double kFrameTop = 250;
constexpr double kFrameRight = 1390;
constexpr double kFrameBottom = 650;

// Corners of the card rectangle (510, 200)-(1430, 690); each mark is 1 mm long.
struct Mark {
    double x1, y1, x2, y2;
};
constexpr std::array<Mark, 8> kCuttingMarks = {{
    {510, 210, 510, 200},
    {1430, 210, 1430, 200},
    {510, 680, 510, 690},
    {1430, 680, 1430, 690},
    {510, 200, 520, 200},
    {1430, 200, 1420, 200},
    {510, 690, 520, 690},
    {1430, 690, 1420, 690},
}};

// Heading and bottom text stay inside the card rectangle, clear of its cutting marks.
constexpr double kCardLeft = 510;
constexpr double kCardRight = 1430;

constexpr double kInitialsRightX = 544;
constexpr double kFirstRowY = 290;   // Monday row of the first block row
constexpr double kSecondRowY = 490;  // Monday row of the second block row
constexpr double kWeekdayPitch = 21;
constexpr std::array<std::string_view, 7> kInitials = {"M", "D", "M", "D", "F", "S", "S"};

constexpr double kBlockLeft = 550;
constexpr double kBlockTop = 250;
constexpr double kBlockRight = 690;
constexpr double kBlockBottom = 450;
constexpr double kBlockTitleLine = 277;
constexpr double kMonthNameCentreX = 620;
constexpr double kMonthNameY = 253;
constexpr double kDayNumberRightX = 566;

constexpr double kHeadingHeight = 39;
constexpr double kBottomTextHeight = 18;
constexpr double kSmallHeight = 22;  // weekday initials, month names, day numbers

constexpr int kFramePen = 4;
constexpr int kBlockPen = 3;
constexpr int kMarkPen = 1;

constexpr double kProgressPerMonth = 1.66;

struct Offsets {
    double h = 0;
    double v = 0;
};

Offsets OffsetsOf(const PageMapping& map) { return {map.hOffset, map.vOffset}; }

void SetOffsets(PageMapping& map, Offsets o) {
    map.hOffset = o.h;
    map.vOffset = o.v;
}

// The shifts move the origin by a real number of device units: truncating them would let
// the rounding errors add up over a page.
void ShiftRight(PageMapping& map, double tenths) { map.hOffset += tenths * map.hScale; }
void ShiftDown(PageMapping& map, double tenths) { map.vOffset += tenths * map.vScale; }

// Centred on x: drawn at x minus half the width, the half rounded toward zero.
void CentredText(PrintRun& run, double x, double y, std::string_view text) {
    run.Text(x, y, text, -(run.Width(text) / 2));
}

// A heading or bottom text, on one line and cut to the card's width.
void CardText(PrintRun& run, double y, std::string_view text) {
    CentredText(run, kCentreX, y,
                FitToRoom(run.Canvas(), OneLine(text),
                          RoomAlongX(run, kCardLeft + kTextGap, kCardRight - kTextGap)));
}

// Row 0 = Monday .. 6 = Sunday.
int WeekRowOf(int weekdayNumber) { return weekdayNumber == 0 ? 6 : weekdayNumber - 1; }

// index: the month's place in the span (0..11).
void DrawMonth(PrintRun& run, int index) {
    const Document& doc = run.doc;
    run.GoToSpanMonth(index);
    const int month = TruncToInt(run.date.month);
    PageMapping& map = run.job.mapping;
    run.Colour(colour::kBlack);
    run.Pen(kBlockPen);
    run.Frame(kBlockLeft, kBlockTop, kBlockRight, kBlockBottom);
    run.Line(kBlockLeft, kBlockTitleLine, kBlockRight, kBlockTitleLine);
    run.Font(doc.FontName2, kSmallHeight, font_weight::kBold, font_angle::kNone);
    CentredText(run, kMonthNameCentreX, kMonthNameY, MonthName(month));

    const double monthOrigin = map.hOffset;
    ShiftRight(map, kInsideMonthShift);
    for (int d = 1; d <= 31; ++d) {
        run.date.day = d;
        const std::string_view weekday = WeekdayText(run.date);
        if (weekday.empty()) continue;
        // A card's day has room for its number only: the cell's facts colour it.
        const DayCell cell(run, CellPlace::kInRow);

        run.Colour(colour::kBlack);
        run.Font(doc.FontName2, kSmallHeight, font_weight::kNormal, font_angle::kNone);
        if (cell.HasNote() || cell.Emphasised()) {
            // A note colours the number even on a Sunday or a holiday.
            run.Colour(cell.HasNote() ? colour::kDarkBlue : colour::kRed);
            run.Font(doc.FontName2, kSmallHeight, font_weight::kNormal, font_angle::kNone);
        }
        const std::string number = NumText(d);
        const double y = kFirstRowY + kWeekdayPitch * WeekRowOf(WeekdayNumber(run.date));
        run.Text(kDayNumberRightX, y, number, -run.Width(number));
        if (cell.Sunday()) ShiftRight(map, kWeekColumnShift);  // the next week goes one column on
    }
    map.hOffset = monthOrigin;
    ShiftRight(map, kMonthShift);

    // The percentage grows by a fraction per month; the text shows its whole part, but the
    // fraction must not be lost from one month to the next.
    const double progress = run.job.ProgressPercent + kProgressPerMonth;
    run.ShowProgress(FloorToInt(progress));
    run.job.ProgressPercent = progress;
}

void DrawCard(PrintRun& run) {
    const Document& doc = run.doc;
    PageMapping& map = run.job.mapping;
    run.Colour(colour::kBlack);
    run.Font(doc.FontName1, kHeadingHeight, font_weight::kBold, font_angle::kNone);
    CardText(run, kHeadingY, doc.table.Slot(slot::kHeading));
    run.Colour(colour::kBlack);
    run.Font(doc.FontName2, kBottomTextHeight, font_weight::kNormal, font_angle::kNone);
    CardText(run, kBottomTextY, doc.table.Slot(slot::kBottomLine));

    run.Pen(kFramePen);
    run.Frame(kFrameLeft, kFrameTop, kFrameRight, kFrameBottom);
    run.Pen(kMarkPen);
    for (const Mark& m : kCuttingMarks) run.Line(m.x1, m.y1, m.x2, m.y2);

    const Offsets cardOrigin = OffsetsOf(map);
    run.Font(doc.FontName2, kSmallHeight, font_weight::kNormal, font_angle::kNone);
    for (const double rowTop : {kFirstRowY, kSecondRowY}) {
        for (std::size_t r = 0; r < kInitials.size(); ++r) {
            run.Text(kInitialsRightX, rowTop + kWeekdayPitch * static_cast<double>(r), kInitials[r],
                     -run.Width(kInitials[r]));
        }
    }

    // The span's months, six a row.
    for (int index = 0; index < 12; ++index) {
        if (index == 6) {
            ShiftDown(map, kSecondRowShift);
            map.hOffset = cardOrigin.h;
        }
        DrawMonth(run, index);
    }
    SetOffsets(map, cardOrigin);
}

}  // namespace

void PrintPocketCalendar(PrintRun& run) {
    run.services.SetBusyCursor(true);
    PageMapping& map = run.job.mapping;
    const Offsets jobOrigin = OffsetsOf(map);
    const int copies = run.Copies();
    for (int copy = 1; copy <= copies; ++copy) {
        SetOffsets(map, jobOrigin);
        for (int card = 1; card <= kCards; ++card) {
            // The preview shows the first card only.
            if (!run.Printing() && card > 1) continue;
            DrawCard(run);
            ShiftDown(map, kCardShift);
        }
        run.EndPrintedPage();
    }
    run.services.SetBusyCursor(false);
}

}  // namespace orvalo
