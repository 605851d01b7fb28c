#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "document/document.h"
#include "document/file_bytes.h"

namespace orvalo {

// Reading and writing the two document files in their line formats. The readers and writers
// work on the files' bytes; Load and Save wrap them with the file itself. The dialogue around
// them (file selector, wrong-extension alert, proposed names) belongs to the shell.

// What a calendar file holds. The values of lines 2..5 are absent when the file ends before
// them; the slots it ends before are empty. Slot 0 is never part of a file.
struct CalendarFileContent {
    std::optional<double> horizontalAlignment;
    std::optional<double> verticalAlignment;
    std::optional<std::string> colourPrinting;
    std::optional<std::string> printHolidays;
    double startMonth = 1;  // "Beginn"; January where the file names none
    std::array<std::string, ParameterTable::kSlotCount> slotTexts{};
};

// Reads the version line, alignments, colour and holiday switches, skips fonts and reserved
// lines (version > 1.3 only; the first reserved line holds the start month when it is not
// January) and reads the slots. Nothing when the bytes are no text (a
// UTF-16 mark in front of bytes that are no UTF-16).
std::optional<CalendarFileContent> ParseCalendarFile(std::string_view bytes);

// Empties slots 1..30, then takes what the file held, the start month included; the fonts stay
// as they are.
void ApplyCalendarFile(const CalendarFileContent& content, Document& doc);

// The 49 lines of the calendar file of the document.
std::string CalendarFileBytes(const Document& doc);

// "kalender.par": lines 1..200 are entries 1..200; missing lines are empty entries.
using ParameterFileContent = std::array<std::string, HolidayChoices::kStoredEntries>;
std::optional<ParameterFileContent> ParseParameterFile(std::string_view bytes);
void ApplyParameterFile(const ParameterFileContent& content, HolidayChoices& choices);
std::string ParameterFileBytes(const HolidayChoices& choices);

// A file that cannot be read whole, or is no text, is Failed and changes nothing; Missing
// changes nothing either.
FileResult LoadCalendarFile(Document& doc, const std::string& path);

// Writes the calendar file atomically; a failure leaves the old file whole.
FileResult SaveCalendarFile(const Document& doc, const std::string& path);

FileResult LoadParameterFile(HolidayChoices& choices, const std::string& path);
FileResult SaveParameterFile(const HolidayChoices& choices, const std::string& path);

// The text after the last "\" (or "/") of a path; the whole path when it has none.
std::string FilePartOfPath(const std::string& path);

}  // namespace orvalo
