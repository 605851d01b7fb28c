#include "print/print_command.h"

#include "document/number_text.h"
#include "output/null_canvas.h"

namespace orvalo {

namespace {

constexpr double kMaxCopies = 999;
constexpr int kMonthsPerSide = 6;  // of the wall calendar's sheet

bool IsWallCalendar(const Document& doc) {
    return doc.CalendarKindValue() == static_cast<int>(CalendarKind::WallHalfYear);
}

// The Mondays of the span's first six months, as the wall calendar's first side counts them.
int MondaysOfFirstSide(const Document& doc) {
    const double year = Val(doc.table.Slot(slot::kYear));
    const CalendarSpan span(TruncToInt(year), doc.StartMonth);
    int mondays = 0;
    for (int i = 0; i < kMonthsPerSide; ++i) {
        const CalendarSpan::Month m = span.At(i);
        CurrentDate date{1, static_cast<double>(m.month),
                         year + static_cast<double>(m.year - span.FirstYear())};
        for (int d = 1; d <= 31; ++d) {
            date.day = d;
            if (WeekdayText(date) == "Mo") ++mondays;
        }
    }
    return mondays;
}

}  // namespace

bool CopyCountAccepted(std::string_view text) {
    if (!IsNumberText(text)) return false;
    const double copies = Val(text);
    return copies >= 1 && copies <= kMaxCopies;
}

bool YearAccepted(std::string_view text) {
    return IsNumberText(text) && TruncToInt(Val(text)) != 0;
}

bool StartMonthAccepted(const Document& doc) { return CalendarSpan::IsMonth(doc.StartMonth); }

bool MonthRangeAccepted(const Document& doc) {
    const double first = doc.FirstMonth;
    const double last = doc.LastMonth;
    if (first == 0 && last == 0) return true;
    const auto monthOrNone = [](double m) { return m == 0 || CalendarSpan::IsMonth(m); };
    if (!monthOrNone(first) || !monthOrNone(last)) return false;
    if (first == 0 || last == 0) return true;
    CalendarSpan::IndexRange months;
    return CalendarSpan(0, doc.StartMonth).RangeOf(first, last, months);
}

void RunPrintCommand(Document& doc, PrintJob& job, OutputTargets targets, JobServices& services,
                     const Layout& layout, const std::function<void()>& closePreview) {
    job.WeekCounter = 0;
    job.PrintMode = true;
    job.Cancelled = false;
    // Nothing of the first sheet could be written: that is told at the end, and the user is
    // not asked to insert the second sheet for a print that cannot happen.
    const auto goOn = [&] {
        return !job.Cancelled && (targets.printer == nullptr || !targets.printer->OutputLost());
    };
    if (IsWallCalendar(doc)) {
        // A range of months prints the sheet sides that hold them: the span's months 1 to 6
        // on the first, 7 to 12 on the second.
        const CalendarSpan::IndexRange months = PrintedMonths(doc);
        const bool none = months.first > months.last;
        const bool firstSide = none || months.first < kMonthsPerSide;
        const bool secondSide = none || months.last >= kMonthsPerSide;
        job.SheetSide = firstSide ? 1 : 2;
        // The second side alone counts its Mondays on from those the first would have had.
        if (!firstSide) job.WeekCounter = MondaysOfFirstSide(doc);
        if (firstSide && secondSide) {
            RunPrintJob(doc, job, targets, services, layout);
            job.SheetSide = 2;
            const bool bySheet = targets.printer == nullptr || !targets.printer->CollectsRuns();
            if (goOn() && bySheet)
                services.Alert(AlertKind::Exclamation, kSecondSheetPrompt, 1, " Ok ");
        }
    }
    if (goOn()) {
        if (closePreview) closePreview();
        RunPrintJob(doc, job, targets, services, layout);
    }
    job.PrintMode = false;
}

void RunPreview(Document& doc, PrintJob& job, PageCanvas& canvas, JobServices& services,
                const Layout& layout, int sheetSide) {
    job.WeekCounter = 0;
    job.PrintMode = false;
    if (IsWallCalendar(doc)) {
        job.SheetSide = 1;
        if (sheetSide == 2) {
            NullCanvas firstSheet;
            RunPrintJob(doc, job, OutputTargets{nullptr, &firstSheet}, services, layout);
            job.SheetSide = 2;
        }
    }
    RunPrintJob(doc, job, OutputTargets{nullptr, &canvas}, services, layout);
}

}  // namespace orvalo
