#include "pdf/print_description.h"

#include <ctime>

#include "print/print_job.h"

namespace orvalo {

namespace {

constexpr const char* kCreator = "Orvalo Planer " ORVALO_VERSION;

// Now in local time as ISO 8601 with its offset from UTC, as the PDF's creation date.
std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) return {};
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local) == 0) return {};
    // "+0200" becomes "+02:00".
    std::string date(text);
    if (date.size() == 24) date.insert(22, ":");
    return date;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string ProductName(int kind) {
    switch (static_cast<CalendarKind>(kind)) {
        case CalendarKind::WallHalfYear:
            return "Wandhalbjahreskalender";
        case CalendarKind::DeskHalfYear:
            return "Tischhalbjahreskalender";
        case CalendarKind::Pocket:
            return "Taschenkalender";
        case CalendarKind::MonthlyPicture:
            return "Monatskalender";
        case CalendarKind::TwoMonthPicture:
            return "Zweimonatskalender";
        case CalendarKind::PlannerWeek:
            return "Terminplaner Woche/Seite";
        case CalendarKind::PlannerFourDays:
            return "Terminplaner 4 Tage/Seite";
        case CalendarKind::PlannerDay:
            return "Terminplaner 1 Tag/Seite";
    }
    return {};
}

PageHolding HoldingOf(int kind, PlannerPaper paper) {
    if (IsPlannerKind(kind) && (TwoOnA4(paper) || paper == PlannerPaper::Tablet))
        return PageHolding::AsDrawn;
    return kind == static_cast<int>(CalendarKind::WallHalfYear) || IsPlannerKind(kind)
               ? PageHolding::Turned
               : PageHolding::AsDrawn;
}

PdfDocumentInfo DescribePrint(const Document& doc, int kind, std::string_view calendarFile) {
    PdfDocumentInfo about;
    about.title = Trimmed(doc.table.Slot(slot::kHeading));
    if (about.title.empty()) about.title = PrintFileBaseName(calendarFile);
    const std::string product = ProductName(kind);
    // A school year names both its years, as its cover does.
    const std::string year = Trimmed(PrintedYearText(doc));
    about.subject = product.empty() || year.empty() ? product + year : product + " " + year;
    about.creator = kCreator;
    about.createDate = Now();
    return about;
}

std::string PrintJobTitle(int kind, std::string_view calendarFile) {
    const std::string product = ProductName(kind);
    const std::string base = PrintFileBaseName(calendarFile);
    return product.empty() ? base : base + " - " + product;
}

PdfStyle StyleOfPrint(const Document& doc, int kind, std::string_view calendarFile) {
    const PlannerPaper paper = IsPlannerKind(kind) ? PrintedPaper(doc) : PlannerPaper::A5;
    return PdfStyle{DescribePrint(doc, kind, calendarFile), HoldingOf(kind, paper)};
}

}  // namespace orvalo
