#pragma once

#include "print/print_job.h"

namespace orvalo {

// Short solid marks at the paper's edges where a sheet is folded or cut, as the sheets of two
// planner pages a side have at their cut line: 8 mm long, 0.25 mm wide, black. The page is
// 210 mm wide and 297 mm high (tenths of a millimetre in the layouts' page coordinates).

// At the left and right edge, on the line y (a fold across the sheet).
void DrawFoldMarks(PrintRun& run, double y);
// At the top and bottom edge, on the line x (a cut down the sheet).
void DrawCutMarks(PrintRun& run, double x);

}  // namespace orvalo
