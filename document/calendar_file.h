#pragma once

#include <string>

#include "document/parameter_table.h"

namespace orvalo {

// Reading and writing the two document files in their line formats. The dialogue around them
// (file selector, wrong-extension alert, proposed names) belongs to the shell.

enum class FileResult { Ok, Missing, Failed };

// Loads a calendar file into the document: empties slots 1..30 first, then reads the version
// line, alignments, colour and holiday switches, skips fonts and reserved lines (version > 1.3
// only) and reads the slots. A file that ends early keeps what it held. Missing: nothing changes.
FileResult LoadCalendarFile(Document& doc, const std::string& path);

// Writes the 49 lines of a calendar file atomically; a failure leaves the old file whole.
FileResult SaveCalendarFile(const Document& doc, const std::string& path);

// "kalender.par": lines 1..200 into entries 1..200.
FileResult LoadParameterFile(HolidayChoices& choices, const std::string& path);
FileResult SaveParameterFile(const HolidayChoices& choices, const std::string& path);

// The text after the last "\" (or "/") of a path; the whole path when it has none.
std::string FilePartOfPath(const std::string& path);

}  // namespace orvalo
