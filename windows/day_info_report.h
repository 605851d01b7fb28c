#pragma once

#include <string>
#include <string_view>

#include "import/note_file_import.h"

namespace orvalo {

// The main window's status line after a drop: what came in ("12 Termine aus ferien.ics
// eingefügt"), or why nothing did; files named without their folder.
std::string DropReportLine(const ImportReport& report, int year);

// A date that stands at the start of more than one line of the day-info text, where only the
// line the lookup finds prints: "24.12. steht zweimal – gedruckt wird nur die erste Zeile";
// empty when every date has one line.
std::string DoubledDateLine(std::string_view dayInfo);

// The first line (counted from 0) in which the texts differ; -1 when they are the same.
int FirstChangedLine(std::string_view before, std::string_view after);

}  // namespace orvalo
