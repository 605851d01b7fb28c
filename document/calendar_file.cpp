#include "document/calendar_file.h"

#include <cstddef>
#include <string_view>
#include <vector>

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
constexpr std::string_view kEntryEnd = "-1";

bool IsMultiLineSlot(int n) { return n == slot::kDayInfo || n == slot::kBottomLine; }

// Reads the lines of a file front to back; past the end it gives empty lines.
class LineCursor {
  public:
    explicit LineCursor(const std::vector<std::string>& lines) : lines_(lines) {}
    bool AtEnd() const { return next_ >= lines_.size(); }
    const std::string& Next() { return AtEnd() ? empty_ : lines_[next_++]; }
    void Skip(int count) {
        for (int i = 0; i < count && !AtEnd(); ++i) ++next_;
    }

  private:
    const std::vector<std::string>& lines_;
    std::size_t next_ = 0;
    const std::string empty_;
};

// A multi-line slot on one line: CR as "|", LF as "~".
std::string EncodeLineBreaks(std::string_view text) {
    std::string encoded(text);
    for (char& c : encoded) {
        if (c == '\r') c = '|';
        if (c == '\n') c = '~';
    }
    return encoded;
}

std::string DecodeLineBreaks(std::string text) {
    for (char& c : text) {
        if (c == '|') c = '\r';
        if (c == '~') c = '\n';
    }
    return text;
}

void AppendMultiLineEntry(std::vector<std::string>& lines, std::string_view text) {
    const std::string encoded = EncodeLineBreaks(text);
    if (encoded == kEntryEnd) {
        // The reader joins an entry's lines without a separator, so split over two lines the
        // text reads back whole instead of ending the entry and shifting every later slot.
        lines.emplace_back(encoded.substr(0, 1));
        lines.emplace_back(encoded.substr(1));
    } else {
        lines.push_back(encoded);
    }
    lines.emplace_back(kEntryEnd);
}

// Everything up to the end line; at the end of the file, whatever was there.
std::string ReadMultiLineEntry(LineCursor& cursor) {
    std::string text;
    while (!cursor.AtEnd()) {
        const std::string& line = cursor.Next();
        if (line == kEntryEnd) break;
        text += line;
    }
    return DecodeLineBreaks(std::move(text));
}

}  // namespace

FileResult LoadCalendarFile(Document& doc, const std::string& path) {
    std::vector<std::string> lines;
    const FileResult read = ReadTextLines(path, lines);
    if (read != FileResult::Ok) return read;

    doc.table.ClearSlots();
    LineCursor cursor(lines);
    if (cursor.AtEnd()) return FileResult::Ok;
    const double version = Val(cursor.Next());
    if (!cursor.AtEnd()) doc.HorizontalAlignment = Val(cursor.Next());
    if (!cursor.AtEnd()) doc.VerticalAlignment = Val(cursor.Next());
    if (!cursor.AtEnd()) doc.ColourPrinting = SingleLine(cursor.Next());
    if (!cursor.AtEnd()) doc.PrintHolidays = SingleLine(cursor.Next());
    // The fonts are written but never read back: the program's own faces always win.
    if (version > kLastVersionWithoutFonts) cursor.Skip(kFontAndReservedLines);

    for (int n = 1; n < ParameterTable::kSlotCount && !cursor.AtEnd(); ++n) {
        if (IsMultiLineSlot(n)) {
            doc.table.SetSlot(n, ReadMultiLineEntry(cursor));
        } else {
            doc.table.SetSlot(n, SingleLine(cursor.Next()));
        }
    }
    return FileResult::Ok;
}

FileResult SaveCalendarFile(const Document& doc, const std::string& path) {
    std::vector<std::string> lines;
    lines.emplace_back(kVersion);
    lines.push_back(NumText(doc.HorizontalAlignment));
    lines.push_back(NumText(doc.VerticalAlignment));
    lines.push_back(SingleLine(doc.ColourPrinting));
    lines.push_back(SingleLine(doc.PrintHolidays));
    lines.push_back(SingleLine(doc.FontName1));
    lines.push_back(SingleLine(doc.FontName2));
    for (int i = 0; i < kReservedLines; ++i) lines.emplace_back();
    for (int n = 1; n < ParameterTable::kSlotCount; ++n) {
        if (IsMultiLineSlot(n)) {
            AppendMultiLineEntry(lines, doc.table.Slot(n));
        } else {
            lines.push_back(SingleLine(doc.table.Slot(n)));
        }
    }
    return WriteTextLines(path, lines);
}

FileResult LoadParameterFile(HolidayChoices& choices, const std::string& path) {
    std::vector<std::string> lines;
    const FileResult read = ReadTextLines(path, lines);
    if (read != FileResult::Ok) return read;
    for (int k = 1; k <= HolidayChoices::kStoredEntries; ++k) {
        const auto index = static_cast<std::size_t>(k - 1);
        choices.SetEntry(k, index < lines.size() ? SingleLine(lines[index]) : std::string());
    }
    return FileResult::Ok;
}

FileResult SaveParameterFile(const HolidayChoices& choices, const std::string& path) {
    std::vector<std::string> lines;
    lines.reserve(HolidayChoices::kStoredEntries);
    for (int k = 1; k <= HolidayChoices::kStoredEntries; ++k)
        lines.push_back(SingleLine(choices.Entry(k)));
    return WriteTextLines(path, lines);
}

std::string FilePartOfPath(const std::string& path) {
    // "\" separates folders in the names the program has always stored; on this system "/"
    // does as well.
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace orvalo
