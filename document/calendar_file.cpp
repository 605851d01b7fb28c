#include "document/calendar_file.h"

#include <cstddef>
#include <vector>

#include "document/file_charset.h"
#include "document/multi_line_entry.h"
#include "document/number_text.h"
#include "document/text_file.h"

namespace orvalo {

namespace {

constexpr std::string_view kVersion = "1.4";
// Files up to this version have no font and reserved lines.
constexpr double kLastVersionWithoutFonts = 1.3;
// FontName1, FontName2 and ten reserved lines.
constexpr int kFontAndReservedLines = 12;
constexpr int kReservedLines = 10;

bool IsMultiLineSlot(int n) { return n == slot::kDayInfo || n == slot::kBottomLine; }

// The start month stands in the first reserved line, which readers of the format skip; a
// calendar that starts in January leaves the line empty, so its file is as it always was.
double StartMonthOfLine(std::string_view line) {
    const double month = Val(line);
    return month >= 1 && month <= 12 && month == static_cast<int>(month) ? month : 1;
}

std::string StartMonthLine(double month) {
    return StartMonthOfLine(NumText(month)) == 1 ? std::string() : NumText(month);
}

}  // namespace

std::optional<CalendarFileContent> ParseCalendarFile(std::string_view bytes) {
    const std::optional<std::string> text = DecodeFileText(bytes);
    if (!text) return std::nullopt;
    CalendarFileContent content;
    LineCursor cursor(*text);
    if (cursor.AtEnd()) return content;
    const double version = Val(cursor.Next());
    if (!cursor.AtEnd()) content.horizontalAlignment = Val(cursor.Next());
    if (!cursor.AtEnd()) content.verticalAlignment = Val(cursor.Next());
    if (!cursor.AtEnd()) content.colourPrinting = SingleLine(cursor.Next());
    if (!cursor.AtEnd()) content.printHolidays = SingleLine(cursor.Next());
    // The fonts are written but never read back: the program's own faces always win.
    if (version > kLastVersionWithoutFonts) {
        cursor.Skip(kFontAndReservedLines - kReservedLines);
        if (!cursor.AtEnd()) content.startMonth = StartMonthOfLine(cursor.Next());
        cursor.Skip(kReservedLines - 1);
    }

    for (int n = 1; n < ParameterTable::kSlotCount && !cursor.AtEnd(); ++n) {
        auto& slotText = content.slotTexts[static_cast<std::size_t>(n)];
        slotText = IsMultiLineSlot(n) ? ReadMultiLineEntry(cursor) : SingleLine(cursor.Next());
    }
    return content;
}

void ApplyCalendarFile(const CalendarFileContent& content, Document& doc) {
    doc.table.ClearSlots();
    if (content.horizontalAlignment) doc.HorizontalAlignment = *content.horizontalAlignment;
    if (content.verticalAlignment) doc.VerticalAlignment = *content.verticalAlignment;
    if (content.colourPrinting) doc.ColourPrinting = *content.colourPrinting;
    if (content.printHolidays) doc.PrintHolidays = *content.printHolidays;
    doc.StartMonth = content.startMonth;
    for (int n = 1; n < ParameterTable::kSlotCount; ++n)
        doc.table.SetSlot(n, content.slotTexts[static_cast<std::size_t>(n)]);
}

std::string CalendarFileBytes(const Document& doc) {
    std::vector<std::string> lines;
    lines.emplace_back(kVersion);
    lines.push_back(NumText(doc.HorizontalAlignment));
    lines.push_back(NumText(doc.VerticalAlignment));
    lines.push_back(SingleLine(doc.ColourPrinting));
    lines.push_back(SingleLine(doc.PrintHolidays));
    lines.push_back(SingleLine(doc.FontName1));
    lines.push_back(SingleLine(doc.FontName2));
    lines.push_back(StartMonthLine(doc.StartMonth));
    for (int i = 1; i < kReservedLines; ++i) lines.emplace_back();
    for (int n = 1; n < ParameterTable::kSlotCount; ++n) {
        if (IsMultiLineSlot(n)) {
            AppendMultiLineEntry(lines, doc.table.Slot(n));
        } else {
            lines.push_back(SingleLine(doc.table.Slot(n)));
        }
    }
    return TextFileBytes(lines);
}

std::optional<ParameterFileContent> ParseParameterFile(std::string_view bytes) {
    const std::optional<std::string> text = DecodeFileText(bytes);
    if (!text) return std::nullopt;
    ParameterFileContent content;
    LineCursor cursor(*text);
    for (std::string& entry : content) entry = SingleLine(cursor.Next());
    return content;
}

void ApplyParameterFile(const ParameterFileContent& content, HolidayChoices& choices) {
    for (int k = 1; k <= HolidayChoices::kStoredEntries; ++k)
        choices.SetEntry(k, content[static_cast<std::size_t>(k - 1)]);
}

std::string ParameterFileBytes(const HolidayChoices& choices) {
    std::vector<std::string> lines;
    lines.reserve(HolidayChoices::kStoredEntries);
    for (int k = 1; k <= HolidayChoices::kStoredEntries; ++k)
        lines.push_back(SingleLine(choices.Entry(k)));
    return TextFileBytes(lines);
}

FileResult LoadCalendarFile(Document& doc, const std::string& path) {
    std::string bytes;
    const FileResult read = ReadFileBytes(path, bytes);
    if (read != FileResult::Ok) return read;
    const std::optional<CalendarFileContent> content = ParseCalendarFile(bytes);
    if (!content) return FileResult::Failed;
    ApplyCalendarFile(*content, doc);
    return FileResult::Ok;
}

FileResult SaveCalendarFile(const Document& doc, const std::string& path) {
    return WriteFileBytes(path, CalendarFileBytes(doc));
}

FileResult LoadParameterFile(HolidayChoices& choices, const std::string& path) {
    std::string bytes;
    const FileResult read = ReadFileBytes(path, bytes);
    if (read != FileResult::Ok) return read;
    const std::optional<ParameterFileContent> content = ParseParameterFile(bytes);
    if (!content) return FileResult::Failed;
    ApplyParameterFile(*content, choices);
    return FileResult::Ok;
}

FileResult SaveParameterFile(const HolidayChoices& choices, const std::string& path) {
    return WriteFileBytes(path, ParameterFileBytes(choices));
}

std::string FilePartOfPath(const std::string& path) {
    // "\" separates folders in the names the program has always stored; on this system "/"
    // does as well.
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace orvalo
