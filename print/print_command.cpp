#include "print/print_command.h"

#include "document/number_text.h"
#include "output/null_canvas.h"

namespace orvalo {

namespace {

constexpr double kMaxCopies = 999;

bool IsWallCalendar(const Document& doc) {
    return doc.CalendarKindValue() == static_cast<int>(CalendarKind::WallHalfYear);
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
        job.SheetSide = 1;
        RunPrintJob(doc, job, targets, services, layout);
        job.SheetSide = 2;
        const bool bySheet = targets.printer == nullptr || !targets.printer->CollectsRuns();
        if (goOn() && bySheet)
            services.Alert(AlertKind::Exclamation, kSecondSheetPrompt, 1, " Ok ");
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
