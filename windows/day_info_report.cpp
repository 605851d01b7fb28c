#include "windows/day_info_report.h"

#include <map>
#include <optional>
#include <vector>

#include "document/number_text.h"

namespace orvalo {

namespace {

std::string_view FileName(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string Counted(int n, ImportFileKind kind) {
    const bool one = n == 1;
    if (kind == ImportFileKind::VCard) return NumText(n) + (one ? " Geburtstag" : " Geburtstage");
    return NumText(n) + (one ? " Termin" : " Termine");
}

// Why a file brought nothing new.
std::string Reason(const ImportedFileYield& file, std::string_view yearText) {
    const std::string name(FileName(file.path));
    switch (file.outcome) {
        case ImportOutcome::Missing:
            return name + " wurde nicht gefunden";
        case ImportOutcome::NotReadable:
            return name + " kann nicht gelesen werden";
        case ImportOutcome::TooLarge:
            return name + " ist zu groß für den Import";
        case ImportOutcome::NotCalendarData:
            return name + " ist keine iCalendar- oder vCard-Datei";
        case ImportOutcome::NoYear:
            return "für " + name + " bitte zuerst ein Kalenderjahr eintragen";
        case ImportOutcome::Read:
            break;
    }
    if (file.read == 0)
        return name + " enthält keine Termine oder Geburtstage für " + std::string(yearText);
    if (file.read == 1)
        return (file.kind == ImportFileKind::VCard ? "der Geburtstag aus " : "der Termin aus ") +
               name + " steht schon im Feld";
    return "die " + Counted(file.read, file.kind) + " aus " + name + " stehen schon im Feld";
}

std::string Joined(const std::vector<std::string>& parts, std::string_view between,
                   std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += i + 1 == parts.size() ? last : between;
        text += parts[i];
    }
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<int> Number(std::string_view line, std::size_t& at) {
    const std::size_t from = at;
    int value = 0;
    while (at < line.size() && IsDigit(line[at]) && at - from < 3)
        value = value * 10 + (line[at++] - '0');
    if (at == from || (at < line.size() && IsDigit(line[at]))) return std::nullopt;
    return value;
}

// The day and month a line begins with ("24.12 …", " 03.05. …"), as day * 100 + month.
std::optional<int> LeadingDate(std::string_view line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos) return std::nullopt;
    const std::optional<int> day = Number(line, at);
    if (!day || at >= line.size() || line[at] != '.') return std::nullopt;
    ++at;
    const std::optional<int> month = Number(line, at);
    if (!month || *day < 1 || *day > 31 || *month < 1 || *month > 12) return std::nullopt;
    return *day * 100 + *month;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        begin = end + 1;
    }
    return lines;
}

std::string Times(int n) {
    switch (n) {
        case 2:
            return "zweimal";
        case 3:
            return "dreimal";
        default:
            return NumText(n) + "-mal";
    }
}

}  // namespace

std::string DropReportLine(const ImportReport& report, int year) {
    return DropReportLine(report, NumText(year));
}

std::string DropReportLine(const ImportReport& report, std::string_view yearText) {
    std::vector<std::string> came;
    std::vector<std::string> nothing;
    for (const ImportedFileYield& file : report.files) {
        if (file.added > 0)
            came.push_back(Counted(file.added, file.kind) + " aus " +
                           std::string(FileName(file.path)));
        else
            nothing.push_back(Reason(file, yearText));
    }
    if (came.empty()) return "Nichts eingefügt: " + Joined(nothing, "; ", "; ");
    std::string line = Joined(came, ", ", " und ") + " eingefügt";
    if (!nothing.empty()) line += "; " + Joined(nothing, "; ", "; ");
    return line;
}

std::string DoubledDateLine(std::string_view dayInfo) {
    std::map<int, int> count;
    std::vector<int> order;
    for (std::string_view line : Lines(dayInfo)) {
        const std::optional<int> date = LeadingDate(line);
        if (!date) continue;
        if (++count[*date] == 2) order.push_back(*date);
    }
    if (order.empty()) return {};
    const int first = order.front();
    std::string text = NumText(first / 100) + "." + NumText(first % 100) + ". steht " +
                       Times(count[first]) + " – gedruckt wird nur die erste Zeile";
    if (order.size() > 1)
        text += " (so auch " + NumText(static_cast<int>(order.size() - 1)) +
                (order.size() == 2 ? " weiterer Tag)" : " weitere Tage)");
    return text;
}

int FirstChangedLine(std::string_view before, std::string_view after) {
    const std::vector<std::string_view> a = Lines(before);
    const std::vector<std::string_view> b = Lines(after);
    for (std::size_t i = 0; i < b.size(); ++i)
        if (i >= a.size() || a[i] != b[i]) return static_cast<int>(i);
    return a.size() > b.size() ? static_cast<int>(b.size()) : -1;
}

}  // namespace orvalo
