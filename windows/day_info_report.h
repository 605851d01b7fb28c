#pragma once

#include <string>
#include <string_view>

#include "import/note_file_import.h"

namespace orvalo {

// The main window's status line after a drop: what came in ("12 Termine aus ferien.ics
// eingefügt"), or why nothing did; files named without their folder.
std::string DropReportLine(const ImportReport& report, int year);
// The same with the year as the calendar names it: "2027", or "2027/28" for a school year.
std::string DropReportLine(const ImportReport& report, std::string_view yearText);

// A date that stands at the start of more than one line of the day-info text, where only the
// line the lookup finds prints: "24.12. steht zweimal – gedruckt wird nur die erste Zeile";
// empty when every date has one line.
std::string DoubledDateLine(std::string_view dayInfo);

// The first line (counted from 0) in which the texts differ; -1 when they are the same.
int FirstChangedLine(std::string_view before, std::string_view after);

}  // namespace orvalo
