// Feeds arbitrary bytes to the calendar file reader and checks that saving the loaded
// document and reading it again gives the same document. The same bytes, made into two texts,
// also go into slots 14 and 16: each must come back exactly, a text without a typed "|" or
// "~" must be written as the one line it always was, and that line must read as it always did.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "document/calendar_file.h"
#include "document/file_charset.h"
#include "document/number_text.h"
#include "document/text_file.h"

namespace {

using orvalo::CalendarFileContent;
using orvalo::Document;

void Require(bool condition) {
    if (!condition) std::abort();
}

bool SameDocument(const Document& a, const Document& b) {
    for (int n = 0; n < orvalo::ParameterTable::kSlotCount; ++n)
        if (a.table.Slot(n) != b.table.Slot(n)) return false;
    // Numbers are written in their 15-digit form, which reads back to the same form.
    return orvalo::NumText(a.HorizontalAlignment) == orvalo::NumText(b.HorizontalAlignment) &&
           orvalo::NumText(a.VerticalAlignment) == orvalo::NumText(b.VerticalAlignment) &&
           a.ColourPrinting == b.ColourPrinting && a.PrintHolidays == b.PrintHolidays &&
           a.FontName1 == b.FontName1 && a.FontName2 == b.FontName2;
}

Document Loaded(std::string_view bytes) {
    const std::optional<CalendarFileContent> content = orvalo::ParseCalendarFile(bytes);
    Require(content.has_value());
    Document doc;
    orvalo::ApplyCalendarFile(*content, doc);
    return doc;
}

void CheckFileRoundTrip(std::string_view bytes) {
    const std::optional<CalendarFileContent> content = orvalo::ParseCalendarFile(bytes);
    if (!content) return;  // a byte-order mark in front of no text of its kind
    Document first;
    orvalo::ApplyCalendarFile(*content, first);
    Require(SameDocument(first, Loaded(orvalo::CalendarFileBytes(first))));
}

// Texts of the characters that matter to the line format, so the fuzzer meets runs of them
// early; or any text the file's character sets can hold.
std::string TextFrom(std::string_view bytes, bool fromAlphabet) {
    if (!fromAlphabet) return orvalo::DecodeFileBytes(bytes);
    constexpr std::string_view kAlphabet[] = {"|", "~", "\r", "\n", "-", "1", "\r\n", "ä"};
    std::string text;
    for (const char c : bytes) text += kAlphabet[static_cast<unsigned char>(c) % 8];
    return text;
}

// The one line the format has always written for a multi-line slot, and how it has always
// been read.
std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) c = c == '\r' ? '|' : c == '\n' ? '~' : c;
    return line;
}
std::string ReadOneLine(std::string_view line) {
    std::string text(line);
    for (char& c : text) c = c == '|' ? '\r' : c == '~' ? '\n' : c;
    return text;
}

Document WithTexts(const std::string& dayInfo, const std::string& bottomLine) {
    Document doc;
    for (int n = 1; n < orvalo::ParameterTable::kSlotCount; ++n)
        doc.table.SetSlot(n, "s" + std::to_string(n));
    doc.table.SetSlot(orvalo::slot::kDayInfo, dayInfo);
    doc.table.SetSlot(orvalo::slot::kBottomLine, bottomLine);
    return doc;
}

void CheckTexts(std::string_view bytes) {
    if (bytes.empty()) return;
    const bool fromAlphabet = (static_cast<unsigned char>(bytes[0]) & 1) != 0;
    bytes.remove_prefix(1);
    const std::string dayInfo = TextFrom(bytes.substr(0, bytes.size() / 2), fromAlphabet);
    const std::string bottomLine = TextFrom(bytes.substr(bytes.size() / 2), fromAlphabet);

    // Every text comes back exactly, and nothing after it moves.
    const Document doc = WithTexts(dayInfo, bottomLine);
    const std::string file = orvalo::CalendarFileBytes(doc);
    Require(SameDocument(doc, Loaded(file)));

    const std::string line = OneLine(dayInfo);
    if (line == "-1") return;  // the end line itself; never written so
    // Without a typed "|" or "~" the entry is the one line it has always been.
    const std::optional<std::string> text = orvalo::DecodeFileText(file);
    Require(text.has_value());
    orvalo::LineCursor cursor(*text);
    cursor.Skip(17 + orvalo::slot::kDayInfo - 1);
    const std::string_view written = cursor.Next();
    if (dayInfo.find_first_of("|~") == std::string::npos)
        Require(written == line && cursor.Next() == "-1");

    // And such a line, whatever it holds, reads as it always did from a file written by hand.
    std::string byHand = "1.4\r\n25\r\n25\r\nan\r\nan\r\nArial\r\nArial\r\n";
    for (int i = 0; i < 10; ++i) byHand += "\r\n";
    for (int n = 1; n < orvalo::ParameterTable::kSlotCount; ++n) {
        if (n == orvalo::slot::kDayInfo) {
            byHand += line + "\r\n-1\r\n";
        } else if (n == orvalo::slot::kBottomLine) {
            byHand += "\r\n-1\r\n";
        } else {
            byHand += "s" + std::to_string(n) + "\r\n";
        }
    }
    const Document reread = Loaded(orvalo::EncodeFileText(byHand).bytes);
    Require(reread.table.Slot(orvalo::slot::kDayInfo) == ReadOneLine(line));
    Require(reread.table.Slot(orvalo::slot::kHeading) == "s15");
    Require(reread.table.Slot(30) == "s30");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckFileRoundTrip(bytes);
    CheckTexts(bytes);
    return 0;
}
