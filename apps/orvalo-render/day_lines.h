#pragma once

#include <cstdio>
#include <string>

#include "document/document.h"

namespace orvalo {

// One line for every existing date of the document's year, in order:
// "<d>.<m>. <Wd>|<holiday>|<named day>|<note>|<four biorhythm values or ->".
// Texts may hold any character, NUL included.
std::string DayLines(const Document& doc);

// Writes DayLines whole; false when the stream took less or failed on flushing.
bool WriteDayLines(const Document& doc, std::FILE* out);

}  // namespace orvalo
