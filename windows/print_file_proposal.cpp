#include "windows/print_file_proposal.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "document/document.h"
#include "document/number_text.h"

namespace orvalo {

namespace {

constexpr std::string_view kNoFileName = "Orvalo";
// Far more numbered names than anybody prints; past them the last one is proposed, and
// the replace question guards it.
constexpr int kNumberedNames = 9999;

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), text.end() - static_cast<long>(tail.size()),
                      [](char a, char b) {
                          const auto lower = [](char c) {
                              return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                          };
                          return lower(a) == lower(b);
                      });
}

bool Taken(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

bool HasPdfExtension(std::string_view path) { return EndsWithNoCase(path, ".pdf"); }

std::string_view ProductFileName(int kind) {
    switch (static_cast<CalendarKind>(kind)) {
        case CalendarKind::WallHalfYear:
            return "wandkalender";
        case CalendarKind::DeskHalfYear:
            return "tischkalender";
        case CalendarKind::Pocket:
            return "taschenkalender";
        case CalendarKind::MonthlyPicture:
            return "monatskalender";
        case CalendarKind::TwoMonthPicture:
            return "zweimonatskalender";
        case CalendarKind::PlannerWeek:
            return "terminplaner-woche";
        case CalendarKind::PlannerFourDays:
            return "terminplaner-4-tage";
        case CalendarKind::PlannerDay:
            return "terminplaner-tag";
    }
    return {};
}

std::string PdfFileProposal(std::string_view calendarFile, int kind) {
    const std::filesystem::path file{std::string(calendarFile)};
    std::string name = file.filename().string();
    if (EndsWithNoCase(name, ".kal") && name.size() > 4) name.resize(name.size() - 4);
    if (name.empty()) name = kNoFileName;
    const std::string_view product = ProductFileName(kind);
    if (!product.empty()) name += "-" + std::string(product);
    const std::filesystem::path folder = file.parent_path();
    std::filesystem::path proposal = folder / (name + ".pdf");
    for (int n = 2; Taken(proposal) && n <= kNumberedNames; ++n)
        proposal = folder / (name + "-" + NumText(n) + ".pdf");
    return proposal.string();
}

}  // namespace orvalo
