#include "output/print_command.h"

namespace orvalo {

namespace {

bool IsWallCalendar(const Document& doc) {
    return doc.CalendarKindValue() == static_cast<int>(CalendarKind::WallHalfYear);
}

}  // namespace

void RunPrintCommand(Document& doc, PrintJob& job, OutputTargets targets, JobServices& services,
                     const Layout& layout, const std::function<void()>& closePreview) {
    job.WeekCounter = 0;
    job.PrintMode = true;
    if (IsWallCalendar(doc)) {
        job.SheetSide = 1;
        RunPrintJob(doc, job, targets, services, layout);
        job.SheetSide = 2;
        services.Alert(AlertKind::Exclamation, kSecondSheetPrompt, 1, " Ok ");
    }
    if (closePreview) closePreview();
    RunPrintJob(doc, job, targets, services, layout);
    job.PrintMode = false;
}

void RunPreview(Document& doc, PrintJob& job, PageCanvas& canvas, JobServices& services,
                const Layout& layout) {
    if (IsWallCalendar(doc)) job.SheetSide = 1;
    job.WeekCounter = 0;
    job.PrintMode = false;
    RunPrintJob(doc, job, OutputTargets{nullptr, &canvas}, services, layout);
}

}  // namespace orvalo
