#include "output/print_command.h"

namespace orvalo {

namespace {

constexpr double kMaxCopies = 999;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole text, blanks around it aside, is one decimal number as Val reads it.
bool IsNumberText(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == text.size();
}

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
    if (IsWallCalendar(doc)) {
        job.SheetSide = 1;
        RunPrintJob(doc, job, targets, services, layout);
        job.SheetSide = 2;
        if (!job.Cancelled) services.Alert(AlertKind::Exclamation, kSecondSheetPrompt, 1, " Ok ");
    }
    if (!job.Cancelled) {
        if (closePreview) closePreview();
        RunPrintJob(doc, job, targets, services, layout);
    }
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
