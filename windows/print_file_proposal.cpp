#include "windows/print_file_proposal.h"

#include <algorithm>
#include <filesystem>

namespace orvalo {

namespace {

constexpr std::string_view kNoFileName = "Orvalo";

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

}  // namespace

bool HasPdfExtension(std::string_view path) { return EndsWithNoCase(path, ".pdf"); }

std::string PdfFileProposal(std::string_view calendarFile) {
    const std::filesystem::path file{std::string(calendarFile)};
    std::string name = file.filename().string();
    if (EndsWithNoCase(name, ".kal") && name.size() > 4) name.resize(name.size() - 4);
    if (name.empty()) name = kNoFileName;
    const std::filesystem::path folder = file.parent_path();
    return (folder / (name + ".pdf")).string();
}

}  // namespace orvalo
