#include "layouts/monthly_picture_calendar.h"

#include <array>
#include <string>

#include "calendar/week_numbers.h"
#include "document/day_info.h"
#include "layouts/biorhythm_legend.h"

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
constexpr std::array<std::string_view, 7> kWeekdayRow = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

void CentredText(PrintRun& run, double x, double y, std::string_view text) {
    run.Text(x, y, text, -run.Width(text) / 2.0);
}

void DrawCoverPage(PrintRun& run) {
    const Document& doc = run.doc;
    run.Font(doc.FontName1, kHeadingFont, font_weight::kBold, font_angle::kNone);
    CentredText(run, kCentreX, kCoverHeadingY, doc.table.Slot(slot::kHeading));
    run.Colour(colour::kBlack);
    run.Font(doc.FontName2, kYearFont, font_weight::kHeavy, font_angle::kNone);
    CentredText(run, kCentreX, kCoverYearY, doc.table.Slot(slot::kYear));
    run.EndPrintedPage();
}

void DrawBiorhythmBars(PrintRun& run, double cx, double ry) {
    const BiorhythmValues values = Biorhythm(run.job.birthday, run.date);
    run.Pen(kBarPen);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double x = kFirstBarX + kBarSpacing * static_cast<double>(k) + cx;
        run.Colour(colour::kBiorhythm[k]);
        // A value of 30 is a bar of 3 mm.
        run.Line(x, kBarBottom + ry, x, kBarBottom + ry - values[k]);
    }
    run.Colour(colour::kBlack);
}

void DrawMonthGrid(PrintRun& run, int month) {
    const Document& doc = run.doc;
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

        if (weekday == "Mo") {
            ++run.job.WeekCounter;
            run.Font(doc.FontName2, kWeekNumberFont, font_weight::kHeavy, font_angle::kNone);
            cx = 0;
            ry += kRowHeight;
            // Always black, whatever colour the previous day's text left behind.
            run.Colour(colour::kBlack);
            run.Text(kWeekNumberX, kWeekdayRowY + ry,
                     NumText(PrintedWeekNumber(doc.holidayChoices, run.date, run.job.WeekCounter)));
        }
        if (doc.BiorhythmOn()) DrawBiorhythmBars(run, cx, ry);

        run.Pen(1);
        const std::string info = DayInfoLookup(doc.table.Slot(slot::kDayInfo), d, month);
        const std::string_view holiday = HolidayName(run.date, run.feasts, doc.holidayChoices);
        const std::string_view named = NamedDay(run.date, run.feasts);
        const bool markedHoliday = !holiday.empty() && doc.HolidaysOn();
        run.Colour(colour::kBlack);

        const bool bold = weekday == "So" || markedHoliday;
        if (bold) run.Colour(colour::kRed);
        run.Font(doc.FontName2, kDayNumberFont, bold ? font_weight::kHeavy : font_weight::kNormal,
                 font_angle::kNone);
        const std::string number = NumText(d);
        run.Text(kDayNumberRight + cx, kWeekdayRowY + ry, number, -run.Width(number));

        run.Font(doc.FontName2, kDayTextFont, font_weight::kNormal, font_angle::kNone);
        run.Colour(colour::kBlack);
        const double textX = kDayTextX + cx;
        const double textY = kDayTextY + ry;
        if (!info.empty()) {
            run.Colour(colour::kDarkBlue);
            run.Text(textX, textY, info);
        } else if (markedHoliday) {
            run.Colour(colour::kRed);
            run.Text(textX, textY, holiday);
        } else if (!named.empty() && doc.HolidaysOn()) {
            run.Text(textX, textY, named);
        } else {
            // A place to write.
            run.Line(textX, kWritingLineY + ry, kWritingLineEnd + cx, kWritingLineY + ry);
        }
    }
}

void DrawMonthPage(PrintRun& run, PictureState& pictures, int month) {
    const Document& doc = run.doc;
    run.date.month = month;
    run.Font(doc.FontName1, kHeadingFont, font_weight::kBold, font_angle::kNone);
    CentredText(run, kCentreX, kHeadingY, doc.table.Slot(slot::kHeading));
    run.Colour(colour::kBlack);
    run.Font(doc.FontName2, kMonthNameFont, font_weight::kBold, font_angle::kNone);
    CentredText(run, kCentreX, kMonthNameY, MonthName(month));

    LoadMonthPicture(run, pictures, month);
    PlacePicture(run, pictures, kPictureBox);

    run.Font(doc.FontName2, kWeekdayFont, font_weight::kNormal, font_angle::kNone);
    for (std::size_t i = 0; i < kWeekdayRow.size(); ++i) {
        run.Text(kFirstColumnX + kColumnWidth * static_cast<double>(i), kWeekdayRowY,
                 kWeekdayRow[i]);
    }

    DrawMonthGrid(run, month);

    run.Font(doc.FontName2, kBottomFont, font_weight::kNormal, font_angle::kNone);
    run.Colour(colour::kBlack);
    const std::string& bottom = doc.table.Slot(slot::kBottomLine);
    const int bottomWidth = run.Width(bottom);
    run.Text(kBottomTextRight, kBottomTextY, bottom, -bottomWidth);
    if (doc.BiorhythmOn())
        DrawBiorhythmLegend(run, kBottomTextRight, kLegendY, LegendDirection::Right, -bottomWidth);

    run.EndPrintedPage();
}

}  // namespace

void PrintMonthlyPictureCalendar(PrintRun& run, PictureState& pictures) {
    run.services.SetBusyCursor(true);
    for (int copy = 1; copy <= run.Copies(); ++copy) {
        run.job.WeekCounter = 0;
        run.Colour(colour::kBlack);
        // The range is normalised afresh for every copy, so each copy has its cover page.
        double first = run.doc.FirstMonth;
        double last = run.doc.LastMonth;
        if (run.Printing() && first == 0) DrawCoverPage(run);
        if (first < 1) first = 1;
        if (last < first || last > 12) last = 12;
        for (int m = TruncToInt(first); m <= TruncToInt(last); ++m) {
            run.Colour(colour::kBlack);
            if (run.Printing() || m == 1) DrawMonthPage(run, pictures, m);
        }
    }
    run.services.SetBusyCursor(false);
}

}  // namespace orvalo
