#pragma once

#include <string>

#include "document/parameter_table.h"

namespace orvalo {

// One line for every existing date of the document's year, in order:
// "<d>.<m>. <Wd>|<holiday>|<named day>|<note>|<four biorhythm values or ->".
std::string DayLines(const Document& doc);

}  // namespace orvalo
