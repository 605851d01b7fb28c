#include "layouts/appointment_planner.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/biorhythm.h"
#include "calendar/date_arithmetic.h"
#include "calendar/feast_days.h"
#include "document/day_info.h"
#include "document/number_text.h"
#include "layouts/address_register.h"
#include "layouts/biorhythm_legend.h"
#include "layouts/day_cell.h"
#include "layouts/day_marks.h"
#include "layouts/planner_page.h"
#include "layouts/text_fit.h"

namespace orvalo {
namespace {

using planner_page::kAngle;
using planner_page::TextAt;
using planner_page::TextCentredAt;
using planner_page::TextEndingAt;

// Geometry in tenths of a millimetre. Page x runs toward the reader's top, page y toward the
// reader's right; texts start at their y and hang from their x toward smaller x.

// Cover.
constexpr double kCoverMiddleY = 750;
constexpr double kCoverHeadingX = 1550;
constexpr double kCoverYearX = 950;

// Month title page.
constexpr double kTitleMonthX = 1800;
constexpr double kTitleMottoX = 1700;
constexpr double kTitleMiddleY = 750;
constexpr double kInfoListTopX = 1500;
constexpr double kInfoListBottomX = 600;  // an entry below this starts the next column
constexpr double kInfoListStartY = 200;
constexpr double kInfoRowStep = 40;
constexpr double kInfoColumnStep = 400;
constexpr double kInfoTextIndentY = 60;
constexpr double kBottomTextX = 265;
constexpr double kLegendX = 240;
constexpr double kBottomStartY = 200;
constexpr int kNoteLineFirst = 22;
constexpr int kNoteLineLast = 26;
constexpr double kNoteFirstLineX = 1850;  // note line i lies at kNoteFirstLineX - 60 * i
constexpr double kNoteLineSpacing = 60;
constexpr double kNoteLineStartY = 200;
constexpr double kNoteLineEndY = 1300;

// Day page header.
constexpr double kHeaderMonthX = 1970;
constexpr double kHeaderMonthY = 200;
constexpr double kWeekTextX = 1930;
constexpr double kWeekTextEndY = 1300;

// Month register at the reader's right edge: month m sits 12 mm lower than month m - 1.
constexpr double kRegisterStep = 120;
constexpr double kRegisterInitialX = 1815;  // minus kRegisterStep * m
constexpr double kRegisterInitialEndY = 1440;
constexpr double kMarkerTipX = 1790;
constexpr double kMarkerTipY = 1460;
constexpr double kMarkerUpperX = 1815;
constexpr double kMarkerLowerX = 1765;
constexpr double kMarkerBaseY = 1486;
constexpr std::array<std::string_view, 12> kRegisterInitials = {"J", "F", "M", "A", "M", "J",
                                                                "J", "A", "S", "O", "N", "D"};

// Day blocks: block top t per kind.
constexpr double kWeekMondayTop = 2090;  // minus kWeekBlockHeight * weekday (Sunday 7)
constexpr double kWeekBlockHeight = 240;
constexpr double kFourDaysTop = 2270;  // minus kFourDaysBlockHeight * n
constexpr double kFourDaysBlockHeight = 420;
constexpr double kFirstBlockTop = 1850;
constexpr double kDayNumberInset = 2;  // below the block's top line
constexpr double kDayNumberEndY = 1300;
constexpr double kWeekdayY = 200;
constexpr double kDayTextInset = 5;
constexpr double kDayTextY = 290;
constexpr double kBarBaseInset = 45;  // bars grow upward from 4.5 mm below the top line
constexpr double kBarFirstY = 1150;
constexpr double kBarSpacingY = 20;
constexpr double kBarThicknessY = 6;
constexpr double kBarPenTenths = 7;
// A range's bar runs under the day text's line, up to the biorhythm bars' place.
constexpr double kRangeBarInset = 33;
constexpr double kRangeBarEndY = kBarFirstY - kTextGap;
constexpr double kRangeBarPen = 4;

// Font heights.
constexpr double kCoverHeadingHeight = 50;
constexpr double kCoverYearHeight = 250;
constexpr double kMonthNameHeight = 100;
constexpr double kMottoHeight = 30;
constexpr double kInfoListHeight = 33;
constexpr double kBottomTextHeight = 20;
constexpr double kWeekTextHeight = 50;
constexpr double kRegisterHeight = 50;
constexpr double kDayHeight = 56;
constexpr double kDayTextHeight = 22;

enum class Pages : int { kWeek = 8, kFourDays = 9, kDay = 10 };

// What every page of one planner run needs again.
struct Planner {
    PrintRun& run;
    Pages pages;
    const std::string& face;  // FontName2: every text but the cover heading
    // The copy being drawn (from 1), whose views the links lead to, and its months as their
    // places in the span (0..11).
    int copy = 1;
    int first = 0;
    int last = 11;
};

// The tap areas of the month register: 12 mm along the edge for each month, centred on its
// initial and marker, from beside the ruled lines to the page's edge.
constexpr double kRegisterLinkHalf = 59;
constexpr double kRegisterLinkStartY = 1310;

using planner_page::kRuledEndY;
using planner_page::kRuledStartY;

// A text on one line, cut to the ruled width of the page (it is centred on the page's middle).
std::string RuledLine(PrintRun& run, std::string_view text) {
    return FitToRoom(run.Canvas(), OneLine(text), RoomAlongY(run, kRuledStartY, kRuledEndY));
}

void DrawCover(PrintRun& run) {
    const Document& doc = run.doc;
    run.MarkPage(kCoverMark);
    run.Font(doc.FontName1, kCoverHeadingHeight, font_weight::kBold, kAngle);
    TextCentredAt(run, kCoverHeadingX, kCoverMiddleY,
                  RuledLine(run, doc.table.Slot(slot::kHeading)));
    run.Colour(colour::kBlack);
    run.Font(doc.FontName2, kCoverYearHeight, font_weight::kHeavy, kAngle);
    TextCentredAt(run, kCoverYearX, kCoverMiddleY, RuledLine(run, run.YearText()));
    run.EndPrintedPage();
}

struct InfoEntry {
    int day = 0;
    std::string text;
};

// The notes of the month's dates that exist in the year.
std::vector<InfoEntry> InfoEntries(PrintRun& run, int month) {
    CurrentDate date = run.date;
    date.month = month;
    std::vector<InfoEntry> entries;
    for (int d = 1; d <= 31; ++d) {
        date.day = d;
        if (WeekdayText(date).empty()) continue;  // no "30.2." or "31.4."
        std::string info = run.DayOf(date).note;
        if (!info.empty()) entries.push_back({d, std::move(info)});
    }
    return entries;
}

void DrawDayInfoList(const Planner& p, int month) {
    PrintRun& run = p.run;
    run.Colour(colour::kBlack);
    run.Font(p.face, kInfoListHeight, font_weight::kNormal, kAngle);
    const std::vector<InfoEntry> entries = InfoEntries(run, month);
    const PageMapping& map = run.job.mapping;
    const int gap = TruncToInt(kTextGap * map.vScale);
    double x = kInfoListTopX;
    double y = kInfoListStartY;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string label = NumText(entries[i].day) + "." + NumText(month) + ".";
        TextAt(run, x, y, label);
        // The entry's row leads to the page that holds its date.
        run.LinkDevice(map.X(x - kInfoRowStep + 1), map.Y(y), map.X(x), map.Y(kRuledEndY),
                       planner_page::DateView(p.copy, entries[i].day, month));
        // The note starts at its indent, or a small gap after a label that would come closer.
        const int textY = std::max(map.Y(y + kInfoTextIndentY), map.Y(y) + run.Width(label) + gap);
        // Its room ends at the next column, when there is one, or at the ruled width's end.
        const std::size_t rowsLeft = entries.size() - i;
        const int rowsInColumn = TruncToInt((x - kInfoListBottomX) / kInfoRowStep) + 1;
        const bool nextColumn = rowsLeft > static_cast<std::size_t>(std::max(1, rowsInColumn));
        const int end = nextColumn ? map.Y(y + kInfoColumnStep) - gap : map.Y(kRuledEndY);
        run.Canvas().PutText(map.X(x), textY,
                             FitToRoom(run.Canvas(), entries[i].text, std::max(0, end - textY)));
        x -= kInfoRowStep;
        if (x < kInfoListBottomX) {
            x = kInfoListTopX;
            y += kInfoColumnStep;
        }
    }
}

void DrawBottomTextAndLegend(const Planner& p) {
    PrintRun& run = p.run;
    run.Font(p.face, kBottomTextHeight, font_weight::kNormal, kAngle);
    run.Colour(colour::kBlack);
    TextAt(run, kBottomTextX, kBottomStartY,
           FitToRoom(run.Canvas(), OneLine(run.doc.table.Slot(slot::kBottomLine)),
                     RoomAlongY(run, kBottomStartY, kRuledEndY)));
    if (run.doc.BiorhythmOn())
        DrawBiorhythmLegend(run, kLegendX, kBottomStartY, LegendDirection::Down);
}

void DrawMonthTitlePage(const Planner& p, int month) {
    PrintRun& run = p.run;
    run.MarkPage(MonthName(month));
    run.NameView(planner_page::MonthView(p.copy, month));
    run.Font(p.face, kMonthNameHeight, font_weight::kBold, kAngle);
    run.Colour(colour::kBlue);
    TextCentredAt(run, kTitleMonthX, kTitleMiddleY, MonthName(month));
    run.Font(p.face, kMottoHeight, font_weight::kNormal, kAngle);
    run.Colour(colour::kBlack);
    TextCentredAt(run, kTitleMottoX, kTitleMiddleY, MonthMotto(month));
    DrawDayInfoList(p, month);
    DrawBottomTextAndLegend(p);
    run.Colour(colour::kGreen);
    run.Pen(1);
    for (int i = kNoteLineFirst; i <= kNoteLineLast; ++i) {
        const double x = kNoteFirstLineX - kNoteLineSpacing * i;
        run.Line(x, kNoteLineStartY, x, kNoteLineEndY);
    }
    run.Colour(colour::kBlack);
    planner_page::DrawCornerAndPunchMarks(run);
    run.EndPrintedPage();
}

// The marker points from the page edge at the working month's initial; the initials stand in
// the span's order.
void DrawMonthRegister(const Planner& p, int month) {
    PrintRun& run = p.run;
    const CalendarSpan span = run.Span();
    const double shift = kRegisterStep * (span.IndexOf(month) + 1);
    // The marker's base lies on the page's edge: its points are moved onto the page.
    // On the back of a leaf the register stands at the reader's left edge, behind the one of
    // the front.
    const double tipY = planner_page::MirroredOnBack(run, kMarkerTipY);
    const double baseY = planner_page::MirroredOnBack(run, kMarkerBaseY);
    const std::array<DevicePoint, 3> marker = {
        planner_page::MarkPoint(run, kMarkerTipX - shift, tipY),
        planner_page::MarkPoint(run, kMarkerUpperX - shift, baseY),
        planner_page::MarkPoint(run, kMarkerLowerX - shift, baseY)};
    PageCanvas& canvas = run.Canvas();
    canvas.SetFill(fill::kBlack);
    canvas.DrawPolygon(marker);
    run.Font(p.face, kRegisterHeight, font_weight::kNormal, kAngle);
    const bool back = run.BackPage();
    for (int m = 1; m <= 12; ++m) {
        const double x = kRegisterInitialX - kRegisterStep * m;
        const std::string_view initial =
            kRegisterInitials[static_cast<std::size_t>(span.At(m - 1).month - 1)];
        if (back)
            TextAt(run, x, planner_page::kPageHeight - kRegisterInitialEndY, initial);
        else
            TextEndingAt(run, x, kRegisterInitialEndY, initial);
    }
    // Each month printed is a tab that leads to the month's first page.
    for (int index = p.first; index <= p.last; ++index) {
        const int m = span.At(index).month;
        const double middle = kMarkerTipX - kRegisterStep * (index + 1);
        const double inner = planner_page::MirroredOnBack(run, kRegisterLinkStartY);
        const double edge = planner_page::MirroredOnBack(run, planner_page::kPageHeight);
        run.Link(middle - kRegisterLinkHalf, std::min(inner, edge), middle + kRegisterLinkHalf,
                 std::max(inner, edge), planner_page::MonthView(p.copy, m));
    }
}

// The thicker line closes a day block, also the one block of a day page.
planner_page::LineGroup LineGroupOf(Pages pages) {
    switch (pages) {
        case Pages::kWeek:
            return planner_page::LineGroup::kFour;
        case Pages::kFourDays:
            return planner_page::LineGroup::kSeven;
        case Pages::kDay:
            break;
    }
    return planner_page::LineGroup::kTwentyEight;
}

void DrawDayPageHeader(const Planner& p, int month) {
    PrintRun& run = p.run;
    run.Colour(colour::kBlack);
    run.Font(p.face, kMonthNameHeight, font_weight::kBold, kAngle);
    TextAt(run, kHeaderMonthX, kHeaderMonthY, MonthName(month));
    // The month's name leads to the month's first page.
    const PageMapping& map = run.job.mapping;
    run.LinkDevice(map.X(kHeaderMonthX - kMonthNameHeight), map.Y(kHeaderMonthY),
                   map.X(kHeaderMonthX), map.Y(kHeaderMonthY, run.Width(MonthName(month))),
                   planner_page::MonthView(p.copy, month));
    // The week of the page's first day.
    const std::string weekText =
        NumText(PrintedWeek(run.doc, run.Day(), run.job.WeekCounter)) + ". Woche";
    run.Font(p.face, kWeekTextHeight, font_weight::kBold, kAngle);
    TextEndingAt(run, kWeekTextX, kWeekTextEndY, weekText);
    run.Colour(colour::kBlack);
    planner_page::DrawWritingLines(run, LineGroupOf(p.pages));
    planner_page::DrawCornerAndPunchMarks(run);
    DrawMonthRegister(p, month);
    planner_page::DrawHeaderRule(run);
}

void DrawBiorhythmBars(PrintRun& run, const BiorhythmValues& values, double top) {
    const PageMapping& map = run.job.mapping;
    run.Pen(std::max(1, TruncToInt(kBarPenTenths * map.hScale)));
    run.Canvas().SetFill(fill::kSolid);
    const double base = top - kBarBaseInset;
    for (std::size_t k = 0; k < values.size(); ++k) {
        run.Colour(colour::kBiorhythm[k]);
        const double y = kBarFirstY + kBarSpacingY * static_cast<double>(k);
        run.Box(base, y, base + values[k], y + kBarThicknessY);  // Bk tenths of a mm
    }
    run.Colour(colour::kBlack);
    run.Pen(1);
}

// The day text runs up to the biorhythm bars, or else up to the day number.
int DayTextRoom(PrintRun& run, const DayCell& cell, int numberWidth) {
    const PageMapping& map = run.job.mapping;
    if (cell.ShowsBiorhythm()) {
        const int barPen = std::max(1, TruncToInt(kBarPenTenths * map.hScale));
        return RoomAlongY(run, kDayTextY, kBarFirstY - kTextGap) - barPen / 2 - 1;
    }
    return RoomAlongY(run, kDayTextY, kDayNumberEndY - kTextGap) - numberWidth;
}

// A page's first block names the ranges the page starts inside.
enum class BlockPlace { kFirstOnPage, kFurther };

void DrawDayBlock(const Planner& p, double top, int day, std::string_view weekday,
                  BlockPlace place) {
    PrintRun& run = p.run;
    const DayCell cell(
        run, place == BlockPlace::kFirstOnPage ? CellPlace::kRowStart : CellPlace::kInRow);
    if (cell.ShowsBiorhythm()) DrawBiorhythmBars(run, cell.Biorhythm(), top);
    if (cell.ShowsRangeBar()) {
        const double barX = top - kRangeBarInset;
        DrawRangeBar(run, barX, kDayTextY, barX, kRangeBarEndY, kRangeBarPen, 1);
    }
    run.Colour(colour::kBlack);
    if (cell.Emphasised()) {
        run.Colour(colour::kRed);
        run.Font(p.face, kDayHeight, font_weight::kHeavy, kAngle);
    } else {
        run.Font(p.face, kDayHeight, font_weight::kNormal, kAngle);
    }
    const std::string number = NumText(day);
    TextEndingAt(run, top - kDayNumberInset, kDayNumberEndY, number);
    TextAt(run, top - kDayNumberInset, kWeekdayY, weekday);
    int room = DayTextRoom(run, cell, run.Width(number));
    const double x = top - kDayTextInset;
    // The moon's symbol takes the end of the text's room, so the text stops before it.
    const std::string_view moon = cell.Moon();
    if (!moon.empty()) {
        const RoomBesideMoon beside =
            cell.ShareWithMoon(run, room, MoonSymbolWidth(run, moon, kDayTextHeight, kAngle));
        DrawMoonSymbol(run, moon, x, kDayTextY, kDayTextHeight, kAngle, 0, beside.symbolAt);
        room = beside.textRoom;
    }
    run.Font(p.face, kDayTextHeight, font_weight::kNormal, kAngle);
    run.Colour(colour::kBlack);
    switch (cell.TextKind()) {
        case DayTextKind::kNote:
            run.Colour(colour::kDarkBlue);
            break;
        case DayTextKind::kHoliday:
            run.Colour(colour::kRed);
            break;
        case DayTextKind::kNamedDay:
            run.Colour(colour::kBlack);
            break;
        case DayTextKind::kNone:
            return;
    }
    TextAt(run, x, kDayTextY, cell.FittedText(run.Canvas(), room));
}

double BlockTop(Pages pages, int weekdayNumber, int n) {
    switch (pages) {
        case Pages::kWeek:
            return kWeekMondayTop - kWeekBlockHeight * (weekdayNumber == 0 ? 7 : weekdayNumber);
        case Pages::kFourDays:
            return kFourDaysTop - kFourDaysBlockHeight * n;
        case Pages::kDay:
            break;
    }
    return kFirstBlockTop;
}

void DrawMonthDays(const Planner& p, int month) {
    PrintRun& run = p.run;
    int n = 0;
    for (int d = 1; d <= 31; ++d) {
        run.date.day = d;
        ++n;  // counts every day number, existing or not
        const std::string_view weekday = WeekdayText(run.date);
        if (weekday == "Mo") ++run.job.WeekCounter;
        double top = BlockTop(p.pages, WeekdayNumber(run.date), n);
        const bool newPage =
            !weekday.empty() &&
            (p.pages == Pages::kDay || (p.pages == Pages::kWeek && weekday == "Mo") ||
             (p.pages == Pages::kFourDays && n == 5) || d == 1);
        if (newPage) {
            // The preview shows the month's first day page only.
            if (!run.Printing() && d > 1) return;
            if (p.pages == Pages::kFourDays) {
                n = 1;
                top = kFirstBlockTop;
            }
            if (d > 1) run.EndPrintedPage();
            // The week planner's pages are found by their week under the month, named by the
            // page's first day, as a month's first page may start in mid-week.
            if (p.pages == Pages::kWeek)
                run.MarkPage("Woche ab " + NumText(d) + "." + NumText(month) + ".", 1);
            DrawDayPageHeader(p, month);
        }
        if (!weekday.empty()) run.NameView(planner_page::DateView(p.copy, d, month));
        if (!weekday.empty())
            DrawDayBlock(p, top, d, weekday,
                         newPage ? BlockPlace::kFirstOnPage : BlockPlace::kFurther);
    }
}

Pages PagesOfKind(int kind) {
    switch (static_cast<CalendarKind>(kind)) {
        case CalendarKind::PlannerFourDays:
            return Pages::kFourDays;
        case CalendarKind::PlannerDay:
            return Pages::kDay;
        default:
            return Pages::kWeek;
    }
}

}  // namespace

void PrintAppointmentPlanner(PrintRun& run) {
    Document& doc = run.doc;
    const Pages pages = PagesOfKind(doc.CalendarKindValue());
    // Asked once: the range is normalised below, and every copy is a whole planner with its
    // own cover.
    const bool withCover = run.Printing() && doc.FirstMonth == 0;
    const int copies = run.Copies();
    for (int copy = 1; copy <= copies; ++copy) {
        run.StartCopy();
        run.job.WeekCounter = 0;
        run.Colour(colour::kBlack);
        if (withCover) DrawCover(run);
        // The range stays normalised, as months of the year, for the copies that follow.
        const CalendarSpan::IndexRange months = PrintedMonths(doc);
        const CalendarSpan span = run.Span();
        if (months.first <= months.last) {
            doc.FirstMonth = span.At(months.first).month;
            doc.LastMonth = span.At(months.last).month;
        }
        const Planner p{run, pages, doc.FontName2, copy, months.first, months.last};
        for (int index = months.first; index <= months.last; ++index) {
            run.Colour(colour::kBlack);
            // The preview shows the span's first month.
            if (!run.Printing() && index != 0) continue;
            run.GoToSpanMonth(index);
            const int m = TruncToInt(run.date.month);
            if (run.Printing()) DrawMonthTitlePage(p, m);
            DrawMonthDays(p, m);
            run.EndPrintedPage();
        }
        if (run.Printing()) PrintAddressRegister(run, copy);
    }
}

}  // namespace orvalo
